// The object-table window: rows and heights, the cell texts of object and
// mean rows, the colours of the number cells, the headers in English, the
// kept cells of the area-weighted row, and the hiding when a count starts.
#include "labelling_fixture.h"
#include "objects/frmTableau.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class TableauFenetre : public ImageTest {
 protected:
  void TearDown() override {
    SetAnglais(false);
    ImageTest::TearDown();
  }
  // n objects of phase row 0, every measure 1 unless set afterwards.
  static void objets(int n) {
    niobj = n;
    niobjmax = std::max(niobjmax, n);
    TabObjets.redim(1, n + 2, 0, 25, 1.0);
    for (int i = 1; i <= n; ++i) TabObjets(i, 23) = 0;
  }
};

TEST_F(TableauFenetre, RowsAndWindowHeightFollowTheObjectCount) {
  // Height = 240 twips a line + 1420, up to 19 objects; a fixed 6100 beyond.
  const struct {
    int n;
    double hauteur;
  } cas[] = {{1, 1 * 240 + 1420}, {19, 19 * 240 + 1420}, {20, 6100}, {3, 3 * 240 + 1420}};
  for (auto c : cas) {
    SCOPED_TRACE(c.n);
    objets(c.n);
    AfficheTableauObjets();
    frmTableau& t = form<frmTableau>();
    EXPECT_EQ(t.grdTableau.Rows(), c.n + 3);
    EXPECT_EQ(t.grdTableau.Cols(), 26);
    EXPECT_DOUBLE_EQ(t.Height(), c.hauteur);
    EXPECT_DOUBLE_EQ(t.Width(), 8630);
    EXPECT_DOUBLE_EQ(t.grdTableau.Height(), c.hauteur - 384);
    EXPECT_DOUBLE_EQ(t.grdTableau.Width(), 8630 - 64);
    EXPECT_TRUE(t.Visible());
    EXPECT_TRUE(ObjetsOK);
    // The last object sits at row n + 2.
    EXPECT_EQ(t.grdTableau.TextMatrix(c.n + 2, 0), QString::number(c.n));
    EXPECT_FALSE(ProgressWindowState().visible);
  }
}

TEST_F(TableauFenetre, CellTextsOfObjectAndMeanRows) {
  objets(2);
  const double v1[26] = {0,   12.34, 5.06, 101,  7.125, 33.33, 1.875, 3.25, 1.5,  0.8125, 3,   4,   5,
                         6,   0.5,   1e-9, -0.25, 2,     9.125, 1.5,   6.5, 2.25, 2.5,    0,   1.375, 27.55};
  for (int j = 1; j <= 25; ++j) TabObjets(1, j) = v1[j];
  TabObjets(3, 3) = 55.5;    // mean area
  TabObjets(3, 4) = 4.125;   // mean diameter
  TabObjets(3, 18) = 7.25;   // mean a'
  TabObjets(3, 25) = 30.125; // mean perimeter
  TabObjets(4, 7) = 0.125;   // area-weighted a
  AfficheTableauObjets();
  FlexGrid& g = form<frmTableau>().grdTableau;
  // Object 1 at row 3: the patterns of each column, a and b doubled.
  const char* objet[26] = {"1",    "12.3", "5.1",  "101",  "7.12", "33.3", "1.88", "6.50",  "3.00",
                           "0.81", "3",    "4",    "5",    "6",    "0.5",  "1E-09", "-0.25", "2",
                           "9.12", "1.50", "6.50", "2.25", "2.50", "0",    "1.38",  "27.6"};
  for (int j = 0; j <= 25; ++j) EXPECT_EQ(g.TextMatrix(3, j).toStdString(), objet[j]) << "column " << j;
  // The mean row: its own patterns, empty cells where no mean exists.
  const char* moyenne[26] = {"objet moy", "", "", "56", "4.12", "1.0", "1.00", "2.00", "2.00", "", "", "", "",
                             "", "1", "1", "1", "1", "7.2", "", "1.0", "", "1.00", "", "1.00", "30.12"};
  for (int j = 0; j <= 25; ++j) EXPECT_EQ(g.TextMatrix(1, j).toStdString(), moyenne[j]) << "column " << j;
  EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("obj moy /A"));
  EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral(" "));
  EXPECT_EQ(g.TextMatrix(2, 4), QStringLiteral(" "));
  EXPECT_EQ(g.TextMatrix(2, 7), QStringLiteral("0.25"));
  EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("n°"));
  EXPECT_EQ(g.TextMatrix(0, 24), QStringLiteral("boîte/s"));
  EXPECT_DOUBLE_EQ(g.ColWidth(0), 1000);
  EXPECT_DOUBLE_EQ(g.ColWidth(14), 1700);
  EXPECT_DOUBLE_EQ(g.ColWidth(25), 900);

  // A refill in English: the area-weighted row's box cells keep their text.
  for (int j : {18, 20, 22, 24, 25}) g.setTextMatrix(2, j, QStringLiteral("kept"));
  SetAnglais(true);
  AfficheTableauObjets();
  for (int j : {18, 20, 22, 24, 25}) EXPECT_EQ(g.TextMatrix(2, j), QStringLiteral("kept")) << j;
  for (int j : {19, 21, 23}) EXPECT_EQ(g.TextMatrix(2, j), QString()) << j;
  EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("#"));
  EXPECT_EQ(g.TextMatrix(0, 24), QStringLiteral("box/s"));
  EXPECT_EQ(g.TextMatrix(0, 25), QStringLiteral("perimeter"));
  EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("mean object"));
  EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("mean obj /A"));
}

