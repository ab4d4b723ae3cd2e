#pragma once
// Windows of the application: one instance each, created hidden and loaded on
// first touch (its load handler runs before the touch completes), unloaded by
// its close box or by code; the next touch loads it again with its defaults.
#include <QWidget>
#include <functional>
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

  // Outer frame in twips.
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
  void Refresh();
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
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  double scaleX(double px) const;
  double scaleY(double py) const;
  std::unique_ptr<Surface> surface_;
  double lastLeft_ = -1, lastTop_ = -1, lastWidth_ = -1, lastHeight_ = -1;
  bool busyNotice_ = false;
  friend struct FormRegistry;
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

template <class T>
T& form() {
  if (Form* f = FormRegistry::find(typeid(T))) return static_cast<T&>(*f);
  T* f = new T();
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

// The busy notices now on the screen.
std::vector<Form*> VisibleBusyNotices();

// For the time of a message or input box: the busy notices on the screen are
// hidden, then shown again as they were, the box having been answered.
class BusyNoticesAside {
 public:
  BusyNoticesAside();
  ~BusyNoticesAside();
  BusyNoticesAside(const BusyNoticesAside&) = delete;
  BusyNoticesAside& operator=(const BusyNoticesAside&) = delete;

 private:
  std::vector<Form*> hidden_;
};

// The main window, the one the progress window and legends dock to.
Form* MainForm();
void SetMainForm(Form* f);

}  // namespace zel
