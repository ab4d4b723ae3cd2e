/*
 * Turns mouse events on the image view's picture into pixel actions, by the tool ticked among the
 * main window's Option2 buttons and by its current tab. A press stores the pixel in CadreSel(0..1)
 * as the drag anchor. Moves with the calibration tool store the end in CadreSel(2..3) and draw
 * Line3 between them. The release uses these four values to calibrate the scale and orientation,
 * or acts on a dragged window. Two plain helpers measure the calibration line and round the
 * calibrated width.
 */
#include "app/wiring/view_tools.h"

#include <cmath>

#include "imaging/frmZEL.h"
#include "imaging/frmDetail.h"
#include "imaging/frmVImage.h"
#include "imaging/image_view.h"
#include "intercepts/counting_frame.h"
#include "objects/inspection.h"
#include "platform/dialogs.h"
#include "preprocessing/frmMessage.h"
#include "preprocessing/hand_edits.h"
#include "preprocessing/phase_palette.h"
#include "preprocessing/phases.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {

constexpr int32_t kBlancEcran = RGB(255, 255, 255);

// Returns -1 when no tool is ticked, which matches none of the branches in the handlers.
int outilCourant(frmZEL& f) {
  for (int k = OutilPeindre; k <= OutilCalibration; ++k)
    if (f.Option2(k).Value()) return k;
  return -1;
}

bool peintOuEfface(int outil) { return outil == OutilPeindre || outil == OutilEffacer; }

// The pen (left button) or eraser (right) takes its colour and pointer.
void prendCrayon(frmZEL& f, frmVImage& v, int button) {
  v.Picture2.surface().DrawWidth = 1;
  v.Picture2.setCursor(button == 1 ? v.imgCrayon : v.imgGomme);
  CouleurCrayon = button == 1 ? f.Line1.BorderColor() : f.Shape1.FillColor();
  ApplyBackColor(&v, CouleurCrayon);
}

// Scale from the calibration line, then the orientation of the X axis; the
// tool goes back to paint. A line of no length gives no scale (the width per
// pixel would divide by 0): its scale question is not asked.
void calibre(frmZEL& f, frmVImage& v) {
  const int32_t dx = CadreSel(2) - CadreSel(0), dy = CadreSel(3) - CadreSel(1);
  const LigneCalibration m = MesureLigneCalibration(dx, dy);
  const QString titre = Lang("Mise à l'échelle de l'image", "Image scaling");
  const QString u = f.unité.Text(), L = FormatGeneral(m.longueur);
  // A zero-length line or Cancel skips the scale; the orientation question is still asked.
  if (m.longueur > 0 && MsgBox(Lang("Conversion des ", "Conversion of ") + L + Lang(" pixels en ", " pixels in ") + u + QStringLiteral(" ?"),
             vbOKCancel, titre) == vbOK) {
    const QString question = Lang("Largeur en ", "Width in ") + u + Lang(" des ", " of ") + L + QStringLiteral(" pixels ?");
    for (;;) {
      QString rep = InputBox(question, titre);
      // An empty answer leaves the scale as it was.
      if (rep.isEmpty()) break;
      // The decimal separator is swapped before IsNumeric and Val read it.
      rep.replace(DécimaleF, DécimaleV);
      if (!IsNumeric(rep)) {
        MsgBox(Lang("La largeur doit être un nombre : ", "The width must be a number: ") + rep, vbCritical);
        break;
      }
      const double largeur = Val(rep);
      if (largeur <= 0) continue;  // a scale must be above 0: asked again
      // The width of the image as it is now (after a crop too).
      const double W = ArrondiLargeurCalibree(Xmax * (largeur / std::abs(m.longueur)));
      f.TextColonnes.setText(FormatGeneral(W));
      f.lblEchelle.setCaption(FormatGeneral(W / Xmax));
      break;
    }
  }
  v.Line3.hide();

  // Whole degrees, and that same text goes into txtXo.
  const QString angle = Format(m.angle, QStringLiteral("0"));
  if (MsgBox(Lang("Confirmer l'angle de X : ", "Confirm angle of X : ") + angle + QString::fromUtf8("° ?"), vbYesNo,
             Lang("Orientation de l'image (angle de l'axe X)", "Image orientation (angle of X)")) == vbYes) {
    f.txtXo.setText(angle);
    f.chkXY.setValue(1);
    const int r = MsgBox(Lang("Y est à droite de X (X+90) ? (non s'il est à gauche X-90)",
                              "Y is on the right of X (X+90)? (no if it is on the left X-90)"),
                         vbYesNoCancel,
                         Lang("Orientation de l'image (angle de l'axe X et sens de rotation vers Y)",
                              "Image orientation (angle of X and direction of rotation toward Y)"));
    // Cancel leaves cmbYo unchanged.
    if (r == vbYes) f.cmbYo.setListIndex(0);
    else if (r == vbNo) f.cmbYo.setListIndex(1);
  }
  f.Option2(OutilPeindre).setValue(true);
}

}  // namespace

