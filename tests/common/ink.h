#pragma once
// A label's caption as drawn: the rows of pixels, inside its frame, from the
// first to the last that stand out from the background it shows, as it
// shows, or as a plain QLabel shows the same caption at the top of a box
// tall enough to cut nothing. Equal heights mean that no letter is cut at
// its top or at its descender.
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <cstdlib>

namespace zel::test {

// The colour behind what a widget paints: its own background role when it
// fills its background, else what its parent shows.
inline QColor Fond(const QWidget& w) {
  const QWidget* p = &w;
  while (!p->autoFillBackground() && !p->isWindow() && p->parentWidget()) p = p->parentWidget();
  return p->palette().color(p->backgroundRole());
}

// The rows of an image that hold ink, from the first to the last.
inline QImage LignesEncrees(const QImage& image, const QColor& fond) {
  auto encre = [f = fond.rgb()](QRgb p) {
    return std::abs(qRed(p) - qRed(f)) + std::abs(qGreen(p) - qGreen(f)) + std::abs(qBlue(p) - qBlue(f)) > 96;
  };
  int premiere = -1, derniere = -2;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (encre(image.pixel(x, y))) {
        if (premiere < 0) premiere = y;
        derniere = y;
        break;
      }
  return premiere < 0 ? QImage() : image.copy(0, premiere, image.width(), derniere - premiere + 1);
}

// The label's contents painted on the background it shows on the screen.
inline QImage EncreMontree(QLabel& l) {
  const QRect r = l.contentsRect();
  const QColor fond = Fond(l);
  QImage image(r.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(fond);
  l.render(&image, QPoint(), QRegion(r), QWidget::DrawChildren);
  return LignesEncrees(image, fond);
}

inline QImage EncreEntiere(const QLabel& l, const QFont& font) {
  QLabel q;
  q.setFont(font);
  // On the background the label shows.
  QPalette p = l.palette();
  p.setColor(q.backgroundRole(), Fond(l));
  q.setPalette(p);
  q.setFrameShape(l.frameShape());
  q.setIndent(l.indent());
  q.setMargin(l.margin());
  q.setWordWrap(l.wordWrap());
  // At the top, the line stands at a whole pixel.
  q.setAlignment((l.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
  q.setText(l.text());
  q.resize(l.width(), l.height() + 4 * QFontMetrics(font).height());
  return EncreMontree(q);
}

inline int HauteurMontree(QLabel& l) { return EncreMontree(l).height(); }
inline int HauteurEntiere(const QLabel& l, const QFont& font) { return EncreEntiere(l, font).height(); }

}  // namespace zel::test
