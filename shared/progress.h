#pragma once
// Progress of a long loop: a caption per phase of the work and a bar per row
// or item, shown in the shared progress window. The scope ends with the bar
// back at 0, the window hidden and the pointer restored, however it is left.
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
  // Moves the bar (cheap: it repaints only when its drawn length changes).
  void setValue(int value);
  // Ends early: same as leaving the scope.
  void end();

 private:
  int window_;
  bool hourglass_;
  bool ended_ = false;
  int max_ = 100;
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
