#pragma once
// Progress of a long loop: a caption per phase of the work and a bar per row
// or item, shown in the shared progress window. The scope ends with the bar
// back at 0, the window hidden and the pointer restored, however it is left.
// The loop runs on the user's thread: while it moves the bar, the windows
// the screen asks to draw paint (the progress window first of all), a few
// times a second.
#include <QElapsedTimer>
#include <QString>

namespace zel {

enum class ProgressPlace {
  UnderMain,  // left edges aligned, 32 twips below the main window
  Centred,    // centred on the screen
  AsItStands  // where it last stood
};

class Progress {
 public:
  // window 0 = frmDécompte, 1 = frmDécompteB.
  explicit Progress(ProgressPlace place = ProgressPlace::UnderMain, bool hourglass = true, int window = 0);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The caption shows at once, even before the first move of the bar.
  void caption(const QString& text);
  void caption(const char* fr, const char* en);
  void setMax(int max);
  // Moves the bar. A loop may call it for every row: the bar is redrawn at
  // most every kRepaintMs, and always on reaching the maximum; a caption
  // shows the value last given.
  void setValue(int value);
  static constexpr int kRepaintMs = 40;
  // Ends early: same as leaving the scope.
  void end();

 private:
  int window_;
  bool hourglass_;
  bool ended_ = false;
  int max_ = 100;
  int value_ = 0;       // the last value given
  QElapsedTimer shown_;  // since the bar last showed value_
  void showValue();
};

// Read-back for tests: the state of a progress window.
struct ProgressState {
  bool visible;
  int value, max;
  QString caption;
  double left, top;  // twips
};
ProgressState ProgressWindowState(int window = 0);

// A long command, from its start to its end: the hourglass is on the screen
// before the work begins (reading a large file may take seconds before any
// progress window) and goes back however the command ends; the progress
// windows met on the way leave it up until then.
class BusyCommand {
 public:
  BusyCommand();
  ~BusyCommand();
  BusyCommand(const BusyCommand&) = delete;
  BusyCommand& operator=(const BusyCommand&) = delete;
};

}  // namespace zel
