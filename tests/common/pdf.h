#pragma once
// A PDF read back with the poppler tools (Debian package poppler-utils): its
// page count and its first page as a picture; and whether the print client,
// which asks the print server, was ever loaded in this process.
#include <QImage>
#include <QString>
#include <vector>

namespace zel::test {

// Both pdfinfo and pdftoppm are installed.
bool OutilsPdf();
// The number of pages pdfinfo reads, -1 when it cannot read the file.
int PagesPdf(const QString& pdf);
// The first page rendered at `dpi` (null when it cannot be rendered).
QImage RenduPdf(const QString& pdf, int dpi);
// Non-white pixels in the middle half of each cell of a picture cut into
// `colonnes` x `lignes` equal cells, row by row.
std::vector<int> EncreCellules(const QImage& img, int colonnes, int lignes);
// The print client library is mapped into this process (Linux).
bool ClientImpressionCharge();

}  // namespace zel::test
