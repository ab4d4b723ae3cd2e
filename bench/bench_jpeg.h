#pragma once
// The photograph-like pictures of the image benchmarks and their JPEG files.
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QString>

namespace zel::bench {

// A picture written as a JPEG of quality 90 in the temporary folder.
inline QString EcritJpeg(const QImage& img, const char* nom) {
  const QString chemin = QDir::tempPath() + "/" + nom;
  QImageWriter w(chemin, "jpeg");
  w.setQuality(90);
  w.write(img);
  return chemin;
}

// Smooth colour fields with fine texture.
inline QImage ImageCouleur(int largeur, int hauteur) {
  QImage img(largeur, hauteur, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      ligne[x] = qRgb((x / 7 + y / 11) & 0xFF, (x * y / 4096 + (x ^ y) % 13) & 0xFF, (255 - y / 12 + x % 5) & 0xFF);
  }
  return img;
}

// A grey scan, as back-scattered electron images and grey thin-section
// scans are.
inline QImage ImageGrise(int largeur, int hauteur) {
  QImage img(largeur, hauteur, QImage::Format_Grayscale8);
  for (int y = 0; y < img.height(); ++y) {
    uchar* ligne = img.scanLine(y);
    for (int x = 0; x < img.width(); ++x) ligne[x] = uchar((x / 9 + y / 13 + (x * y / 4096) % 7 + (x ^ y) % 11) & 0xFF);
  }
  return img;
}

}  // namespace zel::bench
