#pragma once
// Progress of a long loop: a caption per phase of the work and a bar per row
// or item, shown in the shared progress window. The scope ends with the bar
// back at 0, the window hidden and the pointer restored, however it is left.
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

}  // namespace zel
