/*
 * Runs the current test again in a child process on a virtual X server (Xvfb) with openbox as its
 * window manager, and gives helpers to watch and drive that display through Xlib, XTest and
 * XFixes. RunOnRealDisplay starts both programs, waits until openbox names itself on the root
 * window, then starts the child with DISPLAY, QT_QPA_PLATFORM=xcb and kChildVar set, so that
 * OnRealDisplay is true there. XServer keeps one Display connection, opened from DISPLAY, for its
 * whole life. Its calls that fake input or send requests end with XFlush or XSync, so the server
 * has them before the method returns.
 */
#include "app/real_display.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "common/child_test.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace zel::test {

namespace {

// The child is recognised by this variable being set at all; its value is never read.
constexpr char kChildVar[] = "ZEL_ON_REAL_DISPLAY";

// XServer holds the connection as an opaque pointer in d_; this turns it back into Xlib's Display.
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A window manager names itself on the root window.
bool windowManagerUp(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long n = 0, rest = 0;
  unsigned char* data = nullptr;
  // Only one long of type XA_WINDOW is asked for; the check passes only when exactly one window id
  // comes back, and the returned data is freed in every case.
  const int rc =
      XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &rest, &data);
  const bool up = rc == Success && type == XA_WINDOW && n == 1;
  if (data) XFree(data);
  return up;
}

}  // namespace

bool OnRealDisplay() { return qEnvironmentVariableIsSet(kChildVar); }

void RunOnRealDisplay() {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  if (xvfb.isEmpty() || wm.isEmpty()) GTEST_SKIP() << "Xvfb and openbox (Debian packages xvfb, openbox) are not installed";

  // The server takes the first free display and names it on its output.
  QProcess serveur;
  // With -displayfd 1, Xvfb picks a free display and writes its number on standard output. The
  // screen is 1280x1024 at depth 24, and TCP listening is off.
  serveur.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  QByteArray numero;
  QElapsedTimer t;
  t.start();
  // Stops at the first newline, after 20 s, or when Xvfb has exited. For example, output "99\n"
  // gives ecran ":99".
  while (!numero.contains('\n') && t.elapsed() < 20000 && serveur.state() != QProcess::NotRunning) {
    serveur.waitForReadyRead(200);
    numero += serveur.readAllStandardOutput();
  }
  ASSERT_TRUE(numero.contains('\n')) << "Xvfb gave no display: " << serveur.readAllStandardError().toStdString();
  const QByteArray ecran = ':' + numero.trimmed();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(ecran));
  QProcess gestionnaire;
  gestionnaire.setProcessEnvironment(env);
  gestionnaire.start(wm, {QStringLiteral("--sm-disable")});
  bool wmUp = false;
  // If the display cannot be opened, wmUp stays false and the assertion below fails once both
  // processes are stopped.
  if (Display* d = XOpenDisplay(ecran.constData())) {
    t.restart();
    while (!(wmUp = windowManagerUp(d)) && t.elapsed() < 20000) QThread::msleep(20);
    XCloseDisplay(d);
  }

  FinEnfant fin;
  if (wmUp) {
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kChildVar), QStringLiteral("1"));
    QProcess enfant;
    enfant.setProcessEnvironment(env);
    fin = RejoueTestCourant(enfant);
  }
  // Both processes are stopped before the assertions, because a failing ASSERT returns from the
  // function and would otherwise leave them running.
  gestionnaire.terminate();
  gestionnaire.waitForFinished(5000);
  serveur.terminate();
  serveur.waitForFinished(5000);
  ASSERT_TRUE(wmUp) << "openbox did not start on " << ecran.toStdString();
  AttendReussite(fin);
}

