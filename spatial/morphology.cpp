/*
 * Counts one shape measure of the selected objects into 100 classes and draws the histogram from
 * that count. In HistoMorpho, rows 0..99 hold each class start in column 0 and its count in column
 * 1; column 2 is scratch space for smoothing. Rows 100..102 of column 0 hold the minimum, mean and
 * maximum of every value taken, and row 109 of column 1 holds the highest class count. nMorpho is
 * the number of values that fell into a class. ComptageMorphologie fills these globals and
 * DessinHistogrammeMorpho only reads them, so a drawing shows the last count.
 */
#include "spatial/morphology.h"

#include <cmath>
#include <initializer_list>

#include "imaging/helpers.h"
#include "objects/staining.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

// The array has rows 0..109 and columns 0..2, filled with 0.
Arr2<double> HistoMorpho(0, 109, 0, 2, 0.0);
double nMorpho = 0;

namespace {

ZEL_ON_RESET([] {
  HistoMorpho.redim(0, 109, 0, 2, 0.0);
  nMorpho = 0;
});

const QString kCrLf = QStringLiteral("\r\n");

// A typed number normalised for the separator; its value when it is a
// finite number.
std::optional<double> nombreMorpho(const QString& texte) {
  // IsNumeric is checked first; the finiteness test then rejects infinite or NaN values.
  if (!IsNumeric(texte)) return std::nullopt;
  const double v = Val(texte);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// The first text of the list that is not a number, refused with its message.
bool refuseTexte(std::initializer_list<QString> textes) {
  // Checking stops at the first bad text, so only one message is shown.
  for (const QString& t : textes)
    if (!nombreMorpho(t)) {
      MsgBox(t + QStringLiteral(" ???"), vbCritical);
      return true;
    }
  return false;
}

}  // namespace

std::optional<MesureMorpho> MesureDeTexte(const QString& texte) {
  if (texte == QLatin1String("r")) return kMesureR;
  if (texte == QLatin1String("r'")) return kMesureRBoite;
  if (texte == QLatin1String("Ed")) return kMesureEd;
  if (texte == QLatin1String("Rd")) return kMesureRd;
  return std::nullopt;
}

QString TitreMesure(MesureMorpho m) {
  switch (m) {
    case kMesureR: return Lang("rapport de forme", "shape ratio");
    case kMesureRBoite: return Lang("allongement boîte", "box elongation");
    case kMesureEd: return Lang("dév. ellipse", "ellipse dev.");
    case kMesureRd: return Lang("dév. rectangle", "rectangle dev.");
  }
  return QString();
}

double ValeurMesure(MesureMorpho m, int32_t k) {
  switch (m) {
    case kMesureR: return TabObjets(k, 6);
    case kMesureRBoite: return TabObjets(k, 22);
    // The stored column is divided by 100 and added to 1. For example, 25 gives 1.25.
    case kMesureEd: return 1 + TabObjets(k, 9) / 100;
    case kMesureRd: return 1 + TabObjets(k, 24) / 100;
  }
  return 0;
}

// This gives class i for values from min + (i-1)·pas up to min + i·pas, with ties left to CRound.
// For example, min 0, pas 0.1 and v 1.23 give round(12.8) = 13, the class starting at 1.2.
double ClasseMorpho(double v, double min, double pas) { return CRound((v - min - pas / 2) / pas + 1); }

IssueMorpho ComptageMorphologie(ControlesMorpho& c, const std::function<bool(int slot)>& phaseCochee) {
  if (niobj == 0) return IssueMorpho::SansObjets;
  const std::optional<MesureMorpho> mesure = MesureDeTexte(c.Combo1);
  // Combo1 is editable, so its text can be something that is not a measure.
  if (!mesure) {
    MsgBox(QStringLiteral("??????"), vbCritical);
    return IssueMorpho::Refus;
  }
  c.lblTitre = TitreMesure(*mesure);
  QString table = c.lblTitre + kCrLf + kCrLf;

  // Every number is checked before the classes change: a class width of 0
  // or less would leave no class to count into.
  c.txtMin = ConvertitDecimale(c.txtMin);
  c.txtPas = ConvertitDecimale(c.txtPas);
  std::array<QString, 3> poidsTextes;
  for (size_t j = 0; j < 3; ++j) poidsTextes[j] = ConvertitDecimale(c.txtFiltre[j]);
  if (refuseTexte({c.txtMin, c.txtPas, poidsTextes[0], poidsTextes[1], poidsTextes[2]})) return IssueMorpho::Refus;
  const double min = Val(c.txtMin), pas = Val(c.txtPas);
  if (!(pas > 0)) {
    MsgBox(Lang("L'intervalle doit être positif", "The class size must be positive"), vbCritical);
    return IssueMorpho::Refus;
  }
  std::array<double, 3> w{Val(poidsTextes[0]), Val(poidsTextes[1]), Val(poidsTextes[2])};
  double s = w[0] + w[1] + w[2];
  // A sum of zero leaves the weights as typed; for example, 1, -2, 1 is kept.
  if (s == 0) s = 1;
  if (s < 0) {
    MsgBox(QStringLiteral("filtre : ") + FormatGeneral(s) + QStringLiteral(" < 0"), vbCritical);
    return IssueMorpho::Refus;
  }
  // The weights are normalised to a sum of 1: 1, 3, 1 becomes 0.2, 0.6, 0.2.
  for (double& x : w) x /= s;

  // Clearing also resets the highest count kept in row 109.
  HistoMorpho.fill(0.0);
  for (int i = 0; i <= 99; ++i) HistoMorpho(i, 0) = min + i * pas;

  c.lblNtot = QString::number(niobj);
  Progress progres(ProgressPlace::AsItStands, false);
  progres.caption(Lang("Comptage (", "Counting (") + QString::number(niobj) + Lang(" objets)", " objects)"));
  progres.setMax(niobj);

  nMorpho = 0;
  double plusPetite = 10000000, somme = 0, plusGrande = 0, prises = 0;
  OptionsColoriage selection;
  selection.phaseCochee = phaseCochee;
  for (int32_t k = 1; k <= niobj; ++k) {
    progres.setValue(k);
    if (!ObjetSelectionne(k, selection)) continue;
    const double v = ValeurMesure(*mesure, k);
    const double classe = ClasseMorpho(v, min, pas);
    // A value outside classes 1..100 is left out of the histogram and nMorpho. It still enters the
    // minimum, mean and maximum.
    if (classe >= 1 && classe <= 100) {
      double& compte = HistoMorpho(int(classe) - 1, 1);
      compte += 1;
      nMorpho += 1;
      // The highest count is taken from the raw counts, before any smoothing.
      if (compte > HistoMorpho(109, 1)) HistoMorpho(109, 1) = compte;
    }
    somme += v;
    prises += 1;
    if (v < plusPetite) plusPetite = v;
    if (v > plusGrande) plusGrande = v;
  }
  // These are stored even when nothing falls into a class, so the automatic axis can still use the
  // maximum.
  HistoMorpho(100, 0) = plusPetite;
  HistoMorpho(101, 0) = somme;
  HistoMorpho(102, 0) = plusGrande;
  c.lblNtot = QString::number(niobj) + QLatin1Char('/') + FormatGeneral(nMorpho);

  if (!(nMorpho > 0)) {
    MsgBox(QStringLiteral("no data / pas de donnée"), vbCritical);
    return IssueMorpho::Vide;
  }
  // The mean covers every value taken. prises is at least nMorpho here, so it is not zero.
  HistoMorpho(101, 0) = somme / prises;
  c.lblMin = Format(plusPetite, "0.00");
  c.lblMoy = Format(HistoMorpho(101, 0), "0.00");
  c.lblMax = Format(plusGrande, "0.00");

  if (c.CheckD2) {
    // Only classes 1..98 are smoothed, through column 2, so each result uses unsmoothed
    // neighbours; classes 0 and 99 keep their counts. For example, neighbours 2, 5, 1 with 0.2,
    // 0.6, 0.2 give 3.6.
    for (int i = 1; i <= 98; ++i)
      HistoMorpho(i, 2) = w[0] * HistoMorpho(i - 1, 1) + w[1] * HistoMorpho(i, 1) + w[2] * HistoMorpho(i + 1, 1);
    for (int i = 1; i <= 98; ++i) HistoMorpho(i, 1) = HistoMorpho(i, 2);
  }
  // Each table row holds the class number, the class start and the count, separated by tabs.
  for (int i = 1; i <= 100; ++i)
    table += QString::number(i) + QLatin1Char('\t') + FormatGeneral(HistoMorpho(i - 1, 0)) + QLatin1Char('\t') +
             FormatGeneral(HistoMorpho(i - 1, 1)) + kCrLf;
  c.table = table;
  return IssueMorpho::Fait;
}

// Plot -------------------------------------------------------------------------

namespace {

constexpr int32_t kNoirMorpho = 0;
// A graduation finer than this many ticks across the axis is not drawn.
constexpr double kGraduationsMorphoMax = 1000;

QString formatGraduation(double g) {
  if (g < 0.0001) return QStringLiteral("0.00000");
  if (g < 0.001) return QStringLiteral("0.0000");
  if (g < 0.01) return QStringLiteral("0.000");
  if (g < 0.1) return QStringLiteral("0.00");
  if (g < 1) return QStringLiteral("0.0");
  return QStringLiteral("0");
}

void etiquette(Surface& s, double x, double y, const QString& texte) {
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(texte);
}

}  // namespace

void DessinHistogrammeMorpho(Surface& s, AxesMorpho& a) {
  double Lmin = 0, Lmax = 0, g = 0;
  if (a.automatique) {
    const double plusGrande = HistoMorpho(102, 0);
    double u = 0.1;
    int n = 0;
    // This finds the first u·n above the largest value, with u growing tenfold once n passes 10.
    // For a maximum of 2.37, n runs past 10 at u 0.1, then stops at u 1 with n 3, giving Lmax 3
    // and step 0.3. The finiteness test ends the loop on an infinite maximum.
    while (plusGrande >= u * n && std::isfinite(u)) {
      ++n;
      if (n > 10) {
        u = 10 * u;
        n = 0;
      }
    }
    Lmax = u * n;
    g = Lmax / 10;
    a.txtLmax = FormatGeneral(Lmax);
    a.txtLpas = Format(g, "0.0");
    // The step is read back from its one-decimal text, so the ticks use the step that is shown.
    g = Val(a.txtLpas);
    a.txtLmin = QStringLiteral("0");
  } else {
    a.txtLmax = ConvertitDecimale(a.txtLmax);
    a.txtLpas = ConvertitDecimale(a.txtLpas);
    a.txtLmin = ConvertitDecimale(a.txtLmin);
    // An axis without width has no scale: nothing is drawn.
    if (refuseTexte({a.txtLmin, a.txtLmax, a.txtLpas})) {
      s.Cls();
      return;
    }
    Lmax = Val(a.txtLmax);
    g = Val(a.txtLpas);
    Lmin = Val(a.txtLmin);
    if (!(Lmax > Lmin)) {
      MsgBox(Lang("Axe horizontal : le maximum doit dépasser le minimum",
                  "Horizontal axis: the maximum must be above the minimum"),
             vbCritical);
      s.Cls();
      return;
    }
  }
  // The class width is read from its text again and sets the width of each bar.
  const double pas = Val(ConvertitDecimale(a.txtPas));
  s.Cls();
  // The logical surface is 500 by 300. The axes run from x 50 to 450 and from y 275 up to 25.
  s.Scale(0, 0, 500, 300);

  const double kx = 400 / (Lmax - Lmin);
  s.DrawWidth = 1;
  s.Line(50, 275, 450, 275, kNoirMorpho);
  s.Line(50, 275, 50, 25, kNoirMorpho);

  double M = HistoMorpho(109, 1);
  // A highest count of 0 would divide by zero, so 1 is used.
  if (!(M > 0)) M = 1;
  // One class count at most has no logarithmic height: linear then.
  const bool log = a.log && M > 1;
  // The tick marks start left of the vertical axis by half a class width in plot units.
  const double xt = 45 - kx * pas / 2;
  if (!log) {
    // Tick step and label offset by the height of the axis.
    struct Pas {
      double M, ts, d;
    };
    // The first row whose bound exceeds M sets the tick step and label offset. For example, M = 40
    // gives ticks every 5; M of 10000 or more falls back to 10000 and 12.
    static constexpr Pas kPas[] = {{25, 1, 3}, {50, 5, 3}, {100, 25, 6}, {500, 50, 6}, {1000, 250, 10}, {10000, 500, 10}};
    double ts = 10000, d = 12;
    for (const Pas& p : kPas)
      if (M < p.M) {
        ts = p.ts;
        d = p.d;
        break;
      }
    for (double t = 0; t < M; t += ts) {
      const double y = 275 - 250 * t / M;
      s.Line(xt, y, 50, y, kNoirMorpho);
      etiquette(s, xt - 8 - d, y, Format(t, "0"));
    }
  } else {
    // Ticks go at 1..10 times each power of ten below M, with labels on 1 and 5 of each decade. A
    // decade stops once the next tick would reach M.
    for (double t = 1; t < M; t *= 10) {
      for (int j = 0; j <= 9; ++j) {
        const double w = (j + 1) * t;
        const double y = 275 - 250 * std::log(w) / std::log(M);
        s.Line(xt, y, 50, y, kNoirMorpho);
        if (j == 0 || j == 4) etiquette(s, xt - 22, y, Format(w, t > 10 ? "0" : "0.0"));
        if ((j + 2) * t >= M) break;
      }
    }
  }

  // Graduations are drawn only for a positive step that gives at most 1000 ticks across the axis.
  if (g > 0 && (Lmax - Lmin) / g <= kGraduationsMorphoMax) {
    const QString motif = formatGraduation(g);
    for (double v = Lmin; v <= Lmax; v += g) {
      const double x = 50 + (v - Lmin) * kx;
      s.Line(x, 275, x, 280, kNoirMorpho);
      etiquette(s, x, 285, Format(v, motif));
    }
  }

  // The surface's fill settings are saved here and restored after the bars.
  const int remplissage = s.FillStyle;
  const int32_t couleurRemplissage = s.FillColor;
  s.FillStyle = kFillSolid;
  s.FillColor = RGB(0, 255, 150);
  for (int i = 1; i <= 100; ++i) {
    const double debut = HistoMorpho(i - 1, 0);
    // A class whose start lies outside the axis range gets no bar.
    if (!(Lmin <= debut && debut <= Lmax)) continue;
    const double x1 = 50 + kx * (debut - Lmin - pas / 2), x2 = 50 + kx * (debut - Lmin + pas / 2);
    const double c = HistoMorpho(i - 1, 1);
    double y = 275;
    if (!log) y = 275 - 250 * c / M;
    else if (c >= 1) y = 275 - 250 * std::log(c) / std::log(M);
    else if (c >= 0.01) y = 275 - 250 * std::log(1 + 0.1 * c) / std::log(M);
    s.Line(x1, 275, x2, y, RGB(0, 150, 50), true);
  }
  s.FillStyle = remplissage;
  s.FillColor = couleurRemplissage;
}

}  // namespace zel
