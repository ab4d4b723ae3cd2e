/*
 * Handles the hand edits on the picture: free drawing with a brush, colour-region selection and
 * bucket painting, and turning a dragged rectangle into a new phase. Edits write Image, and
 * drawing also writes Bitmap_image. While the image view is visible, the same pixels are drawn on
 * it directly. RegionCouleur is the shared core: it fills from a seed through pixels of the seed's
 * exact colour, and SelectionObjet counts, PeindreObjet repaints and SelectionPhase repeats that
 * region.
 */
#include "preprocessing/hand_edits.h"

#include <algorithm>
#include <cmath>

#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/image_view.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "preprocessing/frmMessage.h"
#include "preprocessing/phase_palette.h"
#include "preprocessing/redisplay.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

// Offsets from the brush centre, read in step with PinceauDy: index 0 is the centre, 1 to 8 go
// round the 3 x 3 square and 9 to 20 round the 5 x 5 square less its corners.
const int PinceauDx[21] = {0, 0, -1, -1, -1, 0, 1, 1, 1, 1, 0, -1, -2, -2, -2, -1, 0, 1, 2, 2, 2};
const int PinceauDy[21] = {0, -1, -1, 0, 1, 1, 1, 0, -1, -2, -2, -2, -1, 0, 1, 2, 2, 2, 1, 0, -1};
const int PinceauN[5] = {0, 3, 8, 14, 20};

namespace {

Inondation regionInonde;
// Kept at image size and zeroed again after each fill, so a call pays only for the pixels it took,
// not for clearing the whole map.
std::vector<uint8_t> regionVue;  // visited map, all zero between fills

ZEL_ON_RESET([] {
  regionInonde.Pris().clear();
  regionVue.clear();
});

// Index of a brush list, as its items "1".."5" give it.
int brossePinceau(const ComboBox* liste) { return liste ? std::clamp(liste->ListIndex(), 0, 4) : 0; }

// The image view's picture while the view is shown.
Surface* vueMontree() {
  if (!isLoaded<frmVImage>() || !form<frmVImage>().Visible()) return nullptr;
  return &form<frmVImage>().Picture2.surface();
}

// Image pixel (x, y) drawn on the view: a Zoom x Zoom box from Zoom 2 on,
// a single point below.
void pointVue(Surface& s, int32_t x, int32_t y, int32_t couleur) {
  // Example at Zoom 3 with x - VIxo = 2: the box covers view x 6 to 8.
  const double u = (x - VIxo) * Zoom, v = (y - VIyo) * Zoom;
  if (Zoom >= 2) s.Line(u, v, (x - VIxo + 1) * Zoom - 1, (y - VIyo + 1) * Zoom - 1, couleur, true, true);
  else s.Line(u, v, u, v, couleur, true, true);
}

// Colour value of the bucket: the paint swatch with the paint tool, else white.
int32_t couleurSeau() {
  const PhasePaletteControls& c = PalettePhasesControles();
  return OutilPeindreChoisi() && c.Shape8 ? c.Shape8->FillColor() : RGB(255, 255, 255);
}

Pixel24 pixelDeValeur(int32_t c) {
  // Splits a colour value into bytes, low byte red. RGB(255, 128, 0) = 33023 gives r 255, g 128
  // and b 0, which are stored in Pixel24 field order b, g, r.
  const int32_t r = c % 256, g = (c % 65536 - r) / 256, b = (c % 16777216 - 256 * g - r) / 65536;
  return Pixel24{uint8_t(std::clamp(b, 0, 255)), uint8_t(std::clamp(g, 0, 255)), uint8_t(std::clamp(r, 0, 255))};
}

struct PointeurOccupe {
  // The busy pointer is restored on every way out, early returns included.
  PointeurOccupe() { SetBusyPointer(true); }
  ~PointeurOccupe() { SetBusyPointer(false); }
};

}  // namespace

