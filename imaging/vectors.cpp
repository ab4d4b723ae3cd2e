#include "imaging/vectors.h"

#include <algorithm>

#include "shared/errors.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

float EchelleMeta = 48.0f;
ListeMeta ListeMetaVive;
int32_t nMeta = 0;
int32_t nMetaTextes = 0;
int16_t MetaDebut = kFalse;
Arr1<ListeMeta> ListesMeta(1, 6);
Arr2<float> TailleFenetres(0, 1, 0, 6, 0.0f);

namespace {

ZEL_ON_RESET([] {
  EchelleMeta = 48.0f;
  ListeMetaVive = ListeMeta();
  nMeta = 0;
  nMetaTextes = 0;
  MetaDebut = kFalse;
  ListesMeta.redim(1, 6);
  TailleFenetres.redim(0, 1, 0, 6, 0.0f);
});

// The common first steps of an append: the entry's index, and the live list
// cut or grown to the entries before it.
EntreesMeta& place() {
  if (MetaDebut) {
    MetaDebut = kFalse;
    nMeta = 1;
  } else {
    nMeta = nMeta + 1;
  }
  EntreesMeta& e = ListeMetaVive.entrees;
  if (e.size() != size_t(nMeta - 1)) e.resize(size_t(nMeta - 1));
  return e;
}

}  // namespace

void EntreesMeta::push_lignes(const float* xy, size_t n, float echelle) {
  const size_t k = points_.size();
  points_.resize(k + n);  // the new points are not written twice: see AllocateurGrandsBlocs
  Point* p = points_.data() + k;
  for (size_t j = 0; j < n; ++j) p[j] = {xy[2 * j] * echelle, xy[2 * j + 1] * echelle};
  const size_t mots = (k + n + 63) / 64;
  if (marques_.size() < mots) {
    marques_.resize(mots, 0);
    rangs_.resize(mots, uint32_t(autres_.size()));
  }
}

void EntreesMeta::resize(size_t n) {
  if (n >= points_.size()) {
    while (points_.size() < n) push_back(EntreeMeta{});
    return;
  }
  points_.resize(n);
  const size_t mots = (n + 63) / 64;
  marques_.resize(mots);
  rangs_.resize(mots);
  if (n % 64 != 0) marques_.back() &= (uint64_t(1) << (n % 64)) - 1;
  autres_.resize(mots == 0 ? 0 : rangs_.back() + size_t(std::popcount(marques_.back())));
}

void EntreesMeta::reserve(size_t n, size_t autres) {
  points_.reserve(n);
  marques_.reserve((n + 63) / 64);
  rangs_.reserve((n + 63) / 64);
  autres_.reserve(autres);
}

void MetaDeplacement(float x, float y, int32_t colour, int32_t fill, int32_t count) {
  // The count is a 16-bit field: refuse before anything is appended.
  if (count < -32768 || count > 32767)
    throw RuntimeError(kErrOverflow, QStringLiteral("MetaDeplacement"), QStringLiteral("Overflow"));
  place().push_back({x * EchelleMeta, y * EchelleMeta, colour, fill, int16_t(count)});
}

void MetaLigne(float x, float y) {
  const float xy[2] = {x, y};
  place().push_lignes(xy, 1, EchelleMeta);
}

void MetaLignes(const float* xy, size_t n) {
  if (n == 0) return;
  place().push_lignes(xy, n, EchelleMeta);
  nMeta = nMeta + int32_t(n - 1);
}

void MetaTexte(float x, float y, const QString& text) {
  EntreesMeta& e = place();
  nMetaTextes = nMetaTextes + 1;
  e.push_back({x * EchelleMeta, y * EchelleMeta, -(nMetaTextes + 1), -1, -1});
  ListeMetaVive.MetaTextes.resize(size_t(nMetaTextes));
  ListeMetaVive.MetaTextes.back() = text;
}

void MetaCommence(int k, float width, float height, bool zeroCounts) {
  MetaDebut = kTrue;
  if (ListeMetaVive.entrees.size() > 1) ListeMetaVive.entrees.resize(1);
  if (ListeMetaVive.MetaTextes.size() > 1) ListeMetaVive.MetaTextes.resize(1);
  if (zeroCounts) {
    nMeta = 0;
    nMetaTextes = 0;
  }
  TailleFenetres(0, k) = width;
  TailleFenetres(1, k) = height;
}

void MetaEnregistreListe(int k) {
  // MetaDebut still set: nothing was appended since the start.
  if (nMeta <= 0 || MetaDebut) return;
  ListeMeta& s = ListesMeta(k);
  s.entrees = ListeMetaVive.entrees;
  s.entrees.resize(std::min(size_t(nMeta), s.entrees.size()));
  if (nMetaTextes > 0) {
    // Slots of texts from earlier figures may have been cut: they stay empty.
    s.MetaTextes = ListeMetaVive.MetaTextes;
    s.MetaTextes.resize(size_t(nMetaTextes));
  }
}

void MetaPrevoit(size_t n, size_t debuts, int reprise) {
  EntreesMeta& e = ListeMetaVive.entrees;
  if (reprise != 0) {
    // Taken only when it is not much larger: its spare room would stay mapped.
    EntreesMeta& s = ListesMeta(reprise).entrees;
    if (s.capacity() >= n && s.capacity() - n <= n / 4) {
      e = std::move(s);
      s = EntreesMeta();
      e.clear();
    }
  }
  e.reserve(n, debuts);
}

void MetaTransfereListe(int k) {
  if (nMeta <= 0 || MetaDebut) return;
  ListeMeta& s = ListesMeta(k);
  EntreesMeta& e = ListeMetaVive.entrees;
  e.resize(std::min(size_t(nMeta), e.size()));
  // Moved, not copied: the entries list k held are freed and the live list
  // keeps no room, so that one record only stays in memory.
  s.entrees = std::move(e);
  e = EntreesMeta();
  if (nMetaTextes > 0) {
    s.MetaTextes = ListeMetaVive.MetaTextes;
    s.MetaTextes.resize(size_t(nMetaTextes));
  }
}

}  // namespace zel
