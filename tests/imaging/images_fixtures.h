#pragma once
// Small picture files written byte by byte from their published layouts,
// and pixel patterns, for the image tests. Nothing here uses the code under
// test, so the pixels a test expects come from the fixture itself.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/array.h"
#include "shared/types.h"

namespace zel::test {

inline void Le16(QByteArray& b, int v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
inline void Le32(QByteArray& b, int64_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// A picture written by Qt's writer of a format (quality -1: its default).
inline QByteArray Encode(const QImage& img, const char* format, bool progressif = false, int qualite = -1) {
  QByteArray b;
  QBuffer tampon(&b);
  tampon.open(QIODevice::WriteOnly);
  QImageWriter ecrivain(&tampon, format);
  ecrivain.setProgressiveScanWrite(progressif);
  ecrivain.setQuality(qualite);
  EXPECT_TRUE(ecrivain.write(img)) << format;
  return b;
}

// A copy of a JPEG whose frame header (its first SOF0) declares w x h.
inline QByteArray TailleDeclaree(QByteArray jpeg, int w, int h) {
  const qsizetype sof = jpeg.indexOf("\xFF\xC0");
  EXPECT_GT(sof, 0);
  if (sof < 0) return jpeg;
  jpeg[sof + 5] = char(h >> 8);
  jpeg[sof + 6] = char(h & 0xFF);
  jpeg[sof + 7] = char(w >> 8);
  jpeg[sof + 8] = char(w & 0xFF);
  return jpeg;
}

// A pattern where neighbouring pixels differ in every channel.
inline Pixel24 Motif(int x, int y) {
  return Pixel24{uint8_t((x * 37 + y * 11 + 5) & 0xFF), uint8_t((x * 13 + y * 71 + 90) & 0xFF),
                 uint8_t((x * 101 + y * 29 + 200) & 0xFF)};
}

inline QByteArray EnteteBMP(int w, int h, int bits, int tailleTable, int64_t tailleDonnees) {
  QByteArray b;
  const int64_t debut = 14 + 40 + 4 * int64_t(tailleTable);
  b.append("BM");
  Le32(b, debut + tailleDonnees);
  Le32(b, 0);
  Le32(b, debut);
  Le32(b, 40);
  Le32(b, w);
  Le32(b, h);  // positive: rows bottom-up
  Le16(b, 1);
  Le16(b, bits);
  Le32(b, 0);
  Le32(b, tailleDonnees);
  Le32(b, 2835);
  Le32(b, 2835);
  Le32(b, tailleTable);
  Le32(b, 0);
  return b;
}

// Little-endian fields of a file.
inline int Lit16(const QByteArray& b, int i) { return uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8); }
inline int64_t Lit32(const QByteArray& b, int i) {
  return int64_t(uint32_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8) | (uint8_t(b[i + 2]) << 16) | (uint32_t(uint8_t(b[i + 3])) << 24)));
}

// The same BMP with an information header of `taille` bytes (40 or more),
// the fields past the 40 bytes zero: the colour table and the pixels move
// behind it.
inline QByteArray EnteteBMPDeTaille(QByteArray bmp, int taille) {
  const int ajout = taille - 40;
  QByteArray champs;
  Le32(champs, Lit32(bmp, 10) + ajout);
  Le32(champs, taille);
  bmp.replace(10, 8, champs);
  bmp.insert(54, QByteArray(ajout, '\0'));
  return bmp;
}

// 24-bit BMP, rows bottom-up, each padded to 4 bytes.
inline QByteArray Bmp24(int w, int h, const std::function<Pixel24(int, int)>& px) {
  const int ligne = (w * 3 + 3) / 4 * 4;
  QByteArray b = EnteteBMP(w, h, 24, 0, int64_t(ligne) * h);
  for (int y = h - 1; y >= 0; --y) {
    QByteArray r(ligne, '\0');
    for (int x = 0; x < w; ++x) {
      Pixel24 p = px(x, y);
      r[3 * x] = char(p.b);
      r[3 * x + 1] = char(p.g);
      r[3 * x + 2] = char(p.r);
    }
    b.append(r);
  }
  return b;
}

// 8-bit palette BMP: the colour table (blue, green, red, 0) and one index per pixel.
inline QByteArray Bmp8(int w, int h, const std::vector<Pixel24>& table, const std::function<uint8_t(int, int)>& index) {
  const int ligne = (w + 3) / 4 * 4;
  QByteArray b = EnteteBMP(w, h, 8, int(table.size()), int64_t(ligne) * h);
  for (const Pixel24& c : table) {
    b.append(char(c.b));
    b.append(char(c.g));
    b.append(char(c.r));
    b.append('\0');
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray r(ligne, '\0');
    for (int x = 0; x < w; ++x) r[x] = char(index(x, y));
    b.append(r);
  }
  return b;
}

