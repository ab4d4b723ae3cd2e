#pragma once
// The main window started in mm with FX-8 measured and its grain-size
// buttons enabled.
#include <QTest>

#include "app/app_fixture.h"
#include "fixture.h"

namespace zel::test {

class GrainSizeWindowTest : public MainWindowTest {
 protected:
  frmZEL& prepare() {
    frmZEL& z = demarre();
    z.Show();
    // What the event loop does after the start-up: the platform's own news
    // of the windows shown then (the table window's too) arrive.
    QCoreApplication::processEvents();
    z.unité.setListIndex(1);
    Fx8();
    z.chkPhase(0).setEnabled(true);
    z.chkPhase(0).setValueSilently(1);
    for (QWidget* w : std::initializer_list<QWidget*>{&z.Command10, &z.CmdC5, &z.Check3, &z.Check4})
      w->setEnabled(true);
    return z;
  }
  static void clic(QWidget& w, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(&w, b); }
};

}  // namespace zel::test
