/*
 * Builds the class-size table TabCSD and shows it through an AffichageCSD. ComptageCSD checks the
 * settings and sets the class sizes, either regular steps from a rounded minimum or geometric
 * bounds. It counts the selected objects per class and sums the chord histograms of the ticked
 * phases. Both sets of counts are converted by a divisor chosen by the mode, optionally smoothed,
 * and turned into densities per unit area and class width. Column 0 holds sizes in pixels until
 * the last step turns them into user units. The maxima, mean sizes and factors left in the globals
 * below are reset by ZEL_ON_RESET.
 */
#include "grainsize/counting.h"

#include <cmath>

#include "grainsize/tables.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

// Rows 1..128 are classes; row 129 stays 0 so the cumulative sum can read one row past the last
// class. Column 0 holds sizes, 1 object counts, 2 cumulative counts (scratch before that), 3
// object densities, 4 chord counts, 5 chord densities (scratch before that), and 6 and 7 the
// largest and smallest chord values over angles.
Arr2<double> TabCSD(1, 129, 0, 8, 0.0);
Arr1<double> FacteursCSD(0, 8, 0.0);
double CSDmax = 0;
double CSDmaxNa = 0;
double Hinertie = 0;
double Hintercepts = 0;
int32_t CSDsampling = 0;
int32_t CSDHcm = 0;
double Facteur4surPI = 1;
double SurfaceCm = 0;

ZEL_ON_RESET([] {
  TabCSD.redim(1, 129, 0, 8, 0.0);
  FacteursCSD.redim(0, 8, 0.0);
  CSDmax = CSDmaxNa = Hinertie = Hintercepts = SurfaceCm = 0;
  CSDsampling = CSDHcm = 0;
  Facteur4surPI = 1;
});

// Each geometric bound is a constant factor above the previous one, rounded to three decimals.
double BorneGeometrique(int i) { return CRoundN(3.3177 * std::exp(0.187037 * i), 3); }

void RemplitClassesGeometriques() {
  for (int i = 1; i <= 128; ++i) ClassesCSD(i, 0) = BorneGeometrique(i);
  // Column 1 holds class widths. Class 1 has no lower neighbour, so it takes the width of class 2.
  ClassesCSD(1, 1) = ClassesCSD(2, 0) - ClassesCSD(1, 0);
  for (int i = 2; i <= 128; ++i) ClassesCSD(i, 1) = ClassesCSD(i, 0) - ClassesCSD(i - 1, 0);
}

int ClasseReguliere(double L, double min, double pas) {
  // This inverts the regular centres min + i·pas - pas/2. With min 0, pas 10 and L = 23: (23 -
  // 5)/10 + 1 = 2.8, so class 3, which spans 20..30.
  const double i = CRound((L - min - pas / 2) / pas + 1);
  // Far outside the table: any class beyond it will do.
  return i < 0 ? 0 : i > 129 ? 129 : int(i);
}

int ClasseGeometrique(double L) {
  // Returns the first class whose upper bound reaches L; anything larger falls in class 128.
  for (int i = 1; i < 128; ++i)
    if (L <= ClassesCSD(i, 0)) return i;
  return 128;
}

double FacteurUnite(const QString& uniteTable, const QString& unitePrincipale) {
  // Decimal exponent of each unit of length; the factor is an exact power of ten.
  auto exposant = [](const QString& u, int& e) {
    static const struct {
      const char* nom;
      int e;
    } unites[] = {{"\u00B5m", -6}, {"mm", -3}, {"cm", -2}, {"dm", -1}, {"m", 0}, {"hm", 2}, {"km", 3}};
    for (const auto& x : unites)
      if (u == QString::fromUtf8(x.nom)) {
        e = x.e;
        return true;
      }
    return false;
  };
  int et = 0, ep = 0;
  // An unknown unit on either side gives a factor of 1. Otherwise f = 10^(ep - et) turns a length
  // in the principal unit into the table's unit: principal m with table mm gives 1000.
  if (!exposant(uniteTable, et) || !exposant(unitePrincipale, ep)) return 1;
  const int d = ep - et;
  double f = 1;
  for (int k = 0; k < std::abs(d); ++k) f *= 10;
  return d >= 0 ? f : 1 / f;
}

