#pragma once
// PNG files decoded by libpng through its own interface: the file read from
// memory, every allocation through ours so that memory short is told from
// damage, a fatal error refusing the file without leaving the process, and
// the pixels written straight into the rows of a 32-bit picture.
#include <QByteArray>

#include "imaging/picture_decoding.h"

namespace zel {

// Decodes a whole PNG file into the colours the platform's reader gave it
// (palette and grey pictures as displayed, an alpha channel or tRNS left
// aside but in 8-bit colour pictures, which keep it as ARGB32), 16-bit
// samples scaled to 8 bits. The pixel limit is the only limit on its size.
// A file the decoder cannot read is refused as Endommage without detail;
// memory short for the picture or the decoder as Memoire.
DecodageImage DecodePNG(const QByteArray& octets);

}  // namespace zel
