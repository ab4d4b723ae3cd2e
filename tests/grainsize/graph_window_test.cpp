// The grain-size windows as the user works them: clicks in the graph, the
// numeric key filter, the pending-recompute mark, the controls that recompute
// or only redraw, the class-step change, the limit prompts, the "Data" view
// and printing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "common/pdf.h"
#include "fabric/result_windows.h"
#include "window_fixture.h"
#include "grainsize/frmCSD.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/progress.h"
#include "intercepts/count_state.h"
#include "platform/printer.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr int32_t kRouge = RGB(255, 0, 0);
constexpr int32_t kJaune = RGB(255, 255, 0);

class GraphWindowTest : public GrainSizeWindowTest {
 protected:
  // FX-8 opened by the grain-size button: table and graph shown.
  frmTabCSD& ouvre() {
    clic(prepare().Command10);
    frmTabCSD& t = form<frmTabCSD>();
    EXPECT_TRUE(t.Visible());
    return t;
  }
  static void tape(TextBox& b, const QString& texte) {
    b.setText_(QString());
    QTest::keyClicks(&b, texte);
  }
  std::vector<Surface::Trace> trace;
};

TEST_F(GraphWindowTest, ClicksInTheGraphSetTheRegressionLimits) {
  frmTabCSD& t = ouvre();
  frmCSD& g = form<frmCSD>();
  ASSERT_TRUE(g.Visible());
  g.resize(1000, 600);  // two pixels per unit of the 500 x 300 scale
  t.txtLmax.setText_(QStringLiteral("10"));
  const struct {
    double x;
    Qt::MouseButton bouton;
    bool objets, cordes;
    const char* attendu;
  } cas[] = {
      {30, Qt::LeftButton, true, true, "0.000"},    {50.5, Qt::LeftButton, true, true, "0.000"},
      {51.5, Qt::LeftButton, true, true, "0.050"},  {250, Qt::RightButton, true, true, "5.000"},
      {470, Qt::RightButton, true, true, "10.000"}, {250, Qt::RightButton, true, false, "5.000"},
      {130, Qt::LeftButton, false, true, "2.000"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.x);
    t.chkPenteO.setValue(c.objets);
    t.chkPenteI.setValue(c.cordes);
    for (TextBox* b : {&t.txtClassMin, &t.txtClassMax, &t.txtClassMinI, &t.txtClassMaxI})
      b->setText_(QStringLiteral("9"));
    t.txtLmax.setText_(QStringLiteral("10"));
    QTest::mouseClick(&g, c.bouton, {}, QPoint(int(2 * c.x), 300));
    const bool gauche = c.bouton == Qt::LeftButton;
    const QString a = QString::fromLatin1(c.attendu), neuf = QStringLiteral("9");
    EXPECT_EQ(t.txtClassMin.Text(), gauche && c.objets ? a : neuf);
    EXPECT_EQ(t.txtClassMax.Text(), !gauche && c.objets ? a : neuf);
    EXPECT_EQ(t.txtClassMinI.Text(), gauche && c.cordes ? a : neuf);
    EXPECT_EQ(t.txtClassMaxI.Text(), !gauche && c.cordes ? a : neuf);
  }
  // No axis length: a click changes nothing and asks nothing.
  t.txtLmax.setText_(QString());
  QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(500, 300));
  EXPECT_EQ(t.txtClassMin.Text(), QStringLiteral("9"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GraphWindowTest, NumberBoxesFilterEachKeyAndEnterRecomputes) {
  frmTabCSD& t = ouvre();
  const struct {
    bool virgule;
    const char *tape, *reste;
  } cas[] = {
      {false, "2,", "2."}, {true, "2.", "2,"}, {false, "12a", "12"},
      {true, "12a", "12"}, {false, "-", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    InitialiseDecimales(c.virgule ? QLocale(QLocale::French, QLocale::France) : QLocale::c());
    for (TextBox* b : {&t.txtMin, &t.txtFiltre(1), &t.txtClassMaxI}) {
      tape(*b, QString::fromLatin1(c.tape));
      EXPECT_EQ(b->Text(), QString::fromLatin1(c.reste));
    }
  }
  InitialiseDecimales(QLocale::c());
  // One character goes at each key release, whatever the key.
  t.txtLpas.setText_(QStringLiteral("1ab"));
  QTest::keyClick(&t.txtLpas, Qt::Key_Shift);
  EXPECT_EQ(t.txtLpas.Text(), QStringLiteral("1a"));
  QTest::keyClick(&t.txtLpas, Qt::Key_Left);
  EXPECT_EQ(t.txtLpas.Text(), QStringLiteral("1"));

  // Enter recomputes the table before the graph is drawn again.
  t.txtMin.setText_(QStringLiteral("0"));
  t.txtLpas.setText_(QStringLiteral("0.02"));
  t.txtFiltre(1).setText_(QStringLiteral("2"));
  t.txtClassMaxI.setText_(QStringLiteral("25"));
  niobj = 7;
  QTest::keyClick(&t.txtLmax, Qt::Key_Return);
  EXPECT_EQ(t.lblNtot.Caption(), QStringLiteral("7"));
  EXPECT_EQ(t.CmdD2.BackColor(), kJaune);
}

TEST_F(GraphWindowTest, PendingMarkFollowsTheMouseAndTheShownWindow) {
  frmTabCSD& t = ouvre();
  EXPECT_EQ(t.CmdD2.BackColor(), kJaune);
  const QFont police = t.CmdD2.font();
  const struct {
    const char* nom;
    std::function<void()> action;
    bool marque;
  } cas[] = {
      {"sampling by the mouse", [&] { QTest::mouseClick(&t.Check1, Qt::LeftButton); }, true},
      {"sampling by the keyboard", [&] { QTest::keyClick(&t.Check1, Qt::Key_Space); }, false},
      {"sampling by a routine", [&] { t.Check1.setValue(1 - t.Check1.Value()); }, false},
      {"H unit by the mouse", [&] { QTest::mouseClick(&t.chkHcm, Qt::LeftButton); }, true},
      {"conversion option", [&] { QTest::mouseClick(&t.Option1(0), Qt::LeftButton); }, true},
      {"log of the intercept, on release", [&] { QTest::mouseRelease(&t.chkNoLog, Qt::LeftButton); }, true},
      {"4/pi while shown", [&] { QTest::mouseClick(&t.chk4surPI, Qt::LeftButton); }, true},
      {"size measure while shown", [&] { t.ComboB3.setListIndex(1); }, true},
      {"box or tensor while hidden", [&] {
         t.Hide();
         t.ComboB1.setListIndex(1 - t.ComboB1.ListIndex());
         t.chk4surPI.setValue(1 - t.chk4surPI.Value());
         t.Show();
       }, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    t.CmdD2.setBackColor(kJaune);
    c.action();
    EXPECT_EQ(t.CmdD2.BackColor(), c.marque ? kRouge : kJaune);
  }
  // The update button recomputes and clears the mark.
  t.ComboB3.setListIndex(0);
  niobj = 6;
  QTest::mouseClick(&t.CmdD2, Qt::LeftButton);
  EXPECT_EQ(t.CmdD2.BackColor(), kJaune);
  EXPECT_EQ(t.lblNtot.Caption(), QStringLiteral("6"));
  // Marked and cleared, the caption keeps its size.
  EXPECT_EQ(t.CmdD2.font(), police);
}

TEST_F(GraphWindowTest, ControlsThatRecomputeAndControlsThatOnlyRedraw) {
  frmTabCSD& t = ouvre();
  frmCSD& g = form<frmCSD>();
  g.surface().trace = &trace;
  struct Cas {
    const char* nom;
    std::function<void()> action;
    bool recalcule;
  };
  const Cas cas[] = {
      {"histogram box", [&] { QTest::mouseClick(&t.chkHisto, Qt::LeftButton); }, false},
      {"log box", [&] { QTest::mouseClick(&t.CheckD1, Qt::LeftButton); }, false},
      {"envelopes", [&] { QTest::mouseClick(&t.CheckD4, Qt::LeftButton); }, false},
      {"objects' curve", [&] { QTest::mouseClick(&t.chkCourbeO, Qt::LeftButton); }, false},
      {"chords' curve", [&] { QTest::mouseClick(&t.chkCourbeI, Qt::LeftButton); }, false},
      {"single-object level", [&] { QTest::mouseClick(&t.chkMinO, Qt::LeftButton); }, false},
      {"object smoothing", [&] { QTest::mouseClick(&t.CheckD21, Qt::LeftButton); }, true},
      {"chord smoothing", [&] { QTest::mouseClick(&t.CheckD2, Qt::LeftButton); }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TabCSD(100, 7) = 77;  // gone when the table is computed again
    trace.clear();
    c.action();
    EXPECT_EQ(TabCSD(100, 7), c.recalcule ? 0 : 77);
    EXPECT_FALSE(trace.empty());  // drawn again
  }
  // The direction list recomputes too.
  Cordes(90, 10, 10);
  t.ComboD2.Clear();
  for (const char* e : {"mean", "0", "90"}) t.ComboD2.AddItem(QString::fromLatin1(e));
  t.ComboD2.setEnabled(true);
  t.ComboD2.setText(QStringLiteral("mean"));
  TabCSD(100, 7) = 77;
  QTest::keyClick(&t.ComboD2, Qt::Key_Down);
  EXPECT_EQ(TabCSD(100, 7), 0);

  // "Ajuster" fits the axis again; "Copier graphique" copies the picture.
  t.txtLmax.setText_(QStringLiteral("5"));
  QTest::mouseClick(&t.CmdD3, Qt::LeftButton);
  EXPECT_NE(t.txtLmax.Text(), QStringLiteral("5"));
  QTest::mouseClick(&t.CmdD4, Qt::LeftButton);
  EXPECT_EQ(services.clears, 1);
  EXPECT_FALSE(services.image.isNull());

  // The view list: the count view with its statistics, then the CSD view again.
  t.ComboD1.setListIndex(1);
  EXPECT_TRUE(g.txtStatCSD.Visible());
  EXPECT_TRUE(g.txtStatCSD.Text().startsWith(QStringLiteral("Quartiles\t")));
  t.ComboD1.setListIndex(0);
  EXPECT_FALSE(g.txtStatCSD.Visible());
}

TEST_F(GraphWindowTest, ClassStepChangeDropsTheChordCountsOnce) {
  frmTabCSD& t = ouvre();
  frmZEL& z = form<frmZEL>();
  Cordes(45, 10, 10);
  t.Frame2.show();
  t.CmdD2.setBackColor(kJaune);
  QTest::keyClick(&t.ComboPasCSD, Qt::Key_Down);
  EXPECT_EQ(t.ComboPasCSD.Text(), QStringLiteral("6"));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Recompter les intercepts par segments de 6 pixels")), 1);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(CSDLmax, 0);
  EXPECT_FALSE(t.Frame2.Visible());
  EXPECT_EQ(z.ComboPasCSD.ListIndex(), t.ComboPasCSD.ListIndex());
  EXPECT_EQ(PasCSD, 6);
  EXPECT_EQ(t.CmdD2.BackColor(), kRouge);
  // Without counts, no message; the main window's list moves the table's.
  z.ComboPasCSD.setListIndex(4);
  EXPECT_EQ(t.ComboPasCSD.Text(), QStringLiteral("10"));
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(GraphWindowTest, LimitPromptsCancelAndTheCountViewRefusals) {
  frmTabCSD& t = ouvre();
  frmCSD& g = form<frmCSD>();
  // An empty axis box is asked for until a number comes; it lands in the box.
  t.txtLmax.setText_(QString());
  t.txtLpas.setText_(QStringLiteral("0.02"));
  dialogs.answerInput(QStringLiteral("abc"));
  dialogs.answerInput(QStringLiteral("0.3"));
  RedessineVueCSD();
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("L max :"));
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("CSD"));
  EXPECT_EQ(t.txtLmax.Text(), QStringLiteral("0.3"));
  EXPECT_EQ(t.txtLpas.Text(), QStringLiteral("0.02"));
  // A step of 0 is asked again; Cancel ends the drawing and keeps the box.
  SetAnglais(true);
  t.txtLpas.setText_(QStringLiteral("0"));
  t.lblNo.setCaption(QStringLiteral("avant"));
  dialogs.shown.clear();
  dialogs.answerInput(std::nullopt);
  RedessineVueCSD();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Graduation :"));
  EXPECT_EQ(t.txtLpas.Text(), QStringLiteral("0"));
  EXPECT_EQ(t.lblNo.Caption(), QStringLiteral("avant"));
  dialogs.shown.clear();
  dialogs.answerInput(std::nullopt);
  t.txtClassMaxI.setText_(QString());
  t.txtLpas.setText_(QStringLiteral("0.02"));
  RedessineVueCSD();
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Max L class :"));
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("CSD intercepts"));
  SetAnglais(false);
  t.txtClassMaxI.setText_(QStringLiteral("25"));

  // The count view returns at once without an axis, and says when nothing is counted.
  t.ComboD1.setListIndex(1);
  g.surface().trace = &trace;
  trace.clear();
  dialogs.shown.clear();
  for (const char* lpas : {"0", "-1"}) {
    t.txtLpas.setText_(QString::fromLatin1(lpas));
    RedessineVueCSD();
  }
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(dialogs.shown.empty());
  t.txtLpas.setText_(QStringLiteral("0.02"));
  for (int i = 1; i <= 129; ++i) TabCSD(i, 2) = 0;
  RedessineVueCSD();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("vide/empty"));
  EXPECT_EQ(dialogs.shown[0].style & vbCritical, vbCritical);
  EXPECT_TRUE(g.Visible());
}

// A limit asked for while a progress window is up comes over it; the
// progress window is back once the box is answered.
TEST_F(GraphWindowTest, LimitPromptComesOverTheProgressWindow) {
  frmTabCSD& t = ouvre();
  t.txtLmax.setText_(QString());
  Progress p(ProgressPlace::AsItStands, false);
  dialogs.answerInput(QStringLiteral("0.3"));
  RedessineVueCSD();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("L max :"));
  EXPECT_TRUE(dialogs.shown[0].noticesOver.isEmpty()) << dialogs.shown[0].noticesOver.join(' ').toStdString();
  EXPECT_TRUE(ProgressWindowState().visible);
  EXPECT_EQ(t.txtLmax.Text(), QStringLiteral("0.3"));
}

