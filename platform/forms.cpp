#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <exception>
#include <map>

#include "platform/dialogs.h"
#include "shared/errors.h"
#include "shared/lang.h"

namespace zel {

namespace {
struct Entry {
  std::type_index type;
  Form* form;
};
std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}
Form* mainForm = nullptr;
// Inside PaintDuringWork: what the window system sends now is not the user's
// to act on yet.
bool paintingDuringWork = false;
// The resize handler of a window resized during a long loop, run later.
const QEvent::Type kResizeLater = QEvent::Type(QEvent::registerEventType());
}  // namespace

Form* FormRegistry::find(std::type_index t) {
  for (auto& e : entries())
    if (e.type == t) return e.form;
  return nullptr;
}
void FormRegistry::add(std::type_index t, Form* f) { entries().push_back({t, f}); }
void FormRegistry::remove(Form* f) {
  auto& v = entries();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->form == f) {
      v.erase(it);
      break;
    }
  if (mainForm == f) mainForm = nullptr;
}
std::vector<Form*> FormRegistry::loadedInOrder() {
  std::vector<Form*> out;
  for (auto& e : entries()) out.push_back(e.form);
  return out;
}

Form* MainForm() { return mainForm; }
void SetMainForm(Form* f) { mainForm = f; }

void ReportUnexpected(const QString& what) {
  MsgBox(Lang("Erreur inattendue : ", "Unexpected error: ") + what, vbCritical);
}

void RunHandler(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    ReportUnexpected(QStringLiteral("%1 %2 %3").arg(e.number).arg(e.source, e.description));
  } catch (const std::bad_alloc&) {
    ReportUnexpected(Lang("mémoire insuffisante", "out of memory"));
  } catch (const std::exception& e) {
    ReportUnexpected(QString::fromLocal8Bit(e.what()));
  }
}

namespace {
// Headless platforms show no window: raising one there only warns (and Qt
// raises every tool window it shows), and a long loop has no screen to let
// draw.
bool platformShowsWindows() {
  static const bool shows = !QGuiApplication::platformName().startsWith(QLatin1String("offscreen")) &&
                            !QGuiApplication::platformName().startsWith(QLatin1String("minimal"));
  return shows;
}
std::atomic<QtMessageHandler> nextHandler{nullptr};
void withoutRaiseWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message == QLatin1String("This plugin does not support raise()")) return;
  if (const QtMessageHandler next = nextHandler.load()) next(type, context, message);
}
// On such a platform that one warning is dropped; every other message goes
// on to the handler that was there.
void dropRaiseWarning() {
  if (platformShowsWindows()) return;
  const QtMessageHandler current = qInstallMessageHandler(withoutRaiseWarning);
  if (current != withoutRaiseWarning) nextHandler = current;
}
}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  dropRaiseWarning();
  setAttribute(Qt::WA_DeleteOnClose, false);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(8.25);
  setFont(f);
}

Form::~Form() { FormRegistry::remove(this); }

QRect Form::outerRect() const {
  // Qt hears of the frame only when the window system moves the window; a
  // window placed where the frame lets it be has its frame unknown to Qt.
  const QRect f = frameGeometry(), g = geometry();
  if (isWindow() && f == g && !frameMargins_.isNull()) return g.marginsAdded(frameMargins_);
  return f;
}

double Form::Left() const { return lastLeft_ >= 0 && TwipsToPixels(lastLeft_) == outerRect().x() ? lastLeft_ : PixelsToTwips(outerRect().x()); }
double Form::Top() const { return lastTop_ >= 0 && TwipsToPixels(lastTop_) == outerRect().y() ? lastTop_ : PixelsToTwips(outerRect().y()); }
double Form::Width() const { return lastWidth_ >= 0 && TwipsToPixels(lastWidth_) == outerRect().width() ? lastWidth_ : PixelsToTwips(outerRect().width()); }
double Form::Height() const { return lastHeight_ >= 0 && TwipsToPixels(lastHeight_) == outerRect().height() ? lastHeight_ : PixelsToTwips(outerRect().height()); }

void Form::setLeft(double t) { Move(t, Top()); }
void Form::setTop(double t) { Move(Left(), t); }
void Form::setWidth(double t) { Move(Left(), Top(), t, Height()); }
void Form::setHeight(double t) { Move(Left(), Top(), Width(), t); }

