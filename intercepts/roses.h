#pragma once
// Roses of intercepts in frmInterceptsTAV: the rose of intercepts, the rose
// of traverses, the rose of boundary directions or the characteristic shape,
// as the spectrum window chooses, with the curve rebuilt from the Fourier
// series up to the cut-off, the secondary directions, the principal
// directions, the traverse tensor, the reference axes, the scale bar, two
// text lines, the table of the window and the record of saved list 6.
#include "shared/array.h"

namespace zel {

struct OptionsFigures;

// S(α) (boundary = false) or B(α), the series with harmonics 1..kmax/2,
// every harmonic of B weighted by 1 − 4k².
double SerieIntercepts(double alpha, bool bordures);

// Draws the rose with these settings of the main window (the X-angle box is
// normalised in them). Reads the results of FourierIntercepts, which runs
// just before.
void RosesIntercepts(OptionsFigures& o);

}  // namespace zel
