#pragma once
// Fourier analysis of the intercept counts: the counts of the checked phases
// summed into row 8, the traverse tensor, the even harmonics of the count
// N(θ), and their spectrum in frmFourier with the marker of the cut-off that
// smooths the roses of intercepts.
#include <QString>

#include "shared/array.h"

namespace zel {

struct OptionsFigures;

extern double nDirections;             // directions counted: 180 / PasAngle
extern Arr1<double> FourierC;          // (0) mean count; (k) amplitude of harmonic 2k
extern Arr1<double> FourierPhi;        // (k) phase of harmonic 2k, radians
extern double kmax;                    // cut-off harmonic of the roses, even
extern Arr1<double> TenseurTraverses;  // (0) long-axis angle, degrees; (1) a, (2) b, pixels

// Coefficients of the even harmonics of counts n(0), n(s), ... at the step s
// (degrees, a divisor of 180): C(0) the mean, C(k) and Phi(k) for
// k <= 180/s/2 - 1, so that n(θ) = C(0) + Σ C(k)·cos(2k(θ − Phi(k))).
// Entries beyond are 0.
void CoefficientsFourier(const Arr2<double>& n, int ligne, int pas, Arr1<double>& C, Arr1<double>& Phi);

// Traverse tensor of the mean chord r(θ) = npix / n(θ) over the angles where
// n(θ) > 0: (angle, a, b). False when no angle has intercepts.
bool TenseurDesTraverses(const Arr2<double>& n, int ligne, int pas, double npix, Arr1<double>& tenseur);

// The cut-off typed in the spectrum window: clamped to 0..nDirections, an
// odd rounded value lowered by one; a text that is not a number keeps the
// last cut-off. The box shows the value used when it differs from the text.
double LitCoupure(const QString& texte, double dernier, double directions, bool& reecrire);

// Sums the checked phase rows into row 8, computes the tensor and the
// coefficients, draws the spectrum and shows frmFourier. False, after its
// message, when a checked phase has no pixel, no phase is checked or no
// direction has intercepts: the earlier results and spectrum stay.
bool FourierIntercepts(OptionsFigures& o);

// The Fourier analysis and, when it succeeded, the roses, with the main
// window's settings (the count, the spectrum window's commands).
bool FourierEtRoses();
// The "Fourier + Roses" command: the same, then the direction list of the
// grain-size window. The grain-size window calls it as it is.
void AnalyseFourierRoses();

}  // namespace zel
