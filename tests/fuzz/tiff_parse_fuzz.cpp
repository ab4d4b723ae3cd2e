// The TIFF directory parse and the row reading on a byte buffer, as the
// image open uses them, without windows.
#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer f(&octets);
  f.open(QIODevice::ReadOnly);
  const zel::TiffFormat t = zel::AnalyseFormatTIFF(f, QStringLiteral("entree.tif"));
  if (t.statut != zel::kTiffGris && t.statut != zel::kTiffRVB) return 0;
  if (t.canaux != 1 && t.canaux != 3) __builtin_trap();  // an accepted file always has 1 or 3 samples

  // Rows wider than a few megabytes only repeat the same work on more
  // memory than the fuzzing allows; the open target reads them whole.
  const uint64_t octetsLigne = uint64_t(t.canaux) * t.largeur;
  if (octetsLigne > (4u << 20)) return 0;
  zel::Pixel24 palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = zel::Pixel24{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  const size_t largeur = t.largeur;
  std::vector<uint8_t> ligne(size_t(t.canaux) * largeur);
  std::vector<zel::Pixel24> pixels(largeur);
  std::vector<int32_t> carte(largeur);
  // At most a few megabytes of rows per input: a tall declared image made
  // of missing rows only repeats the same zero-filling.
  const uint64_t budget = 8u << 20;
  uint64_t lus = 0;
  for (uint32_t y = 0; y < t.hauteur && lus <= budget; ++y, lus += ligne.size() + 64) {
    zel::LitLigneTIFF(f, t, y, ligne.data());
    zel::ConvertitLigneTIFF(ligne.data(), t.canaux, int32_t(largeur), palette, pixels.data(), carte.data());
  }
  return 0;
}
