#pragma once
// Shapes fitted to the measured objects and to the rows of the companion
// export, stamped into the display copy of the image and recorded, with a
// frame and a scale bar, into the saved vector list of the image shapes.
#include <QString>
#include <cstdint>
#include <functional>

#include "shared/array.h"

namespace zel {

// The main window's choices the drawings read.
struct ChoixFormes {
  bool boite = false, cercle = false, ellipse = false, tenseur = false;
  bool axeA = false, axeB = false;
  int facteurA = 1;  // length factor of the long-axis line
  QString echelle;   // scale-bar length as typed
  QString unite;
};

// Record scale of the export ellipses: 1 while both sides are at most 1200
// pixels, else 1200 over the longer side.
float EchelleEllipses(int32_t W, int32_t H);
// Legend label of an averaging method of the export; `pluriel` adds the
// plural where the label has one.
QString LibelleMethodeEllipses(double chx, bool pluriel, bool anglais);
// The averaging method of a row's chx field; -1 when it names none.
int MethodeEllipses(double chx);

// The shapes of objects 1..niobj whose phase slot passes `retenu`; `avance`
// is told every object number. Saved list 5 then holds the record.
void TraceFormesObjets(const ChoixFormes& c, const std::function<bool(int slot)>& retenu,
                       const std::function<void(int32_t)>& avance = {});
// The mean shapes of export rows 1..n (fields of TabFaces) at the centres of
// their regions; rows without objects are skipped.
void TraceEllipsesExport(const ChoixFormes& c, const Arr2<double>& faces, int32_t n,
                         const std::function<void(int32_t)>& avance = {});

}  // namespace zel
