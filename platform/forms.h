#pragma once
// Windows of the application: one instance each, created hidden and loaded on
// first touch (its load handler runs before the touch completes), unloaded by
// its close box or by code; the next touch loads it again with its defaults.
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/surface.h"
#include "platform/twips.h"

namespace zel {

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  // Handlers a window overrides.
  virtual void Form_Load() {}
  virtual void Form_Unload() {}
  virtual void Form_Resize() {}
  virtual void Form_Activate() {}
  // Mouse on the window's own surface, in its scale units. button: 1 left,
  // 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
  virtual void Form_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}

  // Outer frame in twips. A window is placed by its frame, title bar
  // included, also before it is first shown or while it is hidden.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void setLeft(double t);
  void setTop(double t);
  void setWidth(double t);
  void setHeight(double t);
  void Move(double left, double top, double width = -1, double height = -1);
  // Client area in twips.
  double ClientWidthTwips() const;
  double ClientHeightTwips() const;

  QString Caption() const { return windowTitle(); }
  void setCaption(const QString& c) { setWindowTitle(c); }
  bool Visible() const { return isVisible() || isMinimized(); }
  void setVisible(bool v) override;
  void Show();
  void Hide() { setVisible(false); }
  // Draws the window now. A busy notice just shown first waits, a little and
  // once, for the window manager to put it on the screen, so that it is seen
  // before the work it announces.
  void Refresh();
  void WaitOnScreen();
  // Unloads this window: its unload handler runs and the instance goes.
  void Unload();
  bool Minimized() const { return isMinimized(); }
  // A busy notice (progress window, wait notice) stands aside while a
  // message or input box is up, so that nothing covers the box.
  void setBusyNotice(bool b) { busyNotice_ = b; }
  bool busyNotice() const { return busyNotice_; }

  // The window's own drawing (persistent picture), sized to the client area.
  Surface& surface();
  bool hasSurface() const { return bool(surface_); }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  double scaleX(double px) const;
  double scaleY(double py) const;
  void placeFrame(QPoint p);
  void checkFrame();
  QRect outerRect() const;  // the frame, in pixels
  void runResize();
  std::unique_ptr<Surface> surface_;
  double lastLeft_ = -1, lastTop_ = -1, lastWidth_ = -1, lastHeight_ = -1;
  bool busyNotice_ = false;
  bool resizeLater_ = false;  // resized by the window system during a long loop
  bool waitedOnScreen_ = false;
  QPointer<QWindow> activeBefore_;  // of a busy notice, when it was shown
  bool framePending_ = false;  // placed while not on the screen
  QPoint framePlace_;          // where its frame goes
  QMargins frameMargins_;      // of its frame, when last framed
  int frameChecks_ = 0;
  friend struct FormRegistry;
  friend void PaintDuringWork();
};

// Mouse buttons and shift state as the handlers receive them.
int VbButton(Qt::MouseButtons b);
int VbShift(Qt::KeyboardModifiers m);

struct FormRegistry {
  static Form* find(std::type_index t);
  static void add(std::type_index t, Form* f);
  static void remove(Form* f);
  static std::vector<Form*> loadedInOrder();
};

// Runs a handler; an unexpected failure is reported instead of crossing the
// event loop.
void RunHandler(const std::function<void()>& fn);
// Reports an unexpected failure (message box in the current language).
void ReportUnexpected(const QString& what);

// A window with a mouse-move handler: the runtime raises it with no button
// held as well, so the window follows the pointer.
template <class T>
inline constexpr bool kHandlesMouseMove =
    !std::is_same_v<decltype(&T::Form_MouseMove), decltype(&Form::Form_MouseMove)>;

template <class T>
T& form() {
  if (Form* f = FormRegistry::find(typeid(T))) return static_cast<T&>(*f);
  T* f = new T();
  if constexpr (kHandlesMouseMove<T>) f->setMouseTracking(true);
  FormRegistry::add(typeid(T), f);
  RunHandler([f] { f->Form_Load(); });
  return *f;
}

template <class T>
bool isLoaded() {
  return FormRegistry::find(typeid(T)) != nullptr;
}

template <class T>
void unloadForm() {
  if (Form* f = FormRegistry::find(typeid(T))) f->Unload();
}

// Every loaded window, latest loaded first, then deleted windows are freed.
void UnloadAllForms();
// Frees windows whose unload is pending (tests call it between cases).
void CollectUnloadedForms();

// For a long loop on this thread, now and then: the windows the window
// system asks to draw (one just shown, one uncovered) paint, and what was
// asked of the display (a pointer, a window shown) reaches it. Input waits
// for the loop's end: no key, click or close runs a handler here, and a
// window the user resizes meanwhile runs its resize handler once the loop
// has let go.
void PaintDuringWork();

// The busy notices now on the screen.
std::vector<Form*> VisibleBusyNotices();

// For the time of a message or input box: the busy notices on the screen are
// hidden, then shown again as they were, the box having been answered; the
// box is answered with the ordinary pointer, the hourglass coming back after.
class BusyNoticesAside {
 public:
  BusyNoticesAside();
  ~BusyNoticesAside();
  BusyNoticesAside(const BusyNoticesAside&) = delete;
  BusyNoticesAside& operator=(const BusyNoticesAside&) = delete;

 private:
  std::vector<Form*> hidden_;
  bool arrow_ = false;
};

// The main window, the one the progress window and legends dock to.
Form* MainForm();
void SetMainForm(Form* f);

}  // namespace zel
