#include "imaging/image_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/gif_decoder.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/png_decoder.h"
#include "shared/image_limit.h"
#include "shared/lang.h"

namespace zel {

// Helpers of this file only (named, so that no other file built with it
// can clash with them).
namespace fichier_image {

const uint8_t* octetsDe(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }

VerificationImage refus(RefusImage raison, const QString& detail = QString()) {
  VerificationImage v;
  v.raison = raison;
  v.detail = detail;
  return v;
}

QString taille(int64_t largeur, int64_t hauteur) { return QStringLiteral("%1 x %2").arg(largeur).arg(hauteur); }

// The declared size, refused when not positive or beyond the pixel limit.
bool tailleRefusee(int64_t largeur, int64_t hauteur, VerificationImage& v) {
  v.largeur = largeur;
  v.hauteur = hauteur;
  if (largeur <= 0 || hauteur <= 0) {
    v.raison = RefusImage::TailleNonValide;
    v.detail = taille(largeur, hauteur);
  } else if (!TailleImageAdmise(largeur, hauteur)) {
    v.raison = RefusImage::TropGrande;
    v.detail = Lang("%1 pixels, au plus %2 pixels", "%1 pixels, %2 pixels at most")
                   .arg(taille(largeur, hauteur))
                   .arg(kPixelsImageMax);
  }
  return v.raison != RefusImage::Aucun;
}

VerificationImage incomplet(int64_t largeur, int64_t hauteur, const QString& quoi) {
  VerificationImage v = refus(RefusImage::Incomplet, quoi);
  if (largeur > 0 && hauteur > 0)
    v.detail = Lang("%1 pixels annoncés, ", "%1 pixels declared, ").arg(taille(largeur, hauteur)) + quoi;
  v.largeur = largeur;
  v.hauteur = hauteur;
  return v;
}

QString finAtteinte() { return Lang("le fichier s'arrête avant la fin de l'image", "the file ends before the end of the image"); }

// The end of an RLE8 or RLE4 pixel stream (its end-of-bitmap code), or -1
// when the file ends first.
int64_t finRLE(const uint8_t* d, int64_t n, int64_t pos, bool rle4) {
  while (pos + 2 <= n) {
    const uint8_t compte = d[pos], code = d[pos + 1];
    pos += 2;
    if (compte != 0) continue;  // a run of one value
    if (code == 1) return pos;  // end of bitmap
    if (code == 0) continue;    // end of line
    if (code == 2) {            // move by two bytes
      pos += 2;
      continue;
    }
    // Pixels given one by one, padded to a whole word.
    const int64_t octets = rle4 ? (int64_t(code) + 1) / 2 : code;
    pos += (octets + 1) / 2 * 2;
  }
  return -1;
}

VerificationImage verifieBMP(const uint8_t* d, int64_t n) {
  VerificationImage v;
  if (n < 18) return incomplet(0, 0, Lang("en-tête coupé", "header cut short"));
  const uint32_t entete = le32(d + 14);
  // The header sizes of the published BMP variants.
  static constexpr uint32_t kEntetes[] = {12, 16, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kEntetes), std::end(kEntetes), entete) == std::end(kEntetes))
    return refus(RefusImage::NonPrisEnCharge, Lang("en-tête de %1 octets", "header of %1 bytes").arg(entete));
  if (n < 14 + int64_t(entete)) return incomplet(0, 0, Lang("en-tête coupé", "header cut short"));

  int64_t largeur, hauteur;
  uint32_t bits, compression = 0;
  if (entete == 12) {
    largeur = le16(d + 18);
    hauteur = le16(d + 20);
    bits = le16(d + 24);
  } else {
    largeur = int32_t(le32(d + 18));
    hauteur = int32_t(le32(d + 22));
    bits = le16(d + 28);
    if (entete >= 20) compression = le32(d + 30);
  }
  // A negative height stores the rows top-down.
  if (hauteur < 0) hauteur = -hauteur;
  if (tailleRefusee(largeur, hauteur, v)) return v;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return refus(RefusImage::NonPrisEnCharge, QStringLiteral("%1 bits/pixel").arg(bits));
  // Under the 64-byte OS/2 header, compression 3 is a Huffman coding, which
  // is not read (the platform's reader would take it for colour masks it
  // never reads).
  if (compression > 3 || (entete == 64 && compression == 3))
    return refus(RefusImage::NonPrisEnCharge, QStringLiteral("compression %1").arg(compression));

