/*
 * Qt widgets with an event-and-property interface of handler members (Click, Change, MouseDown,
 * KeyUp and others). Each translates Qt events into these handlers with its own key codes, button
 * and shift codes and twip coordinates, and runs them through RunHandler. Changes made from code
 * are often silenced, by blocking signals or by a flag, so that Click or Change follows user
 * actions. Colours are 32-bit values, where a negative value names a system colour resolved
 * through a palette role. Label and OptionButton paint some cases themselves, and Shape and
 * LineCtl are drawings that let the mouse through.
 */
#include "platform/controls.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>

#include "platform/forms.h"

namespace zel {

// Letters become uppercase ASCII (Qt::Key_C gives 67), and digits their ASCII codes. A few named
// keys have fixed codes, and any other key keeps the low 16 bits of its Qt code.
int VbKeyCode(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    default: return k & 0xFFFF;
  }
}

int VbKeyCode(const QKeyEvent* e) {
  const int k = e->key();
  // Only the event carries the keypad modifier, so only this overload can report the keypad
  // decimal key. ComboBox passes the bare key, so it never gets vbKeyDecimal.
  if ((e->modifiers() & Qt::KeypadModifier) && (k == Qt::Key_Period || k == Qt::Key_Comma)) return vbKeyDecimal;
  return VbKeyCode(k);
}

// The low byte of a negative value selects the role: 5 Base, 8 WindowText, 13 Highlight, 15
// Button. Other indexes use the caller's role.
QColor ColourForControl(int32_t c, QPalette::ColorRole role) {
  if (c < 0) {  // system colour index in the low byte
    QPalette pal;
    switch (c & 0xFF) {
      case 5: return pal.color(QPalette::Base);
      case 8: return pal.color(QPalette::WindowText);
      case 13: return pal.color(QPalette::Highlight);
      case 15: return pal.color(QPalette::Button);
      default: return pal.color(role);
    }
  }
  return ToQColor(c);
}

