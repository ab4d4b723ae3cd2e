/*
 * Sizes a tool window to the style's title bar plus two frame widths, at least 1 pixel;
 * HauteurCadreFenetre returns that height in twips.
 */
#include "imaging/frmVide.h"

#include <QApplication>
#include <QStyle>

namespace zel {

frmVide::frmVide() {
  setWindowFlags(Qt::Tool);
  const QStyle* st = QApplication::style();
  int cadre = st->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth);
  Move(0, 0, 1500, PixelsToTwips(std::max(cadre, 1)));
}

double HauteurCadreFenetre() { return form<frmVide>().Height(); }

}  // namespace zel
