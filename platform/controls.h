#pragma once
// Controls with the properties and events the windows rely on. A value set
// from code (check box Value, option Value = true, combo ListIndex, scroll
// bar Value) runs the control's Click/Change handler exactly as the user's
// action would, and only when the value changes. Text, captions, list items,
// menu check marks and tab selection set from code run nothing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/surface.h"
#include "platform/twips.h"
#include "shared/array.h"

namespace zel {

// Handler signatures: (button, shift, x, y) for the mouse, (keyCode, shift)
// for KeyUp/KeyDown, (keyAscii) by reference for KeyPress.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
using KeyHandler = std::function<void(int keyCode, int shift)>;
using KeyPressHandler = std::function<void(int& keyAscii)>;
using Handler = std::function<void()>;

// A control's mouse-move handler. The runtime raises MouseMove with no
// button held as well, so a control with a handler follows the pointer.
class MoveHandler {
 public:
  explicit MoveHandler(QWidget* owner) : owner_(owner) {}
  MoveHandler& operator=(MouseHandler h) {
    h_ = std::move(h);
    owner_->setMouseTracking(bool(h_));
    return *this;
  }
  explicit operator bool() const { return bool(h_); }
  void operator()(int button, int shift, double x, double y) const { h_(button, shift, x, y); }
  const MouseHandler& handler() const { return h_; }

 private:
  QWidget* owner_;
  MouseHandler h_;
};

// Key codes of KeyUp/KeyDown.
enum VbKey : int { vbKeyBack = 8, vbKeyReturn = 13, vbKeyShift = 16, vbKeyEscape = 27, vbKeyLeft = 37,
                   vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyDelete = 46, vbKeyDecimal = 110 };
int VbKeyCode(int qtKey);
// The same for a key event: the keypad's decimal key gives vbKeyDecimal.
int VbKeyCode(const QKeyEvent* e);

// Properties every control shares, over any widget.
struct ControlProps {
  // Visible as the control's own property (true even while its window is hidden).
  static bool visible(const QWidget* w) { return !w->isHidden(); }
  // Enabled as the control's own property.
  static bool enabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
};

#define ZEL_CONTROL_COMMON                                                                      \
  bool Visible() const { return ControlProps::visible(this); }                                  \
  bool Enabled() const { return ControlProps::enabled(this); }                                  \
  QString ToolTipText() const { return toolTip(); }                                             \
  void setToolTipText(const QString& t) { setToolTip(t); }                                      \
  void Place(double l, double t, double w, double h) { PlaceTwips(this, l, t, w, h); }          \
  double Left() const { return LeftTwips(this); }                                               \
  double Top() const { return TopTwips(this); }                                                 \
  double Width() const { return WidthTwips(this); }                                             \
  double Height() const { return HeightTwips(this); }                                           \
  void setLeft(double v) { Place(v, Top(), Width(), Height()); }                                \
  void setTop(double v) { Place(Left(), v, Width(), Height()); }                                \
  void setWidth(double v) { Place(Left(), Top(), v, Height()); }                                \
  void setHeight(double v) { Place(Left(), Top(), Width(), v); }

// Colour values (r + 256g + 65536b); values with the high bit are system colours.
QColor ColourForControl(int32_t c, QPalette::ColorRole role);
void ApplyBackColor(QWidget* w, int32_t c);
void ApplyForeColor(QWidget* w, int32_t c);
// System colours used by designed controls.
constexpr int32_t vbButtonFace = int32_t(0x8000000F);
constexpr int32_t vbWindowBackground = int32_t(0x80000005);
constexpr int32_t vbHighlight = int32_t(0x8000000D);
constexpr int32_t vbWindowText = int32_t(0x80000008);

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent = nullptr, const QString& caption = QString());
  ZEL_CONTROL_COMMON
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  int32_t BackColor() const { return back_; }
  void setBackColor(int32_t c) { back_ = c; ApplyBackColor(this, c); }
  int32_t ForeColor() const { return fore_; }
  void setForeColor(int32_t c) { fore_ = c; ApplyForeColor(this, c); }
  Handler Click;
  MouseHandler MouseDown;
  MoveHandler MouseMove{this};

 protected:
  // As QLabel, but for a caption on one plain line whose font's line is
  // taller than the text rectangle: its descent, underline included, ends on
  // the rectangle's last row, so no descender is cut, and nothing is painted
  // outside the rectangle. font() and the geometry stay as set.
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  // The rectangle QLabel lays its text in, and the line box of a caption
  // painted here; none when QLabel paints the caption itself.
  QRect textRect() const;
  std::optional<QRect> fittedLine(const QRect& r) const;
  int32_t back_ = vbButtonFace, fore_ = vbWindowText;
};

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(QWidget* parent = nullptr, const QString& caption = QString());
  ZEL_CONTROL_COMMON
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  int32_t BackColor() const { return back_; }
  void setBackColor(int32_t c);
  // Presses the button from code: runs Click.
  void Press() { click(); }
  Handler Click;
  MouseHandler MouseDown, MouseUp;
  MoveHandler MouseMove{this};

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  int32_t back_ = vbButtonFace;
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr, const QString& caption = QString());
  ZEL_CONTROL_COMMON
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  // 0 unticked, 1 ticked, 2 greyed.
  int Value() const;
  void setValue(int v);
  // Sets the value without running Click (the few writes that run nothing).
  void setValueSilently(int v);
  Handler Click;
  MouseHandler MouseDown, MouseUp;

 protected:
  void nextCheckState() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class OptionButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit OptionButton(QWidget* parent = nullptr, const QString& caption = QString());
  ZEL_CONTROL_COMMON
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  bool Value() const { return isChecked(); }
  // true runs Click when the button was not selected.
  void setValue(bool v);
  void setValueSilently(bool v);
  Handler Click;
  MouseHandler MouseDown;
  // When set, a left press selects the button and runs MouseDown only, and
  // selecting it by code runs nothing (options that act on the press).
  bool actsOnMouseDownOnly = false;
  // A caption wider than the button goes on over several lines.
  bool WordWrap = false;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& p) const override;
};

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent = nullptr, bool editable = false);
  ZEL_CONTROL_COMMON
  // -1 = no item (also after typing in an editable list).
  int ListIndex() const;
  void setListIndex(int i);
  int ListCount() const { return count(); }
  QString List(int i) const { return itemText(i); }
  // Adding and clearing run nothing and keep ListIndex -1 on a new list.
  void AddItem(const QString& t);
  void Clear();
  QString Text() const;
  // Sets the shown text (editable lists) without running anything.
  void setText(const QString& t);
  Handler Click;
  KeyHandler KeyUp;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  bool typed_ = false;
};

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr, const QString& text = QString());
  ZEL_CONTROL_COMMON
  QString Text() const { return text(); }
  void setText_(const QString& t) { setText(t); }
  int SelStart() const { return cursorPosition(); }
  void setSelStart(int p) { setCursorPosition(p); }
  KeyHandler KeyUp, KeyDown;
  KeyPressHandler KeyPress;
  Handler Change;  // text edited by the user

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class Frame : public QGroupBox {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent = nullptr, const QString& caption = QString());
  ZEL_CONTROL_COMMON
  QString Caption() const { return title(); }
  void setCaption(const QString& c) { setTitle(c); }
};