// The same colour goes to the window, button and edit roles so that every kind of widget shows it.
// Plain widgets paint the Window role only with auto-fill on.
void ApplyBackColor(QWidget* w, int32_t c) {
  QPalette p = w->palette();
  QColor col = ColourForControl(c, QPalette::Window);
  p.setColor(QPalette::Window, col);
  p.setColor(QPalette::Button, col);
  p.setColor(QPalette::Base, col);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

void ApplyForeColor(QWidget* w, int32_t c) {
  QPalette p = w->palette();
  QColor col = ColourForControl(c, QPalette::WindowText);
  p.setColor(QPalette::WindowText, col);
  p.setColor(QPalette::ButtonText, col);
  p.setColor(QPalette::Text, col);
  w->setPalette(p);
}

namespace {
// On release Qt no longer lists the released button in buttons(), so it is added back for move and
// release reports. Positions go to the handler in twips.
void callMouse(const MouseHandler& h, QMouseEvent* e, bool press) {
  if (!h) return;
  int b = press ? VbButton(e->button()) : VbButton(e->buttons() | e->button());
  RunHandler([&] { h(b, VbShift(e->modifiers()), PixelsToTwips(e->position().x()), PixelsToTwips(e->position().y())); });
}
void call(const Handler& h) {
  if (h) RunHandler(h);
}
}  // namespace

// Label -----------------------------------------------------------------------
Label::Label(QWidget* parent, const QString& caption) : QLabel(caption, parent) {}

// Applies QLabel's margins, and its indent on the aligned sides. A negative indent on a framed
// label becomes half an 'x' minus the margin.
QRect Label::textRect() const {
  QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  int m = indent();
  if (m < 0 && frameWidth()) m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
  if (m > 0) {
    const Qt::Alignment a = QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    if (a & Qt::AlignLeft) r.setLeft(r.left() + m);
    if (a & Qt::AlignRight) r.setRight(r.right() - m);
    if (a & Qt::AlignTop) r.setTop(r.top() + m);
    if (a & Qt::AlignBottom) r.setBottom(r.bottom() - m);
  }
  return r;
}

// Returns a box only for a single plain line that is taller than the text rectangle. The box sits
// so that its descent ends on the last row. For example, bottom 19, ascent 12 and descent 3 give
// top 19 + 1 - 3 - 12 = 5.
std::optional<QRect> Label::fittedLine(const QRect& r) const {
  const QString t = text();
  if (t.isEmpty() || t.contains(QLatin1Char('\n')) || r.height() <= 0) return std::nullopt;
  // Rich text, pictures, selectable text and shortcuts are QLabel's to paint.
  const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
  if (!plain || !pixmap().isNull() || !picture().isNull() || movie() || buddy() || focusPolicy() != Qt::NoFocus ||
      (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
    return std::nullopt;
  const QFontMetrics fm(font());
  // Text that fits is QLabel's to paint.
  if (fm.height() <= r.height()) return std::nullopt;
  // Wrapped onto a second line, it would be a line spacing taller.
  if (wordWrap() &&
      fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, t).height() >= fm.height() + fm.lineSpacing() / 2)
    return std::nullopt;
  // The descent, or the underline where it goes lower, ends on the last row.
  const int dessous = std::max(fm.descent(), font().underline() ? fm.underlinePos() + fm.lineWidth() : 0);
  return QRect(r.left(), r.bottom() + 1 - dessous - fm.ascent(), r.width(), fm.height());
}

void Label::paintEvent(QPaintEvent* e) {
  const QRect r = textRect();
  const std::optional<QRect> ligne = fittedLine(r);
  if (!ligne) return QLabel::paintEvent(e);
  // QLabel's own painting of a plain line, in the line's box, clipped as
  // QLabel clips to the text rectangle.
  QPainter p(this);
  drawFrame(&p);
  p.setClipRect(r);
  QStyleOption o;
  o.initFrom(this);
  const bool rtl = text().isRightToLeft();
  const Qt::Alignment horizontale =
      QStyle::visualAlignment(rtl ? Qt::RightToLeft : Qt::LeftToRight, alignment()) & Qt::AlignHorizontal_Mask;
  const int flags = int(horizontale | Qt::AlignTop) | (wordWrap() ? Qt::TextWordWrap : 0) |
                    (rtl ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
  style()->drawItemText(&p, *ligne, flags, o.palette, isEnabled(), text(), foregroundRole());
}

void Label::mousePressEvent(QMouseEvent* e) { callMouse(MouseDown, e, true); }
void Label::mouseReleaseEvent(QMouseEvent* e) {
  // Click runs only for a left release inside the label, so dragging off cancels it.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) call(Click);
}
void Label::mouseMoveEvent(QMouseEvent* e) { callMouse(MouseMove.handler(), e, false); }

// CommandButton -----------------------------------------------------------------
CommandButton::CommandButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
  connect(this, &QPushButton::clicked, this, [this] { call(Click); });
}
// A negative colour removes the style sheet, returning to the style's own look. Otherwise the
// colour is set with a gray border.
void CommandButton::setBackColor(int32_t c) {
  back_ = c;
  // A style sheet set again on a shown button gives it the application's
  // font; the caption keeps the one it had.
  const QFont kept = font();
  if (c < 0) {
    setStyleSheet(QString());
  } else {
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                      .arg(ToQColor(c).name()));
  }
  setFont(kept);
}
void CommandButton::mousePressEvent(QMouseEvent* e) {
  callMouse(MouseDown, e, true);
  QPushButton::mousePressEvent(e);
}
void CommandButton::mouseReleaseEvent(QMouseEvent* e) {
  callMouse(MouseUp, e, true);
  QPushButton::mouseReleaseEvent(e);
}
void CommandButton::mouseMoveEvent(QMouseEvent* e) {
  callMouse(MouseMove.handler(), e, false);
  QPushButton::mouseMoveEvent(e);
  // A move the button's handler took is not the window's as well.
  if (MouseMove) e->accept();
}

// CheckBox --------------------------------------------------------------------
CheckBox::CheckBox(QWidget* parent, const QString& caption) : QCheckBox(caption, parent) {
  // Every state change, including one made by setValue, runs Click; only setValueSilently avoids
  // it.
  setTristate(false);
  connect(this, &QCheckBox::stateChanged, this, [this](int) { call(Click); });
}
int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}
void CheckBox::setValue(int v) {
  Qt::CheckState s = v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
  // The partial state can be set only on a tristate box.
  if (s == Qt::PartiallyChecked) setTristate(true);
  setCheckState(s);
}
void CheckBox::setValueSilently(int v) {
  QSignalBlocker b(this);
  setValue(v);
}
// User clicks toggle only between checked and unchecked, even after setValue(2) has made the box
// tristate.
void CheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
void CheckBox::mousePressEvent(QMouseEvent* e) {
  callMouse(MouseDown, e, true);
  QCheckBox::mousePressEvent(e);
}
void CheckBox::mouseReleaseEvent(QMouseEvent* e) {
  callMouse(MouseUp, e, true);
  QCheckBox::mouseReleaseEvent(e);
}

