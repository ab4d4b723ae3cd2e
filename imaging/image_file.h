#pragma once
// Image files as the readers see them: the format told by the file's first
// bytes (never by its name), the checks that refuse a file whose decoding
// would invent pixels (cut short, sizes not valid, beyond the pixel limit),
// the decoding of BMP, GIF, JPEG and PNG files, and the one
// message that says why a file was refused.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zel {

enum class FormatImage { Inconnu, BMP, TIFF, GIF, JPEG, PNG };

enum class RefusImage {
  Aucun,
  Vide,             // the file holds no byte
  Illisible,        // the file cannot be opened or read
  NonPrisEnCharge,  // not one of the formats read, or a variant of one that is not read
  TailleNonValide,  // a width or height of zero, negative or beyond what the format allows
  TropGrande,       // beyond the pixel limit (shared/image_limit.h)
  Incomplet,        // the file ends before the data its header declares
  Endommage,        // complete, yet the decoder cannot read it
  Memoire,          // memory short for the file or its picture
};

// The format named by the first bytes of a file: "BM", "II" or "MM",
// "GIF8", FF D8 FF, the PNG signature; anything else is Inconnu.
FormatImage FormatSelonContenu(const QByteArray& debut);
// The format of the file at path by its first bytes; Inconnu when it is
// empty or cannot be read.
FormatImage FormatFichierImage(const QString& path);
// "BMP", "TIFF", "GIF", "JPEG", "PNG"; empty for Inconnu.
QString NomFormatImage(FormatImage format);

// The refusal of an image file in the current language: the format read
// from its content and the reason, with the detail in brackets when given.
// "Cannot load image BMP: incomplete file (...)".
QString TexteImageRefusee(FormatImage format, RefusImage raison, const QString& detail = QString());

// The notice for a picture that opened although its decoder reported
// something: the reports (one after the colon, several a line each) and
// that the picture may be damaged.
QString TexteImageDouteuse(FormatImage format, const QStringList& rapports);

struct VerificationImage {
  RefusImage raison = RefusImage::Aucun;
  QString detail;
  int64_t largeur = 0, hauteur = 0;  // as the header declares them (0 when not read)
};

// The size an image header declares: TailleNonValide when a side is not
// positive, TropGrande beyond the pixel limit, with the size as detail.
VerificationImage VerifieTailleImage(int64_t largeur, int64_t hauteur);

// The checks made on the whole file before it is decoded: the header's
// sizes are valid and within the pixel limit, and every byte the header
// declares (BMP pixel rows, the blocks of the first GIF image, the PNG
// chunks up to IEND) is in the file; the first GIF image is not empty. A
// JPEG file's markers are read by libjpeg up to its first scan, for its
// size and variant: what its scans lack only their decoding tells. Only
// BMP, GIF, JPEG and PNG are checked; other formats pass.
VerificationImage VerifieImage(const QByteArray& octets, FormatImage format);

struct PictureLue {
  QImage image;  // null when refused
  FormatImage format = FormatImage::Inconnu;
  RefusImage raison = RefusImage::Aucun;
  QString message;  // the refusal (TexteImageRefusee), empty when read
  // Read, but the decoder reported something (TexteImageDouteuse): to be
  // shown once the picture is on the screen. Empty otherwise.
  QString avertissement;
};

// Reads a BMP, GIF, JPEG or PNG file whole, checks it and decodes it
// (JPEG, PNG and GIF through libjpeg, libpng and giflib, BMP through the
// platform); a JPEG whose decoder reports missing or undecodable coded
// data is refused, the made-up pixels never returned, and one whose
// decoder reports anything else is read with those reports. Palette
// pictures arrive in their displayed colours, 16-bit samples scaled to 8
// bits; the pixels an RLE BMP leaves unset take palette index 0, the
// screen outside a GIF's first image the global table's background colour
// (black without one). Memory short at any step refuses the file as
// Memoire.
// Any other content (TIFF included: the system's own reader takes it) is
// refused as not supported.
PictureLue LitPicture(const QString& path);

}  // namespace zel
