#pragma once
// GIF files decoded by giflib through its low-level interface, record by
// record up to the first image, which is the picture (an image whose
// minimum code size is 1, which giflib reads otherwise than the platform's
// reader did, has its codes read here). Each error giflib reports is
// judged by its code, and every pixel of the logical screen is decided
// here: the first image's pixels where they fall on the screen, the
// screen's background elsewhere.
#include <QByteArray>

#include "imaging/picture_decoding.h"

namespace zel {

// Decodes the first image of a GIF file onto its logical screen, as the
// platform's reader placed it: rows and columns past the screen dropped,
// the interlaced passes laid out as it laid them. Outside the image the
// screen takes the background colour of the global colour table, black
// where the file has none. The picture is ARGB32 when a graphic control
// extension before the image names a transparent index (that index's
// pixels transparent), RGB32 otherwise. A minimum code size of 1 is read
// as that reader read it (the second code after a clear 2 bits wide), and
// refused as NonPrisEnCharge wherever its codes are not plain LZW: a code
// past the table's next entry, the data ending before the image's last
// pixel, codes for pixels past it. Memory short refuses the file as
// Memoire, a minimum code size above 8 as NonPrisEnCharge, anything else
// giflib cannot read as Endommage without detail.
DecodageImage DecodeGIF(const QByteArray& octets);

}  // namespace zel
