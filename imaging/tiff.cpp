/*
 * Reads the byte order, the header and the first directory of a classic TIFF file, and then the
 * pixel rows of the files it accepts. It also builds the header and the rows of an uncompressed
 * TIFF file for writing. AnalyseFormatTIFF must run first: it fills a TiffFormat with a text dump,
 * a status, refusal messages, the strip offsets and the colour map. LitLigneTIFF then finds each
 * row from those offsets and rows per strip, and ConvertitLigneTIFF turns the row into pixels. For
 * output, EnteteTIFF writes the header and directory, and LigneRVB, LigneCarte or LigneFry each
 * fill one row of bytes to follow it.
 */
#include "imaging/tiff.h"

#include <algorithm>
#include <cstring>

#include "imaging/image_file.h"
#include "shared/bytes.h"
#include "shared/lang.h"
#include "shared/state.h"

namespace zel {

uint16_t ValeurEntier(uint8_t b0, uint8_t b1, int ordre) {
  // In MM order the first byte is the high one: bytes 0x01 0x02 give 258 in MM and 513 in II.
  return ordre == kTiffMM ? uint16_t(256 * b0 + b1) : uint16_t(b0 + 256 * b1);
}

// A plain unsigned 32-bit number: offsets anywhere in a large file must
// decode as written.
uint32_t ValeurLong(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, int ordre) {
  // MM is big-endian and II little-endian, so bytes 00 00 01 00 give 256 in MM and 65,536 in II.
  if (ordre == kTiffMM) return (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | b3;
  return (uint32_t(b3) << 24) | (uint32_t(b2) << 16) | (uint32_t(b1) << 8) | b0;
}

namespace {

const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

// Field types.
enum : uint32_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4 };

// Tags the reader uses.
enum : uint32_t {
  kTagLargeur = 256, kTagHauteur = 257, kBits = 258, kCompression = 259, kPhotometrie = 262, kBandes = 273,
  kEchantillons = 277, kLignesParBande = 278, kOctetsBandes = 279, kPlans = 284, kColorMap = 320,
  kFillOrder = 266, kTileWidth = 322, kTileLength = 323, kTileOffsets = 324, kTileByteCounts = 325,
  kSampleFormat = 339,
};

// TIFF version of a file with 64-bit offsets.
constexpr uint32_t kVersionBigTIFF = 43;

struct NomTag {
  uint16_t tag;
  const char* nom;
  const char* type;
};

// The named tags of the dump with their type words.
constexpr NomTag kNoms[] = {
    {254, "NewSubfileType", "LONG"},        {255, "SubfileType", "SHORT"},
    {256, "ImageWidth", "SHORT"},           {257, "ImageLength", "SHORT"},
    {258, "BitsPerSample", "SHORT"},        {259, "Compression", "SHORT"},
    {262, "PhotometricInterpretation", "SHORT"}, {263, "Threshholding", "SHORT"},
    {264, "CellWidth", "SHORT"},            {265, "CellLength", "SHORT"},
    {266, "FillOrder", "SHORT"},            {269, "DocumentName", "ASCII"},
    {270, "ImageDescription", "ASCII"},     {271, "Make", "ASCII"},
    {272, "Model", "ASCII"},                {273, "StripOffsets", "SHORT"},
    {274, "Orientation", "SHORT"},          {277, "SamplesPerPixel", "SHORT"},
    {278, "RowsPerStrip", "SHORT"},         {279, "StripByteCounts", "LONG"},
    {280, "MinSampleValue", "SHORT"},       {281, "MaxSampleValue", "SHORT"},
    {282, "XResolution", "RATIONAL"},       {283, "YResolution", "RATIONAL"},
    {284, "PlanarConfiguration", "SHORT"},  {285, "PageName", "ASCII"},
    {286, "XPosition", "RATIONAL"},         {287, "YPosition", "RATIONAL"},
    {288, "FreeOffsets", "LONG"},           {289, "FreeByteCounts", "LONG"},
    {290, "GrayResponseUnit", "SHORT"},     {291, "GrayResponseCurve", "SHORT"},
    {292, "T4Options", "LONG"},             {293, "T6Options", "LONG"},
    {296, "ResolutionUnit", "SHORT"},       {297, "PageNumber", "SHORT"},
    {301, "TransferFunction", "SHORT"},     {305, "Software", "ASCII"},
    {306, "DateTime", "ASCII"},             {315, "Artist", "ASCII"},
    {316, "HostComputer", "ASCII"},         {317, "Predictor", "SHORT"},
    {318, "WhitePoint", "RATIONAL"},        {319, "PrimaryChromaticities", "RATIONAL"},
    {320, "ColorMap", "SHORT"},             {321, "HalftoneHints", "SHORT"},
    {322, "TileWidth", "SHORT"},            {323, "TileLength", "SHORT"},
    {324, "TileOffsets", "LONG"},           {325, "TileByteCounts", "SHORT"},
    {332, "InkSet", "SHORT"},               {333, "InkNames", "ASCII"},
    {334, "NumberOfInks", "SHORT"},         {336, "DotRange", "BYTE"},
    {337, "TargetPrinter", "ASCII"},        {338, "ExtraSamples", "BYTE"},
    {339, "SampleFormat", "SHORT"},         {340, "SMinSampleValue", "Any"},
    {341, "SMaxSampleValue", "Any"},        {342, "TransferRange", "SHORT"},
};

// A linear search of kNoms; a tag not in the table gives null, and the dump then shows "?".
const NomTag* nomTag(uint32_t tag) {
  for (const NomTag& n : kNoms)
    if (n.tag == tag) return &n;
  return nullptr;
}

// Uppercase with no zero padding, so the byte 0x08 prints as "8" and 0x4D as "4D".
QString hex(uint8_t b) { return QString::number(b, 16).toUpper(); }
QString num(uint64_t v) { return QString::number(v); }

// Random access to the file; what lies past its end reads as zeros.
class Source {
 public:
  // A negative size reported by the device counts as an empty file, so every read then comes back
  // as zeros.
  explicit Source(QIODevice& f) : f_(f), taille_(std::max<qint64>(f.size(), 0)) {}
  uint64_t taille() const { return uint64_t(taille_); }
  // n bytes from pos into dst; returns how many came from the file.
  size_t lit(uint64_t pos, uint8_t* dst, size_t n) {
    size_t lus = 0;
    if (pos < uint64_t(taille_)) {
      // Only the part that lies inside the file is read; a read starting at or past the end takes
      // nothing from the device.
      const size_t dispo = size_t(std::min<uint64_t>(n, uint64_t(taille_) - pos));
      // The device seeks only when it is not already at pos, so rows read in order do not seek
      // each time.
      if (f_.pos() != qint64(pos)) f_.seek(qint64(pos));
      const qint64 r = f_.read(reinterpret_cast<char*>(dst), qint64(dispo));
      lus = r > 0 ? size_t(r) : 0;
    }
    // Whatever was not read, because it lies past the end or the read fell short, is zeroed, so
    // callers never see stale bytes.
    if (lus < n) std::memset(dst + lus, 0, n - lus);
    return lus;
  }

 private:
  QIODevice& f_;
  qint64 taille_;
};

// A size of 0 makes valeurs return nothing, so RATIONAL, ASCII and other types are never decoded
// as numbers.
int tailleType(uint32_t type) {
  switch (type) {
    case kByte: return 1;
    case kShort: return 2;
    case kLong: return 4;
    default: return 0;  // values of other types are not read
  }
}

// The values of an entry with a count other than 1: in its own value field
// when they fit in four bytes, else at the offset that field holds. At most
// `maxi` values are read; the surplus is ignored. Values past the end of the
// file read as zero and set `coupe`.
std::vector<uint32_t> valeurs(Source& s, const uint8_t* e, uint32_t type, uint32_t count, int ordre, size_t maxi,
                              bool& coupe) {
  const int t = tailleType(type);
  std::vector<uint32_t> v;
  const size_t n = std::min<size_t>(count, maxi);
  // An unread type or a maxi of 0 gives an empty vector and leaves coupe as it was.
  if (t == 0 || n == 0) return v;
  std::vector<uint8_t> b(n * size_t(t));
  // Whether the values are inline depends on the full count and not the capped one: three SHORTs
  // need 6 bytes, so they are read from the offset even when maxi is 1.
  if (uint64_t(count) * uint64_t(t) <= 4) {
    std::memcpy(b.data(), e + 8, b.size());
  } else {
    // Only the values kept are read from the offset; a short read marks the directory as cut
    // short.
    if (s.lit(ValeurLong(e[8], e[9], e[10], e[11], ordre), b.data(), b.size()) < b.size()) coupe = true;
  }
  v.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = b.data() + i * size_t(t);
    v[i] = t == 1 ? p[0] : t == 2 ? ValeurEntier(p[0], p[1], ordre) : ValeurLong(p[0], p[1], p[2], p[3], ordre);
  }
  return v;
}

// The single message for every case of missing bytes, whether in the header, the directory or the
// strip tables.
QString texteCoupe() {
  return TexteImageRefusee(FormatImage::TIFF, RefusImage::Incomplet,
                           Lang("en-tête ou répertoire coupé", "header or directory cut short"));
}

// StripOffsets as found in the directory, read once the height is known.
struct EntreeBandes {
  // Set by either form of the entry; when it is false, no strip was declared.
  bool presente = false;
  // A copy of the 12-byte entry, so valeurs can read the table later from its value field.
  uint8_t e[12] = {};
  uint32_t type = 0, count = 0;
  uint32_t unique = 0;  // the value of a single-valued entry
};

}  // namespace