// GIF89a with a global table of 256 colours. The LZW stream holds 9-bit
// literal codes only, with a clear code every 250 codes so that the code
// size never grows.
inline QByteArray Gif8(int w, int h, const std::vector<Pixel24>& table, const std::function<uint8_t(int, int)>& index) {
  QByteArray b("GIF89a");
  Le16(b, w);
  Le16(b, h);
  b.append(char(0xF7));  // global table of 2^(7+1) entries
  b.append('\0');
  b.append('\0');
  for (int i = 0; i < 256; ++i) {
    Pixel24 c = i < int(table.size()) ? table[size_t(i)] : Pixel24{};
    b.append(char(c.r));
    b.append(char(c.g));
    b.append(char(c.b));
  }
  b.append(char(0x2C));
  Le16(b, 0);
  Le16(b, 0);
  Le16(b, w);
  Le16(b, h);
  b.append('\0');
  b.append(char(8));  // minimum code size

  QByteArray flux;
  uint32_t acc = 0;
  int nbits = 0;
  auto code = [&](int c) {
    acc |= uint32_t(c) << nbits;
    nbits += 9;
    while (nbits >= 8) {
      flux.append(char(acc & 0xFF));
      acc >>= 8;
      nbits -= 8;
    }
  };
  int depuisClear = 0;
  code(256);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (depuisClear == 250) {
        code(256);
        depuisClear = 0;
      }
      code(index(x, y));
      ++depuisClear;
    }
  code(257);
  if (nbits > 0) flux.append(char(acc & 0xFF));
  for (int i = 0; i < flux.size(); i += 255) {
    int n = std::min<int>(255, int(flux.size()) - i);
    b.append(char(n));
    b.append(flux.mid(i, n));
  }
  b.append('\0');
  b.append(char(0x3B));
  return b;
}

// An RLE8 or RLE4 BMP written code by code, with the picture a reader must
// make of it: the indexes the codes set, index 0 at every pixel they leave
// unset. The codes run from the bottom row up (from the top one down for a
// top-down file, whose height is stored negative); each call stays inside
// the picture.
class BmpRle {
 public:
  BmpRle(int w, int h, bool rle4, bool basEnHaut = false)
      : w_(w), h_(h), rle4_(rle4), basEnHaut_(basEnHaut), index_(size_t(w) * size_t(h), 0) {}
  // n pixels alternating a and b (RLE8: a alone).
  BmpRle& suite(int n, uint8_t a, uint8_t b = 0) {
    codes_.append(char(n));
    codes_.append(char(rle4_ ? (a << 4) | (b & 0xF) : a));
    for (int i = 0; i < n; ++i) pose(rle4_ && i % 2 ? b : a);
    return *this;
  }
  // Pixels given one by one (3 at least), padded to a whole word.
  BmpRle& absolu(const std::vector<uint8_t>& v) {
    codes_.append('\0');
    codes_.append(char(v.size()));
    QByteArray octets;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!rle4_) octets.append(char(v[i]));
      else if (i % 2 == 0) octets.append(char(v[i] << 4));
      else octets[octets.size() - 1] = char(octets.back() | (v[i] & 0xF));
      pose(v[i]);
    }
    if (octets.size() % 2) octets.append('\0');
    codes_.append(octets);
    return *this;
  }
  BmpRle& finLigne() {
    codes_.append(QByteArray("\0\0", 2));
    x_ = 0;
    ++ligne_;
    return *this;
  }
  BmpRle& saut(int dx, int dy) {
    codes_.append(QByteArray("\0\2", 2));
    codes_.append(char(dx));
    codes_.append(char(dy));
    x_ += dx;
    ligne_ += dy;
    return *this;
  }
  BmpRle& finImage() {
    codes_.append(QByteArray("\0\1", 2));
    return *this;
  }
  // The file with this colour table (16 entries for RLE4) and an
  // information header of `entete` bytes.
  QByteArray octets(const std::vector<Pixel24>& table, int entete = 40) const {
    QByteArray b = EnteteBMP(w_, basEnHaut_ ? -h_ : h_, rle4_ ? 4 : 8, int(table.size()), codes_.size());
    b.replace(30, 1, QByteArray(1, char(rle4_ ? 2 : 1)));
    for (const Pixel24& c : table) {
      const char entree[4] = {char(c.b), char(c.g), char(c.r), 0};
      b.append(entree, 4);
    }
    return EnteteBMPDeTaille(b + codes_, entete);
  }
  // The index at (x, y), y from the top.
  uint8_t index(int x, int y) const { return index_[size_t(basEnHaut_ ? y : h_ - 1 - y) * size_t(w_) + size_t(x)]; }

 private:
  void pose(uint8_t i) {
    EXPECT_TRUE(x_ < w_ && ligne_ < h_) << "code outside the picture";
    if (x_ < w_ && ligne_ < h_) index_[size_t(ligne_) * size_t(w_) + size_t(x_)] = i;
    ++x_;
  }
  int w_, h_;
  bool rle4_, basEnHaut_;
  int x_ = 0, ligne_ = 0;  // ligne_ in the order the codes run
  QByteArray codes_;
  std::vector<uint8_t> index_;
};