std::array<QString, 4> EntetesDensites(int mode) {
  switch (mode) {
    case 0: return {QStringLiteral("Nl'(Na)"), QStringLiteral("Nl"), QStringLiteral("Ln Nl'"), QStringLiteral("Ln Nl")};
    case 1: return {QStringLiteral("Na"), QStringLiteral("Na'(Nl)"), QStringLiteral("Ln Na"), QStringLiteral("Ln Na'")};
    case 2:
      return {QStringLiteral("Nv2(Na)"), QStringLiteral("Nv1(Nl)"), QStringLiteral("Ln Nv2"), QStringLiteral("Ln Nv1")};
    default: return {QStringLiteral("Na"), QStringLiteral("Nl"), QStringLiteral("Ln Na"), QStringLiteral("Ln Nl")};
  }
}

QString TexteLogarithme(double densite) {
  return densite > 0 ? Format(std::log(densite), QStringLiteral("0.00")) : QStringLiteral("0");
}

namespace comptage_csd {

const QString k000 = QStringLiteral("0.000");

// Measure code and caption of the size measure, 0 when there is none.
int codeMesure(const ReglagesCSD& r, QString& legende) {
  // "d" gives code 1. "a" and "b" give 2 and 3 with tensor axes, 4 and 5 otherwise; taille
  // switches on these codes.
  const bool tenseur = r.axes == QLatin1String("Tensor");
  if (r.mesure == QLatin1String("d")) {
    legende = QString::fromUtf8("Diamètre disque");
    return 1;
  }
  if (r.mesure == QLatin1String("a")) {
    legende = tenseur ? QStringLiteral("a tenseur") : QStringLiteral("a boite");
    return tenseur ? 2 : 4;
  }
  if (r.mesure == QLatin1String("b")) {
    legende = tenseur ? QStringLiteral("b tenseur") : QStringLiteral("b boite");
    return tenseur ? 3 : 5;
  }
  return 0;
}

// Codes 2 and 3 double their column; codes 4 and 5 take a difference of two columns.
double taille(int code, int r) {
  switch (code) {
    case 1: return TabObjets(r, 4);
    case 2: return 2 * TabObjets(r, 7);
    case 3: return 2 * TabObjets(r, 8);
    case 4: return TabObjets(r, 18) - TabObjets(r, 19);
    default: return TabObjets(r, 20) - TabObjets(r, 21);
  }
}

// Phase box of a phase row; a row outside the table or naming no slot has none.
bool rangCoche(const ReglagesCSD& r, double rang) {
  // The row is rounded and range-checked before TabPhases is indexed. An unset phaseCochee ticks
  // nothing.
  const double k = CRound(rang);
  if (!(k >= 0 && k <= 8)) return false;
  const int slot = TabPhases(int(k), 1);
  return slot >= 0 && slot <= 7 && r.phaseCochee && r.phaseCochee(slot);
}

// Three-weight smoothing of column `col` on classes 2..127, `tampon` as scratch.
void lisse(int col, int tampon, const double w[3]) {
  // Rows 1 and 128 lack a neighbour and are kept as they are. Writing to the scratch column first
  // means each row is smoothed from unsmoothed neighbours.
  for (int i = 2; i <= 127; ++i)
    TabCSD(i, tampon) = w[0] * TabCSD(i - 1, col) + w[1] * TabCSD(i, col) + w[2] * TabCSD(i + 1, col);
  for (int i = 2; i <= 127; ++i) TabCSD(i, col) = TabCSD(i, tampon);
}

// Conversion divisor: 0 becomes 1, any other is taken once in user units.
double diviseur(double d) {
  if (d == 0) return 1;
  return CSDHcm == 1 ? d * Echelle : d;
}

// Automatic regression range from the peak class, for the density column.
void plageAutomatique(int pic, int colonne, AffichageCSD& a, ChampCSD champMin, ChampCSD champMax) {
  // The range starts at the class below the peak, or at the peak when it is class 1. It ends at
  // the first later class whose column is not positive, or at class 128. Sizes are printed times
  // Echelle because column 0 is still in pixels.
  int p = pic;
  if (p > 1) p = p - 1;
  a.texte(champMin, Format(TabCSD(p, 0) * Echelle, k000));
  int j = p + 1;
  while (TabCSD(j, colonne) > 0 && j < 128) ++j;
  a.texte(champMax, Format(TabCSD(j, 0) * Echelle, k000));
}

QString formatComptesObjets() {
  if (CSDmax < 10) return k000;
  if (CSDmax < 1000) return QStringLiteral("0.00");
  if (CSDmax < 10000) return QStringLiteral("0");
  return QStringLiteral("0.0e+00");
}

QString formatComptesIntercepts() {
  if (CSDmax < 2) return k000;
  if (CSDmax < 2000) return QStringLiteral("0.0");
  return QStringLiteral("0.0E+00");
}

QString formatDensites() { return CSDmaxNa >= 100000 ? QStringLiteral("0.0E+00") : QStringLiteral("0.0"); }

// Density for an area: none without an area.
double parSurface(double n, double surface) { return surface > 0 ? n / surface : 0; }

bool nombre(const QString& t, const QString& nom) {
  if (IsNumeric(t)) return true;
  MsgBox(Lang("Ce n'est pas un nombre : « ", "Not a number: \"") + t + Lang(" » (", "\" (") + nom + ')', vbCritical);
  return false;
}

// Counted angle of the direction text: -1 for "mean", -2 when not usable.
int angleDirection(const QString& texte) {
  // Empty text means the mean over angles; only an integer from 0 to 179 is a single angle.
  const QString t = texte.isEmpty() ? QStringLiteral("mean") : texte;
  if (t == QLatin1String("mean")) return -1;
  bool ok = false;
  const int a = t.trimmed().toInt(&ok);
  return ok && a >= 0 && a <= 179 ? a : -2;
}

}  // namespace comptage_csd

