// The object table as clipboard text, in pixels and converted to the user's
// unit, in both languages, with a comma as the decimal separator.
#include <QDate>
#include <QLocale>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "common/test_env.h"
#include "objects/frmTableau.h"
#include "objects/object_table.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// Two objects and the two mean rows; values picked so that their decimal
// forms are exact, one of them small enough for the exponent form.
class TableauTexte : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    remplit();
  }
  static void remplit() {
    // The French locale makes the decimal separator a comma in every expected line.
    InitialiseDecimales(QLocale(QLocale::French, QLocale::France));
    Xmax = 40;
    Ymax = 30;
    SurfAnalyse(0) = 1200;
    // 0.5 cm per pixel: lengths are halved and areas, at 0.25 per pixel, quartered in the
    // converted table.
    Echelle = 0.5;
    SurfPixel = 0.25;
    NbmaxPhases = 1;
    niobj = 2;
    // Rows 1 and 2 are the objects; rows 3 and 4 are the mean rows niobj + 1 and niobj + 2.
    TabObjets.redim(1, 4, 0, 25, 0.0);
    // column: value
    ligne(1, {{1, 10.5}, {2, 4},  {3, 100}, {4, 11.25}, {5, 30},  {6, 1.5},  {7, 6},    {8, 4},  {9, 0.75},
              {15, 12},  {16, 1.5e-7}, {17, 8}, {18, 20}, {19, 12}, {20, 7}, {21, 2}, {22, 1.6}, {23, 0},
              {24, 1.25}, {25, 40}});
    ligne(2, {{1, 30},  {2, 20}, {3, 9},   {4, 3},   {5, 90},  {6, 1},   {7, 1.5}, {8, 1.5}, {9, 1},
              {15, 0.75}, {16, 0}, {17, 0.75}, {18, 3}, {19, 0}, {20, 3}, {21, 0}, {22, 1}, {23, 1},
              {24, 1}, {25, 12}});
    ligne(3, {{3, 54.5}, {4, 7.125}, {5, 60}, {6, 1.25}, {7, 3.75}, {8, 2.75}, {9, 0.875}, {15, 6.375},
              {16, 0.5}, {17, 4.375}, {18, 5.5}, {20, 4}, {22, 1.3}, {24, 1.125}, {25, 26}});
    // The area-weighted row: the columns past 13 must not show.
    ligne(4, {{3, 0.04}, {4, 0.002}, {5, 45}, {6, 2}, {7, 0.25}, {8, 0.125}, {9, 9}, {15, 0.5}, {16, 0.25},
              {17, 2}, {18, 99}, {22, 99}, {24, 99}, {25, 99}});
  }
  void TearDown() override {
    // Locale and language are global, so they are restored for the tests that follow.
    InitialiseDecimales(QLocale::c());
    SetAnglais(false);
    AppTest::TearDown();
  }
  static void ligne(int i, std::initializer_list<std::pair<int, double>> v) {
    for (auto [c, x] : v) TabObjets(i, c) = x;
  }
  // A fixed date and names keep the expected header lines constant.
  static EnteteTableau entete(bool anglais) {
    EnteteTableau e;
    e.date = QStringLiteral("12-14-2026");
    e.titre = QStringLiteral("Granite");
    e.phases = {QStringLiteral("quartz"), QStringLiteral("feldspar")};
    e.nomFichier = QStringLiteral("thin.bmp");
    e.largeur = QStringLiteral("20");
    e.unite = QStringLiteral("cm");
    e.anglais = anglais;
    return e;
  }
  static QString lignes(std::initializer_list<const char*> l) {
    QString s;
    for (const char* x : l) s += QString::fromUtf8(x) + QStringLiteral("\r\n");
    return s;
  }
};

struct Cas {
  bool anglais, converti;
  // Lines are compared only up to the first null pointer.
  const char* attendu[11];  // lines without their CR LF; null after the last
};

