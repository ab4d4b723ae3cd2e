/*
 * Turns orientations, shape-measure values and legend steps into 24-bit colours. The table of
 * class limits, `ClassesCouleur`, is filled once at start-up by a static object and again on every
 * reset. `CouleurIntensite` finds the class of a value in one group of that table, returns its
 * colour on the class ramp and writes the value's legend step. `CouleurNiveau` turns a legend step
 * back into the same class and fraction, so a legend drawn from steps matches the stained objects.
 */
#include "objects/colour_codes.h"

#include <QString>

#include "platform/dialogs.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

Arr1<double> ClassesCouleur;

void InitialiseClassesCouleur() {
  static const double limits[10] = {0, 1, 1.5, 2, 3, 4, 6, 8, 12, 22};
  ClassesCouleur.redim(0, 39, 0.0);
  for (int k = 0; k <= 3; ++k) {
    for (int i = 0; i < 10; ++i) ClassesCouleur(10 * k + i) = limits[i];
    ClassesCouleur(10 * k) = 10 * k;
  }
}

namespace {
ZEL_ON_RESET(&InitialiseClassesCouleur);
struct InitClasses {
  InitClasses() { InitialiseClassesCouleur(); }
} initClasses;

uint8_t channel(double v) { return uint8_t(CRound(v)); }
// `Pixel24` is built blue first, then green, then red, while `rgbOf` takes red, green, blue; each
// channel is rounded by `CRound`.
Pixel24 rgbOf(double r, double g, double b) { return Pixel24{channel(b), channel(g), channel(r)}; }

// The nine class ramps at fraction t of their class.
Pixel24 couleurClasse(int i, double t) {
  switch (i) {
    case 1: return rgbOf(0, 0, 0);
    case 2: return rgbOf(191 - 127 * t, 63 * t, 255);
    case 3: return rgbOf(63, 63 + 127 * t, 255 - 63 * t);
    case 4: return rgbOf(63, 191 + 31 * t, 191 - 127 * t);
    case 5: return rgbOf(63 + 191 * t, 223 + 31 * t, 63 - 63 * t);
    case 6: return rgbOf(255, 255 - 191 * t, 63 * t);
    case 7: return rgbOf(255 - 63 * t, 63 + 63 * t, 63);
    case 8: return rgbOf(191 + 63 * t, 127 + 63 * t, 63 + 127 * t);
    case 9: return rgbOf(255 - 31 * t, 191 + 31 * t, 191 + 31 * t);
    default: return rgbOf(230, 230, 230);
  }
}
}  // namespace

Pixel24 CouleurAngle(int16_t a, bool gris) {
  if (a < 0) {
    MsgBox(QStringLiteral("angle < 0 : ") + QString::number(a), vbExclamation);
    return kBlack;
  }
  if (gris) {
    double g;
    // The grey ramp runs from 230 at 0° down to 50 at 90° and back up to 230 at 180°, so the ends
    // of the half-turn match.
    if (a <= 90) g = 230 - 2 * a;
    else if (a <= 180) g = 2 * a - 130;
    else return kWhite;
    return rgbOf(g, g, g);
  }
  if (a > 180) return kWhite;
  // Each 30° sector blends linearly between two hues with t from 0 to 1; for example a = 45 gives
  // t = 0.5 and red 191.5, green 255, blue 63.5 before rounding. The last sector ends at 255, 127,
  // 128, close to the start colour, so the wheel is cyclic.
  if (a < 30) { double t = (a - 0) / 30.0; return rgbOf(255, 127 + 127 * t, 127 - 127 * t); }
  if (a < 60) { double t = (a - 30) / 30.0; return rgbOf(255 - 127 * t, 255, 127 * t); }
  if (a < 90) { double t = (a - 60) / 30.0; return rgbOf(127 - 127 * t, 255, 127 + 127 * t); }
  if (a < 120) { double t = (a - 90) / 30.0; return rgbOf(127 * t, 255 - 127 * t, 255); }
  if (a < 150) { double t = (a - 120) / 30.0; return rgbOf(127 + 127 * t, 127 - 127 * t, 255); }
  double t = (a - 150) / 30.0;
  return rgbOf(255, 127 * t, 255 - 127 * t);
}

Pixel24 CouleurIntensite(double v, int16_t k, int16_t& position) {
  if (k < 0 || k > 3) k = 0;
  auto C = [k](int i) { return ClassesCouleur(10 * k + i); };
  if (v < C(0)) {
    position = 0;
    return rgbOf(230, 230, 230);
  }
  for (int i = 1; i <= 9; ++i) {
    if (C(i - 1) <= v && v < C(i)) {
      double t = (v - C(i - 1)) / (C(i) - C(i - 1));
      // Each class takes 32 legend steps. For example, v = 2.5 in group 0 falls between limits 2
      // and 3, so i = 4 and t = 0.5, giving step 96 + 16 = 112.
      position = int16_t(CRound(32 * (i - 1) + 32 * t));
      return couleurClasse(i, t);
    }
  }
  // Values at or above the last limit get grey and leave `position` untouched.
  return rgbOf(230, 230, 230);
}

Pixel24 CouleurNiveau(int16_t level) {
  if (level > 255) return kWhite;
  if (level < 1) return kBlack;
  // This inverts the step formula: 112 / 32 + 1 = class 4 and (112 % 32) / 32 = 0.5, the same
  // colour as v = 2.5 above.
  return couleurClasse(level / 32 + 1, (level % 32) / 32.0);
}

}  // namespace zel
