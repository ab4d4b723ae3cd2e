#pragma once
// PNG files written chunk by chunk from the published layout, for the PNG
// tests: their samples given pixel by pixel, interlaced or not, with the
// chunks a test asks for; large ones of constant rows coded cheaply.
// Nothing here uses the code under test.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zel::test {

inline void Be16(QByteArray& b, int v) {
  b.append(char((v >> 8) & 0xFF));
  b.append(char(v & 0xFF));
}
inline void Be32(QByteArray& b, uint32_t v) {
  Be16(b, int(v >> 16));
  Be16(b, int(v & 0xFFFF));
}

// A chunk: its length, type, data and CRC.
inline QByteArray BlocPng(const char* type, const QByteArray& donnees) {
  QByteArray corps(type, 4);
  corps += donnees;
  QByteArray b;
  Be32(b, uint32_t(donnees.size()));
  b += corps;
  Be32(b, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(corps.constData()), uInt(corps.size()))));
  return b;
}

inline QByteArray SignaturePng() { return QByteArray("\x89PNG\r\n\x1A\n", 8); }

inline QByteArray EntetePng(uint32_t largeur, uint32_t hauteur, int bits, int type, bool entrelace = false) {
  QByteArray d;
  Be32(d, largeur);
  Be32(d, hauteur);
  d.append(char(bits));
  d.append(char(type));
  d.append('\0');  // compression
  d.append('\0');  // filter method
  d.append(char(entrelace ? 1 : 0));
  return BlocPng("IHDR", d);
}

inline QByteArray Zlib(const QByteArray& brut) {
  QByteArray z(int(compressBound(uLong(brut.size()))), '\0');
  uLongf n = uLongf(z.size());
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(brut.constData()),
                     uLong(brut.size())),
            Z_OK);
  z.resize(qsizetype(n));
  return z;
}

// Samples a pixel of each colour type holds: grey, RGB, palette index,
// grey and alpha, RGBA.
inline int CanauxPng(int type) {
  switch (type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

// A picture given sample by sample (the values at its bit depth), written
// as PNG with filter None on every row.
struct Png {
  int largeur = 1, hauteur = 1, type = 2, bits = 8;
  bool entrelace = false;
  std::function<std::vector<int>(int, int)> echantillons;
  QByteArray palette;                                   // PLTE's data, none when empty
  QByteArray trns;                                      // tRNS's data, none when empty
  std::vector<std::pair<const char*, QByteArray>> blocs;  // chunks after IHDR

  // The scanlines, pass by pass when interlaced (Adam7), before
  // compression.
  QByteArray Lignes() const {
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray brut;
    for (int p = 0; p < (entrelace ? 7 : 1); ++p) {
      const int x0 = entrelace ? kPasses[p][0] : 0, y0 = entrelace ? kPasses[p][1] : 0;
      const int dx = entrelace ? kPasses[p][2] : 1, dy = entrelace ? kPasses[p][3] : 1;
      if (x0 >= largeur || y0 >= hauteur) continue;
      for (int y = y0; y < hauteur; y += dy) {
        brut.append('\0');
        uint32_t acc = 0;
        int n = 0;
        for (int x = x0; x < largeur; x += dx)
          for (int v : echantillons(x, y)) {
            if (bits == 16) {
              Be16(brut, v);
              continue;
            }
            acc = (acc << bits) | uint32_t(v & ((1 << bits) - 1));
            if ((n += bits) == 8) {
              brut.append(char(acc));
              acc = 0;
              n = 0;
            }
          }
        if (n > 0) brut.append(char(acc << (8 - n)));
      }
    }
    return brut;
  }

  // The file, its image data in one IDAT chunk unless given.
  QByteArray Octets(const QByteArray& idat = QByteArray(), const QByteArray& apresIdat = QByteArray()) const {
    QByteArray b = SignaturePng() + EntetePng(uint32_t(largeur), uint32_t(hauteur), bits, type, entrelace);
    for (const auto& [nom, donnees] : blocs) b += BlocPng(nom, donnees);
    if (!palette.isEmpty()) b += BlocPng("PLTE", palette);
    if (!trns.isEmpty()) b += BlocPng("tRNS", trns);
    b += BlocPng("IDAT", idat.isNull() ? Zlib(Lignes()) : idat);
    return b + apresIdat + BlocPng("IEND", QByteArray());
  }
};

// A PNG of constant rows: the first row's bytes (filter None), then rows
// of filter Up and zeros, coded at zlib level 1 as they come, so that a
// picture of hundreds of megabytes costs a fraction of a second.
inline QByteArray PngLignesConstantes(uint32_t largeur, uint32_t hauteur, int bits, int type, const QByteArray& premiere,
                                      const QByteArray& blocs = QByteArray()) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 1), Z_OK);
  QByteArray idat;
  QByteArray sortie(1 << 20, '\0');
  auto pousse = [&](const QByteArray& ligne, int fin) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ligne.constData()));
    z.avail_in = uInt(ligne.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(sortie.data());
      z.avail_out = uInt(sortie.size());
      deflate(&z, fin);
      idat.append(sortie.constData(), sortie.size() - qsizetype(z.avail_out));
    } while (z.avail_out == 0);
  };
  EXPECT_EQ(premiere.size(), qsizetype((uint64_t(largeur) * uint64_t(CanauxPng(type) * bits) + 7) / 8));
  pousse(QByteArray(1, '\0') + premiere, Z_NO_FLUSH);
  QByteArray haut(premiere.size() + 1, '\0');
  haut[0] = 2;
  for (uint32_t y = 1; y < hauteur; ++y) pousse(haut, Z_NO_FLUSH);
  pousse(QByteArray(), Z_FINISH);
  deflateEnd(&z);
  QByteArray b = SignaturePng() + EntetePng(largeur, hauteur, bits, type) + blocs;
  // IDAT chunks of 1 MB, as writers split them.
  for (qsizetype i = 0; i < idat.size(); i += 1 << 20) b += BlocPng("IDAT", idat.mid(i, 1 << 20));
  return b + BlocPng("IEND", QByteArray());
}

}  // namespace zel::test
