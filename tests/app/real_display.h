#pragma once
// Tests on a real X server. The offscreen platform paints every window at
// once and hands every mouse event to the widget; a real display with a
// window manager does neither, so these tests run again in a child process
// on a fresh Xvfb with openbox, under Qt's xcb platform:
//
//   TEST(OnX, Something) {
//     if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
//     ... the checks, on the X server ...
//   }
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <functional>
#include <vector>

class QWidget;

namespace zel::test {

// Inside the child, on the X server.
bool OnRealDisplay();

// Runs the current test again in a child process on a new X server with a
// window manager; the test fails with the child's output when the child
// fails. Skipped when the X server or the window manager is not installed.
void RunOnRealDisplay();

// Lets the window system and Qt talk until `done` holds or the limit passes.
bool WaitFor(const std::function<bool()>& done, int limitMs = 10000);

// A window shown, framed by the window manager and drawn.
bool WaitShown(QWidget& w);

// The X server seen from its own connection: the pointer it shows and moves.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The name of the pointer on the screen ("" for an unnamed one, such as
  // the animated hourglass).
  QByteArray pointerName() const;
  // The picture of the pointer on the screen (premultiplied ARGB) and its
  // hot spot; a null picture when the server gives none.
  QImage pointerImage(QPoint* hotSpot = nullptr) const;
  // Moves the pointer, no button held, as the user's hand does.
  void movePointer(QPoint global);
  // Whether the window of this id is mapped and viewable.
  bool viewable(unsigned long window) const;
  // The top left corner of the frame the window manager put around the
  // window of this id (the window itself when it has none).
  QPoint frameTopLeft(unsigned long window) const;

  // The top-level windows of this title that are mapped and viewable, of
  // whichever program (a window manager's frame holds each).
  std::vector<unsigned long> viewableNamed(const QByteArray& title) const;
  // Where the inside of the window of this id lies on the screen.
  QPoint origin(unsigned long window) const;

  // The user's hand, through the XTest extension: a left click at a point of
  // the screen, and the key of a lower-case letter (or Return) pressed and
  // let go.
  void click(QPoint global);
  void typeLetter(char letter);
  void pressReturn();
  // What a pager or a task bar sends when the user closes a window from it:
  // the window manager then asks the window's program to close it.
  void askToClose(unsigned long window);
  // Until the window manager has handled all that reached it so far (a click
  // it passes on to the window, a close it asks for); false past the limit.
  bool windowManagerCaughtUp(int limitMs = 10000);
  // Asks the window of this id to draw a corner again: its program hears of
  // it after everything the server sent it before.
  void exposeCorner(unsigned long window);

 private:
  void* d_;
};

}  // namespace zel::test