// Parses the first directory only, and never follows the offset to a next one. The status is
// positive only while the file can still be read as 8-bit strips.
TiffFormat AnalyseFormatTIFF(QIODevice& f, const QString& chemin) {
  TiffFormat t;
  Source s(f);
  // Every step appends to this dump, refused or not, so it shows as much of the file as was read.
  QString& d = t.vidage;
  d = chemin + kCrLf;

  uint8_t h[8];
  // Set when the header, the directory or the values the reader keeps run
  // past the end of the file: what is missing reads as zeros in the dump,
  // and the file is refused as incomplete.
  bool coupe = s.lit(0, h, 8) < 8;
  d += hex(h[0]) + QLatin1Char(' ') + hex(h[1]) + kTab;
  // Any first byte other than 'I' or 'M' gives -1. No directory is then read, and the file is
  // refused further down.
  const int ordre = h[0] == 'I' ? kTiffII : h[0] == 'M' ? kTiffMM : -1;
  d += QStringLiteral("Type: ") + (ordre < 0 ? QStringLiteral("?") : QString(QLatin1Char(char(h[0])))) + kCrLf;

  // A sample size of 0 means "not given": the further samples then share the
  // first one's, and a file that gives none has 1-bit samples.
  uint32_t bits[3] = {0, 0, 0};
  bool bitsDonnes = false, tuiles = false;
  uint32_t fillOrder = 1, formatEchantillon = 1;
  bool compressionDonnee = false, echantillonsDonnes = false;
  uint32_t compression = 1, photometrie = 0, echantillons = 0, lignesParBande = 0, plans = 1;
  EntreeBandes bandes, octetsBandes;
  bool colorMapDonnee = false;
  uint32_t valeursColorMap = 0;
  // The header and the directory: no pixel may lie there.
  uint64_t debutRepertoire = 0, finRepertoire = 0;

  if (ordre >= 0) {
    const uint32_t version = ValeurEntier(h[2], h[3], ordre);
    d += hex(h[2]) + QLatin1Char(' ') + hex(h[3]) + kTab + QStringLiteral("version: ") +
         QStringLiteral("%1").arg(version, 2, 10, QLatin1Char('0')) + kCrLf;
    if (version == kVersionBigTIFF) {
      // Its header and directory are laid out with 64-bit fields: nothing
      // further can be read as a classic directory.
      t.messages.push_back({Lang("Fichier BigTIFF : ce format n'est pas lu", "BigTIFF file: this format is not supported"), 48});
      t.statut = kTiffBigTIFF;
      t.montre = true;
      return t;
    }
    const uint32_t ifd = ValeurLong(h[4], h[5], h[6], h[7], ordre);
    d += hex(h[4]) + QLatin1Char(' ') + hex(h[5]) + QLatin1Char(' ') + hex(h[6]) + QLatin1Char(' ') + hex(h[7]) +
         kTab + QString::fromUtf8("début: ") + num(ifd) + kCrLf;
    uint8_t nb[2];
    // A directory offset at or past the end of the file reads its count as 0 and marks the file as
    // cut short.
    if (s.lit(ifd, nb, 2) < 2) coupe = true;
    const uint32_t n = ValeurEntier(nb[0], nb[1], ordre);
    d += hex(nb[0]) + QLatin1Char(' ') + hex(nb[1]) + kTab + QStringLiteral("n: ") + num(n) + kCrLf;
    // A count above 100 returns at once, with no message and without reading or dumping any entry.
    if (n > 100) {
      t.statut = kTiffTropEntrees;
      return t;
    }
    debutRepertoire = ifd;
    // The next-directory offset comes after the entries. With ifd 8 and n 12 this gives 8 + 2 +
    // 144 + 4 = 158.
    finRepertoire = uint64_t(ifd) + 2 + 12 * uint64_t(n) + 4;

    for (uint32_t k = 0; k < n; ++k) {
      uint8_t e[12];
      // Entry k starts 12·k bytes after the 2-byte count.
      if (s.lit(uint64_t(ifd) + 2 + 12 * uint64_t(k), e, 12) < 12) coupe = true;
      uint32_t tag = ValeurEntier(e[0], e[1], ordre);
      const uint32_t type = ValeurEntier(e[2], e[3], ordre);
      const uint32_t count = ValeurLong(e[4], e[5], e[6], e[7], ordre);
      // Tags outside 254..1000 become 0, so the dump shows no name for them and none of the cases
      // below acts on them.
      if (tag > 1000 || tag < 254) tag = 0;
      const NomTag* nt = nomTag(tag);
      // The dump line shows the tag, its name and type word from kNoms, then the entry's own type
      // and count.
      d += QLatin1Char('[') + num(tag) + QLatin1Char(']') + kTab + QLatin1String(nt ? nt->nom : "?") + kTab +
           QLatin1String(nt ? nt->type : "ASCII") + kTab + kTab + QStringLiteral("nt: ") + num(type) +
           QStringLiteral(" offset: ") + num(count) + kTab;

      // The value count is kept whatever the count, so its length can be checked once the sample
      // size is known.
      if (tag == kColorMap) {
        colorMapDonnee = true;
        valeursColorMap = count;
      }
      if (count == 1) {
        // A single value sits at the start of the value field. SHORT takes two bytes, LONG and
        // every higher type number four, and BYTE and the types below it one.
        const uint32_t v = type == kShort ? ValeurEntier(e[8], e[9], ordre)
                           : type >= kLong ? ValeurLong(e[8], e[9], e[10], e[11], ordre)
                                           : e[8];  // BYTE, and the types that carry no number
        switch (tag) {
          case kTagLargeur: t.largeur = v; d += QStringLiteral(" ImageWidth="); break;
          case kTagHauteur: t.hauteur = v; d += QStringLiteral(" ImageLength="); break;
          case kBits: bits[0] = v; bitsDonnes = true; break;
          case kCompression: compression = v; compressionDonnee = true; break;
          case kPhotometrie: photometrie = v; break;
          case kBandes:
            // A single strip is stored as its value, with no copy of the entry.
            bandes = EntreeBandes{true, {}, type, count, v};
            break;
          case kEchantillons: echantillons = v; echantillonsDonnes = true; break;
          case kLignesParBande: lignesParBande = v; break;
          case kPlans: plans = v; break;
          case kOctetsBandes: octetsBandes = EntreeBandes{true, {}, type, count, v}; break;
          case kFillOrder: fillOrder = v; break;
          case kSampleFormat: formatEchantillon = v; break;
          case kTileWidth: case kTileLength: case kTileOffsets: case kTileByteCounts: tuiles = true; break;
          default: break;
        }
        d += num(v);
      } else {
        const uint32_t off = ValeurLong(e[8], e[9], e[10], e[11], ordre);
        d += num(off) + QStringLiteral(" : ");
        if (tag == kBits) {
          // At most three sizes are kept, one per channel; a fourth and later are ignored.
          const std::vector<uint32_t> v = valeurs(s, e, type, count, ordre, 3, coupe);
          for (size_t i = 0; i < v.size(); ++i) bits[i] = v[i];
          // An empty result, as for an unread type, keeps the default of 1 bit applied below.
          bitsDonnes = bitsDonnes || !v.empty();
        } else if (tag == kBandes || tag == kOctetsBandes) {
          EntreeBandes& b = tag == kBandes ? bandes : octetsBandes;
          b = EntreeBandes{true, {}, type, count, 0};
          // The table is not read yet, because how many offsets are needed depends on the height
          // and rows per strip, and those may come in later entries.
          std::memcpy(b.e, e, 12);
        } else if (tag == kSampleFormat) {
          // One format per sample: any that is not unsigned integers refuses the file.
          for (uint32_t f : valeurs(s, e, type, count, ordre, 3, coupe))
            if (f != 1) formatEchantillon = f;
        } else if (tag >= kTileWidth && tag <= kTileByteCounts) {
          tuiles = true;
        } else if (tag == kColorMap && count > 1) {
          t.aPalette = true;
          d += kCrLf + QStringLiteral("OffsetPalette=") + num(off) + kCrLf;
          // At most 768 values are read, which is three colours of 256 entries, and colorMap is
          // filled in that order.
          const std::vector<uint32_t> v = valeurs(s, e, type, count, ordre, 768, coupe);
          // Colour maps hold 16-bit intensities: the high byte is the colour,
          // except in maps written with 8-bit values, taken as they stand.
          double somme = 0;
          bool huitBits = true;
          for (uint32_t x : v) {
            somme += x;
            if (x > 255) huitBits = false;
          }
          // Entries the file does not supply stay 0.
          t.colorMap.fill(0);
          for (size_t i = 0; i < v.size(); ++i)
            t.colorMap[i] = int32_t(std::min<uint32_t>(huitBits ? v[i] : v[i] >> 8, 255));
          // The dump shows every 32nd entry: red, green and blue side by side on eight lines.
          for (int i = 0; i <= 224; i += 32)
            d += num(uint32_t(t.colorMap[size_t(i)])) + QLatin1Char(' ') + num(uint32_t(t.colorMap[size_t(i + 256)])) +
                 QLatin1Char(' ') + num(uint32_t(t.colorMap[size_t(i + 512)])) + kCrLf;
          if (somme == 0) {
            // A map that is all zeros is replaced by a grey ramp, so that index i shows as grey
            // level i.
            for (int i = 0; i <= 255; ++i) t.colorMap[size_t(i)] = t.colorMap[size_t(i + 256)] = t.colorMap[size_t(i + 512)] = i;
            d += QStringLiteral("palette = 0 0 0 ?") + kCrLf;
          }
        }
      }
      d += kCrLf;
    }
  }

  // Status: the sample size first, then the compression, then what the
  // pixel rows need to be read as they are.
  auto refuse = [&t](int16_t statut, const QString& texte) {
    t.messages.push_back({texte, 48});
    t.statut = statut;
    t.canaux = 0;
  };
  // With no BitsPerSample entry, samples are 1 bit, so such a file is refused as not 8-bit.
  if (ordre >= 0 && !bitsDonnes) bits[0] = 1;
  if (ordre >= 0 && coupe) {
    // Nothing read from zeros standing for the missing bytes is judged.
    refuse(kTiffIncomplet, texteCoupe());
  } else if (ordre >= 0 && formatEchantillon != 1) {
    refuse(kTiffFormatEchantillon,
           formatEchantillon == 2   ? Lang("Échantillons signés : seuls les entiers non signés sont lus",
                                           "Signed samples: only unsigned integers are supported")
           : formatEchantillon == 3 ? Lang("Échantillons en virgule flottante : seuls les entiers non signés sont lus",
                                           "Floating-point samples: only unsigned integers are supported")
                                    : Lang("Format d'échantillon %1 : seuls les entiers non signés sont lus",
                                           "Sample format %1: only unsigned integers are supported")
                                          .arg(formatEchantillon));
  } else if (bits[0] == 8) {
    // Photometric 2 is RGB with three channels; every other value is read as one channel through
    // the colour map.
    t.canaux = photometrie == 2 ? 3 : 1;
    t.statut = int16_t(t.canaux);
  } else if (ordre >= 0) {
    refuse(kTiffEchantillon, Accord(bits[0], "Échantillons sur %1 bit : seuls les échantillons de 8 bits sont lus",
                                    "Échantillons sur %1 bits : seuls les échantillons de 8 bits sont lus",
                                    "%1-bit samples: only 8-bit samples are supported",
                                    "%1-bit samples: only 8-bit samples are supported")
                                 .arg(bits[0]));
  } else {
    // This is reached only when the byte order was unknown, since bits[0] is then still 0.
    refuse(kTiffEchantillon, Lang("Lecture sans palette (256 niveaux de gris) ", "Reading without lut (256 gray levels)"));
  }
  // Every compressed file is refused alike: the scheme, then that the file
  // was not read and why.
  const bool incomplet = t.statut == kTiffIncomplet;
  const QString nonLu = Lang(" : fichier non lu, seuls les fichiers non compressés sont lus",
                             ": file not read, only uncompressed files are supported");
  // These checks run even after a sample-size refusal, so a 4-bit LZW file ends with the LZW
  // status and both messages; only an incomplete file skips them.
  if (!incomplet && compression == 5) {
    refuse(kTiffLZW, QStringLiteral("Compression LZW ...") + nonLu);
  } else if (!incomplet && compression >= 2 && compression <= 4) {
    refuse(kTiffCCITT, QStringLiteral("Compression CCITT ...") + nonLu);
  } else if (!incomplet && compression == 32773) {
    refuse(kTiffPackBits, Lang("Compression PackBits", "PackBits compression") + nonLu);
  } else if (!incomplet && compressionDonnee && compression != 1) {
    refuse(kTiffCompression, QStringLiteral("Compression %1").arg(compression) + nonLu);
  }

  if (t.statut > 0 && tuiles)
    refuse(kTiffTuiles, Lang("Image en tuiles : seules les images en bandes sont lues",
                             "Tiled image: only images stored in strips are supported"));
  if (t.statut > 0 && fillOrder == 2)
    refuse(kTiffFillOrder, Lang("FillOrder=2 (bits inversés dans chaque octet) : fichier non lu",
                                "FillOrder=2 (bits reversed in each byte): file not read"));
  if (t.statut > 0) {
    QString disposition;
    // A declared sample count must match the channels implied by the photometric value: three for
    // RGB, one for the rest.
    if (echantillonsDonnes && echantillons != uint32_t(t.canaux)) {
      disposition = QStringLiteral("SamplesPerPixel=") + num(echantillons);
    } else if (plans == 2 && t.canaux > 1) {
      disposition = QStringLiteral("PlanarConfiguration=2");
    } else {
      for (int c = 1; c < t.canaux; ++c)
        if (bits[c] != 0 && bits[c] != 8) {
          disposition = QStringLiteral("BitsPerSample:");
          for (int i = 0; i < t.canaux; ++i) disposition += QLatin1Char(' ') + num(bits[i]);
        }
    }
    if (!disposition.isEmpty())
      refuse(kTiffDisposition, Lang("Disposition des échantillons non lue : ", "Sample layout not read: ") + disposition);
  }
  // A colour map holds one red, green and blue value for each sample value:
  // of any other length, which value is which colour cannot be known.
  if (t.statut == kTiffGris && colorMapDonnee && valeursColorMap != 3u << bits[0])
    refuse(kTiffColorMap, TexteImageRefusee(FormatImage::TIFF, RefusImage::Endommage,
                                            Accord(valeursColorMap, "ColorMap de %1 valeur, %2 attendues",
                                                   "ColorMap de %1 valeurs, %2 attendues", "ColorMap of %1 value, %2 expected",
                                                   "ColorMap of %1 values, %2 expected")
                                                .arg(valeursColorMap)
                                                .arg(3u << bits[0])));

  if (t.statut > 0) {
    // Only a file still accepted goes through the shared size and pixel-limit check.
    const VerificationImage taille = VerifieTailleImage(t.largeur, t.hauteur);
    if (taille.raison != RefusImage::Aucun)
      refuse(kTiffTaille, TexteImageRefusee(FormatImage::TIFF, taille.raison, taille.detail));
  }

  // The strips the rows need (a missing strip continues the previous one).
  t.lignesParBande = lignesParBande == 0 || lignesParBande > t.hauteur ? t.hauteur : lignesParBande;
  bool tableCoupee = false;
  if (bandes.presente) {
    if (bandes.count == 1) {
      t.bandes.push_back(bandes.unique);
    } else if (t.statut > 0) {
      // Offsets needed, rounded up: a height of 100 at 30 rows per strip needs 4.
      const uint64_t besoin = (uint64_t(t.hauteur) + t.lignesParBande - 1) / t.lignesParBande;
      t.bandes = valeurs(s, bandes.e, bandes.type, bandes.count, ordre, size_t(besoin), tableCoupee);
    } else {
      bool ignore = false;
      // A refused file still gets its first offset, for t.offset and nothing more.
      t.bandes = valeurs(s, bandes.e, bandes.type, bandes.count, ordre, 1, ignore);
    }
  }
  t.offset = t.bandes.empty() ? 0 : t.bandes.front();
  // The byte counts of the strips, when given, as many as the offsets read.
  std::vector<uint32_t> octets;
  if (t.statut > 0 && octetsBandes.presente)
    octets = octetsBandes.count == 1 ? std::vector<uint32_t>{octetsBandes.unique}
                                     : valeurs(s, octetsBandes.e, octetsBandes.type, octetsBandes.count, ordre,
                                               std::max<size_t>(t.bandes.size(), 1), tableCoupee);
  if (t.statut > 0 && tableCoupee)
    refuse(kTiffIncomplet, texteCoupe());
  else if (t.statut > 0 && t.bandes.empty())
    refuse(kTiffTaille, TexteImageRefusee(FormatImage::TIFF, RefusImage::Endommage,
                                          Lang("pas de StripOffsets", "no StripOffsets")));
  else if (t.statut > 0 && t.bandes.front() >= s.taille())
    refuse(kTiffTaille, TexteImageRefusee(FormatImage::TIFF, RefusImage::Incomplet,
                                          Lang("les pixels sont après la fin du fichier",
                                               "the pixels lie past the end of the file")));
  if (t.statut > 0) {
    // Strips over the header or the directory are damage, not pixels; and
    // every row must be in the file before anything is allocated for it.
    const uint64_t ligne = uint64_t(t.canaux) * t.largeur;
    for (size_t k = 0; k < t.bandes.size(); ++k) {
      const uint64_t premiere = uint64_t(k) * t.lignesParBande;
      if (premiere >= t.hauteur) break;
      // Every strip but the last holds its rows per strip. The last takes all remaining rows, so
      // with a height of 100, 30 rows per strip and two offsets, strip 1 holds rows 30..99.
      const uint64_t lignes = k + 1 < t.bandes.size() ? std::min<uint64_t>(t.lignesParBande, t.hauteur - premiere)
                                                      : t.hauteur - premiere;
      const uint64_t debut = t.bandes[k], fin = debut + lignes * ligne;
      // A strip is refused if its rows or its declared byte count run past the end, even when the
      // other does not.
      if (fin > s.taille() || (k < octets.size() && debut + octets[k] > s.taille())) {
        refuse(kTiffTaille, TexteImageRefusee(FormatImage::TIFF, RefusImage::Incomplet,
                                              Lang("%1 x %2 pixels annoncés, les bandes dépassent la fin du fichier",
                                                   "%1 x %2 pixels declared, the strips run past the end of the file")
                                                  .arg(t.largeur)
                                                  .arg(t.hauteur)));
        break;
      }
      // A strip starting inside the 8-byte header, or overlapping the span from the directory
      // start to its end, is damage.
      if (debut < 8 || (debut < finRepertoire && fin > debutRepertoire)) {
        refuse(kTiffTaille, TexteImageRefusee(FormatImage::TIFF, RefusImage::Endommage,
                                              Lang("les pixels recouvrent son répertoire",
                                                   "the pixels overlap its directory")));
        break;
      }
    }
  }

  if (t.statut > 0) {
    // A summary of the accepted layout. A channel with size 0 shows the first channel's size.
    d += kCrLf + num(uint32_t(t.canaux)) + (t.canaux == 1 ? QStringLiteral(" canal de ") : QStringLiteral(" canaux de ")) +
         num(t.hauteur) + QStringLiteral(" lignes et ") + num(t.largeur) + QStringLiteral(" colonnes") + kCrLf +
         QStringLiteral("BitsPerSample: ");
    for (int c = 0; c < t.canaux; ++c) d += num(bits[c] != 0 ? bits[c] : bits[0]) + QLatin1Char(' ');
    d += kCrLf;
  }
  // Every path that reaches this point marks the result to be shown, accepted or refused.
  t.montre = true;
  return t;
}