bool ReglagesCSDValides(const ReglagesCSD& r) {
  using namespace comptage_csd;
  if (!nombre(r.minimum, QStringLiteral("minimum"))) return false;
  if (!nombre(r.pas, Lang("intervalle", "interval"))) return false;
  if (!(Val(r.pas) > 0)) {
    MsgBox(Lang("L'intervalle doit être positif : ", "The interval must be above 0: ") + r.pas, vbCritical);
    return false;
  }
  double somme = 0;
  for (const QString& w : r.poids) {
    if (!nombre(w, QStringLiteral("Filtre"))) return false;
    somme = somme + Val(w);
  }
  if (somme < 0) {
    MsgBox(QStringLiteral("filtre : ") + FormatGeneral(somme) + QStringLiteral(" < 0"), vbCritical);
    return false;
  }
  // The object maximum is checked only when objects exist. The chord direction is checked only
  // when chords exist, and the chord maximum only when there are chords and no objects.
  if (niobj > 0 && !nombre(r.classMax, QStringLiteral("L max"))) return false;
  if (CSDLmax > 0) {
    if (niobj == 0 && !nombre(r.classMaxI, QStringLiteral("L max"))) return false;
    if (angleDirection(r.direction) == -2) {
      MsgBox(Lang("Angle inconnu : ", "Unknown angle: ") + r.direction, vbCritical);
      return false;
    }
  }
  return true;
}

