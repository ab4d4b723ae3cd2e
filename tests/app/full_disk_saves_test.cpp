// Every writer on a nearly full disk, driven as the user drives it (menu,
// button, print or start-up, dialogs answered): with a file-size limit anywhere
// from one block to one byte short of the file, the save says it failed
// and why, the earlier file of that name stays byte for byte and no
// temporary is left; with room enough the file is whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "app/help_archive.h"
#include "grainsize/frmTabCSD.h"
#include "app/frmSearch.h"
#include "app_fixture.h"
#include "common/disk_limits.h"
#include "common/files.h"
#include "common/pdf.h"
#include "shared/bytes.h"
#include "shared/rnd.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"
#include "workfiles/association.h"
#include "workfiles/session_format.h"

using namespace zel;
using namespace zel::test;

namespace {

uint32_t le32(const QByteArray& b, int i) {
  return b.size() < i + 4 ? 0 : uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 |
                                    uint32_t(uint8_t(b[i + 2])) << 16 | uint32_t(uint8_t(b[i + 3])) << 24;
}

// A PDF carries the time it was made: two saves of one page differ only there.
QByteArray sansDate(QByteArray b) {
  if (!b.startsWith("%PDF")) return b;
  const qsizetype i = b.indexOf("/CreationDate (D:");
  return i < 0 ? b : b.remove(i, b.indexOf(')', i) - i);
}

// A PDF ends with its end-of-file mark.
bool pdfComplet(const QByteArray& b) { return b.startsWith("%PDF-") && b.trimmed().endsWith("%%EOF"); }

// A BMP file is as long as its header says.
bool bmpComplet(const QByteArray& b) { return b.startsWith("BM") && le32(b, 2) == uint32_t(b.size()); }

struct Ecrivain {
  const char* nom;
  QString cible;               // the file the save writes
  std::function<void()> sauve;  // the user's path to it, its dialogs answered
  const char *echecFr, *echecEn;  // how the writer's failure message starts
  std::function<bool(const QByteArray&)> complet;
};

class FullDiskSaves : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    base = TempDir();
    sorties = base + "/sorties";
    QDir().mkpath(sorties);
  }

  // An image of 32 black discs on white, 15 pixels apart, opened and
  // thresholded from the menus, its objects measured by "Calcul".
  frmZEL& imageMesuree() {
    frmZEL& z = demarre();
    const QString image = base + "/disques.bmp";
    PoseFichier(image, Bmp24(120, 60, [](int x, int y) {
           const int dx = (x % 15) - 7, dy = (y % 15) - 7;
           return dx * dx + dy * dy <= 16 ? kBlack : kWhite;
         }));
    ouvreSeuillee(z, image);
    z.CmdB16.Press();
    EXPECT_EQ(niobj, 32);
    return z;
  }

  // From one block to one byte short of the file.
  static std::vector<rlim_t> limites(qint64 taille) {
    std::vector<rlim_t> l;
    for (qint64 n : {qint64(4096), taille / 2, taille - 1})
      if (n > 0 && n < taille && (l.empty() || rlim_t(n) > l.back())) l.push_back(rlim_t(n));
    return l;
  }

  // Switches the language the way the user does.
  using Langue = std::function<void(bool anglais)>;
  static Langue parMenus(frmZEL& z) {
    return [&z](bool anglais) { (anglais ? z.mnuEnglish : z.mnuFrançais).Press(); };
  }

  void verifie(const Ecrivain& e, const Langue& langue) {
    SCOPED_TRACE(e.nom);
    const QString dossier = QFileInfo(e.cible).absolutePath();
    e.sauve();
    const QByteArray complet = LitFichier(e.cible);
    ASSERT_TRUE(e.complet(complet)) << complet.size() << " bytes";
    const QByteArray ancien = QByteArray("ancien ") + QByteArray(5000, 'a');
    PoseFichier(e.cible, ancien);
    const QStringList avant = EntreesDossier(dossier);

    const std::vector<rlim_t> ls = limites(complet.size());
    ASSERT_FALSE(ls.empty());
    for (size_t i = 0; i < ls.size(); ++i) {
      SCOPED_TRACE(ls[i]);
      // The last limit in English: the reason follows the language.
      const bool anglais = i + 1 == ls.size();
      if (anglais) langue(true);
      dialogs.shown.clear();
      {
        ScopedFileSizeLimit limite(ls[i]);
        e.sauve();
      }
      if (anglais) langue(false);
      EXPECT_EQ(LitFichier(e.cible), ancien);
      EXPECT_EQ(EntreesDossier(dossier), avant);
      const QString debut = QString::fromUtf8(anglais ? e.echecEn : e.echecFr);
      const QString raison = anglais ? QStringLiteral("File too large") : QStringLiteral("Fichier trop volumineux");
      QStringList messages;
      for (const auto& s : dialogs.shown)
        if (s.kind == "msg") messages << s.text;
      int echecs = 0;
      for (const QString& m : messages) echecs += m.startsWith(debut) && m.endsWith(QStringLiteral("\r\n") + raison);
      EXPECT_EQ(echecs, 1) << messages.join(" | ").toStdString();
    }

    dialogs.shown.clear();
    e.sauve();
    EXPECT_EQ(sansDate(LitFichier(e.cible)), sansDate(complet));
  }

  QString base, sorties;
};

}  // namespace