bool WaitFor(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    // done is checked before each wait, so a condition that already holds returns true at once.
    // Each wait handles Qt events for up to 20 ms and then sleeps 5 ms.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

bool WaitShown(QWidget& w) {
  return WaitFor([&w] {
    // Non-null frame margins mean the window manager has put a frame around the window.
    return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed() && !w.windowHandle()->frameMargins().isNull();
  });
}

XServer::XServer() : d_(XOpenDisplay(nullptr)) {
  int major = 2, minor = 0;
  // XFixes requires this version announcement before pointerName and pointerImage can use its
  // cursor requests.
  if (d_) XFixesQueryVersion(dpy(d_), &major, &minor);
}
XServer::~XServer() {
  if (d_) XCloseDisplay(dpy(d_));
}

QByteArray XServer::pointerName() const {
  XFixesCursorImage* c = XFixesGetCursorImage(dpy(d_));
  if (!c) return QByteArray();
  QByteArray n(c->name ? c->name : "");
  XFree(c);
  return n;
}

QImage XServer::pointerImage(QPoint* hotSpot) const {
  XFixesCursorImage* c = XFixesGetCursorImage(dpy(d_));
  if (!c) return QImage();
  QImage img(c->width, c->height, QImage::Format_ARGB32_Premultiplied);
  // One pixel a long, its low 32 bits ARGB.
  for (int y = 0; y < c->height; ++y)
    for (int x = 0; x < c->width; ++x) img.setPixel(x, y, uint32_t(c->pixels[y * c->width + x]));
  if (hotSpot) *hotSpot = QPoint(c->xhot, c->yhot);
  XFree(c);
  return img;
}

void XServer::movePointer(QPoint global) {
  XWarpPointer(dpy(d_), None, DefaultRootWindow(dpy(d_)), 0, 0, 0, 0, global.x(), global.y());
  XFlush(dpy(d_));
}

bool XServer::viewable(unsigned long window) const {
  XWindowAttributes a;
  return XGetWindowAttributes(dpy(d_), Window(window), &a) && a.map_state == IsViewable;
}

QPoint XServer::frameTopLeft(unsigned long window) const {
  Display* d = dpy(d_);
  Window w = Window(window), root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  // Up to the child of the root: the window manager's frame.
  while (XQueryTree(d, w, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    // A window whose parent is the root is top-level, which under openbox is the frame. A null
    // parent also stops the climb.
    if (parent == root || parent == 0) break;
    w = parent;
  }
  XWindowAttributes a;
  // The far-off point signals a window that no longer exists.
  if (!XGetWindowAttributes(d, w, &a)) return QPoint(-100000, -100000);
  return QPoint(a.x, a.y);
}

void XServer::click(QPoint global) {
  Display* d = dpy(d_);
  // Screen -1 means the current screen. Button 1 is pressed and released at the point, and XSync
  // waits until the server has taken both.
  XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
  XTestFakeButtonEvent(d, Button1, True, CurrentTime);
  XTestFakeButtonEvent(d, Button1, False, CurrentTime);
  XSync(d, False);
}

namespace {
void pressKey(Display* d, KeySym sym) {
  // No modifier is pressed, so a letter arrives lower-case.
  const KeyCode key = XKeysymToKeycode(d, sym);
  XTestFakeKeyEvent(d, key, True, CurrentTime);
  XTestFakeKeyEvent(d, key, False, CurrentTime);
  XSync(d, False);
}

// Windows under `w`, its own first, whose title is `title` and which are
// viewable.
void collectNamed(Display* d, Window w, const QByteArray& title, std::vector<unsigned long>& found) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    XWindowAttributes a;
    // The title must match the window name byte for byte. The search is depth-first, so a window
    // comes before its descendants in found.
    if (title == name && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) found.push_back(w);
    XFree(name);
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) collectNamed(d, children[i], title, found);
  if (children) XFree(children);
}
}  // namespace

std::vector<unsigned long> XServer::viewableNamed(const QByteArray& title) const {
  std::vector<unsigned long> found;
  collectNamed(dpy(d_), DefaultRootWindow(dpy(d_)), title, found);
  return found;
}

QPoint XServer::origin(unsigned long window) const {
  Display* d = dpy(d_);
  int x = 0, y = 0;
  Window child = 0;
  // Gives the root coordinates of the window's own top-left corner, inside any frame, or the
  // far-off point if translation fails.
  if (!XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child))
    return QPoint(-100000, -100000);
  return QPoint(x, y);
}

// The keysym of a lower-case Latin letter is its code.
void XServer::typeLetter(char letter) { pressKey(dpy(d_), KeySym(letter)); }

void XServer::pressReturn() { pressKey(dpy(d_), XK_Return); }

namespace {
// A message to the window manager, sent to the root window.
void toWindowManager(Display* d, Window about, const char* type, long l0, long l1) {
  XEvent e{};
  // An EWMH client message with 32-bit data. Sending it to the root window with these masks is
  // what lets the window manager receive it.
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}
}  // namespace

void XServer::askToClose(unsigned long window) {
  Display* d = dpy(d_);
  // l[0] is the timestamp and l[1] the source indication, here 2.
  toWindowManager(d, Window(window), "_NET_CLOSE_WINDOW", CurrentTime, 2 /* a pager */);
  XSync(d, False);
}

bool XServer::windowManagerCaughtUp(int limitMs) {
  // The window manager answers the frame extents asked for a window of our
  // own after all that came to it before.
  Display* d = dpy(d_);
  // A 1x1 window of our own that is never mapped; PropertyChangeMask lets the answer come back as
  // a PropertyNotify on it.
  const Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  XSelectInput(d, own, PropertyChangeMask);
  toWindowManager(d, own, "_NET_REQUEST_FRAME_EXTENTS", 0, 0);
  XSync(d, False);
  bool answered = false;
  QElapsedTimer t;
  t.start();
  while (!answered && t.elapsed() < limitMs) {
    XEvent e;
    // Property changes for other atoms are taken off the queue and ignored; polling goes on every
    // 2 ms until the limit.
    if (XCheckTypedWindowEvent(d, own, PropertyNotify, &e)) answered = e.xproperty.atom == extents;
    else QThread::msleep(2);
  }
  XDestroyWindow(d, own);
  XSync(d, False);
  return answered;
}

void XServer::exposeCorner(unsigned long window) {
  // With exposures set to True, clearing the 1x1 corner makes the server send the window an Expose
  // event for it.
  XClearArea(dpy(d_), Window(window), 0, 0, 1, 1, True);
  XSync(dpy(d_), False);
}

}  // namespace zel::test