// Pixels of an uncompressed 24- or 32-bit BMP, read from its layout: the
// picture as an RGB32 image, or a null image when the file is not such a BMP.
inline QImage LitBmpDirect(const QByteArray& b) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return QImage();
  const int64_t debut = Lit32(b, 10);
  const int w = int(Lit32(b, 18));
  const int hBrut = int(int32_t(Lit32(b, 22)));
  const int bits = Lit16(b, 28);
  if (Lit32(b, 30) != 0 || (bits != 24 && bits != 32) || w <= 0 || hBrut == 0) return QImage();
  const int h = std::abs(hBrut), octets = bits / 8;
  const int64_t ligne = (int64_t(w) * bits + 31) / 32 * 4;
  if (debut + ligne * h > b.size()) return QImage();
  QImage img(w, h, QImage::Format_RGB32);
  for (int r = 0; r < h; ++r) {
    const int y = hBrut > 0 ? h - 1 - r : r;
    const int64_t base = debut + ligne * r;
    for (int x = 0; x < w; ++x) {
      const qsizetype i = qsizetype(base + int64_t(x) * octets);
      img.setPixel(x, y, qRgb(uint8_t(b.at(i + 2)), uint8_t(b.at(i + 1)), uint8_t(b.at(i))));
    }
  }
  return img;
}

inline bool EcritFichier(const QString& path, const QByteArray& data) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  return f.write(data) == data.size();
}

// A 256-colour table where every entry is distinct.
inline std::vector<Pixel24> TableCouleurs() {
  std::vector<Pixel24> t(256);
  for (int i = 0; i < 256; ++i) t[size_t(i)] = Pixel24{uint8_t(255 - i), uint8_t((i * 7) & 0xFF), uint8_t(i)};
  return t;
}

inline QRgb EnRgb(Pixel24 p) { return qRgb(p.r, p.g, p.b); }

// The picture of a window (x0, y0, w, h) of an array at a zoom, from the
// drawing rule: an enlargement repeats each pixel in a zoom x zoom block; a
// reduction by s = 1 / zoom takes the top-left pixel of each s x s block that
// lies wholly inside the window and leaves the other places black. Sizes are
// w x zoom and h x zoom rounded, halves to even.
inline QImage ImageZoomee(const Arr2<Pixel24>& px, int x0, int y0, int w, int h, double zoom) {
  const int W = int(std::nearbyint(w * zoom)), H = int(std::nearbyint(h * zoom));
  QImage out(W, H, QImage::Format_RGB32);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      Pixel24 p{};
      if (zoom >= 1) {
        p = px(x0 + int(std::floor(X / zoom)), y0 + int(std::floor(Y / zoom)));
      } else {
        const int s = int(std::nearbyint(1 / zoom));
        if (s * X + s <= w && s * Y + s <= h) p = px(x0 + s * X, y0 + s * Y);
      }
      out.setPixel(X, Y, EnRgb(p));
    }
  return out;
}

// Number of pixels where two pictures of the same size differ, or -1 when
// their sizes differ.
inline int64_t PixelsDifferents(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int64_t n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++n;
  return n;
}

