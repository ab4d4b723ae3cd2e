// The "Imprimer" button: six figures on the page window, each kept in its
// cell, "Impression?", the same page on the printer (a PDF here, rendered
// back with pdftoppm, saved whole or not at all), the black-and-white mark,
// the printer set-up, the PDF file named by the user when there is no
// printer, and the figure windows' saved records kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <unistd.h>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "app/printed_page.h"
#include "app_fixture.h"
#include "common/files.h"
#include "common/pdf.h"
#include "fabric/figures.h"
#include "fabric/result_windows.h"
#include "imaging/vectors.h"
#include "objects/labelling_fixture.h"
#include "platform/printer.h"
#include "platform/safe_file.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "workfiles/session_commands.h"

using namespace zel;
using namespace zel::test;

namespace {

// Scripted dialogs that also look at the page window when a message shows.
struct DialoguesPage : ScriptedDialogs {
  std::function<void()> avantMessage;
  int msgBox(const QString& text, int style, const QString& title) override {
    if (avantMessage) avantMessage();
    return ScriptedDialogs::msgBox(text, style, title);
  }
};

// Non-white pixels inside the middle half of each of the six cells (two
// columns, three rows) of a picture.
std::vector<int> encreCellules(const QImage& img) { return EncreCellules(img, 2, 3); }

class PrintedPage : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    page.onUnexpected = [](const QString& what) { ADD_FAILURE() << "dialog without a scripted answer: " << what.toStdString(); };
    SetDialogBackend(&page);
    pdf = TempDir() + QStringLiteral("/page.pdf");
    SetPrinterPdfOutput(pdf);
  }
  void TearDown() override {
    SetPrinterPdfOutput(QString());
    ImageTest::TearDown();
  }

  // Objects measured by "Calcul": ellipses of phase A in several directions.
  frmZEL& mesure() {
    SetSortieProgramme([](int) {});
    frmZEL& f = DemarrePrincipale();
    image(240, 180);
    for (int k = 0; k < 12; ++k) {
      const double cx = 30 + (k % 4) * 60, cy = 30 + (k / 4) * 60, a = 18 + k % 3 * 3, b = 8, t = rad(20 + 12 * k);
      for (int y = int(cy - a); y <= int(cy + a); ++y)
        for (int x = int(cx - a); x <= int(cx + a); ++x) {
          const double u = (x - cx) * std::cos(t) + (y - cy) * std::sin(t), v = -(x - cx) * std::sin(t) + (y - cy) * std::cos(t);
          if (u * u / (a * a) + v * v / (b * b) <= 1) put(x, y, kBlack);
        }
    }
    f.TextColonnes.setText(QStringLiteral("10"));
    f.CmdB16.Press();
    EXPECT_EQ(niobj, 12);
    EXPECT_TRUE(f.CmdB11.isEnabled());
    return f;
  }

  struct Enregistrements {
    std::vector<ListeMeta> listes;
    std::vector<float> tailles;
    bool operator==(const Enregistrements&) const = default;
  };
  static Enregistrements enregistrements() {
    Enregistrements e;
    for (int k : {kListeFormeMoyenne, kListeTenseurMoyen, kListeRoseDirections}) {
      e.listes.push_back(ListesMeta(k));
      e.tailles.push_back(TailleFenetres(0, k));
      e.tailles.push_back(TailleFenetres(1, k));
    }
    return e;
  }

  // Runs "Imprimer" with this answer; the preview is taken when it asks.
  void imprime(frmZEL& f, int reponse) {
    apercu = QImage();
    page.avantMessage = [this] {
      frmPage& p = form<frmPage>();
      apercuVisible = p.isVisible();
      apercu = p.surface().Picture().copy();
    };
    page.answerMsg(reponse);
    f.CmdB11.Press();
    page.avantMessage = nullptr;
    ASSERT_NE(page.lastMsg(), nullptr);
    EXPECT_EQ(page.lastMsg()->text, QStringLiteral("Impression?"));
    EXPECT_EQ(page.lastMsg()->style, int(vbOKCancel));
    EXPECT_TRUE(page.lastMsg()->title.isEmpty());
    EXPECT_TRUE(apercuVisible);
    EXPECT_FALSE(form<frmPage>().isVisible());
    EXPECT_EQ(encreCellules(form<frmPage>().surface().Picture()), std::vector<int>(6, 0));  // cleared
  }

  DialoguesPage page;
  QString pdf;
  QImage apercu;
  bool apercuVisible = false;
};

}  // namespace

