#pragma once
// The height of a label's caption as drawn: from the first to the last row
// of pixels that stand out from its background, inside its frame, as it
// shows, or as a plain QLabel shows the same caption at the top of a box
// tall enough to cut nothing. Equal heights mean that no letter is cut at
// its top or at its descender.
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <cstdlib>

namespace zel::test {

inline int HauteurEncre(const QImage& image) {
  if (image.isNull()) return 0;
  // Ink is what stands out from the background, at the first corner.
  const QRgb fond = image.pixel(0, 0);
  auto encre = [fond](QRgb p) {
    return std::abs(qRed(p) - qRed(fond)) + std::abs(qGreen(p) - qGreen(fond)) + std::abs(qBlue(p) - qBlue(fond)) > 96;
  };
  int premiere = -1, derniere = -2;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (encre(image.pixel(x, y))) {
        if (premiere < 0) premiere = y;
        derniere = y;
        break;
      }
  return derniere - premiere + 1;
}

inline int HauteurMontree(QLabel& l) { return HauteurEncre(l.grab(l.contentsRect()).toImage()); }

inline int HauteurEntiere(const QLabel& l, const QFont& font) {
  QLabel q;
  q.setFont(font);
  q.setPalette(l.palette());
  q.setFrameShape(l.frameShape());
  q.setIndent(l.indent());
  q.setMargin(l.margin());
  q.setWordWrap(l.wordWrap());
  // At the top, the line stands at a whole pixel.
  q.setAlignment((l.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
  q.setText(l.text());
  q.resize(l.width(), l.height() + 4 * QFontMetrics(font).height());
  return HauteurMontree(q);
}

}  // namespace zel::test