// OptionButton ----------------------------------------------------------------
OptionButton::OptionButton(QWidget* parent, const QString& caption) : QRadioButton(caption, parent) {
  // Unchecking runs no Click. In mouse-down mode, Click never runs from here.
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    if (on && !actsOnMouseDownOnly) call(Click);
  });
}
// Checking goes through toggled and runs Click; unchecking is always silent.
void OptionButton::setValue(bool v) {
  if (v) setChecked(true);
  else setValueSilently(false);
}
void OptionButton::setValueSilently(bool v) {
  QSignalBlocker b(this);
  // An auto-exclusive button refuses to uncheck itself, so exclusivity is lifted around the
  // change.
  if (!v && autoExclusive()) {
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
  } else {
    setChecked(v);
  }
}
void OptionButton::mousePressEvent(QMouseEvent* e) {
  // In this mode the base class never sees the press, so no toggled, clicked or Click follows. A
  // left press checks the button silently and runs MouseDown only.
  if (actsOnMouseDownOnly) {
    if (e->button() == Qt::LeftButton) {
      setValueSilently(true);
      callMouse(MouseDown, e, true);
    }
    e->accept();
    return;
  }
  callMouse(MouseDown, e, true);
  QRadioButton::mousePressEvent(e);
}

// With WordWrap set, the indicator aligns with the first text line. Its top is the text's top plus
// (line height − indicator height) / 2, and the text wraps to the right of the indicator and label
// spacing.
void OptionButton::paintEvent(QPaintEvent* e) {
  if (!WordWrap) return QRadioButton::paintEvent(e);
  QStyleOptionButton o;
  initStyleOption(&o);
  QPainter p(this);
  const int w = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &o, this);
  const int h = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &o, this);
  const int marge = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &o, this);
  const QFontMetrics fm(font());
  const QRect texte = rect().adjusted(w + marge, 0, 0, 0);
  const QRect occupe = fm.boundingRect(texte, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
  QStyleOptionButton indicateur = o;
  indicateur.rect = QRect(0, occupe.top() + (fm.height() - h) / 2, w, h);
  style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicateur, &p, this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(texte, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}
// With WordWrap set, the whole widget is clickable, wrapped lines included.
bool OptionButton::hitButton(const QPoint& p) const { return WordWrap ? rect().contains(p) : QRadioButton::hitButton(p); }

// ComboBox --------------------------------------------------------------------
ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent) {
  setEditable(editable);
  // Any index change, from code or from the user, runs Click, except in AddItem and setText, which
  // block signals.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    typed_ = false;
    call(Click);
  });
  if (editable)
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { typed_ = true; });
}
// After the user types, the text matches no item and the index reads -1.
int ComboBox::ListIndex() const { return typed_ ? -1 : currentIndex(); }
void ComboBox::setListIndex(int i) {
  if (i < -1 || i >= count()) return;  // an index beyond the list leaves it as it was
  if (i == ListIndex()) return;
  // Setting the index the box already holds would emit nothing. Moving it silently to -1 first
  // makes the next call emit, so the Click still runs.
  if (typed_ && i == currentIndex()) {
    typed_ = false;
    {
      QSignalBlocker b(this);
      setCurrentIndex(-1);
    }
  }
  typed_ = false;
  setCurrentIndex(i);
}
// Adding the first item to an empty list makes QComboBox select it. The previous -1 index and
// typed text are restored silently.
void ComboBox::AddItem(const QString& t) {
  QSignalBlocker b(this);
  int before = currentIndex();
  QString text = isEditable() ? currentText() : QString();
  addItem(t);
  if (before == -1 && currentIndex() != -1) {
    setCurrentIndex(-1);
    if (isEditable()) setEditText(text);
  }
}
void ComboBox::Clear() {
  QSignalBlocker b(this);
  clear();
  typed_ = false;
}
// A non-editable box with no selection gives an empty text.
QString ComboBox::Text() const { return isEditable() ? currentText() : (currentIndex() >= 0 ? currentText() : QString()); }
void ComboBox::setText(const QString& t) {
  QSignalBlocker b(this);
  // A matching item is selected. Otherwise the text is shown as typed, and ListIndex reads -1. In
  // a non-editable box a text with no match changes nothing.
  if (isEditable()) {
    int i = findText(t);
    if (i >= 0) {
      setCurrentIndex(i);
      typed_ = false;
    } else {
      setEditText(t);
      typed_ = true;
    }
  } else {
    int i = findText(t);
    if (i >= 0) setCurrentIndex(i);
  }
}
void ComboBox::keyReleaseEvent(QKeyEvent* e) {
  QComboBox::keyReleaseEvent(e);
  // Runs after the base handler, so the box already holds the new text.
  if (KeyUp) RunHandler([&] { KeyUp(VbKeyCode(e->key()), VbShift(e->modifiers())); });
}