void DessineTrait(int32_t x, int32_t y, int16_t mode) {
  if (CouleurCrayon < 0) {
    MsgBox(QString::fromUtf8("erreur lecture pixel mémoire : ") + QString::number(CouleurCrayon), vbCritical);
    CouleurCrayon = 16777215;
    MsgBox(QString::fromUtf8("erreur lecture pixel mémoire : ") + QString::number(CouleurCrayon), vbCritical);
  }
  // Mode 1 draws in the chosen colour, with CouleurChoisie 1 red, 2 green and 3 blue; any other
  // mode erases to white.
  const Pixel24 c = mode == 1 ? Pixel24{uint8_t(std::clamp(CouleurChoisie(3), 0, 255)),
                                        uint8_t(std::clamp(CouleurChoisie(2), 0, 255)),
                                        uint8_t(std::clamp(CouleurChoisie(1), 0, 255))}
                              : kWhite;
  const int brosse = brossePinceau(PalettePhasesControles().Combo2);
  Surface* vue = vueMontree();
  // The brush is stamped at each step of the segment from the last point to this one, and this
  // point then becomes the next start.
  PasSegment(xprec, yprec, x, y, [&](int32_t u, int32_t v) {
    PixelsPinceau(brosse, u, v, [&](int32_t px, int32_t py) {
      Image(px, py) = c;
      Bitmap_image(px, py) = c;
      if (vue) pointVue(*vue, px, py, CouleurCrayon);
    });
  });
  xprec = x;
  yprec = y;
  if (vue) form<frmVImage>().Picture2.Refresh();
  FeuxPrincipaux(false, true, false, false);
}

PinceauFigures::PinceauFigures() : brosse_(brossePinceau(PalettePhasesControles().cmbLigne)) {}

void DessineLigne(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int red, int green, int blue) {
  PinceauFigures().ligne(x1, y1, x2, y2, Pixel24{uint8_t(blue), uint8_t(green), uint8_t(red)});
}

const std::vector<PointFlood>& RegionCouleur(int32_t x, int32_t y) {
  std::vector<PointFlood>& pris = regionInonde.Pris();
  pris.clear();
  // Out-of-range and white seeds give an empty list.
  if (x < 0 || y < 0 || x >= Xmax || y >= Ymax) return pris;
  const Pixel24 c = Image(x, y);
  if (c == kWhite) return pris;
  const size_t w = size_t(Xmax);
  if (regionVue.size() != w * size_t(Ymax)) regionVue.assign(w * size_t(Ymax), 0);
  // The seed is marked before the fill, whose test admits only unvisited pixels of the seed
  // colour.
  regionVue[size_t(y) * w + size_t(x)] = 1;
  regionInonde.Remplit(
      x, y, Xmax, Ymax,
      [&](int u, int v) { return !regionVue[size_t(v) * w + size_t(u)] && Image.row(v)[u] == c; },
      [&](int u, int v) { regionVue[size_t(v) * w + size_t(u)] = 1; });
  // Clears the marks of exactly the taken pixels, restoring the all-zero map.
  for (const PointFlood& p : pris) regionVue[size_t(p.y) * w + size_t(p.x)] = 0;
  return pris;
}

void SelectionObjet(int32_t x, int32_t y) {
  CadreSel(0) = x;
  CadreSel(1) = y;
  size_t n = 0;
  {
    Progress p(ProgressPlace::UnderMain, true);
    p.setMax(2);
    p.caption("Lecture (seuillage) de l'image", "Read (threshold) image");
    // A white seed returns here, with no count and no message window.
    if (Image(x, y) == kWhite) return;
    p.caption("Sélection de l'objet", "Select object");
    p.setValue(1);
    n = RegionCouleur(x, y).size();
    p.setValue(2);
  }
  frmMessage& m = form<frmMessage>();
  m.Label1.setCaption(QString::number(n) + QStringLiteral(" pixels"));
  m.Show();
}

void PeindreObjet(int32_t x, int32_t y, int16_t mode) {
  PointeurOccupe sablier;
  const std::vector<PointFlood>& region = RegionCouleur(x, y);
  if (region.empty()) return;
  const int32_t valeur = couleurSeau();
  const Pixel24 p = pixelDeValeur(valeur);
  // Mode 0 is the batch use from SelectionPhase, which redraws once at the end. Mode 1 draws each
  // pixel on the view and copies the displayed image.
  Surface* vue = mode == 1 ? vueMontree() : nullptr;
  for (const PointFlood& q : region) {
    Image(q.x, q.y) = p;
    Carte(q.x, q.y) = kCarteFond;
    if (vue) pointVue(*vue, q.x, q.y, ColourValue(p));
  }
  if (mode == 1) CopieImageAffichee();
  FeuxImageEditee();
}

