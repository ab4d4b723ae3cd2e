#pragma once
// GIF files written piece by piece from the format's layout, for the GIF
// tests: a logical screen with or without its global colour table, the
// extensions before each image, and images anywhere on the screen or off
// it, with a colour table of their own or not, interlaced or not, their
// indexes coded by an LZW coder of this file (Gif8 writes literal codes
// only). Nothing here uses the code under test.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "imaging/images_fixtures.h"

namespace zel::test {

// LZW codes written as a GIF stores them, each at the width given, from
// the low bits of the first byte on.
struct EcritureCodes {
  QByteArray octets;
  uint32_t tampon = 0;
  int bits = 0;

  EcritureCodes& operator()(int code, int largeur) {
    tampon |= uint32_t(code) << bits;
    bits += largeur;
    for (; bits >= 8; bits -= 8, tampon >>= 8) octets.append(char(tampon & 0xFF));
    return *this;
  }
  QByteArray fin() const { return bits > 0 ? octets + char(tampon & 0xFF) : octets; }
};

// Codes from a minimum size, each as wide as the reader's table needs by
// then: the first code after a clear adds no entry, each later one but the
// end code an entry, and the width grows once the next entry reaches
// 2^width (12 bits at most). From 1 bit, the second code after a clear is
// then 2 bits wide.
struct CodesALaLargeur {
  explicit CodesALaLargeur(int tailleMin)
      : clear(1 << tailleMin), largeurClear(tailleMin + 1), largeur(largeurClear), libre(clear + 2) {}

  CodesALaLargeur& operator()(int code) {
    e(code, largeur);
    if (code == clear) {
      largeur = largeurClear;
      libre = clear + 2;
      premier = true;
    } else if (code != clear + 1 && !std::exchange(premier, false) && libre < 4096 &&
               ++libre >= (1 << largeur) && largeur < 12) {
      ++largeur;
    }
    return *this;
  }