// TextBox ---------------------------------------------------------------------
TextBox::TextBox(QWidget* parent, const QString& text) : QLineEdit(text, parent) {
  // textEdited fires for user edits only, so setting the text from code runs no Change.
  connect(this, &QLineEdit::textEdited, this, [this](const QString&) { call(Change); });
}
void TextBox::keyReleaseEvent(QKeyEvent* e) {
  QLineEdit::keyReleaseEvent(e);
  if (KeyUp) RunHandler([&] { KeyUp(VbKeyCode(e), VbShift(e->modifiers())); });
}
void TextBox::keyPressEvent(QKeyEvent* e) {
  // KeyDown comes first. KeyPress then sees the first character: when it comes back 0, the key is
  // dropped, and when it comes back different, that character is inserted in place of the typed
  // one.
  if (KeyDown) RunHandler([&] { KeyDown(VbKeyCode(e), VbShift(e->modifiers())); });
  if (KeyPress && !e->text().isEmpty()) {
    int ascii = e->text().at(0).unicode();
    RunHandler([&] { KeyPress(ascii); });
    if (ascii == 0) return;
    if (ascii != e->text().at(0).unicode()) {
      insert(QString(QChar(ascii)));
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

// Frame -----------------------------------------------------------------------
Frame::Frame(QWidget* parent, const QString& caption) : QGroupBox(caption, parent) {}

// PictureBox ------------------------------------------------------------------
PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(1, 1) {
  // Every change to the surface schedules a repaint of the box.
  surface_.Changed = [this] { update(); };
}
// Keeps the widget and its surface the same size. resizeEvent also covers resizes from layouts.
void PictureBox::setPixelSize(int w, int h) {
  resize(w, h);
  surface_.Resize(w, h);
}
// Flushes pending drawing, then repaints at once rather than queueing.
void PictureBox::Refresh() {
  surface_.Flush();
  repaint();
}
void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_.Picture());
  // The handler paints over the surface's image.
  if (Paint) RunHandler(Paint);
}
void PictureBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  surface_.Resize(width(), height());
}
namespace {
// Unlike the other controls, positions use the surface's own scale from FromPixelX/Y, not twips.
void callSurfaceMouse(const MouseHandler& h, Surface& s, QMouseEvent* e, int button) {
  if (!h) return;
  RunHandler([&] { h(button, VbShift(e->modifiers()), s.FromPixelX(e->position().x()), s.FromPixelY(e->position().y())); });
}
}  // namespace
void PictureBox::mousePressEvent(QMouseEvent* e) { callSurfaceMouse(MouseDown, surface_, e, VbButton(e->button())); }
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  callSurfaceMouse(MouseMove.handler(), surface_, e, VbButton(e->buttons()));
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  callSurfaceMouse(MouseUp, surface_, e, VbButton(e->button()));
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) call(Click);
}