// A picture box: a persistent picture (its Surface) shown in the control.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  Surface& surface() { return surface_; }
  // Sizes the control and its picture (pixels).
  void setPixelSize(int w, int h);
  void Cls() { surface_.Cls(); }
  void Refresh();
  int32_t BackColor() const { return surface_.BackColor; }
  void setBackColor(int32_t c) { surface_.BackColor = c; }
  bool AutoRedraw = true;
  MouseHandler MouseDown, MouseUp;
  MoveHandler MouseMove{this};
  Handler Click, Paint;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Surface surface_;
};

// Shape control: rectangle, square, oval, circle or rounded forms with a fill
// that may be solid (lit) or transparent (dark).
enum ShapeKind { kShapeRectangle = 0, kShapeSquare = 1, kShapeOval = 2, kShapeCircle = 3,
                 kShapeRoundedRectangle = 4, kShapeRoundedSquare = 5 };
class Shape : public QWidget {
  Q_OBJECT
 public:
  explicit Shape(QWidget* parent = nullptr, int kind = kShapeRectangle);
  ZEL_CONTROL_COMMON
  int kind = kShapeRectangle;
  int32_t FillColor() const { return fill_; }
  void setFillColor(int32_t c) { fill_ = c; update(); }
  int FillStyle() const { return fillStyle_; }
  void setFillStyle(int s) { fillStyle_ = s; update(); }
  int32_t BorderColor() const { return border_; }
  void setBorderColor(int32_t c) { border_ = c; update(); }
  int BorderWidth = 1;
  int BorderStyle = 1;  // 0 transparent, 1 solid, 2 dash
  bool invert = false;  // drawn by inverting what lies under it

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int32_t fill_ = 0, border_ = 0;
  int fillStyle_ = kFillTransparent;
};

