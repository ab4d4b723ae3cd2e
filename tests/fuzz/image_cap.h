#pragma once
// The largest picture the image open target decodes, beside the session
// cap (session_cap.h). A BMP coded in runs, or a GIF, JPEG or PNG, of a few
// hundred bytes may declare any image up to the pixel limit, which the
// application rightly decodes: a 1,474-byte RLE8 BMP of 32 x 2,097,152
// pixels takes the platform's decoder 256 MB and the pixel arrays 640 MB
// more. That is no fault, but it passes the fuzzing's allocation limit
// (run_fuzz.sh) and takes seconds an input. Such a file still goes through
// the checks made before decoding (VerifieImage: a JPEG's markers up to its
// first scan); it is not decoded. TIFF files need no cap: their reader
// refuses rows the file does not hold before it allocates anything.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "imaging/image_file.h"
#include "session_cap.h"

namespace zel::fuzz {

// False when the checks accept the picture and its padded size passes the
// cap.
inline bool ImageDecodable(const uint8_t* data, size_t size) {
  const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const FormatImage format = FormatSelonContenu(octets.left(8));
  if (format == FormatImage::TIFF || format == FormatImage::Inconnu) return true;
  const VerificationImage v = VerifieImage(octets, format);
  if (v.raison != RefusImage::Aucun) return true;
  return (v.largeur + 31) / 32 * 32 * v.hauteur <= kPixelsDecodesMax;
}

}  // namespace zel::fuzz
