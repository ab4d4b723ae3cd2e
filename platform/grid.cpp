/*
 * FlexGrid is a read-only QTableWidget whose cells are either real items, made on first write by
 * cell() or setTextMatrix(), or, for cells never written, are filled in at paint time from a
 * Source: the delegate's initStyleOption calls completeOption for each painted cell. The grid
 * keeps its own current cell in row_ and col_. The currentCellChanged and cellClicked handlers
 * keep them in step with Qt, while setRow and setCol move them alone. The colour getters and
 * setters, cellRect and setColSel all work on row_ and col_. Row 0 and column 0 take button
 * colours unless code set a colour, and colours are packed as r + 256g + 65536b.
 */
#include "platform/grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <stdexcept>

#include "platform/forms.h"

namespace zel {

namespace {

// Marks a colour set by code, so that the fixed-cell style does not override it.
constexpr int kRoleBackSet = Qt::UserRole + 1;
constexpr int kRoleForeSet = Qt::UserRole + 2;

// Packs the channels, for example red 255, green 128, blue 0 gives 255 + 32768 = 33023.
int32_t valueOf(const QColor& c) { return int32_t(c.red()) + 256 * c.green() + 65536 * c.blue(); }
// Unpacks byte by byte, so bits above the third byte are ignored: 33023 gives back red 255, green
// 128, blue 0.
QColor colourOf(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

}  // namespace

// Shows the source's cells: text and colours filled in as they are painted.
class DelegueGrille : public QStyledItemDelegate {
 public:
  explicit DelegueGrille(FlexGrid* g) : QStyledItemDelegate(g), g_(g) {}

 protected:
  // Runs for every painted cell: the base class fills the option from any item, then
  // completeOption adds source text and colours only where there is no item.
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    g_->completeOption(o, i.row(), i.column());
  }

 private:
  FlexGrid* g_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new DelegueGrille(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Row height of 240 twips, converted to pixels at construction.
  verticalHeader()->setDefaultSectionSize(TwipsToPixels(240));
  // A minimum of 1 pixel keeps small heights and widths given in twips from being raised to the
  // style's minimum section size.
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setMinimumSectionSize(1);
  setRowCount(2);
  setColumnCount(2);
  // LeaveCell runs while row_ and col_ still name the cell being left; only afterwards do they
  // move to the new cell.
  connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // Qt reports -1 when the table loses its current cell, for example when rows or columns are
    // removed; row_ and col_ then keep their old values.
    if (r < 0 || c < 0) return;  // rows or columns removed
    if (LeaveCell) RunHandler(LeaveCell);
    row_ = r;
    col_ = c;
  });
  // row_ and col_ are set again here so that Click sees the clicked cell even when it was already
  // current and no cell change was signalled.
  connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
    row_ = r;
    col_ = c;
    if (Click) RunHandler(Click);
  });
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
  QTableWidget::focusInEvent(e);
  if (GotFocus) RunHandler(GotFocus);
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  // Tab and Backtab are left to the table so they keep moving the focus.
  const bool caractere = !t.isEmpty() && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab;
  if (KeyPress && caractere) {
    // The handler gets the first UTF-16 unit of the text. The event is accepted and kept from the
    // table whatever value the handler leaves in code.
    int code = t.at(0).unicode();
    RunHandler([&] { KeyPress(code); });
    e->accept();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

void FlexGrid::MoveCurrent(int r, int c) {
  if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount()) throw std::out_of_range("grid cell out of range");
  // Moving to the cell that is already current emits no signal, so row_ and col_ are synced here
  // and LeaveCell does not run.
  if (r == currentRow() && c == currentColumn()) {
    row_ = r;
    col_ = c;
    return;
  }
  setCurrentCell(r, c);
}

void FlexGrid::setCellAlignment(int r, int c, Qt::Alignment a) { cell(r, c)->setTextAlignment(a); }

QRect FlexGrid::cellRect() const {
  // visualRect is in viewport coordinates; the shift by the viewport's position gives coordinates
  // from the grid's own top left, past its frame.
  const QRect v = visualRect(model()->index(row_, col_));
  return v.translated(viewport()->pos());
}
double FlexGrid::CellLeft() const { return PixelsToTwips(cellRect().x()); }
double FlexGrid::CellTop() const { return PixelsToTwips(cellRect().y()); }
double FlexGrid::CellWidth() const { return PixelsToTwips(cellRect().width()); }
double FlexGrid::CellHeight() const { return PixelsToTwips(cellRect().height()); }

void FlexGrid::setRows(int n) {
  setRowCount(std::max(n, 0));
  // Keeps row_ on an existing row, or 0 when there are none: with row_ 7, setRows(5) leaves row_
  // at 4.
  row_ = std::min(row_, std::max(rowCount() - 1, 0));
}

void FlexGrid::setCols(int n) {
  setColumnCount(std::max(n, 0));
  // Stored widths of removed columns are dropped so they do not return when columns are added
  // again.
  if (widths_.size() > size_t(columnCount())) widths_.resize(size_t(columnCount()));
  col_ = std::min(col_, std::max(columnCount() - 1, 0));
}

QString FlexGrid::TextMatrix(int r, int c) const {
  if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount())
    throw std::out_of_range("grid cell out of range");
  if (const QTableWidgetItem* it = item(r, c)) return it->text();
  // Without an item, the text comes from the source only for rows it covers; otherwise it is
  // empty.
  return source(r) && source_.texte ? source_.texte(r, c) : QString();
}