TEST_F(GraphWindowTest, PrintingAsksThenWritesOnePage) {
  frmTabCSD& t = ouvre();
  form<frmZEL>().lblFichierZEL.setCaption(QStringLiteral("/lames/granite.zel"));
  const QString pdf = TempDir() + QStringLiteral("/csd.pdf");
  SetPrinterPdfOutput(pdf);
  dialogs.answerMsg(vbCancel);
  QTest::mouseClick(&t.Command2, Qt::LeftButton);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Impression?")), 1);
  EXPECT_EQ(dialogs.shown.back().style & 0x7, vbOKCancel);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_FALSE(form<frmPage>().Visible());

  Surface& imprimante = PrinterSurface();
  imprimante.trace = &trace;
  dialogs.answerMsg(vbOK);
  QTest::mouseClick(&t.Command2, Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(pdf));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenu = f.readAll();
  EXPECT_EQ(contenu.count("/Type /Page\n") + contenu.count("/Type /Page "), 1);
  bool legende = false;
  for (const auto& e : trace) legende |= e.kind == 'T' && e.text == QStringLiteral("CSD : /lames/granite.zel");
  EXPECT_TRUE(legende);
  EXPECT_FALSE(form<frmPage>().Visible());

  // A printer that cannot take the page says so, and the window is hidden.
  const QString ailleurs = TempDir() + QStringLiteral("/absent/csd.pdf");
  SetPrinterPdfOutput(ailleurs);
  dialogs.shown.clear();
  dialogs.answerMsg(vbOK);
  dialogs.answerMsg(vbOK);
  QTest::mouseClick(&t.Command2, Qt::LeftButton);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown.back().text,
            QStringLiteral("L'impression a échoué : le fichier PDF « %1 » n'a pas pu être écrit.\r\nLe dossier n'existe pas").arg(ailleurs));
  EXPECT_FALSE(QFile::exists(ailleurs));
  EXPECT_FALSE(form<frmPage>().Visible());
  SetPrinterPdfOutput(QString());

  // Without objects nothing happens.
  niobj = 0;
  dialogs.shown.clear();
  QTest::mouseClick(&t.Command2, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown.empty());
}

// No printer and no print server: after "Impression?" the graph goes to a PDF
// file the user names, one page with the graph in its band, the middle third.
TEST_F(GraphWindowTest, WithoutPrinterTheGraphGoesToANamedPdf) {
  frmTabCSD& t = ouvre();
  SetPrinterPdfOutput(QString());
  const QString pdf = TempDir() + QStringLiteral("/csd.pdf");
  dialogs.shown.clear();
  dialogs.answerMsg(vbOK);
  dialogs.answerFile(pdf);
  QTest::mouseClick(&t.Command2, Qt::LeftButton);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("save"));
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_FALSE(form<frmPage>().Visible());
  if (!OutilsPdf()) GTEST_SKIP() << "pdfinfo and pdftoppm (Debian package poppler-utils) are not installed";
  EXPECT_EQ(PagesPdf(pdf), 1);
  const QImage page = RenduPdf(pdf, 50);
  ASSERT_FALSE(page.isNull());
  const std::vector<int> bandes = EncreCellules(page, 1, 3);
  EXPECT_EQ(bandes[0], 0);
  EXPECT_GT(bandes[1], 100);
}

}  // namespace