LigneCalibration MesureLigneCalibration(int32_t dx, int32_t dy) {
  double a;
  // Example: dx = 10, dy = 0 gives 90; dx = 10, dy = -10 gives 45; dx = -10, dy = 0 gives 270; dx
  // = 0 gives 180 downwards and 0 otherwise, a zero-length line included.
  if (dx > 0) a = std::atan(double(dy) / dx) + kPi / 2;
  else if (dx < 0) a = std::atan(double(dy) / dx) + kPi / 2 + kPi;
  else a = dy > 0 ? kPi : 0;
  const double L = std::sqrt(double(dx) * dx + double(dy) * dy);
  return {a * 180 / kPi, CRoundN(L, 2)};
}

double ArrondiLargeurCalibree(double W) {
  // The thresholds are strict: 0.1 itself takes 4 decimals, and 12.34567 becomes 12.346.
  if (W > 0.1) return CRoundN(W, 3);
  if (W > 0.01) return CRoundN(W, 4);
  if (W > 0.001) return CRoundN(W, 5);
  if (W > 0.0001) return CRoundN(W, 6);
  return W;
}

void SourisVueAppui(int button, int, double X, double Y) {
  if (Xmax <= 0 || Ymax <= 0) return;
  frmVImage& v = form<frmVImage>();
  Surface& s = v.Picture2.surface();
  const PixelVue p = PositionVersPixel(X, Y);
  // CurrentX and CurrentY keep the press position, so the next move can rebuild the previous pixel
  // from them.
  s.CurrentX = X;
  s.CurrentY = Y;
  const int32_t ecran = s.GetPixel(arrondi(X), arrondi(Y));
  frmZEL* f = principale();
  if (f) f->Shape2.setFillColor(ecran);
  CacheMessage();
  // The anchor is set before the main-window check, so it is kept even without that window.
  CadreSel(0) = p.c;
  CadreSel(1) = p.r;
  AncreCadreFenetre(p.c, p.r);
  if (!f) return;

  const int outil = outilCourant(*f), onglet = f->SSTab1.Tab();
  if (peintOuEfface(outil) && button == 1) {
    // A pixel shown white sets the paint colour only.
    if (ecran != kBlancEcran) {
      f->Line1.setBorderColor(ecran);
      LecturePixel(float(p.c), float(p.r));
    }
    f->Shape8.setFillColor(ecran);
    // Tab 3 starts a window drag, tab 2 clicks an object only when objects exist, and tabs 0 and 1
    // select one.
    if (onglet == 3) TraceCadreFenetre(float(p.c), float(p.r), 1);
    else if (onglet == 2 && niobj > 0) ClicObjet(float(p.c), float(p.r));
    else if (onglet == 0 || onglet == 1) SelectionObjet(p.c, p.r);
  } else if (peintOuEfface(outil) && button == 2) {
    // A right press with the paint or erase tool calls PeindreObjet on the pixel.
    PeindreObjet(p.c, p.r, 1);
    v.Picture2.Refresh();
  } else if (outil == OutilDessiner && onglet >= 0 && onglet <= 2 && (button == 1 || button == 2)) {
    prendCrayon(*f, v, button);
  }
}