  const int64_t debut = le32(d + 10);
  if (compression == 1 || compression == 2) {
    if (debut >= n || finRLE(d, n, debut, compression == 2) < 0)
      return incomplet(largeur, hauteur, finAtteinte());
    return v;
  }
  const int64_t manque = debut + (largeur * bits + 31) / 32 * 4 * hauteur - n;
  if (manque > 0)
    return incomplet(largeur, hauteur, Accord(manque, "il manque %1 octet de pixels", "il manque %1 octets de pixels",
                                                      "%1 byte of pixels missing", "%1 bytes of pixels missing")
                                                   .arg(manque));
  return v;
}

// Skips a run of GIF sub-blocks (up to their empty block); false when the
// file ends first.
bool sautSousBlocs(const uint8_t* d, int64_t n, int64_t& pos) {
  for (;;) {
    if (pos >= n) return false;
    const int64_t l = d[pos++];
    if (l == 0) return true;
    pos += l;
  }
}

// Walks the LZW codes of a GIF image (its sub-blocks put end to end)
// without building the pixels: a code the table cannot hold yet is damage,
// and codes that stop before `pixels` pixels leave the image incomplete.
// Returns the pixels coded, or -1 on damage.
int64_t pixelsLZW(const std::vector<uint8_t>& codes, int tailleMin, int64_t pixels) {
  if (tailleMin < 1 || tailleMin > 11) return -1;
  const int clear = 1 << tailleMin, fin = clear + 1;
  std::array<uint16_t, 4096> longueur{};
  for (int i = 0; i < clear; ++i) longueur[size_t(i)] = 1;
  int taille = tailleMin + 1, suivant = clear + 2, precedent = -1;
  int64_t faits = 0;
  uint32_t tampon = 0;
  int bits = 0;
  size_t i = 0;
  while (faits < pixels) {
    while (bits < taille && i < codes.size()) {
      tampon |= uint32_t(codes[i++]) << bits;
      bits += 8;
    }
    if (bits < taille) break;
    const int code = int(tampon & ((1u << taille) - 1));
    tampon >>= taille;
    bits -= taille;
    if (code == clear) {
      taille = tailleMin + 1;
      suivant = clear + 2;
      precedent = -1;
      continue;
    }
    if (code == fin) break;
    if (precedent < 0) {
      if (code > clear) return -1;
      faits += 1;
      precedent = code;
      continue;
    }
    int l;
    if (code < suivant) l = longueur[size_t(code)];
    else if (code == suivant) l = longueur[size_t(precedent)] + 1;
    else return -1;
    if (suivant < 4096) {
      longueur[size_t(suivant)] = uint16_t(std::min(longueur[size_t(precedent)] + 1, 4096));
      if (++suivant == (1 << taille) && taille < 12) ++taille;
    }
    faits += l;
    precedent = code;
  }
  return faits;
}