void Form::Move(double left, double top, double width, double height) {
  lastLeft_ = left;
  lastTop_ = top;
  placeFrame(QPoint(TwipsToPixels(left), TwipsToPixels(top)));
  if (width >= 0 || height >= 0) {
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    lastWidth_ = width;
    lastHeight_ = height;
    const QSize extra = outerRect().size() - geometry().size();
    resize(std::max(1, TwipsToPixels(width) - extra.width()), std::max(1, TwipsToPixels(height) - extra.height()));
  }
}

void Form::placeFrame(QPoint p) {
  // Qt moves the client area by the frame it knows, and it forgets the frame
  // of a hidden window (the window manager let it go): its client area would
  // land on the point and its title bar above it. A window framed before
  // takes its client area inside the frame it had; one never framed yet is
  // put right once the window manager has framed it.
  framePlace_ = p;
  const bool onScreen = isVisible() && windowHandle() && windowHandle()->isExposed();
  if (isWindow() && !onScreen && testAttribute(Qt::WA_WState_Created) && !frameMargins_.isNull())
    setGeometry(QRect(p + QPoint(frameMargins_.left(), frameMargins_.top()), size()));
  else
    move(p);
  framePending_ = isWindow() && !onScreen && platformShowsWindows();
  frameChecks_ = 0;
}

bool Form::eventFilter(QObject* o, QEvent* e) {
  if (o == windowHandle() && (e->type() == QEvent::Expose || e->type() == QEvent::Move)) checkFrame();
  return QWidget::eventFilter(o, e);
}

void Form::checkFrame() {
  QWindow* w = windowHandle();
  if (!framePending_ || !w || !isVisible() || !w->isExposed()) return;
  // Asked of the window system itself: Qt may not have heard yet where the
  // window manager put the window. The frame may come a little after the
  // window is first drawn.
  const QMargins m = w->frameMargins();
  if (m.isNull()) {
    if (frameChecks_++ < 100) QTimer::singleShot(20, this, [this] { checkFrame(); });
    return;
  }
  framePending_ = false;
  frameMargins_ = m;
  const QPoint client = framePlace_ + QPoint(m.left(), m.top());
  if (w->mapToGlobal(QPoint(0, 0)) != client) setGeometry(QRect(client, size()));
}

double Form::ClientWidthTwips() const { return PixelsToTwips(width()); }
double Form::ClientHeightTwips() const { return PixelsToTwips(height()); }

void Form::setVisible(bool v) {
  if (busyNotice_ && v && !isVisible() && QGuiApplication::focusWindow() != windowHandle())
    activeBefore_ = QGuiApplication::focusWindow();
  QWidget::setVisible(v);
}

void Form::Show() {
  if (isMinimized()) showNormal();
  show();
  if (platformShowsWindows()) raise();
  activateWindow();
}

void Form::Refresh() {
  if (surface_) surface_->Flush();
  if (busyNotice_) WaitOnScreen();
  repaint();
}

void Form::WaitOnScreen() {
  // Long enough for a window manager to map a window, short enough not to
  // matter where none does.
  constexpr int kLimitMs = 250;
  if (!isVisible() || waitedOnScreen_ || paintingDuringWork || !platformShowsWindows()) return;
  waitedOnScreen_ = true;
  QElapsedTimer t;
  t.start();
  PaintDuringWork();
  while (!(windowHandle() && windowHandle()->isExposed()) && t.elapsed() < kLimitMs) {
    QThread::msleep(1);
    PaintDuringWork();
  }
}

Surface& Form::surface() {
  if (!surface_) {
    surface_ = std::make_unique<Surface>(std::max(1, width()), std::max(1, height()));
    surface_->Changed = [this] { update(); };
  }
  return *surface_;
}

void Form::Unload() {
  if (!FormRegistry::find(typeid(*this))) return;
  RunHandler([this] { Form_Unload(); });
  FormRegistry::remove(this);
  hide();
  deleteLater();
}

void Form::closeEvent(QCloseEvent* e) {
  e->accept();
  Unload();
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A loop may be drawing on this window's picture: the picture keeps its
  // size and the handler waits until the loop has let go.
  if (e->spontaneous() && paintingDuringWork) {
    resizeLater_ = true;
    return;
  }
  runResize();
}

