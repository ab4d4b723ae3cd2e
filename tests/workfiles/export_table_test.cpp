// The editable export table driven by real mouse and key events: the editor
// opened by a click or by typing, Enter, Esc, the arrows, the keypad's
// decimal key, and the window's place and layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "export_fixture.h"
#include "imaging/frmVide.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

class ExportTable : public ExportTest {
 protected:
  // 2 × 2 sections laid out: four rows; cells filled with known texts.
  frmTableauTriax& table() {
    ouvre();
    frmExportTriaxelid& e = exportation();
    e.Combo3(0).setListIndex(1);
    e.Combo3(1).setListIndex(1);
    e.Command1.Press();
    frmTableauTriax& t = form<frmTableauTriax>();
    t.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&t));
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 9; ++c) grille().setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    return t;
  }
  static void clique(int r, int c) {
    FlexGrid& g = grille();
    const QRect v = g.visualRect(g.model()->index(r, c));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, v.center());
  }
  static void touche(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w, k, m); }
};

// A click selects the whole text, a key replaces it, Enter stores it and
// moves right; typing on a cell appends; Esc keeps the old text.
TEST_F(ExportTable, ClickTypeEnterAndEscape) {
  frmTableauTriax& t = table();
  FlexGrid& g = grille();
  g.setTextMatrix(2, 5, QStringLiteral("0.123"));
  clique(2, 5);
  ASSERT_TRUE(t.txtEdit.Visible());
  EXPECT_EQ(t.txtEdit.selectedText(), QStringLiteral("0.123"));
  EXPECT_EQ(t.txtEdit.geometry(), g.visualRect(g.model()->index(2, 5)).translated(g.viewport()->pos()));
  touche(&t.txtEdit, Qt::Key_5);
  touche(&t.txtEdit, Qt::Key_Return);
  EXPECT_EQ(g.TextMatrix(2, 5), QStringLiteral("5"));
  EXPECT_FALSE(t.txtEdit.Visible());
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 6);

  // Typing on the new cell without a click appends to its text.
  g.setTextMatrix(2, 6, QStringLiteral("12"));
  touche(&g, Qt::Key_7);
  ASSERT_TRUE(t.txtEdit.Visible());
  EXPECT_EQ(t.txtEdit.Text(), QStringLiteral("127"));
  EXPECT_EQ(t.txtEdit.cursorPosition(), 3);
  // Left and right move the caret inside the text.
  touche(&t.txtEdit, Qt::Key_Left);
  touche(&t.txtEdit, Qt::Key_Left);
  touche(&t.txtEdit, Qt::Key_Right);
  EXPECT_EQ(t.txtEdit.cursorPosition(), 2);
  EXPECT_TRUE(t.txtEdit.Visible());
  touche(&t.txtEdit, Qt::Key_Escape);
  EXPECT_FALSE(t.txtEdit.Visible());
  EXPECT_EQ(g.TextMatrix(2, 6), QStringLiteral("12"));

  // Clicking another cell stores the edit in the cell being left.
  clique(3, 2);
  QTest::keyClicks(&t.txtEdit, QStringLiteral("ab"));
  clique(4, 4);
  EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("ab"));
  EXPECT_TRUE(t.txtEdit.Visible());
  EXPECT_EQ(t.txtEdit.selectedText(), QStringLiteral("4.4"));
}

// Enter at the last column wraps to column 1 of the next row and stays in
// the last cell; Up in row 1 and Down in the last row store without moving.
TEST_F(ExportTable, EnterWrapsAndArrowsStopAtTheEdges) {
  frmTableauTriax& t = table();
  FlexGrid& g = grille();
  const struct {
    int r, c;
    Qt::Key k;
    int rApres, cApres;
  } cas[] = {{1, 9, Qt::Key_Return, 2, 1}, {4, 9, Qt::Key_Return, 4, 9}, {1, 3, Qt::Key_Up, 1, 3},
             {2, 3, Qt::Key_Up, 1, 3},     {4, 2, Qt::Key_Down, 4, 2},  {3, 2, Qt::Key_Down, 4, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.c << " key " << c.k);
    clique(c.r, c.c);
    QTest::keyClicks(&t.txtEdit, QStringLiteral("x"));
    touche(&t.txtEdit, c.k);
    EXPECT_EQ(g.TextMatrix(c.r, c.c), QStringLiteral("x"));
    EXPECT_EQ(g.Row(), c.rApres);
    EXPECT_EQ(g.Col(), c.cApres);
    EXPECT_FALSE(t.txtEdit.Visible());
  }
}

// The keypad's decimal key of a French layout (which types a comma) enters a
// point; the comma key still enters a comma.
TEST_F(ExportTable, KeypadDecimalKeyEntersAPoint) {
  frmTableauTriax& t = table();
  clique(1, 5);
  touche(&t.txtEdit, Qt::Key_1);
  QTest::keyClick(&t.txtEdit, Qt::Key_Comma, Qt::KeypadModifier);
  touche(&t.txtEdit, Qt::Key_5);
  touche(&t.txtEdit, Qt::Key_Comma);
  EXPECT_EQ(t.txtEdit.Text(), QStringLiteral("1.5,"));
}

// Placed below the main window, its right edge 1690 twips right of the main
// window's; "Tab" makes it 10560 wide, right-aligned with the main window,
// as high as its rows up to the screen's limit.
TEST_F(ExportTable, PlaceAndSizeOfTheWindow) {
  frmZEL& z = ouvre();
  SetScreenSizeTwips(20000, 12000);
  frmTableauTriax& t = form<frmTableauTriax>();
  EXPECT_DOUBLE_EQ(t.Top(), z.Top() + z.Height() + 100);
  EXPECT_DOUBLE_EQ(t.Left(), z.Left() + z.Width() - 8295 + 1690);
  frmExportTriaxelid& e = exportation();
  const struct {
    int xi, yi;
    double hauteur;
  } cas[] = {{1, 2, HauteurCadreFenetre() + 241.0 * 3 + 60}, {10, 10, 9000 - 512}};
  for (const auto& c : cas) {
    e.Combo3(0).setListIndex(c.xi - 1);
    e.Combo3(1).setListIndex(c.yi - 1);
    e.Command1.Press();
    EXPECT_DOUBLE_EQ(t.Height(), c.hauteur);
    EXPECT_DOUBLE_EQ(t.Width(), 10560);
    EXPECT_DOUBLE_EQ(t.Left(), z.Left() + z.Width() - 10560);
    EXPECT_EQ(grille().Rows(), c.xi * c.yi + 1);
    EXPECT_DOUBLE_EQ(grille().Height(), c.hauteur - 384);
    EXPECT_DOUBLE_EQ(grille().Width(), 10560 - 84);
  }
  EXPECT_EQ(grille().TextMatrix(0, 5), QStringLiteral("axe long"));
  EXPECT_EQ(grille().TextMatrix(0, 1), QStringLiteral("n°"));
  EXPECT_EQ(grille().TextMatrix(100, 0), QStringLiteral("100"));
  EXPECT_DOUBLE_EQ(grille().ColWidth(0), 500);
  EXPECT_DOUBLE_EQ(grille().ColWidth(9), 1100);
}

}  // namespace
