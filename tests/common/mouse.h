#pragma once
// Real mouse input on the shown image view: presses, moves and releases go
// through the platform's window, which hands them to the widget under the
// point (the view's picture) as a user's mouse would.
#include <QTest>
#include <QWindow>
#include <vector>

#include "imaging/frmVImage.h"
#include "shared/state.h"

namespace zel::test {

class SourisVue {
 public:
  explicit SourisVue(frmVImage& v) : v_(v) {}

  // The window point over image pixel (c, r) at the current zoom and origin.
  // (The window's corner (0, 0) cannot be given: QTest reads it as "the centre".)
  QPoint point(int c, int r) const {
    return v_.Picture2.mapTo(&v_, QPoint(int((c - VIxo) * Zoom), int((r - VIyo) * Zoom)));
  }
  void appuie(int c, int r, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(fenetre(), b, {}, point(c, r));
    bouton_ = b;
  }
  void deplace(int c, int r) { QTest::mouseMove(fenetre(), point(c, r)); }
  void relache(int c, int r) {
    QTest::mouseRelease(fenetre(), bouton_, {}, point(c, r));
    bouton_ = Qt::NoButton;
  }
  void clique(int c, int r, Qt::MouseButton b = Qt::LeftButton) {
    appuie(c, r, b);
    relache(c, r);
  }
  // Press at the first point, moves through the others, release at the last.
  void glisse(const std::vector<QPoint>& pixels, Qt::MouseButton b = Qt::LeftButton) {
    appuie(pixels.front().x(), pixels.front().y(), b);
    for (size_t i = 1; i < pixels.size(); ++i) deplace(pixels[i].x(), pixels[i].y());
    relache(pixels.back().x(), pixels.back().y());
  }

 private:
  QWindow* fenetre() const { return v_.windowHandle(); }
  frmVImage& v_;
  Qt::MouseButton bouton_ = Qt::NoButton;
};

}  // namespace zel::test