TEST_F(TableauTexte, PixelAndConvertedTablesInBothLanguages) {
  // Converted values: lengths x 0.5, areas x 0.25, a and b the whole axes
  // (2 x 6 x 0.5 = 6), a' = 0.5 x 20 - 0.5 x 12 = 4, perimeter 40 x 0.5 = 20.
  const Cas cas[] = {
      {true, false,
       {"Date\t12-14-2026\tCaption\tGranite\t0\tquartz\t1\tfeldspar",
        "Image:\tthin.bmp",
        "Columns\t40\tpixels\t20\tcm",
        "Lines\t30\tpixels\t\t1200\tAnalysis area",
        "obj.#\tphase #\txc\tyc\ts\td\txx\txy\tyy\tangle°\ta/b\ta\tb\ted\ta'/b'\ta'\tb'\trd\tperimeter",
        "mean\t\t\t\t54,5\t7,125\t6,375\t0,5\t4,375\t60\t1,25\t3,75\t2,75\t0,875\t1,3\t5,5\t4\t1,125\t26\t",
        "mean/A\t\t\t\t0,04\t0,002\t0,5\t0,25\t2\t45\t2\t0,25\t0,125\t",
        "1\t1\t10,5\t4\t100\t11,25\t12\t1,5E-07\t8\t30\t1,5\t6\t4\t0,75\t1,6\t8\t5\t1,25\t40\t",
        "2\t2\t30\t20\t9\t3\t0,75\t0\t0,75\t90\t1\t1,5\t1,5\t1\t1\t3\t3\t1\t12\t",
        nullptr}},
      {true, true,
       {"Date\t12-14-2026\tCaption\tGranite\t0\tquartz\t1\tfeldspar",
        "Image:\tthin.bmp",
        "Columns\t40\tpixels\t20\tcm",
        "Lines\t30\tpixels\t\t1200\tAnalysis area",
        "Table converted in \t\tcm\tcm\tcm²\tcm\tcm²\tcm²\tcm²\t \t \tcm\tcm\t \t \tcm\tcm\t ",
        "obj.#\tphase #\txc\tyc\ts\td\txx\txy\tyy\tangle°\ta/b\ta\tb\ted\ta'/b'\ta'\tb'\trd\tperim",
        "mean\t\t\t\t13,625\t3,5625\t1,59375\t0,125\t1,09375\t60\t1,25\t3,75\t2,75\t",
        "mean/A\t\t\t\t0,01\t0,001\t0,125\t0,0625\t0,5\t45\t2\t0,25\t0,125\t",
        "1\t1\t5,25\t2\t25\t5,625\t3\t3,75E-08\t2\t30\t1,5\t6\t4\t0,75\t1,6\t4\t2,5\t1,25\t20\t",
        "2\t2\t15\t10\t2,25\t1,5\t0,1875\t0\t0,1875\t90\t1\t1,5\t1,5\t1\t1\t1,5\t1,5\t1\t6\t",
        nullptr}},
      {false, false,
       {"Date\t12-14-2026\tCaption\tGranite\t0\tquartz\t1\tfeldspar",
        "Image:\tthin.bmp",
        "Colonnes\t40\tpixels\t20\tcm",
        "Lignes\t30\tpixels\t\t1200\tSurface analysée",
        "n°obj.\tn°phase\txc\tyc\ts\td\txx\txy\tyy\tangle°\ta/b\ta\tb\ted\ta'/b'\ta'\tb'\trd\tpérimètre",
        "moyenne\t\t\t\t54,5\t7,125\t6,375\t0,5\t4,375\t60\t1,25\t3,75\t2,75\t0,875\t1,3\t5,5\t4\t1,125\t26\t",
        "moy/A\t\t\t\t0,04\t0,002\t0,5\t0,25\t2\t45\t2\t0,25\t0,125\t",
        "1\t1\t10,5\t4\t100\t11,25\t12\t1,5E-07\t8\t30\t1,5\t6\t4\t0,75\t1,6\t8\t5\t1,25\t40\t",
        "2\t2\t30\t20\t9\t3\t0,75\t0\t0,75\t90\t1\t1,5\t1,5\t1\t1\t3\t3\t1\t12\t",
        nullptr}},
      {false, true,
       {"Date\t12-14-2026\tCaption\tGranite\t0\tquartz\t1\tfeldspar",
        "Image:\tthin.bmp",
        "Colonnes\t40\tpixels\t20\tcm",
        "Lignes\t30\tpixels\t\t1200\tSurface analysée",
        "Tableau converti en \t\tcm\tcm\tcm²\tcm\tcm²\tcm²\tcm²\t \t \tcm\tcm\t \t \tcm\tcm\t ",
        "n°obj.\tn°phase\txc\tyc\ts\td\txx\txy\tyy\tangle°\ta/b\ta\tb\ted\ta'/b'\ta'\tb'\trd\tperim",
        "moyenne\t\t\t\t13,625\t3,5625\t1,59375\t0,125\t1,09375\t60\t1,25\t3,75\t2,75\t",
        "moy/A\t\t\t\t0,01\t0,001\t0,125\t0,0625\t0,5\t45\t2\t0,25\t0,125\t",
        "1\t1\t5,25\t2\t25\t5,625\t3\t3,75E-08\t2\t30\t1,5\t6\t4\t0,75\t1,6\t4\t2,5\t1,25\t20\t",
        "2\t2\t15\t10\t2,25\t1,5\t0,1875\t0\t0,1875\t90\t1\t1,5\t1,5\t1\t1\t1,5\t1,5\t1\t6\t",
        nullptr}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "english " << c.anglais << " converted " << c.converti);
    SetAnglais(c.anglais);
    QString attendu;
    // The expected text ends with CR LF, so both splits end in an empty item, and the counts must
    // also agree on it.
    for (int k = 0; k < 11 && c.attendu[k]; ++k) attendu += QString::fromUtf8(c.attendu[k]) + QStringLiteral("\r\n");
    const QString texte = TexteTableauObjets(entete(c.anglais), c.converti);
    const QStringList a = attendu.split(QStringLiteral("\r\n")), t = texte.split(QStringLiteral("\r\n"));
    ASSERT_EQ(t.size(), a.size()) << texte.toStdString();
    for (int k = 0; k < a.size(); ++k) EXPECT_EQ(t[k].toStdString(), a[k].toStdString()) << "line " << k;
    // Building the text leaves the progress window hidden and at zero.
    EXPECT_FALSE(ProgressWindowState().visible);
    EXPECT_EQ(ProgressWindowState().value, 0);
  }
}

