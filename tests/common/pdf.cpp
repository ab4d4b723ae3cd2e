/*
 * Runs the poppler command-line tools found on PATH and reads back their output: pdfinfo's
 * "Pages:" line for the count, and pdftoppm's single PNG, written into a temporary folder, for the
 * first page. EncreCellules counts ink on the picture, and ClientImpressionCharge searches this
 * process's memory map text.
 */
#include "common/pdf.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

namespace zel::test {

namespace {
// An empty path means the tool is not on PATH, and starting it then fails.
QString outil(const char* nom) { return QStandardPaths::findExecutable(QString::fromLatin1(nom)); }
}  // namespace

bool OutilsPdf() { return !outil("pdfinfo").isEmpty() && !outil("pdftoppm").isEmpty(); }

int PagesPdf(const QString& pdf) {
  QProcess info;
  info.start(outil("pdfinfo"), {pdf});
  if (!info.waitForFinished(30000) || info.exitCode() != 0) return -1;
  // A line "Pages:   3" gives mid(6) = "   3", which trims to 3.
  for (const QByteArray& ligne : info.readAllStandardOutput().split('\n'))
    if (ligne.startsWith("Pages:")) return ligne.mid(6).trimmed().toInt();
  return -1;
}

QImage RenduPdf(const QString& pdf, int dpi) {
  // The folder and the PNG are removed on return, after the image has been loaded.
  QTemporaryDir dossier;
  const QString base = dossier.path() + QStringLiteral("/rendu");
  QProcess rendu;
  // -singlefile writes base + ".png" with no page-number suffix, the name opened below.
  rendu.start(outil("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), pdf, base});
  if (!rendu.waitForFinished(60000) || rendu.exitCode() != 0) return {};
  return QImage(base + QStringLiteral(".png"));
}

std::vector<int> EncreCellules(const QImage& img, int colonnes, int lignes) {
  std::vector<int> n;
  // Integer division leaves out the remainder: a width of 601 in 2 columns gives cw = 300.
  const int cw = img.width() / colonnes, ch = img.height() / lignes;
  for (int c = 0; c < colonnes * lignes; ++c) {
    const int x0 = (c % colonnes) * cw, y0 = (c / colonnes) * ch;
    int k = 0;
    // With ch = 300, rows y0 + 75 to y0 + 224 are read.
    for (int y = y0 + ch / 4; y < y0 + 3 * ch / 4; ++y)
      for (int x = x0 + cw / 4; x < x0 + 3 * cw / 4; ++x) k += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    n.push_back(k);
  }
  return n;
}

bool ClientImpressionCharge() {
  // Without /proc, as off Linux, the answer is false.
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("/libcups.so");
}

}  // namespace zel::test