void Form::runResize() {
  resizeLater_ = false;
  if (surface_) surface_->Resize(width(), height());
  RunHandler([this] { Form_Resize(); });
}

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::Show) {
    waitedOnScreen_ = false;
    frameChecks_ = 0;
  }
  // A busy notice leaves the keyboard where it found it, also on a platform
  // that makes every window shown the active one.
  if (e->type() == QEvent::WindowActivate && busyNotice_ && activeBefore_ && activeBefore_->isVisible() &&
      activeBefore_ != windowHandle())
    activeBefore_->requestActivate();
  // The window's handle hears first that the window is on the screen.
  if ((e->type() == QEvent::Show || e->type() == QEvent::WinIdChange) && windowHandle())
    windowHandle()->installEventFilter(this);
  if (e->type() == kResizeLater) {
    // Still inside a loop: asked again when this pass ends.
    if (resizeLater_ && !paintingDuringWork) runResize();
    return true;
  }
  return QWidget::event(e);
}

void Form::paintEvent(QPaintEvent* e) {
  if (surface_) {
    QPainter p(this);
    p.drawImage(0, 0, surface_->Picture());
  } else {
    QWidget::paintEvent(e);
  }
}

int VbButton(Qt::MouseButtons b) {
  int r = 0;
  if (b & Qt::LeftButton) r |= 1;
  if (b & Qt::RightButton) r |= 2;
  if (b & Qt::MiddleButton) r |= 4;
  return r;
}
int VbShift(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ShiftModifier) r |= 1;
  if (m & Qt::ControlModifier) r |= 2;
  if (m & Qt::AltModifier) r |= 4;
  return r;
}

double Form::scaleX(double px) const { return surface_ ? surface_->FromPixelX(px) : PixelsToTwips(px); }
double Form::scaleY(double py) const { return surface_ ? surface_->FromPixelY(py) : PixelsToTwips(py); }

void Form::mousePressEvent(QMouseEvent* e) {
  double x = scaleX(e->position().x()), y = scaleY(e->position().y());
  RunHandler([&] { Form_MouseDown(VbButton(e->button()), VbShift(e->modifiers()), x, y); });
}
void Form::mouseMoveEvent(QMouseEvent* e) {
  double x = scaleX(e->position().x()), y = scaleY(e->position().y());
  RunHandler([&] { Form_MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), x, y); });
}
void Form::mouseReleaseEvent(QMouseEvent* e) {
  double x = scaleX(e->position().x()), y = scaleY(e->position().y());
  RunHandler([&] { Form_MouseUp(VbButton(e->button()), VbShift(e->modifiers()), x, y); });
}

void PaintDuringWork() {
  if (paintingDuringWork || !QCoreApplication::instance() || !platformShowsWindows()) return;
  paintingDuringWork = true;
  // Paint, expose, move, window state, activation and focus, timers and
  // posted events go through; user input (mouse, keys, wheel, the window
  // manager's close requests) waits in the queue until the loop ends.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  paintingDuringWork = false;
  for (Form* f : FormRegistry::loadedInOrder())
    if (f->resizeLater_) QCoreApplication::postEvent(f, new QEvent(kResizeLater));
}

std::vector<Form*> VisibleBusyNotices() {
  std::vector<Form*> out;
  for (Form* f : FormRegistry::loadedInOrder())
    if (f->busyNotice() && f->isVisible()) out.push_back(f);
  return out;
}

BusyNoticesAside::BusyNoticesAside() : hidden_(VisibleBusyNotices()) {
  for (Form* f : hidden_) f->hide();
  if (QGuiApplication::overrideCursor()) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    arrow_ = true;
  }
}

BusyNoticesAside::~BusyNoticesAside() {
  if (arrow_ && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  const std::vector<Form*> loaded = FormRegistry::loadedInOrder();
  for (Form* f : hidden_)
    if (std::find(loaded.begin(), loaded.end(), f) != loaded.end()) f->show();
}

void UnloadAllForms() {
  auto all = FormRegistry::loadedInOrder();
  for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->Unload();
  CollectUnloadedForms();
}

void CollectUnloadedForms() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace zel
