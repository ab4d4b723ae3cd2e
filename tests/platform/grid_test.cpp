// The flex grid: cells addressed from (0, 0), rows that grow and shrink
// without touching the other cells, column widths in twips, the current
// cell with its colours, fixed row 0 and column 0, no editing.
#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/grid.h"

using namespace zel;
using namespace zel::test;

namespace {

class Grille : public AppTest {};

QString nom(int r, int c) { return QStringLiteral("%1,%2").arg(r).arg(c); }

TEST_F(Grille, RowsGrowAndShrinkKeepingTheOtherCells) {
  FlexGrid g;
  g.setCols(3);
  g.setRows(4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.setTextMatrix(r, c, nom(r, c));
  // (rows after, cells expected to keep their text)
  const struct {
    int rows;
    int kept;  // rows 0..kept-1 keep their text, the rest are empty
  } cas[] = {{6, 4}, {2, 2}, {5, 2}, {1, 1}};
  for (auto k : cas) {
    SCOPED_TRACE(k.rows);
    g.setRows(k.rows);
    EXPECT_EQ(g.Rows(), k.rows);
    for (int r = 0; r < k.rows; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(g.TextMatrix(r, c), r < k.kept ? nom(r, c) : QString()) << r << c;
  }
  EXPECT_THROW(g.TextMatrix(1, 0), std::out_of_range);
  EXPECT_THROW(g.setTextMatrix(0, 3, QString()), std::out_of_range);
}

TEST_F(Grille, WidthsCurrentCellColoursAndFixedCells) {
  FlexGrid g;
  g.setRows(3);
  g.setCols(3);
  g.setColWidth(1, 700);
  g.setColWidth(2, 1700);
  EXPECT_DOUBLE_EQ(g.ColWidth(1), 700);
  EXPECT_DOUBLE_EQ(g.ColWidth(2), 1700);
  EXPECT_EQ(g.columnWidth(2), 1700 / 15);

  g.setRow(2);
  g.setCol(1);
  g.setCellBackColor(0x0A141E);
  g.setCellForeColor(0x010203);
  EXPECT_EQ(g.CellBackColor(), 0x0A141E);
  EXPECT_EQ(g.item(2, 1)->background().color(), QColor(0x1E, 0x14, 0x0A));
  EXPECT_EQ(g.item(2, 1)->foreground().color(), QColor(3, 2, 1));
  g.setRow(1);
  EXPECT_EQ(g.CellBackColor(), 0);  // a cell never painted

  // Fixed row 0 and column 0 take the button colour unless painted; the rest
  // do not. No cell can be edited.
  g.setTextMatrix(0, 2, QStringLiteral("h"));
  g.setTextMatrix(2, 0, QStringLiteral("n"));
  g.setTextMatrix(1, 1, QStringLiteral("v"));
  const QColor bouton = g.palette().color(QPalette::Button);
  EXPECT_EQ(g.item(0, 2)->background().color(), bouton);
  EXPECT_EQ(g.item(2, 0)->background().color(), bouton);
  EXPECT_NE(g.item(1, 1)->background().style(), Qt::SolidPattern);
  for (auto [r, c] : {std::pair{0, 2}, {2, 0}, {1, 1}}) EXPECT_FALSE(g.item(r, c)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
  g.setRow(2);
  g.setCol(0);
  g.setCellBackColor(0x0000FF);
  EXPECT_EQ(g.item(2, 0)->background().color(), QColor(255, 0, 0));

  // A click moves the current cell before the handler runs.
  int vu = -1;
  g.Click = [&] { vu = g.Row() * 10 + g.Col(); };
  emit g.cellClicked(1, 2);
  EXPECT_EQ(vu, 12);
  EXPECT_THROW(g.setRow(3), std::out_of_range);
}

}  // namespace
