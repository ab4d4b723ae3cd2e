#pragma once
// Real message and input boxes instead of scripted ones: each box is
// answered as soon as it is up (OK, or Cancel for an input box), and what
// was on the screen at that moment is recorded.
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/forms.h"

namespace zel::test {

struct BoxSeen {
  QString kind;             // "msg", "input" or the class of another modal window
  QString text;
  bool activeWindow = false;  // the box is also the application's active window
  QStringList noticesOver;   // busy notices on the screen
  QStringList onTop;         // other windows on the screen that stay on top
};

class RealBoxes {
 public:
  // `restore`: the backend put back at the end.
  explicit RealBoxes(DialogBackend* restore) : restore_(restore) {
    SetDialogBackend(nullptr);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start(5);
  }
  ~RealBoxes() { SetDialogBackend(restore_); }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

  // The boxes in the order they came up; the kind says which was the
  // active modal window.
  std::vector<BoxSeen> seen;
  // Runs when a box is up, before it is answered.
  std::function<void()> atBox;

 private:
  void answer() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    // Activation arrives as an event of its own: a few ticks for it.
    if (QApplication::activeWindow() != w && ++attente_ < 20) return;
    attente_ = 0;
    if (atBox) atBox();
    BoxSeen b;
    b.activeWindow = QApplication::activeWindow() == w;
    for (Form* f : VisibleBusyNotices()) b.noticesOver << f->objectName();
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != w && t->isVisible() && (t->windowFlags() & Qt::WindowStaysOnTopHint))
        b.onTop << t->objectName() + QLatin1Char(' ') + t->windowTitle();
    if (auto* m = qobject_cast<QMessageBox*>(w)) {
      b.kind = QStringLiteral("msg");
      b.text = m->text();
      seen.push_back(b);
      if (QAbstractButton* ok = m->button(QMessageBox::Ok)) ok->click();
      else m->reject();
    } else if (auto* d = qobject_cast<QInputDialog*>(w)) {
      b.kind = QStringLiteral("input");
      b.text = d->labelText();
      seen.push_back(b);
      d->reject();
    } else {
      b.kind = QString::fromLatin1(w->metaObject()->className());
      seen.push_back(b);
      w->close();
    }
  }

  DialogBackend* restore_;
  QTimer timer_;
  int attente_ = 0;
};

}  // namespace zel::test