// Blue, magenta or red pixels in the two mean-shape cells (top row): the
// figures' lines, which turn grey with the black-and-white mark; the count
// grid's colour scale has none.
static int traitsColores(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height() / 3; ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      n += qBlue(p) > qGreen(p) + 60 || (qRed(p) > qGreen(p) + 120 && qGreen(p) < 80);
    }
  return n;
}

// OK, in colour and with the black-and-white mark: the six cells of the
// preview and of the printed page hold a figure, the mean shapes' lines in
// colour or in greys;
// the PDF has one page; the figure windows keep their saved records.
TEST_F(PrintedPage, PreviewThenOnePrintedPage) {
  frmZEL& f = mesure();
  f.CmdB1.Press();
  f.CmdB8.Press();
  f.CmdB2.Press();
  const Enregistrements avant = enregistrements();
  ASSERT_GT(avant.listes[1].Longueur(), 0);
  for (const bool gris : {false, true}) {
    SCOPED_TRACE(gris ? "greys" : "colour");
    if (f.mnuNB.Checked() != gris) f.mnuNB.Press();
    QFile::remove(pdf);
    imprime(f, vbOK);
    for (int n : encreCellules(apercu)) EXPECT_GT(n, 50);
    EXPECT_EQ(traitsColores(apercu) == 0, gris) << traitsColores(apercu);
    EXPECT_TRUE(enregistrements() == avant);

    ASSERT_TRUE(QFile::exists(pdf));
    if (!OutilsPdf()) GTEST_SKIP() << "pdfinfo and pdftoppm (Debian package poppler-utils) are not installed";
    EXPECT_EQ(PagesPdf(pdf), 1);
    const QImage imprime = RenduPdf(pdf, 40);
    ASSERT_FALSE(imprime.isNull());
    for (int n : encreCellules(imprime)) EXPECT_GT(n, 20);
    // The text lines of cell 1 end before cell 2 starts.
    int debord = 0;
    for (int y = 0; y < imprime.height() / 20; ++y)
      for (int x = imprime.width() / 2 - imprime.width() / 100; x < imprime.width() / 2; ++x)
        debord += (imprime.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(debord, 0);
    EXPECT_EQ(traitsColores(imprime) == 0, gris) << traitsColores(imprime);
    if (const char* dir = std::getenv("ZEL_CAPTURES")) {
      const QString base = QString::fromLocal8Bit(dir) + (gris ? "/page_gris" : "/page");
      apercu.save(base + "_apercu.png");
      QFile::remove(base + ".pdf");
      QFile::copy(pdf, base + ".pdf");
    }
  }
}

// Cancel prints nothing and hides the page; without objects the button does
// nothing.
TEST_F(PrintedPage, CancelPrintsNothing) {
  frmZEL& f = mesure();
  imprime(f, vbCancel);
  for (int n : encreCellules(apercu)) EXPECT_GT(n, 50);
  PrinterEndDoc();
  EXPECT_FALSE(QFile::exists(pdf));
}

namespace {

// A device of the test's making for the PDF's save: writes of at most
// `pas` bytes, and after `place` bytes a write fails with ENOSPC; the sync
// fails with `erreurSync` when it is not 0.
struct Disque {
  qint64 pas = 1 << 30, place = 1LL << 40;
  int erreurSync = 0;
  qint64 pris = 0;
};
Disque disque;
ssize_t ecritDisque(int fd, const void* p, size_t n) {
  const qint64 reste = disque.place - disque.pris;
  if (reste <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t r = ::write(fd, p, size_t(std::min<qint64>({qint64(n), disque.pas, reste})));
  if (r > 0) disque.pris += r;
  return r;
}
int syncDisque(int fd) {
  if (disque.erreurSync == 0) return ::fsync(fd);
  errno = disque.erreurSync;
  return -1;
}
const AppelsFichier kDisque{ecritDisque, syncDisque};

// Prints on that disk, answering "Impression?" and the message after it.
void imprimeSurDisque(DialoguesPage& page, CommandButton& imprimer) {
  SetAppelsFichier(&kDisque);
  page.answerMsg(vbOK);
  page.answerMsg(vbOK);
  imprimer.Press();
  SetAppelsFichier(nullptr);
}

}  // namespace

// A PDF file that cannot be saved (its folder missing, a full disk after
// short writes, a sync that fails): after "Impression?" a message names the
// file and gives the system's reason in the current language, an earlier
// file of that name stays byte for byte, no temporary is left, the page
// window is hidden and the next page goes out whole.
TEST_F(PrintedPage, PdfThatCannotBeSavedKeepsTheOldFileAndSaysWhy) {
  frmZEL& f = mesure();
  const QString dossier = QFileInfo(pdf).path();
  const QByteArray ancien = QByteArray("%PDF-1.4 ancien\n") + QByteArray(3000, 'a');
  struct Cas {
    const char* nom;
    QString cible;
    Disque disque;
    const char *fr, *en;
  };
  const Cas cas[] = {
      {"no folder", dossier + QStringLiteral("/absent/page.pdf"), {}, "Le dossier n'existe pas",
       "The folder does not exist"},
      {"short writes then full", pdf, {700, 20000, 0, 0}, "Espace insuffisant sur le disque", "No space left on device"},
      {"failed sync", pdf, {1 << 30, 1LL << 40, EIO, 0}, "Erreur d'entrée-sortie du disque", "Input/output error"},
  };
  PoseFichier(pdf, ancien);
  const QStringList avant = EntreesDossier(dossier);
  for (const Cas& c : cas)
    for (const bool anglais : {false, true}) {
      SCOPED_TRACE(std::string(c.nom) + (anglais ? " en" : " fr"));
      SetAnglais(anglais);
      SetPrinterPdfOutput(c.cible);
      disque = c.disque;
      imprimeSurDisque(page, f.CmdB11);
      ASSERT_NE(page.lastMsg(), nullptr);
      const QString fichier = QDir::toNativeSeparators(c.cible);
      EXPECT_EQ(page.lastMsg()->text,
                anglais ? QStringLiteral("Printing failed: the PDF file \"%1\" could not be written.\r\n%2")
                              .arg(fichier, QString::fromUtf8(c.en))
                        : QStringLiteral("L'impression a échoué : le fichier PDF « %1 » n'a pas pu être écrit.\r\n%2")
                              .arg(fichier, QString::fromUtf8(c.fr)));
      EXPECT_EQ(page.lastMsg()->style, int(vbExclamation));
      EXPECT_FALSE(form<frmPage>().isVisible());
      EXPECT_EQ(LitFichier(pdf), ancien);
      EXPECT_EQ(EntreesDossier(dossier), avant);
    }
  SetAnglais(false);
  EXPECT_FALSE(QFile::exists(cas[0].cible));
  SetPrinterPdfOutput(pdf);
  imprime(f, vbOK);
  const QByteArray complet = LitFichier(pdf);
  EXPECT_TRUE(complet.startsWith("%PDF") && complet.trimmed().endsWith("%%EOF")) << complet.size();
  if (OutilsPdf()) {
    EXPECT_EQ(PagesPdf(pdf), 1);
  }
}

// With a print server, the printer's dialog may send the page to a PDF
// file: the page is made with the printer's paper and saved whole or not at
// all, as without a printer.
TEST_F(PrintedPage, ThePrinterDialogsPdfFileIsSavedWhole) {
  frmZEL& f = mesure();
  SetPrinterPdfOutput(QString());
  services.printServer = true;
  QPrinter& imprimante = SharedPrinter();
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(pdf);
  imprimante.setPageSize(QPageSize(QPageSize::Letter));
  const QByteArray ancien = QByteArray("%PDF-1.4 ancien\n") + QByteArray(3000, 'a');
  PoseFichier(pdf, ancien);
  disque = Disque{};
  disque.erreurSync = EIO;
  imprimeSurDisque(page, f.CmdB11);
  ASSERT_NE(page.lastMsg(), nullptr);
  EXPECT_EQ(page.lastMsg()->text,
            QStringLiteral("L'impression a échoué : le fichier PDF « %1 » n'a pas pu être écrit.\r\n"
                           "Erreur d'entrée-sortie du disque")
                .arg(pdf));
  EXPECT_EQ(LitFichier(pdf), ancien);

  imprime(f, vbOK);
  const QByteArray complet = LitFichier(pdf);
  EXPECT_TRUE(complet.trimmed().endsWith("%%EOF")) << complet.size();
  EXPECT_TRUE(complet.contains("/MediaBox [0 0 612")) << "US letter";
  imprimante.setOutputFileName(QString());
  imprimante.setOutputFormat(QPrinter::NativeFormat);
}

// The page of example 2 after "Calcul": each figure drawn alone on the page
// window, with the page window's pens and fonts or the printer's, leaves
// every pixel outside its cell white; inside its cell the whole page shows
// it as drawn alone.
TEST_F(PrintedPage, EachFigureStaysInItsCell) {
  SetSortieProgramme([](int) {});
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = DemarrePrincipale();
  f.mnuEx2.Press();
  f.CmdB16.Press();
  ASSERT_GT(niobj, 1);
  Surface& s = form<frmPage>().surface();
  const std::function<void(int16_t&)> figures[6] = {
      [&s](int16_t& c) { DessinFormeMoyenne(s, 0, c); }, [&s](int16_t& c) { DessinFormeMoyenne(s, 1, c); },
      [&s](int16_t& c) { DessinTenseurMoyen(s, 1, c); }, [&s](int16_t& c) { DessinTenseurMoyen(s, 2, c); },
      [&s](int16_t& c) { DessinRfPhi(s, 0, c); },        [&s](int16_t& c) { DessinRoseDirections(s, c); }};
  for (const int base : {0, 10}) {
    SCOPED_TRACE(base == 0 ? "page window" : "printer");
    s.Cls();
    DessinePageFigures(s, base);
    const QImage entiere = s.Picture().copy();
    const int w = entiere.width(), h = entiere.height();
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE(k);
      s.Cls();
      int16_t cell = int16_t(base + k);
      figures[k - 1](cell);
      const QImage seule = s.Picture().copy();
      // The cell: a half of the width, a third of the height, give or take
      // the pixel its rounded edges may take.
      const double x0 = (k - 1) % 2 * w / 2.0, y0 = (k - 1) / 2 * h / 3.0, x1 = x0 + w / 2.0, y1 = y0 + h / 3.0;
      int dehors = 0, encre = 0, autres = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool blanc = (seule.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
          if (x < x0 - 1 || x >= x1 + 1 || y < y0 - 1 || y >= y1 + 1) dehors += !blanc;
          else if (x >= x0 + 1 && x < x1 - 1 && y >= y0 + 1 && y < y1 - 1) {
            encre += !blanc;
            autres += seule.pixel(x, y) != entiere.pixel(x, y);
          }
        }
      EXPECT_EQ(dehors, 0);
      EXPECT_GT(encre, 200);
      EXPECT_EQ(autres, 0);
    }
    if (const char* dir = std::getenv("ZEL_CAPTURES"))
      entiere.save(QString::fromLocal8Bit(dir) + QStringLiteral("/page_ex2_%1.png").arg(base));
  }
  s.Cls();
}

// Black and white: the smoothed rose and the mean tensor keep their colours
// in their own windows, the rose turns grey in cell 6 of the page, the mean
// shape is grey everywhere; a second click takes the mark off.
TEST_F(PrintedPage, BlackAndWhiteOnThePageOnly) {
  frmZEL& f = mesure();
  // Pixels of the smoothed rose's colours (either smoothing mode), or of its
  // grey, in a picture or in its cell 6.
  auto compte = [](const QImage& img, bool cellule6, std::initializer_list<QRgb> teintes) {
    const int x0 = cellule6 ? img.width() / 2 : 0, y0 = cellule6 ? 2 * img.height() / 3 : 0;
    int n = 0;
    for (int y = y0; y < img.height(); ++y)
      for (int x = x0; x < img.width(); ++x)
        for (QRgb t : teintes) n += (img.pixel(x, y) & 0xFFFFFF) == (t & 0xFFFFFF);
    return n;
  };
  const std::initializer_list<QRgb> couleurs{qRgb(250, 180, 60), qRgb(30, 80, 200)};
  EXPECT_FALSE(f.mnuNB.Checked());
  f.mnuNB.Press();
  EXPECT_TRUE(f.mnuNB.Checked());
  f.CmdB2.Press();
  EXPECT_GT(compte(form<frmDirectionTAV>().surface().Picture(), false, couleurs), 20);
  // The mean shape turns grey in its own window too; the mean tensor keeps
  // its colours there.
  const std::initializer_list<QRgb> formeCouleurs{qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(255, 0, 0),
                                                   qRgb(0, 150, 200), qRgb(0, 200, 0)};
  f.CmdB1.Press();
  EXPECT_EQ(compte(form<frmInertiaTAVa>().surface().Picture(), false, formeCouleurs), 0);
  EXPECT_GT(compte(form<frmInertiaTAVa>().surface().Picture(), false, {qRgb(150, 150, 150), qRgb(180, 180, 180)}), 20);
  f.CmdB8.Press();
  EXPECT_GT(compte(form<frmInertiaTAV>().surface().Picture(), false, {qRgb(0, 0, 255), qRgb(255, 0, 0)}), 20);
  imprime(f, vbCancel);
  EXPECT_EQ(compte(apercu, true, couleurs), 0);
  EXPECT_GT(compte(apercu, true, {qRgb(100, 100, 100)}), 20);
  f.mnuNB.Press();
  EXPECT_FALSE(f.mnuNB.Checked());
  f.CmdB1.Press();
  EXPECT_GT(compte(form<frmInertiaTAVa>().surface().Picture(), false, formeCouleurs), 20);
  imprime(f, vbCancel);
  EXPECT_GT(compte(apercu, true, couleurs), 20);
}

// The printer set-up with a print server: the platform's print dialog;
// Cancel and OK show no message.
TEST_F(PrintedPage, PrinterSetUp) {
  frmZEL& f = mesure();
  services.printServer = true;
  page.shown.clear();
  page.answerPrinter(false);
  f.mnuImprimante.Press();
  page.answerPrinter(true);
  f.mnuImprimante.Press();
  ASSERT_EQ(page.shown.size(), 2u);
  for (const auto& s : page.shown) EXPECT_EQ(s.kind, QStringLiteral("printer"));
}

// No printer and no print server: after "Impression?" the page goes to a PDF
// file the user names (a name without extension takes ".pdf"); the one page
// holds the six figures. Cancel at the name writes nothing and says nothing.
TEST_F(PrintedPage, WithoutPrinterThePageGoesToANamedPdf) {
  frmZEL& f = mesure();
  SetPrinterPdfOutput(QString());
  const QString dossier = QFileInfo(pdf).path();
  const QString titre = QStringLiteral("Aucune imprimante : imprimer dans un fichier PDF");
  page.shown.clear();
  page.answerMsg(vbOK);
  page.answerFile(dossier + QStringLiteral("/feuille"));
  f.CmdB11.Press();
  ASSERT_EQ(page.shown.size(), 2u);
  EXPECT_EQ(page.shown[0].text, QStringLiteral("Impression?"));
  EXPECT_EQ(page.shown[1].kind, QStringLiteral("save"));
  EXPECT_EQ(page.shown[1].title, titre);
  EXPECT_TRUE(page.shown[1].file.flags & cdlOFNOverwritePrompt);
  const QString feuille = dossier + QStringLiteral("/feuille.pdf");
  ASSERT_TRUE(QFile::exists(feuille));
  EXPECT_FALSE(form<frmPage>().isVisible());

  page.shown.clear();
  page.answerMsg(vbOK);
  page.answerFile(std::nullopt);
  f.CmdB11.Press();
  ASSERT_EQ(page.shown.size(), 2u);
  EXPECT_EQ(page.shown[1].kind, QStringLiteral("save"));
  EXPECT_EQ(page.shown[1].file.fileName, feuille);  // the last name is proposed
  EXPECT_EQ(QDir(dossier).entryList(QDir::Files), QStringList{QStringLiteral("feuille.pdf")});
  EXPECT_FALSE(form<frmPage>().isVisible());

  if (!OutilsPdf()) GTEST_SKIP() << "pdfinfo and pdftoppm (Debian package poppler-utils) are not installed";
  EXPECT_EQ(PagesPdf(feuille), 1);
  const QImage imprime = RenduPdf(feuille, 50);
  ASSERT_FALSE(imprime.isNull());
  for (int n : encreCellules(imprime)) EXPECT_GT(n, 20);
}

// No print server: the set-up asks at once for the PDF file, without asking
// any server for printers (the print client is never loaded); the next page
// goes to that file without a question, the one after asks again rather than
// write over it. Cancel at the set-up says nothing.
TEST_F(PrintedPage, WithoutPrintServerTheSetUpChoosesAPdf) {
  if (ClientImpressionCharge()) GTEST_SKIP() << "the print client was loaded by an earlier test of this process";
  frmZEL& f = mesure();
  SetPrinterPdfOutput(QString());
  const QString choisi = QFileInfo(pdf).path() + QStringLiteral("/choisi.pdf");
  page.shown.clear();
  page.answerFile(std::nullopt);
  f.mnuImprimante.Press();
  page.answerFile(choisi);
  f.mnuImprimante.Press();
  ASSERT_EQ(page.shown.size(), 2u);
  for (const auto& s : page.shown) EXPECT_EQ(s.kind, QStringLiteral("save"));
  EXPECT_FALSE(QFile::exists(choisi));

  page.shown.clear();
  page.answerMsg(vbOK);
  f.CmdB11.Press();
  ASSERT_EQ(page.shown.size(), 1u);
  ASSERT_TRUE(QFile::exists(choisi));

  page.answerMsg(vbOK);
  page.answerFile(std::nullopt);
  f.CmdB11.Press();
  ASSERT_EQ(page.shown.size(), 3u);
  EXPECT_EQ(page.shown[2].kind, QStringLiteral("save"));
  EXPECT_EQ(page.shown[2].file.fileName, choisi);
  EXPECT_FALSE(ClientImpressionCharge());
}
