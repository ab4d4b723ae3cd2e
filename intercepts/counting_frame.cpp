/*
 * Builds the counting filter from the list text, then the outer and counting frames from the four
 * margins, then counts the pixels of each phase colour inside the frame. CadreComptage calls
 * InitialiseFiltre first because every frame bound depends on DemiFiltre. ComptePixelsCadre reads
 * Cadres row 2, so it needs CadreComptage to have run. PourcentagesModaux turns the counts into
 * labels and the analysed surface.
 */
#include "intercepts/counting_frame.h"

#include <algorithm>

#include "imaging/helpers.h"
#include "intercepts/count_state.h"
#include "intercepts/settings_view.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

void InitialiseFiltre(const QString& texteFiltre, const QString& textePasCSD) {
  // A class width that is not a whole positive number keeps the last one.
  if (IsNumeric(textePasCSD)) {
    double p = CRound(Val(textePasCSD));
    if (p >= 1 && p <= 32767) PasCSD = int16_t(p);
  }
  // The weights are symmetric, and the threshold (the sum of the first h weights) is half the
  // total: 27 of 54, 15 of 30 and 8 of 16.
  static const int16_t f10[10] = {1, 3, 6, 8, 9, 9, 8, 6, 3, 1};
  static const int16_t f8[8] = {1, 3, 5, 6, 6, 5, 3, 1};
  static const int16_t f6[6] = {1, 3, 4, 4, 3, 1};
  const int16_t* w;
  if (texteFiltre == QLatin1String("10")) {
    w = f10;
    DemiFiltre = 5;
  } else if (texteFiltre == QLatin1String("8")) {
    w = f8;
    DemiFiltre = 4;
  } else {
    w = f6;
    DemiFiltre = 3;
  }
  // Only the first 2h slots are written; the slots above keep whatever a wider filter left there.
  for (int k = 0; k < 2 * DemiFiltre; ++k) PoidsFiltre(k) = w[k];
  SeuilFiltre = 0;
  for (int k = 0; k < DemiFiltre; ++k) SeuilFiltre = int16_t(SeuilFiltre + PoidsFiltre(k));
}

void InitialiseFiltre() { InitialiseFiltre(Vue().texteFiltre(), Vue().textePasCSD()); }

namespace {

// Margins too small for the minimum frame of 4h pixels: the frame moves left
// (or up) or becomes the strip at the start of the image.
void corrigeLargeur(int& debut, int& fin, int& taille, int D, int h, int mDebut, int mFin) {
  // Example with D=100 and h=3: debut 95 and fin 2 give size 3, below 12, so debut becomes 83 and
  // size 15. Debut 20 and fin 95 still give -3 after the shift, so the frame becomes the strip
  // 0..11 with fin 88.
  taille = D - debut - fin;
  if (taille >= 4 * h) return;
  if (debut > 4 * h) {
    debut -= 4 * h;
    taille = D - debut - fin;
    if (taille < 0) {
      debut = 0;
      fin = D - 4 * h;
      taille = 4 * h;
    }
  } else {
    debut = 0;
    fin = D - 4 * h;
    taille = 4 * h;
  }
  // Written back so the margin boxes show the corrected values.
  Vue().ecritMarge(mDebut, FormatGeneral(debut));
  Vue().ecritMarge(mFin, FormatGeneral(fin));
}

}  // namespace

bool CadreComptage() {
  VueIntercepts& vue = Vue();
  InitialiseFiltre();
  const int h = DemiFiltre;
  // Smaller images would put the scanned area outside the image.
  if (Xmax < 4 * h || Ymax < 4 * h) {
    MsgBox(Lang("Image trop petite pour le filtre de comptage", "Image too small for the counting filter"), vbCritical);
    return false;
  }
  QString textes[4];
  for (int m = 0; m < 4; ++m) {
    textes[m] = ConvertitDecimale(vue.texteMarge(m));
    vue.ecritMarge(m, textes[m]);
    // The question repeats until the text is numeric.
    while (!IsNumeric(textes[m])) {
      textes[m] = InputBox(QuestionMarge(m), QStringLiteral("Cadre"));
      vue.ecritMarge(m, textes[m]);
    }
  }
  int marge[4];
  for (int m = 0; m < 4; ++m) {
    // Left and right margins are bounded by the width, top and bottom by the height.
    const int D = (m == MargeGauche || m == MargeDroite) ? Xmax : Ymax;
    const int limite = D - 2 * h;
    // Compared before any integer conversion, so a huge number cannot overflow.
    const double v = CRound(Val(textes[m]));
    if (v < 0) {
      marge[m] = 0;
      vue.ecritMarge(m, QStringLiteral("0"));
    } else if (v >= limite) {
      marge[m] = limite;
      vue.ecritMarge(m, FormatGeneral(limite));
    } else {
      marge[m] = int(v);
    }
  }
  vue.rafraichit();
  int W = 0, H = 0;
  corrigeLargeur(marge[MargeGauche], marge[MargeDroite], W, Xmax, h, MargeGauche, MargeDroite);
  corrigeLargeur(marge[MargeHaut], marge[MargeBas], H, Ymax, h, MargeHaut, MargeBas);
  const int left = marge[MargeGauche], top = marge[MargeHaut];
  Cadres(1, 0) = left;
  Cadres(1, 1) = top;
  Cadres(1, 2) = W;
  Cadres(1, 3) = H;
  // The counting frame starts h + 1 inside the outer frame and ends h + 2 before its far edge,
  // clamped to the image. With left 10, W 100 and h 3, that gives x0 14, x1 105 and width 92.
  const int x0 = std::max(0, left + h + 1), y0 = std::max(0, top + h + 1);
  const int x1 = std::min(Xmax - 1, left + W - h - 2), y1 = std::min(Ymax - 1, top + H - h - 2);
  Cadres(2, 0) = x0;
  Cadres(2, 1) = y0;
  Cadres(2, 2) = x1 - x0 + 1;
  Cadres(2, 3) = y1 - y0 + 1;
  vue.montreCadres();
  return true;
}