TEST_F(TableauFenetre, NumberCellPaintedInThePhaseColour) {
  // Phase colour -> back colour (no channel at 0) and text colour (the
  // complement, black or white on the mid greys).
  const struct {
    int32_t phase, fond, texte;
  } cas[] = {{RGB(0, 0, 0), RGB(1, 1, 1), RGB(254, 254, 254)},
             {RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0)},
             {RGB(120, 120, 120), RGB(120, 120, 120), RGB(255, 255, 255)},
             {RGB(100, 100, 100), RGB(100, 100, 100), RGB(155, 155, 155)},
             {RGB(150, 150, 150), RGB(150, 150, 150), RGB(105, 105, 105)},
             {RGB(255, 0, 40), RGB(255, 1, 40), RGB(0, 254, 215)},
             {RGB(130, 130, 131), RGB(130, 130, 131), RGB(125, 125, 124)}};
  const int n = int(std::size(cas));
  objets(n);
  for (int k = 0; k < n; ++k) {
    TabPhases(k, 2) = cas[k].phase;
    TabObjets(k + 1, 23) = k;
  }
  AfficheTableauObjets();
  FlexGrid& g = form<frmTableau>().grdTableau;
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    g.setRow(k + 3);
    g.setCol(0);
    EXPECT_EQ(g.CellBackColor(), cas[k].fond);
    EXPECT_EQ(g.CellForeColor(), cas[k].texte);
    g.setCol(1);  // only the number cell is painted
    EXPECT_EQ(g.CellBackColor(), 0);
  }
}

TEST_F(TableauFenetre, HiddenWhenACountStartsAndNothingShownWithoutObjects) {
  image(30, 20);
  phases({kRouge});
  rect(2, 2, 5, 5, kRouge);  // above the smallest object size
  count();
  ASSERT_EQ(niobj, 1);
  AfficheTableauObjets();
  ASSERT_TRUE(form<frmTableau>().Visible());
  rect(15, 2, 5, 5, kRouge);
  count();
  EXPECT_EQ(niobj, 2);
  EXPECT_FALSE(form<frmTableau>().Visible());

  form<frmTableau>().Unload();
  CollectUnloadedForms();
  niobj = 0;
  AfficheTableauObjets();
  EXPECT_FALSE(isLoaded<frmTableau>());
}

}  // namespace