// The copy commands read the main window, clear the clipboard, put the text
// and confirm; with no object they leave the clipboard and say nothing.
class TableauCopie : public TableauTexte {
 protected:
  frmZEL& demarre() {
    EnvironnementDemarrage e;
    // The start-up environment uses language id 1033 and French number formatting. The exit hook
    // is replaced with one that does nothing.
    e.langueId = 1033;
    e.locale = QLocale(QLocale::French, QLocale::France);
    SetEnvironnementDemarrage(e);
    SetSortieProgramme([](int) {});
    return form<frmZEL>();
  }
};

TEST_F(TableauCopie, ButtonsCopyFromTheMainWindowAndConfirm) {
  frmZEL& f = demarre();
  // The table is refilled after start-up, so the copied values are the fixture's.
  remplit();
  f.txtTitre.setText(QStringLiteral("Granite"));
  f.txtPhase(0).setText(QStringLiteral("quartz"));
  f.txtPhase(1).setText(QStringLiteral("feldspar"));
  f.LabelNomFichier.setCaption(QStringLiteral("thin.bmp"));
  f.TextColonnes.setText(QStringLiteral("20"));
  f.unité.setListIndex(f.unité.findText(QStringLiteral("mm")));
  ASSERT_EQ(f.unité.Text(), QStringLiteral("mm"));
  // The start-up created the table window: its unit button takes the unit
  // at the next language switch.
  f.mnuEnglish.Press();
  frmTableau& t = form<frmTableau>();
  EXPECT_EQ(t.Command2.Caption(), QStringLiteral("mm"));
  EXPECT_EQ(t.Command1.Caption(), QStringLiteral("Copy"));
  EXPECT_EQ(t.Caption(), QStringLiteral("Table of object (in pixel unit)"));

  const QDate d = QDate::currentDate();
  // The header date is today's, in month-day-year form.
  const QString date = QString::asprintf("%02d-%02d-%04d", d.month(), d.day(), d.year());
  struct {
    CommandButton* bouton;
    const char* quatrieme;  // the line under the size lines
  } cas[] = {{&t.Command1, "obj.#"}, {&t.Command2, "Table converted in "}};
  for (auto& c : cas) {
    // Each press clears the clipboard exactly once and shows one confirmation.
    const int avant = services.clears;
    dialogs.shown.clear();
    c.bouton->Press();
    EXPECT_EQ(services.clears, avant + 1);
    const QStringList l = services.text.split(QStringLiteral("\r\n"));
    ASSERT_GE(l.size(), 5);
    EXPECT_EQ(l[0], QStringLiteral("Date\t") + date + QStringLiteral("\tCaption\tGranite\t0\tquartz\t1\tfeldspar"));
    EXPECT_EQ(l[2], QStringLiteral("Columns\t40\tpixels\t20\tmm"));
    EXPECT_TRUE(l[4].startsWith(QString::fromUtf8(c.quatrieme)));
    EXPECT_EQ(dialogs.countMsg(QStringLiteral("Data in clipboard")), 1);
  }
  // The converted copy came last, so the clipboard holds the chosen unit squared for the area
  // columns.
  EXPECT_TRUE(services.text.contains(QString::fromUtf8("\tmm²\t")));

  // The main window's "Tab" button shows the table; the language switch
  // recaptions it.
  t.Hide();
  f.CmdB17.setEnabled(true);
  f.CmdB17.Press();
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(t.grdTableau.Rows(), 5);
  f.mnuFrançais.Click();
  EXPECT_EQ(t.Command1.Caption(), QStringLiteral("Copier"));
  EXPECT_EQ(t.Caption(), QStringLiteral("Tableau des objets (en unité pixel)"));

  // With no objects, neither button touches the clipboard or shows a message.
  niobj = 0;
  services.text = QStringLiteral("before");
  const int avant = services.clears;
  dialogs.shown.clear();
  t.Command1.Press();
  t.Command2.Press();
  EXPECT_EQ(services.text, QStringLiteral("before"));
  EXPECT_EQ(services.clears, avant);
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