void FlexGrid::setSource(Source s) {
  source_ = std::move(s);
  // Cells read the source when painted, so a repaint shows the new source at once.
  viewport()->update();
}

bool FlexGrid::couleursSource(int r, int c, int32_t& fond, int32_t& texte) const {
  return source(r) && source_.couleurs && source_.couleurs(r, c, fond, texte);
}

void FlexGrid::completeOption(QStyleOptionViewItem* o, int r, int c) const {
  // Cells with an item paint from the item; the source is asked only for itemless cells in rows it
  // covers.
  if (item(r, c) || !source(r)) return;
  if (source_.texte) {
    o->text = source_.texte(r, c);
    o->features |= QStyleOptionViewItem::HasDisplay;
  }
  int32_t fond = 0, texte = 0;
  if (couleursSource(r, c, fond, texte)) {
    o->backgroundBrush = colourOf(fond);
    o->palette.setColor(QPalette::Text, colourOf(texte));
  } else if (r == 0 || c == 0) {
    o->backgroundBrush = palette().color(QPalette::Button);
    o->palette.setColor(QPalette::Text, palette().color(QPalette::ButtonText));
  }
}

void FlexGrid::styleFixed(QTableWidgetItem* it, int r, int c) const {
  if (r != 0 && c != 0) return;
  // Colours flagged as set by code are left as they are.
  if (!it->data(kRoleBackSet).toBool()) it->setBackground(palette().color(QPalette::Button));
  if (!it->data(kRoleForeSet).toBool()) it->setForeground(palette().color(QPalette::ButtonText));
}

QTableWidgetItem* FlexGrid::cell(int r, int c) {
  if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount())
    throw std::out_of_range("grid cell out of range");
  QTableWidgetItem* it = item(r, c);
  if (!it) {
    it = new QTableWidgetItem;
    // A new item is enabled and selectable but not editable.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    styleFixed(it, r, c);
    setItem(r, c, it);
  }
  return it;
}

void FlexGrid::setTextMatrix(int r, int c, const QString& t) {
  if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount())
    throw std::out_of_range("grid cell out of range");
  if (QTableWidgetItem* it = item(r, c)) {
    it->setText(t);
    return;
  }
  // A new cell gets its text before it joins the table: one model change, not two.
  auto* it = new QTableWidgetItem(t);
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  styleFixed(it, r, c);
  setItem(r, c, it);
}

double FlexGrid::ColWidth(int c) const {
  if (c < 0 || c >= columnCount()) throw std::out_of_range("grid column out of range");
  // A stored value of -1 means unset, and the pixel width is then read back in twips.
  if (size_t(c) < widths_.size() && widths_[size_t(c)] >= 0) return widths_[size_t(c)];
  return PixelsToTwips(columnWidth(c));
}
void FlexGrid::setColWidth(int c, double twips) {
  if (c < 0 || c >= columnCount()) throw std::out_of_range("grid column out of range");
  // Columns in between are padded with -1: on an empty vector, setColWidth(3, …) gives four
  // entries, with entries 0 to 2 unset.
  if (widths_.size() <= size_t(c)) widths_.resize(size_t(c) + 1, -1);
  widths_[size_t(c)] = twips;
  setColumnWidth(c, TwipsToPixels(twips));
}

void FlexGrid::setRow(int r) {
  if (r < 0 || r >= rowCount()) throw std::out_of_range("grid row out of range");
  // Moves only row_: Qt's current cell and the selection stay, and LeaveCell does not run.
  row_ = r;
}
void FlexGrid::setCol(int c) {
  if (c < 0 || c >= columnCount()) throw std::out_of_range("grid column out of range");
  col_ = c;
}

int32_t FlexGrid::CellBackColor() const {
  const QTableWidgetItem* it = item(row_, col_);
  // An item whose colour was never set by code reports 0, even when it shows the fixed-cell button
  // colour.
  if (it) return it->data(kRoleBackSet).toBool() ? valueOf(it->background().color()) : 0;
  int32_t fond = 0, texte = 0;
  return couleursSource(row_, col_, fond, texte) ? fond : 0;
}
int32_t FlexGrid::CellForeColor() const {
  const QTableWidgetItem* it = item(row_, col_);
  if (it) return it->data(kRoleForeSet).toBool() ? valueOf(it->foreground().color()) : 0;
  int32_t fond = 0, texte = 0;
  return couleursSource(row_, col_, fond, texte) ? texte : 0;
}
void FlexGrid::setColSel(int c) {
  if (c < 0 || c >= columnCount()) throw std::out_of_range("grid column out of range");
  clearSelection();
  // Selects within row_ from the lower to the higher column: with col_ 3, setColSel(1) selects
  // columns 1 to 3.
  setRangeSelected(QTableWidgetSelectionRange(row_, std::min(col_, c), row_, std::max(col_, c)), true);
}
void FlexGrid::setCellBackColor(int32_t v) {
  // This makes an item if the cell had none; from then on the cell paints and reads from its item,
  // not from the source. The flag lets CellBackColor report the colour.
  QTableWidgetItem* it = cell(row_, col_);
  it->setData(kRoleBackSet, true);
  it->setBackground(colourOf(v));
}
void FlexGrid::setCellForeColor(int32_t v) {
  QTableWidgetItem* it = cell(row_, col_);
  it->setData(kRoleForeSet, true);
  it->setForeground(colourOf(v));
}

}  // namespace zel
