#pragma once
// Vector drawing lists: every stroke, filled outline and text a figure draws
// is mirrored here so that the figure can later be written as a metafile.
#include <QString>
#include <cstdint>
#include <vector>

#include "shared/array.h"

namespace zel {

// One recorded entry. x and y are the drawing point times EchelleMeta.
// couleur: pen colour (>= 0) of a start entry, -1 for a line point,
// -(k + 1) for text k. remplissage: fill colour or -1. style: the count of
// a start entry (-1 = path start), -1 for the other kinds.
struct EntreeMeta {
  float MetaX = 0, MetaY = 0;
  int32_t MetaCouleur = -1;
  int32_t MetaRemplissage = -1;
  int16_t MetaStyle = -1;
  bool operator==(const EntreeMeta&) const = default;
};

// A list of entries (entry i = entrees[i - 1]) and its texts
// (text k = MetaTextes[k - 1]).
struct ListeMeta {
  std::vector<EntreeMeta> entrees;
  std::vector<QString> MetaTextes;
  int32_t Longueur() const { return int32_t(entrees.size()); }
  // 1-based access; range-checked outside release builds.
  const EntreeMeta& operator()(int i) const {
    ZEL_CHECK_INDEX(i, 1, int(entrees.size()), "ListeMeta");
    return entrees[size_t(i - 1)];
  }
  EntreeMeta& operator()(int i) {
    ZEL_CHECK_INDEX(i, 1, int(entrees.size()), "ListeMeta");
    return entrees[size_t(i - 1)];
  }
  bool operator==(const ListeMeta&) const = default;
};

extern float EchelleMeta;        // 48, applied to every recorded point
extern ListeMeta ListeMetaVive;  // the live list the figures record into
extern int32_t nMeta;            // entries of the live list
extern int32_t nMetaTextes;      // texts appended since it was last set to 0
extern int16_t MetaDebut;        // true (-1): the next append restarts the list
extern Arr1<ListeMeta> ListesMeta;  // (1..6) saved lists; 4 is unused
extern Arr2<float> TailleFenetres;  // (0..1, 0..6) width, height of each list's surface

// Saved list numbers.
enum : int16_t {
  kListeFormeMoyenne = 1,
  kListeTenseurMoyen = 2,
  kListeRoseDirections = 3,
  kListeFormesImage = 5,
  kListeRosesIntercepts = 6,
};

// Appends a figure start (count >= 1: the figure is this entry and the
// count - 1 that follow; drawn through its first count - 1 points, filled
// unless fill is -1) or a path start (count -1). A count that does not fit
// in 16 bits throws RuntimeError 6 and appends nothing.
void MetaDeplacement(float x, float y, int32_t colour, int32_t fill, int32_t count);
// Appends a line point: a line from the previous point to this one.
void MetaLigne(float x, float y);
// Appends a text anchored at its top left, and the text.
void MetaTexte(float x, float y, const QString& text);

// Recorder protocol. Start: sets MetaDebut, cuts the live list to its first
// entry and text, stores the surface size of list k; zeroCounts also sets
// nMeta and nMetaTextes to 0 (the shapes drawn on the image do).
void MetaCommence(int k, float width, float height, bool zeroCounts = false);
// End: copies the live list into saved list k when something was appended
// since the start; the texts too when nMetaTextes > 0. Otherwise list k keeps
// its previous content.
void MetaEnregistreListe(int k);
// The same, moving the live list's entries into saved list k instead of
// copying them (the live list is left empty, keeping the room the saved list
// had): for the long records of the shapes drawn on the image.
void MetaTransfereListe(int k);
// Room for n entries in the live list, so that a long record is not copied
// as it grows.
void MetaPrevoit(size_t n);

}  // namespace zel
