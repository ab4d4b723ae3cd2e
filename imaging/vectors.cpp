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

// The common first steps of an append: the entry's index, the live list cut
// or grown to it, and its point in single precision.
EntreeMeta& ajoute(float x, float y) {
  if (MetaDebut) {
    MetaDebut = kFalse;
    nMeta = 1;
  } else {
    nMeta = nMeta + 1;
  }
  auto& e = ListeMetaVive.entrees;
  e.resize(size_t(nMeta));
  EntreeMeta& n = e.back();
  n.MetaX = x * EchelleMeta;
  n.MetaY = y * EchelleMeta;
  return n;
}

}  // namespace

void MetaDeplacement(float x, float y, int32_t colour, int32_t fill, int32_t count) {
  // The count is a 16-bit field: refuse before anything is appended.
  if (count < -32768 || count > 32767)
    throw RuntimeError(kErrOverflow, QStringLiteral("MetaDeplacement"), QStringLiteral("Overflow"));
  EntreeMeta& n = ajoute(x, y);
  n.MetaCouleur = colour;
  n.MetaRemplissage = fill;
  n.MetaStyle = int16_t(count);
}

void MetaLigne(float x, float y) {
  EntreeMeta& n = ajoute(x, y);
  n.MetaCouleur = -1;
  n.MetaRemplissage = -1;
  n.MetaStyle = -1;
}

void MetaTexte(float x, float y, const QString& text) {
  EntreeMeta& n = ajoute(x, y);
  nMetaTextes = nMetaTextes + 1;
  n.MetaCouleur = -(nMetaTextes + 1);
  n.MetaRemplissage = -1;
  n.MetaStyle = -1;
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
  size_t n = std::min(size_t(nMeta), ListeMetaVive.entrees.size());
  s.entrees.assign(ListeMetaVive.entrees.begin(), ListeMetaVive.entrees.begin() + qsizetype(n));
  if (nMetaTextes > 0) {
    // Slots of texts from earlier figures may have been cut: they stay empty.
    s.MetaTextes = ListeMetaVive.MetaTextes;
    s.MetaTextes.resize(size_t(nMetaTextes));
  }
}

void MetaPrevoit(size_t n) { ListeMetaVive.entrees.reserve(n); }

void MetaTransfereListe(int k) {
  if (nMeta <= 0 || MetaDebut) return;
  ListeMeta& s = ListesMeta(k);
  std::vector<EntreeMeta>& e = ListeMetaVive.entrees;
  e.resize(std::min(size_t(nMeta), e.size()));
  // The saved list's former room goes back to the live list for the next
  // record, whose pages are then already mapped.
  s.entrees.swap(e);
  e.clear();
  if (nMetaTextes > 0) {
    s.MetaTextes = ListeMetaVive.MetaTextes;
    s.MetaTextes.resize(size_t(nMetaTextes));
  }
}

}  // namespace zel