  EcritureCodes e;
  const int clear, largeurClear;
  int largeur, libre;  // the next code's width, the table's next entry
  bool premier = true;
};

// The LZW codes of a GIF image: a clear code, the indexes (each below
// 2^tailleMin) coded as strings, as coders write them, then the `enPlus`
// codes (literal indexes) and the end code. A full table is cleared, or,
// with `differee`, kept as it is (the format lets the clear wait).
inline QByteArray CodesLZW(const std::vector<uint8_t>& indexes, int tailleMin, bool differee = false,
                           const std::vector<int>& enPlus = {}) {
  const int clear = 1 << tailleMin;
  CodesALaLargeur ecrit(tailleMin);
  std::map<std::pair<int, int>, int> table;
  int suivant = clear + 2;
  auto efface = [&] {
    ecrit(clear);
    table.clear();
    suivant = clear + 2;
  };
  efface();
  int chaine = -1;
  for (const uint8_t k : indexes) {
    if (chaine < 0) {
      chaine = k;
      continue;
    }
    // A string whose code is wider than the next code can be (from 1 bit,
    // the second code after a clear is 2 bits wide) is written shorter.
    const auto trouvee = table.find({chaine, k});
    if (trouvee != table.end() && trouvee->second < (1 << ecrit.largeur)) {
      chaine = trouvee->second;
      continue;
    }
    ecrit(chaine);
    if (suivant < 4096) table[{chaine, k}] = suivant++;
    else if (!differee) efface();
    chaine = k;
  }
  if (chaine >= 0) ecrit(chaine);
  for (const int code : enPlus) ecrit(code);
  ecrit(clear + 1);
  return ecrit.e.fin();
}

// Data in sub-blocks of at most 255 bytes, then the empty block.
inline QByteArray SousBlocs(const QByteArray& donnees) {
  QByteArray b;
  for (qsizetype i = 0; i < donnees.size(); i += 255) {
    const qsizetype n = std::min<qsizetype>(255, donnees.size() - i);
    b.append(char(n));
    b.append(donnees.mid(i, n));
  }
  b.append('\0');
  return b;
}

// A graphic control extension whose first sub-block holds `longueur`
// bytes: the flags (a transparent index or not), the delay, the index,
// then zeros; shorter, the first of those only.
inline QByteArray ControleGif(int transparent, int longueur = 4) {
  QByteArray champs;
  champs.append(char(transparent >= 0 ? 1 : 0));
  Le16(champs, 0);
  champs.append(char(transparent >= 0 ? transparent : 0));
  champs = (champs + QByteArray(8, '\0')).left(longueur);
  return QByteArray("\x21\xF9", 2) + char(longueur) + champs + '\0';
}

// A colour table's bytes, padded with black to its size (a power of two).
inline QByteArray TableGif(const std::vector<Pixel24>& table) {
  QByteArray b;
  size_t taille = 2;
  while (taille < table.size()) taille *= 2;
  for (size_t i = 0; i < taille; ++i) {
    const Pixel24 c = i < table.size() ? table[i] : Pixel24{};
    b.append(char(c.r));
    b.append(char(c.g));
    b.append(char(c.b));
  }
  return b;
}

// The size bits of a table's flags: 2^(bits + 1) entries.
inline int BitsTableGif(size_t entrees) {
  int bits = 0;
  while ((size_t(2) << bits) < entrees) ++bits;
  return bits;
}

struct ImageGif {
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
  std::function<uint8_t(int, int)> index;  // at (x, y) of the image, y from its top
  std::vector<Pixel24> tableLocale;        // none when empty
  bool entrelacee = false;                 // rows stored in the four passes
  int tailleMin = 8;                       // the minimum code size
  bool differee = false;                   // CodesLZW
  std::vector<int> enPlus;                 // CodesLZW
  QByteArray avant;                        // the extensions written before the descriptor
};

struct EcranGif {
  int largeur = 0, hauteur = 0;
  std::vector<Pixel24> tableGlobale;  // none when empty
  int fond = 0;                       // the background index
  int bitsSansTable = 0;              // the size bits of the flags without a global table
  QByteArray version = "89a";
};

// The image's descriptor, its table and its codes.
inline QByteArray ImageGifOctets(const ImageGif& image) {
  QByteArray b(1, char(0x2C));
  Le16(b, image.gauche);
  Le16(b, image.haut);
  Le16(b, image.largeur);
  Le16(b, image.hauteur);
  int options = image.entrelacee ? 0x40 : 0;
  if (!image.tableLocale.empty()) options |= 0x80 | BitsTableGif(image.tableLocale.size());
  b.append(char(options));
  if (!image.tableLocale.empty()) b.append(TableGif(image.tableLocale));
  std::vector<int> lignes;
  for (int y = 0; y < image.hauteur; y += image.entrelacee ? 8 : 1) lignes.push_back(y);
  if (image.entrelacee) {
    for (int y = 4; y < image.hauteur; y += 8) lignes.push_back(y);
    for (int y = 2; y < image.hauteur; y += 4) lignes.push_back(y);
    for (int y = 1; y < image.hauteur; y += 2) lignes.push_back(y);
  }
  std::vector<uint8_t> indexes;
  for (const int y : lignes)
    for (int x = 0; x < image.largeur; ++x) indexes.push_back(image.index(x, y));
  b.append(char(image.tailleMin));
  b.append(SousBlocs(CodesLZW(indexes, image.tailleMin, image.differee, image.enPlus)));
  return b;
}

// The whole file: screen, images (each after its extensions), trailer.
inline QByteArray Gif(const EcranGif& ecran, const std::vector<ImageGif>& images) {
  QByteArray b = "GIF" + ecran.version;
  Le16(b, ecran.largeur);
  Le16(b, ecran.hauteur);
  const bool globale = !ecran.tableGlobale.empty();
  const int bits = globale ? BitsTableGif(ecran.tableGlobale.size()) : ecran.bitsSansTable;
  b.append(char((globale ? 0x80 : 0) | 0x70 | bits));
  b.append(char(ecran.fond));
  b.append('\0');
  if (globale) b.append(TableGif(ecran.tableGlobale));
  for (const ImageGif& image : images) b.append(image.avant + ImageGifOctets(image));
  b.append(char(0x3B));
  return b;
}

}  // namespace zel::test