void SourisVueDeplacement(int button, int, double X, double Y) {
  if (Xmax <= 0 || Ymax <= 0) return;
  frmVImage& v = form<frmVImage>();
  Surface& s = v.Picture2.surface();
  const PixelVue p = PositionVersPixel(X, Y);
  // Example: CurrentX = 40, Zoom = 2, VIxo = 10 gives xprec = 30.
  xprec = int32_t(CRound(s.CurrentX / Zoom + VIxo));
  yprec = int32_t(CRound(s.CurrentY / Zoom + VIyo));
  const int32_t ecran = s.GetPixel(arrondi(X), arrondi(Y));
  frmZEL* f = principale();
  const int outil = f ? outilCourant(*f) : -1, onglet = f ? f->SSTab1.Tab() : -1;
  // A negative colour means the point lies off the drawn picture.
  if (ecran < 0) {
    // Off the drawn picture only the window drag of the intercepts tab goes on.
    if (onglet == 3 && peintOuEfface(outil) && button == 1) TraceCadreFenetre(float(p.c), float(p.r), 1);
    return;
  }
  if (f) {
    f->Shape2.setFillColor(ecran);
    f->lblR.setCaption(QString::number(RedOf(ecran)));
    f->lblV.setCaption(QString::number(GreenOf(ecran)));
    f->lblB.setCaption(QString::number(BlueOf(ecran)));
  }
  InfoPixel(float(p.c), float(p.r));
  v.CadreFenetre.hide();

  if (f && outil == OutilDessiner && onglet >= 0 && onglet <= 2) {
    s.DrawWidth = 1;
    if (button == 1 || button == 2) {
      prendCrayon(*f, v, button);
      // DessineTrait gets 1 for the left button and 0 for the right.
      DessineTrait(p.c, p.r, button == 1 ? 1 : 0);
      // The same stroke is drawn on screen, from the previous position to the current one.
      s.Line(s.CurrentX, s.CurrentY, X, Y, CouleurCrayon);
    }
  } else if (peintOuEfface(outil) && button == 1) {
    TraceCadreFenetre(float(p.c), float(p.r), 1);
  } else if (outil == OutilCalibration && button == 1) {
    CadreSel(2) = p.c;
    CadreSel(3) = p.r;
    // Both ends of Line3 are converted from image pixels to view pixels.
    v.Line3.PlacePixels((CadreSel(0) - VIxo) * Zoom, (CadreSel(1) - VIyo) * Zoom, (p.c - VIxo) * Zoom,
                        (p.r - VIyo) * Zoom);
    v.Line3.show();
  }
  if (isLoaded<frmDetail>() && form<frmDetail>().Visible()) AfficheDetail(p.c, p.r);
}

void SourisVueRelache(int button, int, double, double) {
  frmZEL* f = principale();
  // With no main window or no image, a release does nothing.
  if (!f || Xmax <= 0 || Ymax <= 0) return;
  frmVImage& v = form<frmVImage>();
  const int outil = outilCourant(*f), onglet = f->SSTab1.Tab();
  // Calibration runs only when a line was drawn, that is, while Line3 is visible.
  if (button == 1 && v.Line3.Visible() && outil == OutilCalibration) calibre(*f, v);
  if (button == 1 && v.CadreFenetre.Visible()) {
    // On tabs 0 to 2 the question is asked only when CadreSel(2) and CadreSel(3) both exceed 4;
    // otherwise the frame is left as it is.
    if (onglet >= 0 && onglet <= 2 && CadreSel(3) > 4 && CadreSel(2) > 4) {
      const QString q = outil == OutilPeindre ? Lang("changer la couleur des objets (creer une nouvelle phase)?",
                                                     "change object color (define a new phase)?")
                                              : Lang("effacer les objets?", "erase objects?");
      if (MsgBox(q, vbOKCancel) == vbOK) {
        // ModeCouleur is reset to 0 before SelectionPhase runs.
        ModeCouleur = 0;
        SelectionPhase();
      } else {
        v.CadreFenetre.hide();
      }
    } else if (onglet == 3) {
      // The window is fixed before the counting frame is redrawn from it.
      FixeCadreFenetre();
      CadreComptage();
    }
  }
  if (outil == OutilDessiner && onglet >= 0 && onglet <= 2) v.Picture2.setCursor(v.imgCrayon);
}

void ChoixOutilVue(int outil) {
  // The scale-line tool shows the pen sample, the others the paint swatch.
  if (frmZEL* f = principale()) {
    f->Line1.setVisible(outil == OutilCalibration);
    f->Shape8.setVisible(outil != OutilCalibration);
  }
  frmVImage& v = form<frmVImage>();
  switch (outil) {
    case OutilDessiner: v.Picture2.setCursor(v.imgCrayon); break;
    case OutilEffacer: v.Picture2.setCursor(v.imgEffacerObj); break;
    default: v.Picture2.setCursor(v.imgSélection); break;
  }
  v.Picture2.Refresh();
  // The instruction is shown each time the calibration tool is chosen.
  if (outil == OutilCalibration)
    MsgBox(Lang("Dessiner une ligne sur l'échelle de l'image", "Draw a line on the scale of the image"));
}

// The three handlers are registered in the view's mouse hooks through ZEL_INSTALL_HOOK.
ZEL_INSTALL_HOOK(CrochetsSourisVue().appui, &SourisVueAppui);
ZEL_INSTALL_HOOK(CrochetsSourisVue().deplacement, &SourisVueDeplacement);
ZEL_INSTALL_HOOK(CrochetsSourisVue().relache, &SourisVueRelache);

}  // namespace zel
