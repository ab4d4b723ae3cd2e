/*
 * Gives every object of the object table a colour and a legend index for one staining mode, builds
 * the 256-entry legend table of that mode, and repaints the display image from the object map.
 * ObjetSelectionne decides which objects are stained, from the phase slot of each object and the
 * caller's tick test. passeCouleurs fills TabCouleurs and TabPalette, and tableLegende fills
 * PaletteLegende and sets LegendeOK. redimTables must size both object tables before either pass.
 * CouleursObjets stops after the tables, while ColoriageObjets also maps each label of Carte to a
 * pixel of Bitmap_image. NumerotationObjets prints object numbers on a Surface through the view
 * geometry Zoom, VIxo and VIyo.
 */
#include "objects/staining.h"

#include <QString>
#include <cmath>

#include "objects/colour_codes.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

bool ObjetSelectionne(int32_t i, const OptionsColoriage& opt) {
  const double p = CRound(TabObjets(i, 23));
  // Written as a negated range test, this also rejects a NaN phase, because both comparisons are
  // false.
  if (!(p >= 0 && p <= 8)) return false;
  const int32_t slot = TabPhases(int(p), 1);
  if (slot < 0 || slot > 7) return false;
  return !opt.phaseCochee || opt.phaseCochee(slot);
}

namespace {

Pixel24 gris(int v) { return Pixel24{uint8_t(v), uint8_t(v), uint8_t(v)}; }

// Colour and legend index of every object for the mode.
void passeCouleurs(int16_t mode, const OptionsColoriage& opt) {
  // Passed to CouleurIntensite, then stored as the object's legend index.
  int16_t position = 0;
  for (int32_t i = 1; i <= niobj; ++i) {
    // Unselected objects get light grey 250 with legend index 250, so they stay visible but
    // outside the mode's colours.
    if (!ObjetSelectionne(i, opt)) {
      TabCouleurs(i) = gris(250);
      TabPalette(i) = 250;
      continue;
    }
    switch (mode) {
      case kColoriageDirection: {
        // The rounded direction becomes both the colour argument and the legend index, which lines
        // up with the direction legend, where index c holds CouleurAngle(c).
        const int16_t e = int16_t(CRound(CRound(TabObjets(i, 5)) + 0.5));
        TabCouleurs(i) = CouleurAngle(e, opt.grisOrientation);
        TabPalette(i) = e;
        break;
      }
      case kColoriageIntensite:
        TabCouleurs(i) = CouleurIntensite(TabObjets(i, 6), 0, position);
        TabPalette(i) = position;
        break;
      case kColoriageEllipse: {
        const double c9 = TabObjets(i, 9);
        // Column 9 plus one, square-rooted; a negative column 9 gives 1. For example, c9 = 3 gives
        // v = 2.
        const double v = c9 < 0 ? 1.0 : std::sqrt(c9 + 1);
        TabCouleurs(i) = CouleurIntensite(v, 0, position);
        TabPalette(i) = position;
        break;
      }
      case kColoriagePhase: {
        // The legend index is the phase number itself, which tableLegende maps to the phase
        // colour.
        const int p = int(CRound(TabObjets(i, 23)));
        TabCouleurs(i) = PalettePhases(p);
        TabPalette(i) = int16_t(p);
        break;
      }
      case kColoriageGris:
        TabCouleurs(i) = gris(200);
        TabPalette(i) = 200;
        break;
      case kColoriageBoite: {
        const double c24 = TabObjets(i, 24);
        // For example, c24 = 30 gives v = 30 / 15 + 1 = 3; a negative c24 gives 1.
        const double v = c24 < 0 ? 1.0 : c24 / 15 + 1;
        TabCouleurs(i) = CouleurIntensite(v, 0, position);
        TabPalette(i) = position;
        break;
      }
      // The object keeps the kBlack colour and 0 index passed to redimTables.
      default:  // no staining: black, index 0
        break;
    }
  }
}

// Every mode starts from 256 entries. The intensity, ellipse and box modes share the CouleurNiveau
// ramp, and the phase and grey modes use a grey ramp whose lowest entries are phase colours.
void tableLegende(int16_t mode, const OptionsColoriage& opt) {
  PaletteLegende.redim(0, 255);
  switch (mode) {
    case kColoriageDirection:
      for (int c = 0; c <= 255; ++c) PaletteLegende(c) = CouleurAngle(int16_t(c), opt.grisOrientation);
      break;
    case kColoriageIntensite:
    case kColoriageEllipse:
    case kColoriageBoite:
      for (int c = 0; c <= 255; ++c) PaletteLegende(c) = CouleurNiveau(int16_t(c));
      break;
    case kColoriagePhase:
    case kColoriageGris:
      for (int c = 0; c <= 255; ++c) PaletteLegende(c) = gris(c);
      // Only indexes 0..min(NbmaxPhases, 8) are overwritten, so the grey indexes 200 and 250 used
      // by passeCouleurs keep their greys.
      for (int k = 0; k <= NbmaxPhases && k <= 8; ++k) PaletteLegende(k) = PalettePhases(k);
      break;
    default:
      for (int c = 0; c <= 255; ++c) PaletteLegende(c) = gris(c);
      break;
  }
  LegendeOK = kTrue;
}

// Both tables are indexed by object number, 1..niobj, with black and 0 as the values passed for
// the new entries.
void redimTables() {
  TabCouleurs.redim(1, niobj, kBlack);
  TabPalette.redim(1, niobj, 0);
}

}  // namespace

