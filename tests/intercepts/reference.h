#pragma once
// The intercept count written step by step as the scan-line rules state it:
// a full profile per line cleared from a zero copy, every position scored.
// Slow and plain; the fast count must give exactly the same tables.
#include "shared/array.h"

namespace zel::test {

struct ComptageReference {
  Arr2<double> NInter, EcartInter;
  Arr3<int32_t> HistoInter;
  Arr1<int32_t> NbLignes;
  int CSDLmax = 0;
  int ignorees = 0;
};

// Reads the image, phases, objects and Cadres row 1 of the shared state.
ComptageReference CompteReference(int pasAngle, int interligne, bool alt, int pasCSD, const int poids[10], int h,
                                  int seuil);

// The pixel counts of the counting frame (Cadres row 2), pixel by pixel:
// NpixPhase(0..NomaxPhase), their sum over the counted phase rows in (8),
// and NpixCadre.
struct PixelsReference {
  double NpixPhase[9] = {};
  double NpixCadre = 0;
};
PixelsReference ComptePixelsReference(bool demiFiltre, int h);

}  // namespace zel::test
