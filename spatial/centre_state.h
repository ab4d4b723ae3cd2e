#pragma once
// State of the centre-to-centre analysis (module Covariogramme): the
// geometric parameters taken from the control window's sliders and the
// centres kept by the last computation. Lengths are in image pixels.
#include <cstdint>

#include "shared/array.h"

namespace zel {

extern double RayonCC;     // centre-to-centre radius
extern double BordureCC;   // boundary margin of the analysis window
extern int32_t Dmax;       // the smaller of Xmax and Ymax
extern double RayonCov;    // covariogram radius (inner circle of the ring)
extern double LargeurCov;  // ring width; the outer circle is RayonCov + LargeurCov

// Centres(k, 0..1) = x, y of the k-th kept centre (rows 1..NbCentresFry),
// LignesCentres(k) the object row it came from. The count is the
// computation's own: the shared nobjsel is overwritten by other analyses.
extern Arr2<int32_t> Centres;
extern Arr1<int32_t> LignesCentres;
extern int32_t NbCentresFry;

}  // namespace zel
