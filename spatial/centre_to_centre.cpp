/*
 * Drives the centre-to-centre covariogram analysis. InitialiseCentreCentre sets slider ranges and
 * start values from the image size. MiseAJourRayonCC and MiseAJourRayonCov copy slider values into
 * the shared state of centre_state and place the overlays. CentreCentre collects the centres of
 * the checked phases, runs the vector loop, fills the statistics labels, paints the level picture
 * and keeps an overlay-free copy in Picture1. couvertureFry then draws the mean-shape ellipse,
 * ring and layering ellipse over it. MiseAJourCovariogramme repaints from BitmapFry or that copy,
 * and only if the window size still matches.
 */
#include "spatial/centre_to_centre.h"

#include <array>
#include <cmath>
#include <optional>

#include "imaging/frmZEL.h"
#include "imaging/dib.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/tiff_images.h"
#include "imaging/lut.h"
#include "imaging/image_view.h"
#include "objects/commands.h"
#include "objects/tensor.h"
#include "platform/dialogs.h"
#include "shared/errors.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "spatial/centre_state.h"
#include "spatial/centre_image.h"
#include "spatial/centre_layering.h"
#include "spatial/centre_stats.h"
#include "spatial/centre_vectors.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"

namespace zel {

namespace {

// 1 when lengths are shown in pixels, else the pixel size in the user's unit.
double facteurUniteFry(frmFryStat& f) { return f.chkPixels.Value() == 1 ? 1.0 : Echelle; }

// A length as the unit factor shows it: whole pixels plainly, user units
// with three decimals.
QString longueurFry(double v, double facteur) {
  // With factor 1 the plain general format is used; any other factor multiplies into user units
  // with three decimals.
  return facteur == 1.0 ? FormatGeneral(v) : Format(v * facteur, QStringLiteral("0.000"));
}

// Slider writes stay inside the slider's range (its Change runs when the
// value moves); limits are 16-bit.
// A damaged session can bring a value that is not a number: it takes the
// lower limit.
int bornePlage(double v, double bas, double haut) {
  // Example: v = 40000 within 0..32767 gives 32767, and NaN gives the lower limit.
  return std::isnan(v) ? int(bas) : int(std::clamp(CRound(v), bas, haut));
}
// The value is clamped to the slider's current Min and Max, so a new maximum must be set before
// the value.
void valeurCurseur(ScrollBar& b, double v) { b.setValue_(bornePlage(v, b.Min(), b.Max())); }
// The maximum never falls below the slider's minimum.
void maxCurseur(ScrollBar& b, double v) { b.setMax(bornePlage(v, b.Min(), 32767.0)); }
// The large change is kept at least 1.
void pasCurseur(ScrollBar& b, double v) { b.setLargeChange(bornePlage(v, 1.0, 32767.0)); }

// Display scale: the number chosen in cmbEchelleFry (1 to 6).
int32_t echelleAffichageFry(frmFryStat& f) {
  const QString t = ConvertitDecimale(f.cmbEchelleFry.Text());
  // Text that is no number gives 1, and "8" gives 6.
  return IsNumeric(t) ? std::clamp(arrondi(Val(t)), 1, 6) : 1;
}

// Line width of the picture: the main window's cmbLigne (1 to 5).
int largeurTraitFry() {
  frmZEL* z = principale();
  const QString t = z ? ConvertitDecimale(z->cmbLigne.Text()) : QString();
  return IsNumeric(t) ? std::clamp(arrondi(Val(t)), 1, 5) : 1;
}

QString uniteFry() {
  frmZEL* z = principale();
  // Without a main window the unit is empty.
  return z ? z->unité.Text() : QString();
}

// Colours of the levels from the current look-up table.
std::array<uint32_t, 256> paletteFry() {
  ChoixLUT();
  std::array<uint32_t, 256> p{};
  // Each channel is clamped to 0..255 before it is packed into qRgb.
  for (int i = 0; i <= 255; ++i)
    p[size_t(i)] = qRgb(std::clamp<int>(TabLUT(i, 0), 0, 255), std::clamp<int>(TabLUT(i, 1), 0, 255),
                        std::clamp<int>(TabLUT(i, 2), 0, 255));
  return p;
}

// The ring preview circles, centred on the picture, at the display scale.
void placeAnneauFry(frmFryStat& f, frmFry& fry, bool montre) {
  // Example: `RayonCov` 20 at display scale 2 gives r1 = 40, a box from cx − 40 that is 81 pixels
  // wide.
  const double cx = CRound(fry.surface().ScaleWidth() / 2), cy = CRound(fry.surface().ScaleHeight() / 2);
  const float s = float(echelleAffichageFry(f));
  const float r1 = float(RayonCov * s), r2 = float((RayonCov + LargeurCov) * s);
  PlacePixels(fry.Shape1, cx - r1, cy - r1, 2 * r1 + 1, 2 * r1 + 1);
  PlacePixels(fry.Shape2, cx - r2, cy - r2, 2 * r2 + 1, 2 * r2 + 1);
  // With `montre` false the circles only move and keep their visibility, as InitialiseCentreCentre
  // needs.
  if (montre) {
    fry.Shape1.setVisible(true);
    fry.Shape2.setVisible(true);
  }
}

// Rows 1..NbCentresFry of the shared arrays are gathered, and row 0 is skipped.
std::vector<CentreFry> centresGardes() {
  std::vector<CentreFry> c;
  for (int32_t k = 1; k <= NbCentresFry; ++k) c.push_back({Centres(k, 0), Centres(k, 1), LignesCentres(k)});
  return c;
}

// Mean-shape ellipse, ring and layering ellipse over the picture (see
// DessineCovariogramme), the progress window closed at the end.
void couvertureFry(const QString& en, const QString& fr, Progress* progres) {
  frmFryStat& st = form<frmFryStat>();
  frmFry& fry = form<frmFry>();
  Surface& su = fry.surface();

  int32_t n = 0;
  double surface = 0, diametre = 0, A = 0, rapport = 0, a = 0, b = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0,
         f7 = 0;
  // `n` is the object count of the mean tensor. When it differs from the kept centres, the
  // caller's warning is shown.
  TenseurMoyen(n, surface, diametre, A, rapport, a, b, kTenseur, f1, f2, f3, f4, f5, f6, f7);
  if (n != NbCentresFry) MsgBox(Anglais() ? en : fr, vbOKOnly);
  // `A` is in degrees; `thetaL` is the perpendicular direction.
  const double theta = A * kPi / 180, thetaL = (A + 90) * kPi / 180;

  const float W2 = float(CRound(float(fry.width()) / 2)), H2 = float(CRound(float(fry.height()) / 2));
  const float s = float(echelleAffichageFry(st));
  // Draws a segment through the picture centre with half-length `d` at the display scale.
  auto axe = [&](double d, double alpha, int32_t couleur) {
    const float ex = float(s * d * std::cos(alpha)), ey = float(s * d * std::sin(alpha));
    su.Line(W2 - ex, H2 - ey, W2 + ex, H2 + ey, couleur);
  };
  // Closed curve of 181 vertices, t = 0°, 2°, … 360°, from its polar radius.
  auto courbe = [&](const std::function<double(double t)>& rayon, double alpha, int32_t couleur) {
    // At k = 0 a zero-length segment only sets the start. The other 180 segments follow, and t =
    // 360° closes the curve.
    float px = 0, py = 0;
    for (int k = 0; k <= 180; ++k) {
      const double t = rad(2.0 * k);
      const double d = rayon(t);
      const float x = float(W2 + s * d * std::cos(t + alpha)), y = float(H2 + s * d * std::sin(t + alpha));
      if (k == 0) px = x, py = y;
      su.Line(px, py, x, y, couleur);
      px = x;
      py = y;
    }
  };
  auto ellipse = [&](double p, double q, double alpha, int32_t couleur) {
    // Polar radius of an ellipse with semi-axis `p` along `alpha` and `q` across it: t = 0 gives
    // `p` and t = 90° gives `q`.
    courbe([p, q](double t) { return 1 / std::sqrt(std::pow(std::cos(t) / p, 2) + std::pow(std::sin(t) / q, 2)); },
           alpha, couleur);
  };

  // Mean-shape ellipse; without objects (a·b = 0) it has no shape.
  if (st.chkFryElli.Value() == 1) {
    const QString t = st.Combo3.Text();
    // The size factor comes from Combo3, rounded, and text that is no number gives 1.
    const double f = IsNumeric(t) ? CRound(Val(t)) : 1;
    if (a * b > 0 && f > 0) {
      // The short half-axis `b` goes along `theta` and the long half-axis `a` along the
      // perpendicular `thetaL`, where the ellipse's `p` axis also lies.
      axe(b * f, theta, RGB(255, 0, 255));
      axe(a * f, thetaL, RGB(255, 0, 0));
      ellipse(a * f, b * f, thetaL, RGB(255, 0, 255));
    }
  }

  if (st.chkFry.Value() == 1) {
    const double R1 = RayonCov, R2 = RayonCov + LargeurCov;
    courbe([R1](double) { return R1; }, 0, RGB(100, 0, 170));
    courbe([R2](double) { return R2; }, 0, RGB(100, 0, 170));
    // The layering ellipse uses only the kept centres, paired within the ring's two radii.
    const Litage l = CalculLitage(PairesDansAnneau(centresGardes(), R1, R2));
    // Without pairs only the "?" text is printed. With pairs that are all zero-length (`trace`
    // false) nothing is drawn.
    if (l.vide) {
      su.CurrentX = 8;
      su.CurrentY = 8;
      su.Print(TexteLitage(l, QString(), NbCentresFry, Anglais()));
    } else if (l.trace) {
      axe(l.BL, l.psi, RGB(180, 0, 250));
      axe(l.AL, l.phi, RGB(250, 0, 180));
      fry.Refresh();
      su.CurrentX = 8;
      su.CurrentY = 8;
      su.Print(TexteLitage(l, PhasesCochees(), NbCentresFry, Anglais()));
      ellipse(l.AL, l.BL, l.phi, RGB(180, 0, 250));
    }
  }

  // The slider preview circles are hidden once the drawn ring replaces them.
  fry.Shape1.setVisible(false);
  fry.Shape2.setVisible(false);
  fry.Show();
  fry.Refresh();
  AllumeFeu(FeuFryImage, true);
  AllumeFeu(FeuFryParam, false);
  AllumeFeu(FeuFryMasque, false);
  st.Refresh();
  // DessineCovariogramme passes no progress window, so none is closed.
  if (progres) progres->end();
}

}  // namespace

void InitialiseCentreCentre() {
  frmFryStat& f = form<frmFryStat>();
  const double facteur = facteurUniteFry(f);
  RayonCC = 0;
  Dmax = 0;
  BordureCC = 0;
  RayonCov = 0;
  LargeurCov = 0;
  // Without an image every parameter stays zero and the sliders are left as they are.
  if (Xmax == 0 || Ymax == 0) return;

  // Example: a 600×400 image gives n = 400. HScroll1 then runs to 400, HScroll2 to 133, `RayonCC`
  // is 133.33, and the large change is 13.
  const int32_t n = Xmax < Ymax ? Xmax : Ymax;
  maxCurseur(f.HScroll1, n);
  maxCurseur(f.HScroll2, n / 3.0);
  f.lblDmax.setCaption(facteur == 1.0 ? QString::number(n) : Format(n * Echelle, QStringLiteral("0.000")));
  Dmax = n;
  RayonCC = n / 3.0;
  valeurCurseur(f.HScroll1, RayonCC);
  pasCurseur(f.HScroll1, RayonCC / 10);
  BordureCC = 0;
  valeurCurseur(f.HScroll2, 0);
  pasCurseur(f.HScroll2, RayonCC / 10);

  // Without objects, radius and width are each Dmax/3. Otherwise the radius is a third of
  // TabObjets(niobj + 1, 4) and the width brings the outer circle to about Dmax/3. Example: 60
  // with Dmax 400 gives 20 and 113; a negative width is clamped below.
  if (niobj < 1) {
    RayonCov = Dmax / 3.0;
    LargeurCov = Dmax / 3.0;
  } else {
    RayonCov = CRound(TabObjets(niobj + 1, 4) / 3);
    LargeurCov = CRound(Dmax / 3.0 - RayonCov);
  }
  // Both ring sliders run to half the smaller side, stepping by a tenth of that.
  maxCurseur(f.HScroll3, Dmax / 2.0);
  maxCurseur(f.HScroll4, Dmax / 2.0);
  pasCurseur(f.HScroll3, f.HScroll3.Max() / 10.0);
  pasCurseur(f.HScroll4, f.HScroll4.Max() / 10.0);
  // A mean object larger than the image would put the ring outside its
  // sliders: the start values are brought into their range. The sliders
  // take these values, not what the first slider's change handler leaves
  // in the ring variables (the other slider's previous value).
  RayonCov = std::clamp(RayonCov, 0.0, double(f.HScroll3.Max()));
  LargeurCov = std::clamp(LargeurCov, 0.0, double(f.HScroll4.Max()));
  const double rayonDepart = RayonCov, largeurDepart = LargeurCov;
  valeurCurseur(f.HScroll3, rayonDepart);
  valeurCurseur(f.HScroll4, largeurDepart);
  f.lblRayonFryI.setCaption(FormatGeneral(RayonCov));
  f.lblRayonFryE.setCaption(FormatGeneral(LargeurCov));

  // The preview is only moved when the picture window is loaded, visible and the ring is checked.
  if (isLoaded<frmFry>() && form<frmFry>().Visible() && f.chkFry.Value() == 1) placeAnneauFry(f, form<frmFry>(), false);
}

void MiseAJourRayonCC() {
  if (Xmax == 0 || Ymax == 0) return;
  frmFryStat& f = form<frmFryStat>();
  const double facteur = facteurUniteFry(f);
  RayonCC = f.HScroll1.Value();
  BordureCC = f.HScroll2.Value();
  // The labels show the slider values before the mask and size rules below change them.
  f.lblRayonCC.setCaption(longueurFry(RayonCC, facteur));
  f.lblBordureCC.setCaption(longueurFry(BordureCC, facteur));

  // Measuring disk: in the top left corner with the boundary mask, the
  // boundary then following the radius; centred on the image without it.
  double gauche, haut;
  // With the mask, the radius is capped at Dmax/3 and the margin equals it, so the disk starts at
  // (0, 0). Example: a radius of 200 with Dmax 400 becomes 133.33, and the disk is 266.67 wide.
  if (f.chkMasqueOn.Value() == 1) {
    if (RayonCC > Dmax / 3.0) {
      RayonCC = Dmax / 3.0;
      valeurCurseur(f.HScroll1, RayonCC);
    }
    BordureCC = RayonCC;
    valeurCurseur(f.HScroll2, BordureCC);
    gauche = haut = BordureCC - RayonCC;
  } else {
    gauche = Xmax / 2.0 - RayonCC;
    haut = Ymax / 2.0 - RayonCC;
  }
  // Cadres row 3 is the measuring disk's box: left, top, width, height.
  Cadres(3, 0) = gauche;
  Cadres(3, 1) = haut;
  Cadres(3, 2) = Cadres(3, 3) = 2 * RayonCC;
  frmVImage& v = form<frmVImage>();
  v.DisqueMesure.setVisible(true);
  PlaceSurcouche(v.DisqueMesure, 3);

  // A margin over half a side is cut to a third of that side. Example: Xmax 300 with a margin of
  // 160 gives 100.
  if (2 * BordureCC > Xmax) {
    BordureCC = Xmax / 3.0;
    valeurCurseur(f.HScroll2, BordureCC);
  }
  if (2 * BordureCC > Ymax) {
    BordureCC = Ymax / 3.0;
    valeurCurseur(f.HScroll2, BordureCC);
  }
  // Cadres row 1 is the analysis window, inset by the margin on every side.
  Cadres(1, 0) = Cadres(1, 1) = BordureCC;
  Cadres(1, 2) = Xmax - 2 * BordureCC;
  Cadres(1, 3) = Ymax - 2 * BordureCC;
  v.CadreObjetW.setVisible(true);
  PlaceSurcouche(v.CadreObjetW, 1);

  FeuxCentreInitiaux();
  f.Check1.setValue(1);
}

void MiseAJourRayonCov() {
  frmFryStat& f = form<frmFryStat>();
  const double facteur = facteurUniteFry(f);
  // Without an image or objects the sliders' values are not taken.
  if (Xmax == 0 || Ymax == 0 || niobj == 0) return;
  frmFry& fry = form<frmFry>();
  RayonCov = f.HScroll3.Value();
  LargeurCov = f.HScroll4.Value();
  f.lblRayonFryI.setCaption(longueurFry(RayonCov, facteur));
  f.lblRayonFryE.setCaption(longueurFry(LargeurCov, facteur));
  // The label keeps showing 0, but a zero width takes the radius so the ring keeps two circles.
  if (LargeurCov == 0) LargeurCov = RayonCov;
  if (f.chkFry.Value() == 1 && fry.Visible()) placeAnneauFry(f, fry, true);
  FeuxCentreInitiaux();
}

// Draws a scale bar of the length typed in TextEch at the bottom left of the picture, labelled
// with that length and the unit.
void DessineEchelleFry() {
  frmFryStat& f = form<frmFryStat>();
  const float s = float(echelleAffichageFry(f));
  frmFry& fry = form<frmFry>();
  if (!fry.Visible()) return;
  Surface& su = fry.surface();
  const QString texte = ConvertitDecimale(f.TextEch.Text());
  // A length that is no number, or a scale that is none, draws no bar.
  if (!texte.isEmpty() && IsNumeric(texte) && Echelle > 0) {
    const float w = float(su.TextWidth(QStringLiteral("O"))), h = float(su.TextHeight(QStringLiteral("O")));
    const float L = float(Val(texte));
    const float x0 = w / 3 + 5, y0 = float(su.ScaleHeight()) - 1.5f * h;
    // The bar is L/Echelle pixels times the display scale. Example: L = 10, Echelle 0.5, scale 2
    // gives 40 pixels.
    const float x1 = float(x0 + L * s / Echelle), y1 = y0 + h;
    su.Line(x0, y0, x1, y1, RGB(255, 255, 255), true, true);
    su.Line(x0, y0, x1, y1, 0, true);
    const QString T = f.TextEch.Text() + QLatin1Char(' ') + uniteFry();
    su.ForeColor = 0;
    // The label is centred on the bar.
    su.CurrentX = x0 + (x1 - x0 - float(su.TextWidth(T))) / 2;
    su.CurrentY = y0;
    su.Print(T);
  }
  // The text colour is reset to black even when no bar was drawn.
  su.ForeColor = 0;
  fry.Refresh();
}

void CentreCentre(int16_t mode) {
  // At least two objects with computed moments are needed for any vector.
  if (niobj == 0) {
    MsgBox(Lang("Les moments d'inertie doivent être calculés em premier", "Inertia tensor has to be calculated first"),
           vbCritical);
    return;
  }
  if (niobj == 1) {
    MsgBox(Lang("Il n'y a qu'un objet", "There is only one object"), vbCritical);
    return;
  }
  frmFryStat& st = form<frmFryStat>();
  const double facteur = facteurUniteFry(st);
  const std::array<uint32_t, 256> palette = paletteFry();

  // The picture window, white, and the level array, empty.
  frmFry& fry = form<frmFry>();
  Surface& su = fry.surface();
  su.SetBackground(QImage());
  su.Cls();
  const int trait = largeurTraitFry();
  su.DrawWidth = trait;
  // The font size follows the main window's line width, 6 points per pixel of width.
  su.FontSize = 6 * trait;
  fry.Show();
  Progress progres(ProgressPlace::AsItStands, false);
  progres.caption("Alloc. mémoire", "Alloc memory");
  fry.setCaption(Lang("Covariogramme", "Covariogram"));
  const float w = float(fry.width()), h = float(fry.height());
  fry.Picture1.setPixelSize(int(w), int(h));
  progres.setMax(int(h));
  // The level array takes the window's size, and MiseAJourCovariogramme later compares the two
  // before any update.
  BitmapFry.redim(0, arrondi(w), 0, arrondi(h), 255);
  su.Cls();
  su.Line(0, 0, w, h, RGB(255, 255, 255), true, true);
  // The white picture goes into Picture1 first, so a stored copy exists even if the run stops
  // early.
  fry.Picture1.surface().DrawImage(0, 0, su.Picture());
  fry.Refresh();
  progres.setValue(int(h));

  // The bar covers two passes: collection moves it to `i`, and the vector loop to niobj + k.
  progres.setMax(2 * niobj);
  progres.setValue(0);
  progres.caption("Construction de l'image des distances centres à centres",
                  "Built the image of center to center distances");

  ParametresVecteurs p;
  p.mode = mode;
  p.r = float(RayonCC);
  p.b = float(BordureCC);
  p.c = st.HScroll5.Value();
  p.s = echelleAffichageFry(st);
  p.f = st.HScroll6.Value();
  p.symetrie = st.chkSymétrie.Value() == 1;
  p.W2 = arrondi(w / 2);
  p.H2 = arrondi(h / 2);
  p.xmax = Xmax;
  p.ymax = Ymax;

  // Centres of the objects of the checked phases.
  const std::vector<CentreFry> centres = CollecteCentres(st.ComboB1.Text() == QLatin1String("Box"), PhaseCochee,
                                                         [&progres](int32_t i) { progres.setValue(i); });
  // The count is also written to the shared `nobjsel`, which other analyses overwrite;
  // NbCentresFry stays this run's own.
  NbCentresFry = int32_t(centres.size());
  nobjsel = NbCentresFry;
  Centres.redim(0, niobj, 0, 1, 0);
  LignesCentres.redim(0, niobj, 0);
  for (int32_t k = 1; k <= NbCentresFry; ++k) {
    Centres(k, 0) = centres[size_t(k - 1)].x;
    Centres(k, 1) = centres[size_t(k - 1)].y;
    LignesCentres(k) = centres[size_t(k - 1)].ligne;
  }
  // Both labels start at the total, and lblObjCentre becomes the window count once the loop has
  // run.
  st.lblObjTotal.setCaption(QString::number(NbCentresFry));
  st.lblObjCentre.setCaption(QString::number(NbCentresFry));

  // Vectors; mode 0 marks their ends at once: crosses for a short object
  // table, dark pixels beyond.
  std::function<void(int32_t, int32_t)> marque;
  QImage* image = nullptr;
  if (mode == 0) {
    // With up to 20 objects, each end gets a cross with arms of 3 pixels. Beyond that, one pixel
    // is written straight into the picture inside its bounds. With modes other than 0, `marque`
    // stays empty.
    if (niobj <= 20) {
      marque = [&su, &p](int32_t px, int32_t py) {
        su.Line(p.W2 + px - 3, p.H2 + py, p.W2 + px + 3, p.H2 + py, 0);
        su.Line(p.W2 + px, p.H2 + py - 3, p.W2 + px, p.H2 + py + 3, 0);
      };
    } else {
      image = &su.Picture();
      marque = [image, &p](int32_t px, int32_t py) {
        const int32_t X = p.W2 + px, Y = p.H2 + py;
        if (X >= 0 && Y >= 0 && X < image->width() && Y < image->height())
          reinterpret_cast<uint32_t*>(image->scanLine(Y))[X] = qRgb(50, 50, 50);
      };
    }
  }
  const ResultatVecteurs res =
      BoucleVecteurs(centres, p, marque, [&progres](int32_t k) { progres.setValue(niobj + k); });
  // The direct pixel writes bypass the surface's drawing, so it is told about the change.
  if (image && su.Changed) su.Changed();

  // Statistics.
  st.lblObjCentre.setCaption(QString::number(res.nFenetre));
  st.lblCentres.setCaption(QString::number(res.m));
  // The text reports the double slider values, and the statistics use the float `r` and `b` the
  // loop used.
  EntreeCompaction e;
  e.rayonCC = RayonCC;
  e.bordureCC = BordureCC;
  e.r = p.r;
  e.b = p.b;
  e.xmax = Xmax;
  e.ymax = Ymax;
  e.nobjsel = NbCentresFry;
  SommesDesVecteurs(e, res);
  e.facteur = facteur;
  e.echelle = Echelle;
  e.unite = uniteFry();
  e.anglais = Anglais();
  const SortieCompaction sc = Compaction(e);
  // A label without a new text keeps its old caption.
  auto ecrit = [](Label& l, const std::optional<QString>& t) {
    if (t) l.setCaption(*t);
  };
  ecrit(st.lblDmoyD, sc.lblDmoyD);
  ecrit(st.lblDmoyDm, sc.lblDmoyDm);
  ecrit(st.lblSmoy, sc.lblSmoy);
  ecrit(st.lblDmoy, sc.lblDmoy);
  ecrit(st.lblDmin, sc.lblDmin);
  ecrit(st.lblDminN, sc.lblDminN);
  ecrit(st.lblDmaxc, sc.lblDmaxc);
  ecrit(st.lblCvoisin, sc.lblCvoisin);
  ecrit(st.lblSvoisin, sc.lblSvoisin);
  ecrit(st.lblRvoisin, sc.lblRvoisin);
  st.Text1.setText(sc.texte);

  // The statistics labels are already filled when the window is hidden for want of vectors.
  if (res.m == 0) {
    MsgBox(Lang("Tous les vecteurs centre a centre sont > ", "All center to center vectors are > ") +
               FormatGeneralSingle(p.r),
           vbCritical);
    fry.Hide();
    return;
  }

  // The picture of the filters.
  if (mode == 1 || mode == 2) {
    PeintureFry peinture;
    peinture.niveaux = &BitmapFry;
    peinture.image = &su.Picture();
    peinture.palette = palette.data();
    peinture.w = w;
    peinture.h = h;
    peinture.W2 = p.W2;
    peinture.H2 = p.H2;
    // Option3(2) gives the circle mask, Option3(1) the rectangle mask, and otherwise there is
    // none.
    peinture.masque = st.Option3(2).Value() ? kMasqueCercle : st.Option3(1).Value() ? kMasqueRectangle : kMasqueAucun;
    peinture.xmax = Xmax;
    peinture.ymax = Ymax;
    peinture.r = p.r;
    peinture.b = p.b;
    peinture.avance = [&progres](int32_t k) { progres.setValue(k); };
    peinture.vide = [] { MsgBox(QStringLiteral("vide/empty"), vbExclamation); };
    progres.caption("Dessin", "Drawing");
    progres.setValue(0);
    if (mode == 1) {
      // Mode 1 moves the bar over 24 steps per count class and paints counts smoothed with `Dv`,
      // which is 0 when not computed.
      progres.setMax(24 * res.nc);
      PeintMode1(LisseComptes(res.comptes, res.nc, sc.Dv), p.c, p.s, peinture);
    } else {
      // The maximum is capped at 2·10⁹ so it fits in an int.
      progres.setMax(int(std::min(2.0 * res.K + 1, 2e9)));
      PeintMode2(res.grille, res.K, peinture);
    }
    if (su.Changed) su.Changed();
  }

  // The picture without overlays is kept for the redraw of a point picture.
  fry.Refresh();
  // MiseAJourCovariogramme restores a point picture from this copy when CheckB2 is checked.
  fry.Picture1.surface().DrawImage(0, 0, su.Picture());
  couvertureFry(QStringLiteral("Rebuilt the image of center to center distances"),
                QString::fromUtf8("Reconstruire l'inage des distances de centres à centres"), &progres);
}

void DessineCovariogramme(const QString& en, const QString& fr) { couvertureFry(en, fr, nullptr); }

void MiseAJourCovariogramme() {
  auto arret = [](const char* fr, const char* en) { MsgBox(Lang(fr, en), vbCritical); };
  frmFry& fry = form<frmFry>();
  if (!fry.Visible()) return arret("Faire Centre-centre", "Calculate Center-center");
  // An array under 10 in either bound, or one that no longer matches the window, means the window
  // changed since CentreCentre.
  if (BitmapFry.hi1() < 10 || BitmapFry.hi2() < 10)
    return arret("Nouvelle taille : refaire Centre-centre", "New size : recalculate Center-center");
  const float w = float(fry.width()), h = float(fry.height());
  if (w != float(BitmapFry.hi1()) || h != float(BitmapFry.hi2()))
    return arret("Nouvelle taille : refaire Centre-centre", "New size : recalculate Center-center");
  if (niobj == 0)
    return arret("Les moments d'inertie doivent être calculés em premier", "Inertia tensor has to be calculated first");
  if (niobj == 1) return arret("Il n'y a qu'un objet", "There is only one object");

  frmFryStat& st = form<frmFryStat>();
  const std::array<uint32_t, 256> palette = paletteFry();
  Surface& su = fry.surface();
  std::optional<Progress> progres;
  // A point picture has no level array to repaint, so it comes from the stored copy. Otherwise
  // BitmapFry is drawn through the palette, so a change of look-up table shows without recomputing
  // vectors.
  if (st.CheckB2.Value() == 1) {
    // A point picture comes back from its stored copy.
    su.SetBackground(fry.Picture1.surface().Picture().copy());
    su.Cls();
  } else {
    su.SetBackground(QImage());
    su.Cls();
    progres.emplace(ProgressPlace::AsItStands, false);
    progres->setMax(int(h));
    progres->caption("Affichage", "Display");
    // Levels through today's palette, as one indexed picture.
    QImage indexee(int(w), int(h), QImage::Format_Indexed8);
    indexee.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    for (int y = 0; y < int(h); ++y) {
      progres->setValue(y);
      const int16_t* niveaux = BitmapFry.row(y);
      uchar* ligne = indexee.scanLine(y);
      // Levels are clamped to 0..255 to index the colour table.
      for (int x = 0; x < int(w); ++x) ligne[x] = uchar(std::clamp<int16_t>(niveaux[x], 0, 255));
    }
    su.DrawImage(0, 0, indexee);
  }
  fry.Refresh();
  // The point-picture branch has no progress window yet, so one is made for the redraw.
  if (!progres) progres.emplace(ProgressPlace::AsItStands, false);
  progres->setValue(0);
  progres->setMax(2 * niobj);
  progres->caption("Mise a jour du covariogramme", "Update Covariogram");
  fry.setCaption(Lang("Covariogramme", "Covariogram"));
  fry.Refresh();
  couvertureFry(QStringLiteral("recalculate covariogramme"), QStringLiteral("recalculez le covariogramme"),
                &*progres);
}

void EnregistreImageFry() {
  frmFry& fry = form<frmFry>();
  // The size is read from the picture surface before the visibility check.
  const int w = arrondi(fry.surface().ScaleWidth()), h = arrondi(fry.surface().ScaleHeight());
  if (!fry.Visible()) {
    MsgBox(Lang("Faire Centre-centre", "Calculate Center-center"), vbCritical);
    return;
  }
  // The drawn picture, overlays included, goes to the stored copy.
  fry.Picture1.setPixelSize(w, h);
  fry.Picture1.surface().DrawImage(0, 0, fry.surface().Picture().copy(0, 0, w, h));

  frmZEL* z = principale();
  CommonDialog local;
  // The main window's dialog is used when it exists, or else a local one.
  CommonDialog& cdg = z ? z->CDg1 : local;
  cdg.CancelError = true;
  cdg.DialogTitle = Lang("Enregistrement de l'image", "Save image");
  cdg.Filter = Lang("Bitmap (*.bmp)|*.bmp|Tout fichier (*.*)|*.*", "Bitmap (*.bmp)|*.bmp|Any file (*.*)|*.*");
  cdg.FilterIndex = 1;
  cdg.Flags = cdlOFNLongNames | cdlOFNCreatePrompt | cdlOFNPathMustExist | cdlOFNOverwritePrompt;
  // Cancelling returns quietly, and any other error goes on to the caller.
  try {
    cdg.ShowSave();
  } catch (const RuntimeError& e) {
    if (e.number != kErrCancel) throw;
    return;
  }
  const QString chemin = cdg.FileName;
  // ExtImage takes the last three characters of the whole path, whatever the extension.
  ExtImage = chemin.right(3);
  // TIFF by the name's real extension, in any case; anything else is a BMP.
  const QString nom = chemin.mid(chemin.lastIndexOf(QLatin1Char('/')) + 1);
  const int point = nom.lastIndexOf(QLatin1Char('.'));
  const QString ext = point >= 0 ? nom.mid(point + 1).toLower() : QString();
  if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) {
    MsgBox(Lang("Image seule", "Image only"), vbInformation);
    // The caption changes only when the TIFF write succeeds.
    if (EnregistreImageTIFF(kTiffCentreCentre, chemin)) fry.setCaption(cdg.FileTitle);
    return;
  }
  QString raison;
  // The BMP is the Picture1 copy just filled, overlays included.
  if (!EnregistrePictureBMP(fry.Picture1.surface(), chemin, &raison)) {
    SignaleEchecBMP(chemin, raison);
    return;
  }
  fry.setCaption(cdg.FileTitle);
}

void EffaceStatistiquesFry() {
  frmFryStat& f = form<frmFryStat>();
  // Only these six labels are cleared; lblDmoyD, lblDmoyDm, lblSmoy and lblDminN keep their text.
  for (Label* l : {&f.lblDmoy, &f.lblDmin, &f.lblDmaxc, &f.lblCvoisin, &f.lblSvoisin, &f.lblRvoisin})
    l->setCaption(QString());
}

void ActiveCommandesFry(bool actives) {
  frmFryStat& f = form<frmFryStat>();
  // Enables or disables these six buttons together.
  for (CommandButton* b : {&f.CmdB4, &f.CmdB5, &f.CmdB7, &f.CmdB12, &f.CmdB13, &f.CmdB14}) b->setEnabled(actives);
}

// ActiveCommandesFry is installed on the hook CrochetCommandesFry returns.
ZEL_INSTALL_HOOK(CrochetCommandesFry(), &ActiveCommandesFry);

}  // namespace zel