// The session, the RGB picture as TIFF and as BMP, the object map as a
// palette TIFF and the metafile of the shapes drawn on the image.
TEST_F(FullDiskSaves, SessionImagesAndMetafile) {
  frmZEL& z = imageMesuree();
  ASSERT_NE(LegendeOK, 0);
  const QString zel = sorties + "/travail.zel", rvb = sorties + "/rvb.tif", bmp = sorties + "/rvb.bmp",
                carte = sorties + "/carte.tif", wmf = sorties + "/formes.wmf";
  auto parMenu = [this](Menu& m, const QString& chemin) {
    return [this, &m, chemin] {
      dialogs.answerFile(chemin);
      m.Press();
    };
  };
  const Ecrivain ecrivains[] = {
      {"session", zel, parMenu(z.mnuEnregistrerZEL, zel), "La session ZEL n'a pas pu être enregistrée",
       "The ZEL work could not be saved",
       [](const QByteArray& b) {
         SessionData d;
         return DecodeSession(b, d).status == SessionStatus::Ok;
       }},
      {"RGB TIFF", rvb, parMenu(z.mnuEnregistrer, rvb), "Impossible d'enregistrer l'image .TIF", "Cannot save image .TIF",
       [](const QByteArray& b) { return b.size() == 164 + 120 * 60 * 3; }},
      {"RGB BMP", bmp, parMenu(z.mnuEnregistrer, bmp), "Impossible d'enregistrer l'image .BMP", "Cannot save image .BMP",
       bmpComplet},
      {"palette TIFF", carte, parMenu(z.mnuEnregistrerPal, carte), "Impossible d'enregistrer l'image .TIF",
       "Cannot save image .TIF", [](const QByteArray& b) { return b.size() == 1706 + 120 * 60; }},
      {"metafile", wmf,
       [&] {
         dialogs.answerMsg(vbYes);  // "save wmf?"
         dialogs.answerFile(wmf);
         z.cmdB100.Press();
       },
       "Erreur à la fermeture du métafichier.", "Error closing the metafile.",
       // The header gives the length in 16-bit words.
       [](const QByteArray& b) { return b.size() > 18 && qint64(le32(b, 6)) * 2 == b.size(); }},
  };
  for (const Ecrivain& e : ecrivains) verifie(e, parMenus(z));
}

// The printed page and the grain-size graph's print as PDF files, without a
// printer: "Impression?" answered OK, the file named in the save dialog.
TEST_F(FullDiskSaves, PrintedPagesAsPdf) {
  frmZEL& z = imageMesuree();
  z.Command10.Press();
  frmTabCSD& t = form<frmTabCSD>();
  ASSERT_TRUE(t.Visible());
  const QString page = sorties + "/page.pdf", graphe = sorties + "/graphe.pdf";
  auto imprime = [this](const QString& chemin, const std::function<void()>& bouton) {
    return [this, chemin, bouton] {
      // The discs are round: their directions are drawn at random. The
      // sequence starts again so that every print gives the same page.
      Random().reset();
      dialogs.answerMsg(vbOK);  // "Impression?"
      dialogs.answerFile(chemin);
      bouton();
    };
  };
  const Ecrivain ecrivains[] = {
      {"printed page", page, imprime(page, [&z] { z.CmdB11.Press(); }), "L'impression a échoué : le fichier PDF ",
       "Printing failed: the PDF file ", pdfComplet},
      {"grain-size graph", graphe, imprime(graphe, [&t] { t.Command2.click(); }),
       "L'impression a échoué : le fichier PDF ", "Printing failed: the PDF file ", pdfComplet},
  };
  for (const Ecrivain& e : ecrivains) verifie(e, parMenus(z));
  if (OutilsPdf()) {
    for (const QString& f : {page, graphe}) EXPECT_EQ(PagesPdf(f), 1) << f.toStdString();
  }
}