bool LitLigneTIFF(QIODevice& f, const TiffFormat& t, uint32_t y, uint8_t* ligne) {
  const uint64_t octets = uint64_t(t.canaux) * t.largeur;
  // A format with no strips reads as a zeroed row and failure, which also keeps the division below
  // from running with 0 rows per strip.
  if (t.bandes.empty() || t.lignesParBande == 0) {
    std::memset(ligne, 0, size_t(octets));
    return false;
  }
  const uint64_t k = y / t.lignesParBande, n = t.bandes.size();
  // This follows the rule the analysis checked: rows past the last offset continue its strip. At
  // 30 rows per strip with two offsets, row 75 is at offset 1 plus 45 rows.
  const uint64_t pos = k < n ? t.bandes[size_t(k)] + uint64_t(y % t.lignesParBande) * octets
                             : t.bandes[size_t(n - 1)] + (uint64_t(y) - (n - 1) * t.lignesParBande) * octets;
  Source s(f);
  // Succeeds only if the whole row came from the file; missing bytes are zeroed.
  return s.lit(pos, ligne, size_t(octets)) == size_t(octets);
}

void ConvertitLigneTIFF(const uint8_t* ligne, int canaux, int32_t largeur, const Pixel24* palette, Pixel24* pixels,
                        int32_t* carte) {
  // Grey rows keep the raw sample in carte and take the displayed colour from the 256-entry
  // palette, so each sample value needs a palette entry.
  if (canaux == 1) {
    for (int32_t x = 0; x < largeur; ++x) {
      const uint8_t v = ligne[x];
      carte[x] = v;
      pixels[x] = palette[v];
    }
  } else {
    // Each pixel's three file bytes are given to Pixel24 in reverse order, the third first.
    for (int32_t x = 0; x < largeur; ++x, ligne += 3) pixels[x] = Pixel24{ligne[2], ligne[1], ligne[0]};
  }
}