VerificationImage verifieGIF(const uint8_t* d, int64_t n) {
  VerificationImage v;
  if (n < 13) return incomplet(0, 0, Lang("en-tête coupé", "header cut short"));
  if (tailleRefusee(le16(d + 6), le16(d + 8), v)) return v;
  int64_t pos = 13;
  if (d[10] & 0x80) pos += 3 * (int64_t(2) << (d[10] & 7));
  // Extensions up to the first image, then that image's blocks whole.
  for (;;) {
    if (pos >= n) return incomplet(v.largeur, v.hauteur, finAtteinte());
    const uint8_t bloc = d[pos];
    if (bloc == 0x21) {
      pos += 2;
      if (!sautSousBlocs(d, n, pos)) return incomplet(v.largeur, v.hauteur, finAtteinte());
    } else if (bloc == 0x2C) {
      if (pos + 11 > n) return incomplet(v.largeur, v.hauteur, finAtteinte());
      const int64_t largeurImage = le16(d + pos + 5), hauteurImage = le16(d + pos + 7);
      // An empty frame holds no pixel: the decoder would show the screen's
      // background instead.
      if (largeurImage == 0 || hauteurImage == 0) {
        VerificationImage vide = refus(RefusImage::TailleNonValide,
                                       Lang("image de %1 dans un écran de %2", "frame of %1 in a screen of %2")
                                           .arg(taille(largeurImage, hauteurImage), taille(v.largeur, v.hauteur)));
        vide.largeur = v.largeur;
        vide.hauteur = v.hauteur;
        return vide;
      }
      const int64_t pixels = largeurImage * hauteurImage;
      const uint8_t options = d[pos + 9];
      pos += 10;
      if (options & 0x80) pos += 3 * (int64_t(2) << (options & 7));
      if (pos >= n) return incomplet(v.largeur, v.hauteur, finAtteinte());
      const int tailleMin = d[pos++];
      const int64_t debut = pos;
      if (!sautSousBlocs(d, n, pos)) return incomplet(v.largeur, v.hauteur, finAtteinte());
      // Codes from 1 bit, whose widths the platform's reader counted its
      // own way: the decoder reads them and judges them itself.
      if (tailleMin == 1) return v;
      std::vector<uint8_t> codes;
      codes.reserve(size_t(pos - debut));
      for (int64_t p = debut; p < pos;) {
        const int64_t l = d[p++];
        codes.insert(codes.end(), d + p, d + p + l);
        p += l;
      }
      const int64_t faits = pixelsLZW(codes, tailleMin, pixels);
      if (faits < 0) return refus(RefusImage::Endommage, Lang("codes LZW non valides", "LZW codes not valid"));
      if (faits < pixels)
        return incomplet(v.largeur, v.hauteur,
                         Accord(pixels - faits, pixels, "il manque %1 pixel sur %2", "il manque %1 pixels sur %2",
                                "%1 of %2 pixel missing", "%1 of %2 pixels missing")
                             .arg(pixels - faits)
                             .arg(pixels));
      return v;
    } else {
      return v;  // no image, or damage: the decoder says which
    }
  }
}