bool ComptageCSD(const ReglagesCSD& r, AffichageCSD& a) {
  using namespace comptage_csd;
  // 1. Size measure.
  QString legende;
  // The measure comes first, so its caption shows even when the settings are then refused.
  const int code = codeMesure(r, legende);
  if (code == 0) {
    MsgBox(QStringLiteral("??????"), vbCritical);
    return false;
  }
  a.texte(ChampCSD::Taille, legende);
  if (!ReglagesCSDValides(r)) return false;

  // 2. Factors of the conversion.
  Facteur4surPI = r.quatreSurPi ? 4 / (4 * std::atan(1.0)) : 1;
  CSDHcm = r.hcm ? 1 : 0;
  // 3. A fresh table.
  TabCSD.fill(0.0);
  // 4. Minimum on a whole number of steps.
  const double pas = Val(r.pas);
  // The minimum is rounded to whole steps: 23 with step 10 gives k0 = 2 and min = 20. k0 also
  // shifts the chord lookup in step 13.
  const double k0 = CRound(Val(r.minimum) / pas);
  const double min = k0 * pas;
  a.texte(ChampCSD::Minimum, Format(min, QStringLiteral("0")));
  a.texte(ChampCSD::MinCm, Format(min * Echelle, k000));
  a.texte(ChampCSD::PasCm, Format(pas * Echelle, k000));
  // 5. Both windows hidden while the table is built.
  a.cacheFenetres();

  // 6. Class sizes in pixels.
  const bool geo = r.geometrique;
  if (geo) {
    CSDsampling = 1;
    RemplitClassesGeometriques();
    // A geometric centre is the upper bound less half the class width.
    for (int i = 1; i <= 128; ++i) TabCSD(i, 0) = ClassesCSD(i, 0) - ClassesCSD(i, 1) / 2;
  } else {
    CSDsampling = 0;
    // Regular class i is centred at min + i·pas - pas/2; min 20 with step 10 gives 25, 35, ...
    for (int i = 1; i <= 128; ++i) TabCSD(i, 0) = min + i * pas - pas / 2;
  }
  // 7. Headers and size columns.
  const std::array<QString, 4> entetes = EntetesDensites(r.mode);
  for (int c = 0; c < 4; ++c) a.cellule(0, 5 + c, entetes[size_t(c)]);
  a.cellule(0, 9, QStringLiteral("max"));
  a.cellule(0, 10, QStringLiteral("min"));
  for (int i = 1; i <= 128; ++i) {
    const double L = TabCSD(i, 0);
    a.cellule(i, 1, Format(L, QStringLiteral("0")));
    const double Lu = L * Echelle;
    a.cellule(i, 2, Format(Lu, Lu < 0 ? QStringLiteral("0.0E+00") : QStringLiteral("0.0000")));
  }

  // 8. Smoothing weights (a negative sum was refused with the other settings).
  double w[3] = {Val(r.poids[0]), Val(r.poids[1]), Val(r.poids[2])};
  double s = w[0] + w[1] + w[2];
  if (s == 0) s = 1;  // weights summing to 0 are used as typed
  // Weights are normalised to sum 1: 1, 2, 1 become 0.25, 0.5, 0.25.
  for (double& x : w) x = x / s;

  // 9. Maxima and factors.
  CSDmax = 0;
  CSDmaxNa = 0;
  FacteursCSD.fill(0.0);

  const double f = FacteurUnite(r.uniteTable, r.unitePrincipale);
  const double largeur = pas * Echelle * f;  // width of a regular class in the table's unit
  const int mode = r.mode >= 0 && r.mode <= 2 ? r.mode : 3;

  // 10. Objects.
  if (niobj > 0) {
    a.cadreObjets(true);
    Progress progres(ProgressPlace::AsItStands, false);
    progres.setMax(niobj);
    progres.caption(Lang("Comptage (", "Counting (") + QString::number(niobj) + Lang(" objets)", " objects)"));
    a.texte(ChampCSD::Ntot, QString::number(niobj));
    nobjsel = 0;
    double somme = 0;
    for (int ro = 1; ro <= niobj; ++ro) {
      progres.setValue(ro);
      // Objects in unticked phase rows are skipped. Only sizes landing in classes 1..128 are
      // counted and enter the mean size.
      if (!rangCoche(r, TabObjets(ro, 23))) continue;
      const double L = taille(code, ro);
      const int i = geo ? ClasseGeometrique(L) : ClasseReguliere(L, min, pas);
      if (i >= 1 && i <= 128) {
        TabCSD(i, 1) = TabCSD(i, 1) + 1;
        somme = somme + L;
        ++nobjsel;
      }
    }
    if (nobjsel > 0) {
      Hinertie = somme / nobjsel;
    } else {
      MsgBox(QStringLiteral("vide/empty ?  mode=") + QString::number(code), vbCritical);
      // A mean of 1 keeps the mode 0 divisor 1/H defined.
      Hinertie = 1;
    }
    a.texte(ChampCSD::Ntot, QString::number(nobjsel));
    a.texte(ChampCSD::Hinertie, Format(Hinertie, QStringLiteral("0.00")));
    a.texte(ChampCSD::HinertieCm, Format(Hinertie * Echelle, k000));

    // Conversion of the counts.
    const double H = Hinertie;
    double d = 0;
    // Mode 0 divides by 1/H, that is, multiplies by the mean size. Mode 2 divides by H times
    // Facteur4surPI. Mode 3's 0 becomes 1 in diviseur. The mode is added in tens to CSDsampling,
    // whose units digit is 1 for geometric classes and 0 for regular ones, so geometric mode 2
    // gives 21.
    switch (mode) {
      case 0: d = 1 / H; break;
      case 1: d = 1; CSDsampling += 10; break;
      case 2: d = H * Facteur4surPI; CSDsampling += 20; break;
      default: d = 0; CSDsampling += 30; break;
    }
    d = diviseur(d);
    for (int i = 1; i <= 128; ++i) TabCSD(i, 1) = TabCSD(i, 1) / d;
    FacteursCSD(1) = 1 / d;
    // Smoothing uses column 2 as scratch; the cumulative pass then overwrites it.
    if (r.lisseObjets) lisse(1, 2, w);
    FacteursCSD(2) = FacteursCSD(1);
    // From the largest class down, column 2 gets this class's count plus all above it; row 129
    // supplies the starting 0.
    for (int i = 128; i >= 1; --i) {
      if (TabCSD(i, 1) > CSDmax) CSDmax = TabCSD(i, 1);
      TabCSD(i, 2) = TabCSD(i + 1, 2) + TabCSD(i, 1);
    }
    const QString fc = formatComptesObjets();
    for (int i = 1; i <= 128; ++i) a.cellule(i, 3, Format(TabCSD(i, 1), fc));

    // Densities per unit area and per unit of class width.
    const double A0 = SurfPixel * SurfAnalyse(0);
    // The area is squared in the table's unit, as lengths are converted by f.
    const double aire = f * f * A0;
    int pic = 0;
    for (int i = 1; i <= 128; ++i) {
      double v = parSurface(TabCSD(i, 1), aire);
      // Regular classes divide by the common width and geometric ones by their own width, except
      // classes 1 and 128, which stay per unit area.
      if (!geo) v = v / largeur;
      else if (i > 1 && i < 128) v = v / (ClassesCSD(i, 1) * Echelle * f);
      TabCSD(i, 3) = v;
      if (v > CSDmaxNa) {
        CSDmaxNa = v;
        pic = i;
      }
    }
    FacteursCSD(3) = geo ? parSurface(FacteursCSD(1), aire) / (Echelle * f) : parSurface(FacteursCSD(1), aire) / largeur;
    SurfaceCm = A0;
    a.texte(ChampCSD::SurfaceCm, Format(SurfaceCm, QStringLiteral("0.00")));
    // No positive density, meaning no count or no area, shows the table as it stands and fails the
    // count.
    if (pic == 0) {
      progres.end();
      a.montreTable();
      MsgBox(QStringLiteral("nomax=0"));
      return false;
    }
    CSDmaxNa = 10 * CSDmaxNa;
    if (Val(r.classMax) <= 0) plageAutomatique(pic, 3, a, ChampCSD::ClassMin, ChampCSD::ClassMax);
    const QString fd = formatDensites();
    for (int i = 1; i <= 128; ++i) {
      a.cellule(i, 5, Format(TabCSD(i, 3), fd));
      a.cellule(i, 7, TexteLogarithme(TabCSD(i, 3)));
    }
  } else {
    a.cadreObjets(false);
    a.vueCSD();
  }

  // 11. Phase totals and the modal fraction of the objects.
  for (int c = 1; c <= 5; ++c) TabPhases(8, c) = 0;
  for (int j = 0; j <= std::min(NbmaxPhases, 7); ++j)
    if (rangCoche(r, j))
      for (int c = 3; c <= 5; ++c) TabPhases(8, c) = TabPhases(8, c) + TabPhases(j, c);
  // bordures adds column 5 to column 3. The mode is that area as a percentage of SurfAnalyse(0),
  // to 0.1.
  const double A = r.bordures ? double(TabPhases(8, 3)) + TabPhases(8, 5) : double(TabPhases(8, 3));
  a.texte(ChampCSD::APhases, Format(A, QStringLiteral("0")));
  // Without an object analysis there is no area to share.
  a.texte(ChampCSD::Mode,
          SurfAnalyse(0) != 0 ? FormatGeneral(CRoundN(100 * A / SurfAnalyse(0), 1)) : QStringLiteral("-"));

  // 12. Chord counts summed over the ticked phases.
  if (CSDLmax > 0) {
    a.cadreIntercepts(true);
    NpixPhase(8) = 0;
    for (int an = 0; an <= 179; ++an)
      for (int c = 0; c <= 128; ++c) HistoInter(8, an, c) = 0;
    for (int j = 0; j <= std::min(NbmaxPhases, 7); ++j) {
      if (!rangCoche(r, j)) continue;
      for (int an = 0; an <= 179; ++an)
        for (int c = 0; c <= 128; ++c) HistoInter(8, an, c) += HistoInter(j, an, c);
      NpixPhase(8) = NpixPhase(8) + NpixPhase(j);
      // While the running pixel total is still 0 after a ticked phase is added, a message names
      // that phase and the chord frame is hidden.
      if (NpixPhase(8) == 0) {
        const int slot = TabPhases(j, 1);
        const QString lettre = QChar(QLatin1Char('A').unicode() + j);
        const QString nom = slot >= 0 && slot <= 7 ? r.nomsPhases[size_t(slot)] : QString();
        MsgBox(Lang("la phase ", "phase ") + lettre + QStringLiteral(" #") + QString::number(slot) + ' ' + nom +
                   Lang("est vide : recalculez les intercepts", "is empty : run intercepts again"),
               vbCritical);
        a.cadreIntercepts(false);
      }
    }
  } else {
    a.cadreIntercepts(false);
  }

  // 13. Chords.
  if (NpixPhase(8) > 0 && CSDLmax > 0) {
    const double B = NpixPhase(8) + (niobj > 0 && r.bordures ? TabPhases(8, 5) : 0);
    a.texte(ChampCSD::ModeA, Pourcentage(B, SurfAnalyse(1)));
    if (r.direction.isEmpty()) a.texte(ChampCSD::Direction, QStringLiteral("mean"));
    const int angle = angleDirection(r.direction);
    const int pasAngle = std::max(PasAngle, 1);
    for (int i = 1; i <= 128; ++i) {
      // Geometric classes read chord class i; regular ones read i - 1 + k0, so k0 = 2 makes row 1
      // read class 2. Classes out of range leave the row at 0.
      const int c = geo ? i : i - 1 + int(k0);
      if (c < 0 || c > (geo ? 128 : 127)) continue;
      if (angle >= 0) {
        TabCSD(i, 4) = HistoInter(8, angle, c);
      } else {
        double somme = 0;
        for (int an = 0; an <= 179; an += pasAngle) somme = somme + HistoInter(8, an, c);
        // This is the mean over the sampled angles: with pasAngle = 10, 18 angles are summed and
        // multiplied by 10/180.
        TabCSD(i, 4) = somme * pasAngle / 180;
      }
      // Columns 6 and 7 start from the chosen value and become the largest and smallest values
      // over the sampled angles.
      TabCSD(i, 6) = TabCSD(i, 4);
      TabCSD(i, 7) = TabCSD(i, 4);
      for (int an = 0; an <= 179; an += pasAngle) {
        const double h = HistoInter(8, an, c);
        if (h > TabCSD(i, 6)) TabCSD(i, 6) = h;
        if (h < TabCSD(i, 7)) TabCSD(i, 7) = h;
      }
    }
    if (r.lisseIntercepts) lisse(4, 5, w);
    double sLN = 0, sN = 0;
    for (int i = 1; i <= 128; ++i) {
      sLN = sLN + TabCSD(i, 0) * TabCSD(i, 4);
      sN = sN + TabCSD(i, 4);
    }
    if (sN != 0) {
      // Count-weighted mean class size, still in pixels.
      Hintercepts = sLN / sN;
    } else {
      MsgBox(QStringLiteral("sumH=0 foreced to 1"), vbCritical);
      Hintercepts = 1;
    }
    a.texte(ChampCSD::Hintercepts, Format(Hintercepts, QStringLiteral("0.00")));
    a.texte(ChampCSD::HinterceptsCm, Format(Hintercepts * Echelle, k000));
    a.texte(ChampCSD::Hinter4pi, Format(Hinertie / Hintercepts, k000));

    const double H = Hintercepts;
    double d = 0;
    // Chord divisors are 1, H, and H² times Facteur4surPI for modes 0..2; 0 becomes 1.
    switch (mode) {
      case 0: d = 1; break;
      case 1: d = H; break;
      case 2: d = H * H * Facteur4surPI; break;
      default: d = 0; break;
    }
    d = diviseur(d);
    for (int i = 1; i <= 128; ++i)
      for (int c : {4, 6, 7}) TabCSD(i, c) = TabCSD(i, c) / d;
    for (int i = 128; i >= 1; --i)
      if (TabCSD(i, 4) > CSDmax) CSDmax = TabCSD(i, 4);
    const QString fc = formatComptesIntercepts();
    for (int i = 1; i <= 128; ++i) a.cellule(i, 4, Format(TabCSD(i, 4), fc));
    // Columns 6 and 7 are smoothed after the conversion, column 4 before it. Column 5 is scratch
    // until the densities below overwrite it.
    if (r.lisseIntercepts) {
      lisse(6, 5, w);
      lisse(7, 5, w);
    }

    const double aire = f * f * (SurfPixel * SurfAnalyse(1));
    int pic = 0;
    for (int i = 1; i <= 128; ++i) {
      const double l = geo ? ClassesCSD(i, 1) * Echelle * f : largeur;
      TabCSD(i, 5) = parSurface(TabCSD(i, 4), aire) / l;
      TabCSD(i, 6) = parSurface(TabCSD(i, 6), aire) / l;
      TabCSD(i, 7) = parSurface(TabCSD(i, 7), aire) / l;
      if (TabCSD(i, 5) > CSDmaxNa) {
        CSDmaxNa = TabCSD(i, 5);
        pic = i;
      }
      // The largest-over-angles column also raises CSDmaxNa, so the scale covers that curve too.
      if (TabCSD(i, 6) > CSDmaxNa) CSDmaxNa = TabCSD(i, 6);
    }
    const QString fd = formatDensites();
    for (int i = 1; i <= 128; ++i) {
      a.cellule(i, 6, Format(TabCSD(i, 5), fd));
      a.cellule(i, 8, TexteLogarithme(TabCSD(i, 5)));
      a.cellule(i, 9, TexteLogarithme(TabCSD(i, 6)));
      a.cellule(i, 10, TexteLogarithme(TabCSD(i, 7)));
    }
    // With objects, the scale and the automatic range were already set from the object densities.
    if (niobj == 0) {
      CSDmaxNa = 10 * CSDmaxNa;
      // Without a peak the boxes keep what they hold.
      if (Val(r.classMaxI) <= 0 && pic > 0) plageAutomatique(pic, 5, a, ChampCSD::ClassMinI, ChampCSD::ClassMaxI);
    }
  }

  // 14. Class sizes in user units.
  for (int i = 1; i <= 128; ++i) TabCSD(i, 0) = TabCSD(i, 0) * Echelle;
  // 15.
  a.montreTable();
  return true;
}

}  // namespace zel