QByteArray EnteteTIFF(uint32_t largeur, uint32_t hauteur, int echantillons, const Pixel24* palette) {
  const bool rvb = palette == nullptr;
  QByteArray out;
  // The reserve uses the pixel start offset, as the header never runs past it.
  out.reserve(rvb ? int(kTiffDebutRVB) : int(kTiffDebutPalette));
  ByteWriter w(out);
  auto entree = [&w](uint16_t tag, uint16_t type, uint32_t count, uint32_t valeur) {
    w.u16(tag);
    w.u16(type);
    w.u32(count);
    // A SHORT value is left-justified in the 4-byte field and padded with zeros, as TIFF lays out
    // small values.
    if (type == kShort) {
      w.u16(uint16_t(valeur));
      w.u16(0);
    } else {
      w.u32(valeur);
    }
  };
  // Sizes above 65,535 need a LONG; below, the file is as every reader expects.
  auto taille = [](uint32_t v) { return uint16_t(v > 65535 ? kLong : kShort); };
  // Little-endian, version 42, with the directory right after the 8-byte header at offset 8.
  w.u8('I');
  w.u8('I');
  w.u16(42);
  w.u32(8);
  // Twelve entries for RGB, plus ColorMap for palette files, written in ascending tag order.
  w.u16(rvb ? 12 : 13);
  entree(254, kLong, 1, 0);
  entree(255, kShort, 1, 1);
  entree(256, taille(largeur), 1, largeur);
  entree(257, taille(hauteur), 1, hauteur);
  // For RGB, three sizes don't fit the value field, so the entry points past the directory: 8 + 2
  // + 12·12 + 4 = 158. For palette files a single 8 fits inline.
  entree(258, kShort, rvb ? 3 : 1, rvb ? 158 : 8);
  entree(259, kShort, 1, 1);
  entree(262, kShort, 1, rvb ? 2 : 3);
  // One strip holds the whole picture, as entry 278 shows with the height.
  entree(273, kLong, 1, rvb ? kTiffDebutRVB : kTiffDebutPalette);
  entree(277, kShort, 1, uint32_t(echantillons));
  entree(278, kLong, 1, hauteur);
  // Computed in 64 bits, then cut to 32 for the field.
  entree(279, kLong, 1, uint32_t(uint64_t(largeur) * hauteur * uint64_t(echantillons)));
  entree(284, kShort, 1, 1);
  // The map follows the directory: 8 + 2 + 13·12 + 4 = 170.
  if (!rvb) entree(320, kShort, 768, 170);
  // No further directory.
  w.u32(0);
  if (rvb) {
    for (int i = 0; i < 3; ++i) w.u16(8);
  } else {
    // Each 8-bit component times 257 fills 16 bits, so 255 becomes 65,535, and the reader's high
    // byte gives 255 back.
    for (int i = 0; i < 256; ++i) w.u16(uint16_t(palette[i].r * 257));
    for (int i = 0; i < 256; ++i) w.u16(uint16_t(palette[i].g * 257));
    for (int i = 0; i < 256; ++i) w.u16(uint16_t(palette[i].b * 257));
  }
  return out;
}