uint32_t crc32(const uint8_t* p, int64_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (int64_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

VerificationImage verifiePNG(const uint8_t* d, int64_t n) {
  VerificationImage v;
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n < 8) return incomplet(0, 0, Lang("en-tête coupé", "header cut short"));
  if (std::memcmp(d, kSignature, 8) != 0) return refus(RefusImage::Endommage, Lang("signature PNG altérée", "PNG signature altered"));
  if (n < 33) return incomplet(0, 0, Lang("en-tête coupé", "header cut short"));
  if (std::memcmp(d + 12, "IHDR", 4) != 0) return refus(RefusImage::Endommage, Lang("pas d'en-tête IHDR", "no IHDR header"));
  const uint32_t l = be32(d + 16), h = be32(d + 20);
  if (l > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return refus(RefusImage::TailleNonValide, taille(l, h));
  if (tailleRefusee(l, h, v)) return v;
  // Every chunk whole and sound, up to IEND.
  int64_t pos = 8;
  for (;;) {
    if (pos + 8 > n) return incomplet(v.largeur, v.hauteur, Lang("pas de bloc IEND", "no IEND chunk"));
    const int64_t longueur = be32(d + pos);
    const QString type = QString::fromLatin1(reinterpret_cast<const char*>(d + pos + 4), 4);
    if (longueur > 0x7FFFFFFF) return refus(RefusImage::Endommage, Lang("bloc %1", "chunk %1").arg(type));
    if (pos + 12 + longueur > n) return incomplet(v.largeur, v.hauteur, Lang("pas de bloc IEND", "no IEND chunk"));
    if (crc32(d + pos + 4, longueur + 4) != be32(d + pos + 8 + longueur))
      return refus(RefusImage::Endommage, Lang("erreur de CRC dans le bloc %1", "CRC error in chunk %1").arg(type));
    if (type == QLatin1String("IEND")) return v;
    pos += 12 + longueur;
  }
}

QString decodeurSignale(const QString& m) { return Lang("le décodeur signale : %1", "the decoder reports: %1").arg(m); }

// A decoder's verdict as the refusal shows it: what it reported of
// missing or damaged data (damage it does not describe goes without
// detail), the variant or the size it does not take.
VerificationImage verdictDecodeur(const DecodageImage& j) {
  if (j.raison == RefusImage::Incomplet) return incomplet(j.largeur, j.hauteur, decodeurSignale(j.motif));
  VerificationImage v;
  v.raison = j.raison;
  v.largeur = j.largeur;
  v.hauteur = j.hauteur;
  if (j.raison == RefusImage::Endommage) {
    if (!j.motif.isEmpty()) v.detail = decodeurSignale(j.motif);
  } else if (j.raison != RefusImage::Aucun) {
    v.detail = j.motif.isEmpty() ? taille(j.largeur, j.hauteur) : j.motif;
  }
  return v;
}

// What must be known before decoding: the markers up to the first scan, as
// the decoder reads them, with the size they declare.
VerificationImage verifieJPEG(const QByteArray& octets) { return verdictDecodeur(DecodeJPEG(octets, true)); }

// An RLE8 or RLE4 BMP (checked whole before).
bool bmpRLE(const uint8_t* d, int64_t n) {
  if (n < 34 || le32(d + 14) < 20) return false;
  const uint32_t compression = le32(d + 30), bits = le16(d + 28);
  return (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
}

// Header sizes the platform's reader does not take, each the first part of
// one it does: the OS/2 2.x header cut after the bits per pixel (16 bytes)
// starts the 40-byte one, and the 40-byte header followed by its colour
// masks (52 bytes: red, green, blue; 56: and alpha) starts the 108-byte
// one. The fields they lack are zeros there: no compression and a whole
// colour table for the first, no alpha mask and no colour space for the
// others.
struct EnteteBMPElargi {
  uint32_t lu, pris;
};
constexpr EnteteBMPElargi kEntetesBMPElargis[] = {{16, 40}, {52, 108}, {56, 108}};

// Such a header (checked whole before) made the one it starts, the colour
// table and the pixels moved behind it.
void elargitEnteteBMP(QByteArray& octets) {
  const uint32_t entete = le32(octetsDe(octets) + 14);
  for (const EnteteBMPElargi& e : kEntetesBMPElargis) {
    if (e.lu != entete) continue;
    auto ecrit32 = [&octets](qsizetype pos, uint32_t v) {
      for (int i = 0; i < 4; ++i) octets[pos + i] = char((v >> (8 * i)) & 0xFF);
    };
    // The pixels' offset moves with them.
    ecrit32(10, le32(octetsDe(octets) + 10) + (e.pris - e.lu));
    ecrit32(14, e.pris);
    octets.insert(14 + qsizetype(e.lu), qsizetype(e.pris - e.lu), '\0');
    return;
  }
}

// The platform's reader says only that it could not read: whether memory
// short for its picture was the cause is told by asking for that picture
// once more.
bool pictureImpossible(QByteArray& octets) {
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, "bmp");
  lecteur.setDecideFormatFromContent(false);
  const QSize dimensions = lecteur.size();
  const QImage::Format format = lecteur.imageFormat();
  if (dimensions.isEmpty() || format == QImage::Format_Invalid) return false;
  try {
    return QImage(dimensions, format).isNull();
  } catch (const std::bad_alloc&) {
    return true;
  }
}

// Files larger than this cannot hold an image within the pixel limit (a
// 32-bit BMP at the limit takes half of it).
constexpr int64_t kOctetsFichierMax = int64_t(kMegaOctetsImage) * 2 * 1024 * 1024;

}  // namespace fichier_image

FormatImage FormatSelonContenu(const QByteArray& debut) {
  if (debut.startsWith("BM")) return FormatImage::BMP;
  if (debut.startsWith("II") || debut.startsWith("MM")) return FormatImage::TIFF;
  if (debut.startsWith("GIF8")) return FormatImage::GIF;
  if (debut.startsWith("\xFF\xD8")) return FormatImage::JPEG;
  if (debut.startsWith("\x89PNG")) return FormatImage::PNG;
  return FormatImage::Inconnu;
}

FormatImage FormatFichierImage(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return FormatImage::Inconnu;
  return FormatSelonContenu(f.read(8));
}

QString NomFormatImage(FormatImage format) {
  switch (format) {
    case FormatImage::BMP: return QStringLiteral("BMP");
    case FormatImage::TIFF: return QStringLiteral("TIFF");
    case FormatImage::GIF: return QStringLiteral("GIF");
    case FormatImage::JPEG: return QStringLiteral("JPEG");
    case FormatImage::PNG: return QStringLiteral("PNG");
    case FormatImage::Inconnu: break;
  }
  return QString();
}

QString TexteImageRefusee(FormatImage format, RefusImage raison, const QString& detail) {
  QString cause;
  switch (raison) {
    case RefusImage::Vide: cause = Lang("fichier vide", "empty file"); break;
    case RefusImage::Illisible: cause = Lang("lecture du fichier impossible", "the file cannot be read"); break;
    case RefusImage::NonPrisEnCharge: cause = Lang("format non pris en charge", "format not supported"); break;
    case RefusImage::TailleNonValide: cause = Lang("taille non valide", "size not valid"); break;
    case RefusImage::TropGrande: cause = Lang("image trop grande", "image too large"); break;
    case RefusImage::Incomplet: cause = Lang("fichier incomplet", "incomplete file"); break;
    case RefusImage::Endommage: cause = Lang("fichier endommagé", "damaged file"); break;
    case RefusImage::Memoire: cause = Lang("mémoire insuffisante", "not enough memory"); break;
    case RefusImage::Aucun: break;
  }
  const QString nom = NomFormatImage(format);
  QString texte = Lang("Impossible de charger l'image", "Cannot load image");
  if (!nom.isEmpty()) texte += QLatin1Char(' ') + nom;
  texte += Lang(" : ", ": ") + cause;
  if (!detail.isEmpty()) texte += QStringLiteral(" (") + detail + QLatin1Char(')');
  return texte;
}

QString TexteImageDouteuse(FormatImage format, const QStringList& rapports) {
  // One report follows the colon; several go one a line.
  const QString liste =
      rapports.size() == 1 ? QLatin1Char(' ') + rapports.front() : QStringLiteral("\r\n- ") + rapports.join(QStringLiteral("\r\n- "));
  return Lang("Le décodeur %1 signale :%2\r\nL'image est ouverte mais peut être endommagée : regardez-la avant de mesurer.",
              "The %1 decoder reports:%2\r\nThe picture is open but may be damaged: look at it before measuring.")
      .arg(NomFormatImage(format), liste);
}

VerificationImage VerifieTailleImage(int64_t largeur, int64_t hauteur) {
  VerificationImage v;
  fichier_image::tailleRefusee(largeur, hauteur, v);
  return v;
}

VerificationImage VerifieImage(const QByteArray& octets, FormatImage format) {
  using namespace fichier_image;
  const uint8_t* d = octetsDe(octets);
  const int64_t n = octets.size();
  switch (format) {
    case FormatImage::BMP: return verifieBMP(d, n);
    case FormatImage::GIF: return verifieGIF(d, n);
    case FormatImage::JPEG: return verifieJPEG(octets);
    case FormatImage::PNG: return verifiePNG(d, n);
    case FormatImage::TIFF:
    case FormatImage::Inconnu: break;
  }
  return VerificationImage{};
}

PictureLue LitPicture(const QString& path) {
  using namespace fichier_image;
  PictureLue lue;
  auto refuse = [&lue](RefusImage raison, const QString& detail = QString()) {
    lue.raison = raison;
    lue.image = QImage();
    lue.message = TexteImageRefusee(lue.format, raison, detail);
    return lue;
  };

  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return refuse(RefusImage::Illisible, f.errorString());
  const qint64 longueur = f.size();
  if (longueur == 0) return refuse(RefusImage::Vide);
  const QString tailleFichier = Lang("fichier de %1 octets", "file of %1 bytes").arg(longueur);
  lue.format = FormatSelonContenu(f.peek(8));
  if (lue.format == FormatImage::Inconnu || lue.format == FormatImage::TIFF)
    return refuse(RefusImage::NonPrisEnCharge,
                  lue.format == FormatImage::TIFF ? QString()
                                                  : Lang("BMP, TIFF, GIF, JPEG ou PNG attendu",
                                                         "BMP, TIFF, GIF, JPEG or PNG expected"));
  if (longueur > kOctetsFichierMax)
    return refuse(RefusImage::TropGrande, tailleFichier);

  // The checks and the decoder see the same bytes.
  QByteArray octets;
  try {
    octets = f.readAll();
  } catch (const std::bad_alloc&) {
    return refuse(RefusImage::Memoire, tailleFichier);
  }
  if (octets.size() != longueur) return refuse(RefusImage::Illisible, f.errorString());
  f.close();

  // A decoder of our own: its refusal, or its picture with its warnings,
  // a line a kind. Memory short for the picture is the decoder's refusal.
  auto decodee = [&](DecodageImage j) {
    const VerificationImage verdict = verdictDecodeur(j);
    if (verdict.raison != RefusImage::Aucun) return refuse(verdict.raison, verdict.detail);
    if (!j.rapports.isEmpty()) lue.avertissement = TexteImageDouteuse(lue.format, j.rapports);
    lue.image = std::move(j.image);
    return lue;
  };
  // libjpeg checks and decodes in one pass.
  if (lue.format == FormatImage::JPEG) return decodee(DecodeJPEG(octets));

  VerificationImage v;
  try {
    v = VerifieImage(octets, lue.format);
  } catch (const std::bad_alloc&) {
    // A GIF's check keeps the codes of its first image.
    return refuse(RefusImage::Memoire, tailleFichier);
  }
  if (v.raison != RefusImage::Aucun) return refuse(v.raison, v.detail);
  if (lue.format == FormatImage::PNG) return decodee(DecodePNG(octets));
  if (lue.format == FormatImage::GIF) return decodee(DecodeGIF(octets));

  // BMP is left to the platform, which decodes what the pixel arrays can
  // take, no more.
  if (QImageReader::allocationLimit() != kMegaOctetsImage) QImageReader::setAllocationLimit(kMegaOctetsImage);
  const QString tailleLue = taille(v.largeur, v.hauteur);
  try {
    elargitEnteteBMP(octets);
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "bmp");
    lecteur.setDecideFormatFromContent(false);
    lecteur.setAutoTransform(false);
    QImage img;
    bool lu;
    const QImage::Format formatRLE =
        bmpRLE(octetsDe(octets), octets.size()) ? lecteur.imageFormat() : QImage::Format_Invalid;
    if (formatRLE != QImage::Format_Invalid) {
      // The runs may leave pixels unset (end of line or of bitmap early, a
      // move): the reader writes into a picture of its own size and format
      // as it is, so that those keep index 0 whatever the memory held.
      img = QImage(int(v.largeur), int(v.hauteur), formatRLE);
      if (img.isNull()) return refuse(RefusImage::Memoire, tailleLue);
      img.fill(0);
      lu = lecteur.read(&img);
    } else {
      img = lecteur.read();
      lu = !img.isNull();
    }
    if (!lu) {
      if (pictureImpossible(octets)) return refuse(RefusImage::Memoire, tailleLue);
      return refuse(lecteur.error() == QImageReader::UnsupportedFormatError ? RefusImage::NonPrisEnCharge
                                                                            : RefusImage::Endommage);
    }
    // Kept as decoded when its rows can be read directly; palette, grey
    // and other pictures take their displayed colours now.
    const auto decode = img.format();
    if (decode != QImage::Format_BGR888 && decode != QImage::Format_RGB32 && decode != QImage::Format_ARGB32)
      img.convertTo(QImage::Format_RGB32);
    if (img.isNull()) return refuse(RefusImage::Memoire, tailleLue);
    lue.image = std::move(img);
  } catch (const std::bad_alloc&) {
    return refuse(RefusImage::Memoire, tailleLue);
  }
  return lue;
}

}  // namespace zel
