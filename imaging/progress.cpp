#include "imaging/progress.h"

#include <QWindow>

#include "platform/services.h"
#include "imaging/frmDecompte.h"
#include "shared/lang.h"

namespace zel {

namespace {
frmDécompte& progressForm(int window) {
  if (window == 1) return form<frmDécompteB>();
  return form<frmDécompte>();
}

// Long commands under way: the pointer stays the hourglass until the outer
// one ends.
int busyCommands = 0;

// While a progress window is up, the windows paint at most every
// kRepaintMs, and at the next chance while the screen has not yet drawn it.
QElapsedTimer lastPaint;
void paintNow() {
  PaintDuringWork();
  lastPaint.start();
}
void paintSoon(const QWidget& w) {
  if (!w.isVisible()) return;
  const bool drawn = w.windowHandle() && w.windowHandle()->isExposed();
  if (!drawn || !lastPaint.isValid() || lastPaint.elapsed() >= Progress::kRepaintMs) paintNow();
}
}  // namespace

frmDécompte::frmDécompte() : Label1(this), ProgressBar1(this) {
  // A notice: showing it leaves the keyboard where it was.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QString::fromUtf8("frmDécompte"));
  setBusyNotice(true);
  setCaption(QStringLiteral("-"));
  // Wide enough for the longest caption with the widest number it can show
  // (an area typed for Delete Small Object: any 32-bit whole number).
  Move(0, 0, 5640, 900);
  Label1.Place(60, 60, 5400, 255);
  Label1.setCaption(QStringLiteral("-"));
  ProgressBar1.Place(60, 375, 5400, 255);
  // Some loops move the bar themselves, row by row.
  connect(&ProgressBar1, &QProgressBar::valueChanged, this, [this] { paintSoon(*this); });
}

Progress::Progress(ProgressPlace place, bool hourglass, int window) : window_(window), hourglass_(hourglass) {
  frmDécompte& f = progressForm(window_);
  if (place == ProgressPlace::UnderMain) {
    if (Form* m = MainForm()) f.Move(m->Left(), m->Top() + m->Height() + 32);
  } else if (place == ProgressPlace::Centred) {
    f.Move((ScreenWidthTwips() - f.Width()) / 2, (ScreenHeightTwips() - f.Height()) / 2);
  }
  f.ProgressBar1.setMinimum(0);
  f.ProgressBar1.setValue(0);
  f.show();
  if (hourglass_) SetBusyPointer(true);
  paintNow();
}

Progress::~Progress() { end(); }

void Progress::end() {
  if (ended_) return;
  ended_ = true;
  frmDécompte& f = progressForm(window_);
  f.ProgressBar1.setValue(0);
  f.Hide();
  if (hourglass_ && busyCommands == 0) SetBusyPointer(false);
}

void Progress::caption(const QString& text) {
  frmDécompte& f = progressForm(window_);
  if (f.ProgressBar1.value() != value_) showValue();
  f.Label1.setCaption(text);
  // The caption is on the screen before the step it names.
  f.WaitOnScreen();
  f.Label1.repaint();
  paintSoon(f);
}

void Progress::caption(const char* fr, const char* en) { caption(Lang(fr, en)); }

void Progress::setMax(int max) {
  max_ = std::max(0, max);
  frmDécompte& f = progressForm(window_);
  f.ProgressBar1.setValue(0);
  f.ProgressBar1.setMaximum(max_);
  value_ = 0;
  shown_.invalidate();
}

void Progress::setValue(int value) {
  value_ = std::clamp(value, 0, max_);
  if (!shown_.isValid() || value_ == max_ || shown_.elapsed() >= kRepaintMs) showValue();
}

void Progress::showValue() {
  // The bar repaints itself only when its drawn length changes.
  frmDécompte& f = progressForm(window_);
  f.ProgressBar1.setValue(value_);
  shown_.start();
  paintSoon(f);
}

BusyCommand::BusyCommand() {
  if (busyCommands++ == 0) SetBusyPointer(true);
  // The hourglass reaches the screen, and what the last dialog covered is
  // drawn again, before the command's first long step.
  paintNow();
}

BusyCommand::~BusyCommand() {
  if (--busyCommands == 0) SetBusyPointer(false);
}

ProgressState ProgressWindowState(int window) {
  frmDécompte& f = progressForm(window);
  return {f.Visible(), f.ProgressBar1.value(), f.ProgressBar1.maximum(), f.Label1.Caption(), f.Left(), f.Top()};
}

}  // namespace zel