// Whole JPEG files of tests/imaging/fixtures, made from jpeg_baseline.jpg,
// with the quirks real encoders write and what the notice says the decoder
// reported of them, a line a kind of report (lines parted by \n here), in
// French and English: their pixels are the baseline file's.
struct JpegAvecRapport {
  const char* fichier;
  const char* fr;
  const char* en;
};
inline constexpr JpegAvecRapport kJpegIntactsAvecRapport[] = {
    {"jpeg_bytes_before_end.jpg", "15 octets en trop avant le marqueur 0xd9", "15 extraneous bytes before marker 0xd9"},
    {"jpeg_bytes_between_segments.jpg", "8 octets en trop avant le marqueur 0xdb", "8 extraneous bytes before marker 0xdb"},
    // One zero byte before the first DQT segment.
    {"jpeg_one_byte_between_segments.jpg", "1 octet en trop avant le marqueur 0xdb", "1 extraneous byte before marker 0xdb"},
    // 32 bytes before each of its two restart markers.
    {"jpeg_restart_padding.jpg", "64 octets en trop avant 2 marqueurs", "64 extraneous bytes before 2 markers"},
    {"jpeg_scan_header_dc_only.jpg", "paramètres de balayage (SOS) non valides pour un JPEG séquentiel",
     "scan parameters (SOS) not valid for a sequential JPEG"},
    // The bytes ab FF 00 cd between APP0 and a comment segment.
    {"jpeg_stuffed_zero_before_comment.jpg", "4 octets en trop avant le marqueur 0xfe",
     "4 extraneous bytes before marker 0xfe"},
    // JFIF version 2.01 (byte 11 set to 2).
    {"jpeg_jfif_2_01.jpg", "révision JFIF inconnue 2.01", "unknown JFIF revision 2.01"},
    // jpeg_scan_header_dc_only.jpg with 8 zero bytes before its first DQT
    // segment and 14 before its end marker: two kinds, in the order met.
    {"jpeg_scan_header_dc_only_padded.jpg",
     "22 octets en trop avant 2 marqueurs\nparamètres de balayage (SOS) non valides pour un JPEG séquentiel",
     "22 extraneous bytes before 2 markers\nscan parameters (SOS) not valid for a sequential JPEG"},
    // jpeg_progressive.jpg with its first scan (the DC of the three
    // components) given twice: a report for each component.
    {"jpeg_progressive_dc_scan_twice.jpg", "suite progressive incohérente (3 fois)",
     "inconsistent progression sequence (3 times)"},
};

// Damaged JPEG files of tests/imaging/fixtures where a harmless quirk comes
// before the damage, an arithmetic-coded one and bad Huffman codes far from
// the end of the scan: refused for the damage, with the detail given in
// French. "padding" is 8 zero bytes before the first DQT segment (as in
// jpeg_bytes_between_segments.jpg); the damage is that of
// jpeg_bad_huffman.jpg, jpeg_height_32768.jpg, jpeg_restarts.jpg with its
// two restart markers swapped, or jpeg_baseline.jpg cut in its scan (with
// an end marker after the cut, or behind an APP0 segment of length 0 and
// without one); jpeg_arithmetic_bad_code.jpg is jpeg_arithmetic.jpg with 16
// bytes of its scan replaced. The jpeg_laths_* files are a corner of the
// red laths example picture coded by libjpeg's cjpeg (quality 85, baseline,
// no restart markers) in 4:2:0 and 4:4:4 colour and in grey; their
// "bad_huffman_far" copies have 16 bytes a third into the scan replaced by
// FF 00 eight times (64 one bits, which no Huffman code is), 3 to 7 KB
// before the end of the file.
struct JpegEndommage {
  const char* fichier;
  bool incomplet;  // else damaged
  const char* detail;
  const char* detailEn;
};
inline constexpr JpegEndommage kJpegEndommages[] = {
    {"jpeg_padding_bad_huffman.jpg", false, "le décodeur signale : code de Huffman non valide",
     "the decoder reports: bad Huffman code"},
    {"jpeg_padding_height_32768.jpg", true,
     "160 x 32768 pixels annoncés, le décodeur signale : fin prématurée d'un segment de données",
     "160 x 32768 pixels declared, the decoder reports: premature end of a data segment"},
    {"jpeg_padding_restarts_swapped.jpg", false, "le décodeur signale : marqueur 0xd1 trouvé au lieu de RST0",
     "the decoder reports: found marker 0xd1 instead of RST0"},
    {"jpeg_padding_scan_cut.jpg", true, "160 x 48 pixels annoncés, le décodeur signale : fin prématurée d'un segment de données",
     "160 x 48 pixels declared, the decoder reports: premature end of a data segment"},
    {"jpeg_app0_length_0_scan_cut.jpg", true, "160 x 48 pixels annoncés, le décodeur signale : fin prématurée du fichier JPEG",
     "160 x 48 pixels declared, the decoder reports: premature end of JPEG file"},
    {"jpeg_jfif_2_01_bad_huffman.jpg", false, "le décodeur signale : code de Huffman non valide",
     "the decoder reports: bad Huffman code"},
    {"jpeg_arithmetic_bad_code.jpg", false, "le décodeur signale : code arithmétique non valide",
     "the decoder reports: bad arithmetic code"},
    {"jpeg_laths_420_bad_huffman_far.jpg", false, "le décodeur signale : code de Huffman non valide",
     "the decoder reports: bad Huffman code"},
    {"jpeg_laths_444_bad_huffman_far.jpg", false, "le décodeur signale : code de Huffman non valide",
     "the decoder reports: bad Huffman code"},
    {"jpeg_laths_grey_bad_huffman_far.jpg", false, "le décodeur signale : code de Huffman non valide",
     "the decoder reports: bad Huffman code"},
};

}  // namespace zel::test