// Line control: a segment from (X1, Y1) to (X2, Y2) in the container's twips.
class LineCtl : public QWidget {
  Q_OBJECT
 public:
  explicit LineCtl(QWidget* parent = nullptr);
  bool Visible() const { return ControlProps::visible(this); }
  void setCoords(double x1, double y1, double x2, double y2);
  double X1() const { return x1_; }
  double Y1() const { return y1_; }
  double X2() const { return x2_; }
  double Y2() const { return y2_; }
  int32_t BorderColor() const { return colour_; }
  void setBorderColor(int32_t c) { colour_ = c; update(); }
  int BorderWidth() const { return width_; }
  void setBorderWidth(int w) { width_ = w; update(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int32_t colour_ = 0;
  int width_ = 1;
};

class ScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit ScrollBar(Qt::Orientation o, QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Value() const { return value(); }
  int LargeChange() const { return pageStep(); }
  int SmallChange() const { return singleStep(); }
  void setMin(int v) { setMinimum(v); }
  void setMax(int v) { setMaximum(v); }  // clamps Value, running Change
  void setValue_(int v) { setValue(v); }
  void setLargeChange(int v) { setPageStep(v); }
  void setSmallChange(int v) { setSingleStep(v); }
  Handler Change;
};

class Slider : public QSlider {
  Q_OBJECT
 public:
  explicit Slider(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  int Value() const { return value(); }
  void setValue_(int v) { setValue(v); }
  Handler Change;   // value changed by code or user
  Handler Scroll;   // moved by the user
};

class ProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Value() const { return value(); }
  void setMax(int m) { setMaximum(std::max(m, minimum())); }
  void setValue_(int v) { setValue(std::clamp(v, minimum(), maximum())); }
};

// Tab control: Tab is the current tab; selecting from code runs nothing.
class TabStrip : public QTabWidget {
  Q_OBJECT
 public:
  explicit TabStrip(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  int Tab() const { return currentIndex(); }
  void setTab(int t);
  QString TabCaption(int i) const { return tabText(i); }
  void setTabCaption(int i, const QString& c) { setTabText(i, c); }
  Handler Click;  // the user chose a tab
  MouseHandler MouseMove;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool fromCode_ = false;
};

class RichTextBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichTextBox(QWidget* parent = nullptr);
  ZEL_CONTROL_COMMON
  QString Text() const { return toPlainText(); }
  void setText_(const QString& t) { setPlainText(t); }
};

// Menu item: Caption uses & accelerators; Checked set from code runs nothing;
// Click runs only from the user (or Press from a test).
class Menu : public QAction {
  Q_OBJECT
 public:
  explicit Menu(QObject* parent = nullptr, const QString& caption = QString());
  QString Caption() const { return text(); }
  void setCaption(const QString& c) { setText(c); }
  bool Checked() const { return isChecked(); }
  // Shows or removes the check mark; runs nothing.
  void setChecked_(bool c);
  bool Visible() const { return isVisible(); }
  bool Enabled() const { return isEnabled(); }
  void Press() { trigger(); }
  Handler Click;
  // The submenu when this item heads one.
  QMenu* submenu = nullptr;
};

// Puts a control in its container at a place given in twips; it shows with
// its container.
template <class W>
W& PoseControle(W& w, QWidget& parent, double left, double top, double width, double height) {
  w.setParent(&parent);
  w.Place(left, top, width, height);
  w.show();
  return w;
}

// Indexed control arrays such as chkPhase(0..7).
template <class C>
class ControlArray {
 public:
  void add(int index, C* c) {
    if (items_.empty()) lo_ = index;
    if (index < lo_) return;
    if (size_t(index - lo_) >= items_.size()) items_.resize(size_t(index - lo_ + 1), nullptr);
    items_[size_t(index - lo_)] = c;
  }
  C& operator()(int i) const {
    ZEL_CHECK_INDEX(i, lo_, hi(), "control array");
    return *items_[size_t(i - lo_)];
  }
  C& operator[](int i) const { return (*this)(i); }
  bool has(int i) const { return i >= lo_ && i <= hi() && items_[size_t(i - lo_)]; }
  int lo() const { return lo_; }
  int hi() const { return lo_ + int(items_.size()) - 1; }

 private:
  int lo_ = 0;
  std::vector<C*> items_;
};

}  // namespace zel