// Without objects nothing changes, not even the legend. Colours are computed only when ObjetsOK is
// set, but the legend is always rebuilt.
void CouleursObjets(int16_t mode, const OptionsColoriage& opt) {
  if (niobj <= 0) return;
  redimTables();
  ModeCouleur = mode;
  if (ObjetsOK) passeCouleurs(mode, opt);
  tableLegende(mode, opt);
}

void ColoriageObjets(int16_t mode, const OptionsColoriage& opt) {
  Progress p(ProgressPlace::AsItStands, true);
  p.setMax(Ymax);
  p.caption(Lang(QStringLiteral("Coloriage des ") + QString::number(niobj) + QStringLiteral(" objets"),
                 QStringLiteral("Staining ") + QString::number(niobj) + QStringLiteral(" objects")));
  // The progress caption is already shown when there are no objects; only the work is skipped.
  if (niobj <= 0) return;
  redimTables();
  passeCouleurs(mode, opt);
  tableLegende(mode, opt);

  // The display image takes the working image's bounds, and is resized only when those bounds
  // differ.
  if (Bitmap_image.lo1() != Image.lo1() || Bitmap_image.hi1() != Image.hi1() || Bitmap_image.hi2() != Image.hi2())
    Bitmap_image.redim(Image.lo1(), Image.hi1(), Image.lo2(), Image.hi2());
  const bool bordures = mode == kColoriageGris && opt.bordures;
  const int32_t n = niobj;
  // TabCouleurs starts at index 1, so shifting the pointer back by one lets couleurs[L] read
  // object L directly.
  const Pixel24* couleurs = TabCouleurs.data() - 1;  // index by object number
  Pixel24 phases[8];
  for (int k = 0; k < 8; ++k) phases[k] = PalettePhases(k);
  // The row length includes padding after the Xmax visible pixels.
  const int32_t largeur = Image.hi1() + 1;
  for (int32_t y = 0; y < Ymax; ++y) {
    p.setValue(y);
    const Pixel24* src = Image.row(y);
    Pixel24* dst = Bitmap_image.row(y);
    const int32_t* c = Carte.row(y);
    for (int32_t x = 0; x < Xmax; ++x) {
      // A label 1..n is an object. When boundaries are on, -1..-8 is a boundary pixel of slot
      // -L-1: for example, -3 takes phases[2]. Anything else is white.
      const int32_t L = c[x];
      if (L >= 1 && L <= n) dst[x] = couleurs[L];
      else if (bordures && L >= -8 && L <= -1) dst[x] = phases[-L - 1];
      else dst[x] = kWhite;
    }
    // The padding keeps the working image's bytes.
    for (int32_t x = Xmax; x < largeur; ++x) dst[x] = src[x];
  }
  // Completes the progress once the last row is written.
  p.caption("Affiche image", "Display image");
  p.setValue(Ymax);
}

void NumerotationObjets(Surface& picture, const OptionsColoriage& opt, bool direction) {
  if (niobj <= 0) return;
  Progress p(ProgressPlace::AsItStands, true);
  p.setMax(niobj);
  p.caption(Lang(QStringLiteral("Numérotation des ") + QString::number(niobj) + QStringLiteral(" objets"),
                 QStringLiteral("Numbering the ") + QString::number(niobj) + QStringLiteral(" objects")));
  picture.FontName = QStringLiteral("Courier New");
  for (int32_t i = 1; i <= niobj; ++i) {
    p.setValue(i);
    if (!ObjetSelectionne(i, opt)) continue;
    // Shifts the text left by about half its width, which grows with the digit count. Object 42
    // centred at (100, 50), with VIxo = VIyo = 0 and Zoom 2, prints at pixel ((100 - 8) * 2, (50 -
    // 6) * 2) = (184, 88).
    const int c = i < 10 ? 4 : i < 100 ? 8 : i < 1000 ? 12 : 16;
    const double xr = CRound(TabObjets(i, 1)), yr = CRound(TabObjets(i, 2));
    const int x = int(CRound((xr - c - VIxo) * Zoom));
    const int y = int(CRound((yr - 6 - VIyo) * Zoom));
    if (!direction) {
      // The text takes the inverse of the background pixel under its corner, and white when
      // GetPixel is negative. In direction mode the picture's ForeColor stays as it was.
      const int32_t fond = picture.GetPixel(x, y);
      picture.ForeColor = fond < 0 ? RGB(255, 255, 255) : RGB(255 - RedOf(fond), 255 - GreenOf(fond), 255 - BlueOf(fond));
    }
    picture.CurrentX = picture.FromPixelX(x);
    picture.CurrentY = picture.FromPixelY(y);
    picture.Print(QString::number(i));
  }
  // Leaves the picture with Arial and ForeColor 0, whatever it had before.
  picture.FontName = QStringLiteral("Arial");
  picture.ForeColor = 0;
}

}  // namespace zel