void SelectionPhase() {
  const PhasePaletteControls& ctl = PalettePhasesControles();
  if (ctl.Combo4 && ctl.Combo4->ListIndex() > 0) ctl.Combo4->setListIndex(0);
  ReordonnePhases();
  // Phases run from 0 to 7, so with slot 7 taken no new phase can be made.
  if (NomaxPhase >= 7) {
    MsgBox(Lang("Plus aucune phase disponible", "No more phase available"), vbCritical);
    return;
  }
  const int s = NomaxPhase + 1;
  FeuxPrincipaux(false, true, false, false);

  const bool peindre = OutilPeindreChoisi();
  int32_t c = RGB(255, 255, 255);
  if (peindre) {
    if (!ctl.CDg1) return;
    const std::optional<int32_t> choix = DemandeCouleurImage(*ctl.CDg1);
    if (!choix) return;
    c = *choix;
    if (ctl.Shape8) {
      ctl.Shape8->setFillColor(c);
      ctl.Shape8->repaint();
    }
    FixeCouleurChoisie(c);
    MsgBox(QStringLiteral("r=%1 v=%2 b=%3").arg(CouleurChoisie(1)).arg(CouleurChoisie(2)).arg(CouleurChoisie(3)));
  }
  const Pixel24 nouvelle = peindre ? pixelDeValeur(c) : kWhite;

  int32_t n = 0;
  {
    // The rectangle as the drag left it, kept inside the image.
    const int32_t x0 = std::max(0, CadreSel(0)), y0 = std::max(0, CadreSel(1));
    const int32_t x1 = std::min(Xmax - 1, CadreSel(0) + CadreSel(2));
    const int32_t y1 = std::min(Ymax - 1, CadreSel(1) + CadreSel(3));
    Progress p(ProgressPlace::UnderMain, true);
    p.setMax(CadreSel(3));
    if (peindre) p.caption("Changement de la couleur", "Change color");
    else p.caption("Efface la sélection", "Erase selection");
    // Painting in white would change nothing, so the scan is skipped; erasing still runs it.
    if (!(peindre && c == RGB(255, 255, 255))) {
      for (int32_t y = y0; y <= y1; ++y) {
        p.setValue(y - CadreSel(1));
        for (int32_t x = x0; x <= x1; ++x) {
          const Pixel24 q = Image(x, y);
          // Once a region has the new colour its other pixels are skipped here, so n counts
          // regions, not pixels.
          if (q == kWhite || q == nouvelle) continue;
          // Every seed passes while the phase of the first table row is ticked.
          if (!PhaseCochee(TabPhases(0, 1))) continue;
          PeindreObjet(x, y, 0);
          ++n;
        }
      }
    }
    ReaffichageImage(1);
  }

  // No new phase is offered for white or for a colour that a phase button already shows.
  if (c == RGB(255, 255, 255)) n = 0;
  for (int k = 0; k <= NomaxPhase && ctl.cmdPhaseC; ++k)
    if ((*ctl.cmdPhaseC)(k).BackColor() == c) n = 0;
  if (peindre && n >= 1) {
    // The phase letter comes from the slot: s = 1 gives B.
    const QString lettre(QChar(65 + s));
    const int r = MsgBox(Lang("Valider la nouvelle phase ", "Enable new phase ") + lettre + QStringLiteral(" ?"), vbOKCancel);
    if (r == vbOK && ctl.cmdPhaseC && ctl.chkPhase) {
      (*ctl.cmdPhaseC)(s).setBackColor(c);
      PalettePhases(s) = nouvelle;
      (*ctl.chkPhase)(s).setEnabled(true);
      (*ctl.chkPhase)(s).setValue(1);
      NomaxPhase = s;
    }
  }
  ReordonnePhases();
  if (isLoaded<frmVImage>()) form<frmVImage>().CadreFenetre.hide();
  AfficheImage();
  if (ctl.window) ctl.window->Refresh();
}

}  // namespace zel
