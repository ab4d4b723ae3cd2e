/*
 * Works out, from the object and phase tables a count leaves, the areas the modal fractions divide
 * by and the percentage texts of each phase. The mean row niobj+1 gets its box columns first. Its
 * mean grain length then sets the measuring rectangle's margin and FacteurSurface, a mask phase
 * takes its own area out, and SurfAnalyse(0) (image) and SurfAnalyse(1) (frame pixels) become the
 * divisors of the labels.
 */
#include "objects/modal.h"

#include <cmath>

#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

AffichageFraction FractionModale(const OptionsFraction& opt) {
  AffichageFraction out;
  if (!ObjetsOK) return out;
  // The table must hold the two mean rows after the niobj object rows; otherwise fait stays false
  // and every label is left unchanged.
  if (TabObjets.hi1() < niobj + 2 || niobj < 0) return out;
  out.fait = true;
  const int32_t m1 = niobj + 1;

  // Mean box row, computed once per object table.
  if (TabObjets(m1, 24) == 0 && niobj > 0) {
    // A zero in column 24 of the mean row marks it as not yet filled; widths and heights are
    // averaged from the per-object differences 18-19 and 20-21.
    double s18 = 0, s20 = 0, s22 = 0, s24 = 0, s25 = 0;
    for (int32_t i = 1; i <= niobj; ++i) {
      s18 += TabObjets(i, 18) - TabObjets(i, 19);
      s20 += TabObjets(i, 20) - TabObjets(i, 21);
      s22 += TabObjets(i, 22);
      s24 += TabObjets(i, 24);
      s25 += TabObjets(i, 25);
    }
    TabObjets(m1, 18) = s18 / niobj;
    TabObjets(m1, 20) = s20 / niobj;
    TabObjets(m1, 22) = s22 / niobj;
    TabObjets(m1, 24) = s24 / niobj;
    TabObjets(m1, 25) = s25 / niobj;
  }

  // Mean grain length: no correction when it is not positive or reaches the image size.
  const double v = TabObjets(m1, 18);
  const double d = (v > 0 && v < Xmax && v < Ymax) ? v : 0;

  if (opt.grainMoyActif) {
    // The rectangle is inset by d/2 on each side: a 400 x 300 image with d 20 gives a 380 x 280
    // rectangle at (10, 10), and FacteurSurface 106400 / 120000, about 0.887.
    Cadres(0, 0) = d / 2;
    Cadres(0, 1) = d / 2;
    Cadres(0, 2) = Xmax - d;
    Cadres(0, 3) = Ymax - d;
    if (opt.grainMoyCoche) {
      FacteurSurface = (Xmax - d) * (Ymax - d) / (double(Xmax) * double(Ymax));
      out.rectangleVisible = true;
    } else {
      FacteurSurface = 1.0;
      out.rectangleVisible = false;
    }
  } else {
    FacteurSurface = 1.0;
    out.rectangleVisible = false;
  }

  const double aireImage = double(Xmax) * double(Ymax);
  const bool masqueValide = opt.masque && NomaxPhase >= 0 && NomaxPhase <= 8;
  if (opt.masque) {
    double S = aireImage;
    if (masqueValide) {
      const int32_t m = NomaxPhase;
      const int32_t slot = TabPhases(m, 1);
      if (slot >= 0 && slot <= 7) out.LabelMode[size_t(slot)] = Pourcentage(TabPhases(m, 3), S);
      S = aireImage - TabPhases(m, 3);
    }
    if (opt.grainMoyCoche && S > 0) {
      // With a mask, the remaining area is treated as a square whose side shrinks by d: S 10000
      // and d 20 give c 80, FacteurSurface 0.64 and S 6400.
      const double c = std::sqrt(S) - d;
      FacteurSurface = c * c / S;
      S = c * c;
    }
    SurfAnalyse(0) = S;
  } else {
    SurfAnalyse(0) = aireImage * FacteurSurface;
  }

  if (opt.bordureActif) {
    // Rows past 8, and rows whose slot (column 1) is outside 0..7, get no label; the area is
    // column 3, plus the border pixels of column 5 when ticked.
    for (int i = 0; i <= NbmaxPhases && i <= 8; ++i) {
      const int32_t k = TabPhases(i, 1);
      if (k < 0 || k > 7) continue;
      double A = TabPhases(i, 3);
      if (opt.bordureCoche) A += TabPhases(i, 5);
      out.LabelMode[size_t(k)] = Pourcentage(A, SurfAnalyse(0));
      out.LabelObjets[size_t(k)] = QString::number(TabPhases(i, 4));
    }
  }

  // With an empty frame, SurfAnalyse(1) keeps its previous value and no LabelModeI text is
  // produced.
  if (NpixCadre > 0) {
    if (opt.masque) {
      if (masqueValide) {
        if (NomaxPhase <= 7) out.LabelModeI[size_t(NomaxPhase)] = Pourcentage(NpixPhase(NomaxPhase), NpixCadre);
        SurfAnalyse(1) = NpixCadre - NpixPhase(NomaxPhase);
      } else {
        SurfAnalyse(1) = NpixCadre;
      }
    } else {
      SurfAnalyse(1) = NpixCadre * FacteurSurface;
    }
    // These labels go by phase row, not slot, over rows 0 to min(NbmaxPhases, 7); border pixels
    // count only once a count has found objects.
    for (int i = 0; i <= NbmaxPhases && i <= 7; ++i) {
      double part = NpixPhase(i);
      if (opt.bordureCoche && niobj > 0) part = TabPhases(i, 5) + NpixPhase(i);
      out.LabelModeI[size_t(i)] = Pourcentage(part, SurfAnalyse(1));
    }
  }
  return out;
}

}  // namespace zel