// Shape -----------------------------------------------------------------------
Shape::Shape(QWidget* parent, int k) : QWidget(parent), kind(k) {
  // Transparent to the mouse, so clicks reach the widgets underneath; LineCtl does the same.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}
void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // In invert mode, drawing flips the pixels beneath.
  if (invert) p.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(ToQColor(border_));
  pen.setWidth(BorderWidth);
  if (BorderStyle == 0) p.setPen(Qt::NoPen);
  else {
    if (BorderStyle == 2) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
  }
  p.setBrush(fillStyle_ == kFillSolid ? QBrush(ToQColor(fill_)) : Qt::NoBrush);
  // The half-pixel inset keeps a 1-pixel border inside the widget.
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Square kinds take the smaller side, centred in the widget.
  if (kind == kShapeSquare || kind == kShapeCircle || kind == kShapeRoundedSquare) {
    double s = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  }
  if (kind == kShapeOval || kind == kShapeCircle) p.drawEllipse(r);
  else if (kind >= kShapeRoundedRectangle) p.drawRoundedRect(r, 4, 4);
  else p.drawRect(r);
}

// LineCtl ---------------------------------------------------------------------
LineCtl::LineCtl(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
// Coordinates are in twips. The widget encloses both ends, padded by the pen width (at least 1)
// plus one pixel so the end pixel is drawn.
void LineCtl::setCoords(double x1, double y1, double x2, double y2) {
  x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
  int l = TwipsToPixels(std::min(x1, x2)), t = TwipsToPixels(std::min(y1, y2));
  int r = TwipsToPixels(std::max(x1, x2)), b = TwipsToPixels(std::max(y1, y2));
  int pad = std::max(1, width_);
  setGeometry(l - pad, t - pad, r - l + 2 * pad + 1, b - t + 2 * pad + 1);
  update();
}
void LineCtl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QPen pen(ToQColor(colour_));
  pen.setWidth(width_);
  p.setPen(pen);
  // The line's points are absolute, so they are shifted into widget coordinates.
  QPoint o = pos();
  p.drawLine(QPoint(TwipsToPixels(x1_), TwipsToPixels(y1_)) - o, QPoint(TwipsToPixels(x2_), TwipsToPixels(y2_)) - o);
}

// ScrollBar, Slider, ProgressBar ----------------------------------------------------
ScrollBar::ScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {
  // With tracking off, a drag changes the value once, on release, so Change runs once per move.
  setTracking(false);
  connect(this, &QScrollBar::valueChanged, this, [this](int) { call(Change); });
}
Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  // A user's move (drag, key, click on the groove) first triggers an action
  // that sets the position; Scroll runs once that value is taken.
  auto bouge = std::make_shared<std::optional<int>>();
  // Records the position an action sets, in a state shared by both connections.
  connect(this, &QAbstractSlider::actionTriggered, this, [this, bouge](int a) {
    if (a != SliderNoAction) *bouge = sliderPosition();
  });
  connect(this, &QSlider::valueChanged, this, [this, bouge](int v) {
    // Clearing it on every change means a later value set from code is not taken for the user's.
    const bool parUtilisateur = std::exchange(*bouge, std::nullopt) == v;
    call(Change);
    if (parUtilisateur) call(Scroll);
  });
}
ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

// TabStrip ---------------------------------------------------------------------
TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    // setTab raises fromCode_ around the change, so only user tab switches run Click.
    if (!fromCode_) call(Click);
  });
  // Mouse tracking makes moves without a pressed button reach the filter.
  tabBar()->setMouseTracking(true);
  tabBar()->installEventFilter(this);
}
void TabStrip::setTab(int t) {
  fromCode_ = true;
  setCurrentIndex(t);
  fromCode_ = false;
}
bool TabStrip::eventFilter(QObject* o, QEvent* e) {
  if (o == tabBar() && e->type() == QEvent::MouseMove && MouseMove) {
    auto* me = static_cast<QMouseEvent*>(e);
    RunHandler([&] { MouseMove(VbButton(me->buttons()), VbShift(me->modifiers()), PixelsToTwips(me->position().x()), PixelsToTwips(me->position().y())); });
  }
  return QTabWidget::eventFilter(o, e);
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {}

// Menu --------------------------------------------------------------------------
Menu::Menu(QObject* parent, const QString& caption) : QAction(caption, parent) {
  connect(this, &QAction::triggered, this, [this](bool checked) {
    // The check mark belongs to the code: undo the toggle of a checkable item.
    if (isCheckable()) {
      QSignalBlocker b(this);
      setChecked(!checked);
    }
    call(Click);
  });
}
void Menu::setChecked_(bool c) {
  QSignalBlocker b(this);
  // A first true makes the item checkable; the change sends no signal.
  if (c) setCheckable(true);
  setChecked(c);
}

}  // namespace zel
