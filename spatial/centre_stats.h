#pragma once
// Compaction statistics of the centres of the analysis window, from the sums
// of the vector loop: the texts of the control window's labels and the
// tab-separated text that its "Copy C S R" button puts on the clipboard.
#include <QString>
#include <cstdint>
#include <optional>

#include "spatial/centre_vectors.h"

namespace zel {

struct EntreeCompaction {
  double rayonCC = 0, bordureCC = 0;  // as the text reports them
  float r = 0, b = 0;                 // as the computation used them
  int32_t xmax = 0, ymax = 0;
  int32_t nobjsel = 0;                // centres kept
  int32_t n = 0;                      // window centres
  int64_t m = 0;                      // vectors counted
  double sommeL = 0, sommeV = 0, sommeA = 0, sommeD = 0, nReel = 0;
  double facteur = 1;                 // 1, or the pixel size when lengths are shown in the user's unit
  double echelle = 1;                 // pixel size, reported on the last line
  QString unite;                      // the main window's unit
  bool anglais = false;
};

// A label's new text; nullopt = the label keeps its text.
struct SortieCompaction {
  std::optional<QString> lblDmoyD, lblDmoyDm, lblSmoy, lblDmoy, lblDmin, lblDminN, lblDmaxc, lblCvoisin,
      lblSvoisin, lblRvoisin;
  QString texte;   // the clipboard text, lines ended by CR LF
  double Dv = 0;   // mean nearest-neighbour distance in pixels (0 when not computed)
  double Dm = 0, Sm = 0, Dg = 0, Dc = 0, C = 0, S = 0, R = 0;
};

SortieCompaction Compaction(const EntreeCompaction& e);
// The counts and sums of a vector loop, the other inputs left as they are.
void SommesDesVecteurs(EntreeCompaction& e, const ResultatVecteurs& r);

}  // namespace zel
