#pragma once
// A read-only grid of text cells addressed by (row, column), row 0 and column
// 0 included (drawn as fixed headers). Growing Rows adds empty rows, shrinking
// drops the last ones; every other cell keeps its text.
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls.h"

namespace zel {

class FlexGrid : public QTableWidget {
 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON

  int Rows() const { return rowCount(); }
  void setRows(int n);
  int Cols() const { return columnCount(); }
  void setCols(int n);

  QString TextMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, const QString& t);

  // Column width in twips.
  double ColWidth(int c) const;
  void setColWidth(int c, double twips);

  // Current cell.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void setRow(int r);
  void setCol(int c);

  // Colours (r + 256g + 65536b) of the current cell.
  int32_t CellBackColor() const;
  int32_t CellForeColor() const;
  void setCellBackColor(int32_t c);
  void setCellForeColor(int32_t c);

  // Alignment of a cell's text.
  void setCellAlignment(int r, int c, Qt::Alignment a);

  // Position and size of the current cell in twips, from the grid's top left.
  double CellLeft() const;
  double CellTop() const;
  double CellWidth() const;
  double CellHeight() const;

  // Makes (r, c) the current cell as the user's move would (LeaveCell runs).
  void MoveCurrent(int r, int c);

  // Extends the selection from the current cell to column c of its row.
  void setColSel(int c);

  // Cells never written can take their text and colours from a source, asked
  // only when a cell is shown or read, for the rows from `premiereLigne` on:
  // a large table costs nothing until it is looked at.
  struct Source {
    int premiereLigne = 0;
    std::function<QString(int r, int c)> texte;
    // The back and text colours of a painted cell; false: the grid's own look.
    std::function<bool(int r, int c, int32_t& fond, int32_t& texte)> couleurs;
  };
  void setSource(Source s);

  // A click on a cell, after the current cell has moved there.
  std::function<void()> Click;
  // The user is leaving the current cell (runs before it changes).
  std::function<void()> LeaveCell;
  // The grid receives the focus.
  std::function<void()> GotFocus;
  // A character typed on the grid (control characters included); a handler
  // that sets the code to 0 swallows it.
  std::function<void(int& keyAscii)> KeyPress;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QRect cellRect() const;

  friend class DelegueGrille;
  QTableWidgetItem* cell(int r, int c);
  bool source(int r) const {
    return (source_.texte || source_.couleurs) && r >= source_.premiereLigne && r < rowCount();
  }
  bool couleursSource(int r, int c, int32_t& fond, int32_t& texte) const;
  // What a cell without item shows, from the source.
  void completeOption(class QStyleOptionViewItem* o, int r, int c) const;
  void styleFixed(QTableWidgetItem* it, int r, int c) const;
  int row_ = 0, col_ = 0;
  std::vector<double> widths_;  // twips as set, so that they read back exactly
  Source source_;
};

}  // namespace zel