void LigneRVB(const Pixel24* pixels, int32_t largeur, uint8_t* ligne) {
  for (int32_t x = 0; x < largeur; ++x, ligne += 3) {
    ligne[0] = pixels[x].r;
    ligne[1] = pixels[x].g;
    ligne[2] = pixels[x].b;
  }
}

void LigneCarte(const int32_t* carte, int32_t largeur, int32_t niobj, const Arr1<int16_t>& classes, uint8_t* ligne) {
  // Only object numbers from 1 to the smaller of niobj and the class array's upper bound have a
  // class.
  const int32_t dernier = std::min(niobj, classes.hi());
  for (int32_t x = 0; x < largeur; ++x) {
    const int32_t v = carte[x];
    // Pixels with no object, or beyond that range, are written as 255. Classes are clamped to
    // 0..255.
    ligne[x] = v < 1 || v > dernier ? 255 : uint8_t(std::clamp<int32_t>(classes(v), 0, 255));
  }
}

void LigneFry(int16_t* valeurs, int32_t largeur, uint8_t* ligne) {
  for (int32_t x = 0; x < largeur; ++x) {
    // Values above 255 are lowered in the caller's array as well as in the row, while negative
    // values stay as they are there and are written as 0.
    if (valeurs[x] > 255) valeurs[x] = 255;
    ligne[x] = uint8_t(std::max<int16_t>(valeurs[x], 0));
  }
}

}  // namespace zel