void ComptePixelsCadre(bool demiFiltre, const std::function<void(int)>& ligne) {
  const int h = DemiFiltre;
  const int x0 = int(Cadres(2, 0)), y0 = int(Cadres(2, 1)), w = int(Cadres(2, 2)), hgt = int(Cadres(2, 3));
  // Without demiFiltre, the frame's first row and column are skipped: with x0 14 and w 92, x runs
  // 15..105. With demiFiltre and h 3, x runs 19..101.
  int xd = x0 + 1, xf = x0 + w - 1, yd = y0 + 1, yf = y0 + hgt - 1;
  if (demiFiltre) {
    xd = x0 + h + 2;
    xf = x0 + w - h - 2;
    yd = y0 + h + 2;
    yf = y0 + hgt - h - 2;
  }
  // Never outside the image, whatever the frame holds.
  xd = std::max(xd, 0);
  yd = std::max(yd, 0);
  xf = std::min(xf, Xmax - 1);
  yf = std::min(yf, Ymax - 1);

  // At most nine slots, 0..8. When NomaxPhase is negative, no slot is counted.
  const int nPhases = std::min(NomaxPhase, 8) + 1;
  int32_t couleur[9];
  int64_t compte[9] = {};
  for (int d = 0; d < nPhases; ++d) couleur[d] = ColourValue(PalettePhases(d));
  int64_t cadre = 0;
  for (int y = yd; y <= yf; ++y) {
    if (ligne) ligne(y);
    const Pixel24* r = Image.row(y);
    for (int x = xd; x <= xf; ++x) {
      const int32_t v = ColourValue(r[x]);
      // Every slot of that colour counts the pixel.
      for (int d = 0; d < nPhases; ++d) compte[d] += (v == couleur[d]);
    }
    // Only rows that hold pixels add to the frame count.
    if (xf >= xd) cadre += xf - xd + 1;
  }
  for (int d = 0; d < nPhases; ++d) NpixPhase(d) = double(compte[d]);
  // Slot 8 is set to 0 whatever was counted there, because PourcentagesModaux later fills it with
  // the sum of the phases.
  NpixPhase(8) = 0;
  NpixCadre = demiFiltre ? double(cadre) : double(Xmax) * double(Ymax);
}

std::array<QString, 8> PourcentagesModaux(bool masque, bool bordures) {
  std::array<QString, 8> labels;
  // With a mask, slot NomaxPhase holds the masked pixels: its label is their share of the
  // reference count, and they are taken out of the analysed surface.
  if (masque && NomaxPhase >= 0) {
    if (NomaxPhase <= 7) labels[NomaxPhase] = Pourcentage(NpixPhase(NomaxPhase), NpixCadre);
    SurfAnalyse(1) = NpixCadre - NpixPhase(NomaxPhase);
  } else {
    SurfAnalyse(1) = NpixCadre * FacteurSurface;
  }
  NpixPhase(8) = 0;
  for (int i = 0; i <= std::min(NbmaxPhases, 7); ++i) {
    // When objects exist and borders are on, the label adds TabPhases(i, 5) to the pixel count;
    // the sum in slot 8 uses the plain counts.
    const double p = (niobj > 0 && bordures) ? TabPhases(i, 5) + NpixPhase(i) : NpixPhase(i);
    labels[i] = Pourcentage(p, SurfAnalyse(1));
    NpixPhase(8) = NpixPhase(8) + NpixPhase(i);
  }
  // Slots past the last defined phase get empty labels.
  for (int k = NomaxPhase + 1; k <= 7; ++k) labels[k] = QString();
  return labels;
}

void ComptagePixels() {
  VueIntercepts& vue = Vue();
  vue.cochePhasesEtReordonne();
  // Zeroed first so that an early return leaves LanceComptage seeing no phase pixels.
  NpixPhase(8) = 0;
  if (NomaxPhase < 0) {
    MsgBox(Lang("commencez par choisir une couleur", "please select a valid color"), vbCritical);
    return;
  }
  Progress progres;
  progres.caption("Comptage des pixels (No)", "Counting pixels (No)");
  progres.setMax(Ymax);
  for (int k = 0; k <= std::min(NomaxPhase, 8); ++k) NpixPhase(k) = 0;
  NpixCadre = 0;
  ComptePixelsCadre(vue.demiFiltre(), [&](int y) { progres.setValue(y); });
  // Zero is reachable with demiFiltre when the inner rectangle is empty.
  if (NpixCadre == 0) {
    for (int k = 0; k <= std::min(NomaxPhase, 8); ++k) NpixPhase(k) = 0;
    progres.end();
    MsgBox(QStringLiteral("err. prog.???"), vbCritical);
    return;
  }
  const auto labels = PourcentagesModaux(vue.phaseMasque(), vue.bordures());
  const int dernier = std::min(NbmaxPhases, 7);
  // Labels are written for the counted phases, the cleared slots past NomaxPhase and the mask
  // slot; the other labels stay as they were.
  for (int k = 0; k <= 7; ++k)
    if (k <= dernier || k > NomaxPhase || (vue.phaseMasque() && k == NomaxPhase)) vue.ecritLabelModeI(k, labels[k]);
  vue.rafraichit();
}

}  // namespace zel