// The centre-to-centre picture, as BMP (the drawn picture) and as TIFF (its
// levels), from the save button of its control window.
TEST_F(FullDiskSaves, CentreToCentrePictures) {
  frmZEL& z = imageMesuree();
  z.CmdB19.Press();
  frmFryStat& st = form<frmFryStat>();
  st.CmdB4.click();
  ASSERT_TRUE(form<frmFry>().Visible());
  const QString bmp = sorties + "/fry.bmp", tif = sorties + "/fry.tif";
  auto bouton = [this, &st](const QString& chemin) {
    return [this, &st, chemin] {
      dialogs.answerFile(chemin);
      st.CmdB13.click();
    };
  };
  const qint64 niveaux = qint64(BitmapFry.hi1() + 1) * (BitmapFry.hi2() + 1);
  const Ecrivain ecrivains[] = {
      {"centre-to-centre BMP", bmp, bouton(bmp), "Impossible d'enregistrer l'image .BMP", "Cannot save image .BMP",
       bmpComplet},
      {"centre-to-centre TIFF", tif, bouton(tif), "Impossible d'enregistrer l'image .TIF", "Cannot save image .TIF",
       [niveaux](const QByteArray& b) { return b.size() == 1706 + niveaux; }},
  };
  for (const Ecrivain& e : ecrivains) verifie(e, parMenus(z));
}

// The help-archive tool: the list, the archive and an unpacked file.
TEST_F(FullDiskSaves, HelpArchive) {
  const QString prog = base + "/prog/", pages = base + "/pages";
  QDir().mkpath(prog + "html");
  QDir().mkpath(pages);
  SetDossierArchiveAide(prog);
  QByteArray page(10000, 0);
  for (int i = 0; i < page.size(); ++i) page[i] = char(i % 251 + 1);
  PoseFichier(pages + "/page.htm", page);
  frmZEL& z = demarre();
  z.txtTitre.setText(QStringLiteral("web"));
  z.Command4.Press();
  frmSearch& s = form<frmSearch>();
  s.txtStartDir.setText(pages);
  s.txtFilePattern.setText(QStringLiteral("*.htm"));
  const Ecrivain ecrivains[] = {
      {"help list", prog + "listeweb.txt", [&] { s.cmdSearch.Press(); }, "Impossible d'écrire ", "Cannot write ",
       [](const QByteArray& b) { return b.startsWith("1\r\n10000\t8\t") && b.endsWith("page.htm\r\n\r\n\r\n"); }},
      {"help archive", prog + "listeweb.bin", [&] { s.cmdCompaction.Press(); }, "Impossible d'écrire ", "Cannot write ",
       [&page](const QByteArray& b) { return b == page + QByteArray(1, 0); }},
      {"unpacked page", prog + "html/page.htm", [&] { s.cmdDecompaction.Press(); }, "Impossible d'écrire ",
       "Cannot write ", [&page](const QByteArray& b) { return b == page; }},
  };
  for (const Ecrivain& e : ecrivains) verifie(e, parMenus(z));
}

// The first run's file association, in the user's data folder.
TEST_F(FullDiskSaves, FirstRunAssociation) {
  const QString donnees = base + "/donnees", outils = base + "/sans-outils";
  QDir().mkpath(donnees + "/mime/packages");
  QDir().mkpath(outils);
  const QByteArray xdg = qgetenv("XDG_DATA_HOME"), path = qgetenv("PATH");
  qputenv("XDG_DATA_HOME", QFile::encodeName(donnees));
  // The desktop's cache tools are not run: only the files are tested here.
  qputenv("PATH", QFile::encodeName(outils));
  ActiveAssociation(true);
  // Each start-up is a first run (the store holds no marker), in the
  // language the user's identifier gives.
  bool anglais = false;
  auto premierDemarrage = [&] {
    UnloadAllForms();
    services.settings.clear();
    demarre(anglais ? 1033 : 1036);
  };
  const QString mime = donnees + "/mime/packages/" + NomApplication() + "-zel.xml";
  const Ecrivain association{"association", mime, premierDemarrage,
                             "Les fichiers ZEL n'ont pas pu être associés au programme", "ZEL files could not be associated",
                             [](const QByteArray& b) { return b.endsWith("</mime-info>\n"); }};
  verifie(association, [&anglais](bool a) { anglais = a; });
  ActiveAssociation(false);
  qputenv("XDG_DATA_HOME", xdg);
  qputenv("PATH", path);
}
