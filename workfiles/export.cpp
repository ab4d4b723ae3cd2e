/*
 * Turns the export settings into one mean-tensor row per sub-population, then formats those rows
 * for the table and the clipboard. CalculeTransfert picks the sub-populations by mode: the odd
 * then the even numbers, each enabled phase slot, or each window of the FenetresSections grid.
 * Each sub-population gets one ResultatsTenseur, which ligneFacesExport packs into a 26-field
 * LigneFaces. The sections mode first buckets the object centres of the shared TabObjets table
 * once, then computes every window from its own bucket. The remaining functions only format values
 * already computed.
 */
#include "workfiles/export.h"

#include <algorithm>
#include <cmath>

#include "fabric/figure_frame.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

// Example: W = 100, Xi = 3 gives w = 200/4 = 50 and x0 = 0, 25, 50, so each window overlaps half
// of the next and the last one ends at 100. The int64_t casts keep 2·W and i·W from overflowing.
std::vector<FenetreSection> FenetresSections(int32_t W, int32_t H, int Xi, int Yi) {
  std::vector<FenetreSection> f;
  // No division means no window; this also keeps Xi + 1 and Yi + 1 positive.
  if (Xi <= 0 || Yi <= 0) return f;
  f.reserve(size_t(Xi) * size_t(Yi));
  const double w = double(2 * int64_t(W)) / (Xi + 1), h = double(2 * int64_t(H)) / (Yi + 1);
  for (int j = 0; j < Yi; ++j)
    for (int i = 0; i < Xi; ++i)
      f.push_back({double(int64_t(i) * W) / (Xi + 1), double(int64_t(j) * H) / (Yi + 1), w, h, i + 1, j + 1});
  return f;
}

QString NomLigneExport(const QString& legende, int r, const QString& groupe) {
  QString nom = legende.isEmpty() ? QString() : legende + QLatin1Char('_');
  nom += QString::number(r);
  if (!groupe.isEmpty()) nom += QLatin1Char('_') + groupe;
  return nom;
}

// Example: a = 3, b = 1, echelle = 0.5 gives 3 and 1 for the default types, 6 and 2 for
// kTenseurSurA (no scale), and 3 and 1 again for the cosine and Rf types (semi-axes kept).
void ValeursExport(int16_t methode, double a, double b, double echelle, double& ae, double& be) {
  switch (methode) {
    case kTenseurSurA:
      ae = 2 * a;
      be = 2 * b;
      break;
    case kCosinusDirecteurs:
    case kRfEllipse:
    case kRfBoite:
      ae = a;
      be = b;
      break;
    default:  // tensor, ellipse, a ellipse, a box: full axes in user units
      ae = 2 * a * echelle;
      be = 2 * b * echelle;
      break;
  }
}

// With a zero or negative division, the sections mode gives no row, and Transfert then stops after
// resetting TabFaces.
int LignesExport(int mode, const std::array<bool, 8>& phaseActive, int Xi, int Yi) {
  switch (mode) {
    case kExportPairImpair: return 2;
    case kExportSecteurs: return int(std::count(phaseActive.begin(), phaseActive.end(), true));
    default: return Xi > 0 && Yi > 0 ? Xi * Yi : 0;
  }
}

namespace {

// The row of one sub-population; zero when it has no object.
LigneFaces ligneFacesExport(const ReglagesTransfert& g, const ResultatsTenseur& t, double x1, double x2, double y1,
                      double y2, double xc, double yc, int colonne, int ligne) {
  LigneFaces f{};
  // An empty sub-population keeps every field zero; Transfert relies on f[0] <= 0 to skip that
  // row's cells.
  if (t.n <= 0) return f;
  double ae = 0, be = 0;
  // In the shape-ratio format, fields 21 and 22 stay zero.
  if (!g.rapportForme) ValeursExport(g.methode, t.a, t.b, g.echelle, ae, be);
  // Fields 0..7 hold the tensor's n, surface, diametre, angle, rapport, a and b, followed by the
  // mean type itself.
  const double champs[8] = {double(t.n), t.surface, t.diametre, t.angle, t.rapport, t.a, t.b, double(g.methode)};
  std::copy(std::begin(champs), std::end(champs), f.begin());
  // Fields 8..14 are filled only for kTenseur; every other type leaves them zero.
  if (g.methode == kTenseur) {
    const double facteurs[7] = {t.fTenseur, t.fRapport, t.sRapport, t.gRapport, t.fBoite, t.sBoite, t.gBoite};
    std::copy(std::begin(facteurs), std::end(facteurs), f.begin() + 8);
  }
  // Fields 15..20 hold the zone bounds and its centre; CellulesLigneExport reads fields 19 and 20
  // as the centre columns.
  const double zone[6] = {x1, x2, y1, y2, xc, yc};
  std::copy(std::begin(zone), std::end(zone), f.begin() + 15);
  f[21] = ae;
  f[22] = be;
  // Field 23 is the angle measured from the main window's X axis, shown in the pitch column.
  f[23] = AngleX(t.angle, g.X0, g.axeX, g.cmbYo);
  f[24] = colonne;
  f[25] = ligne;
  return f;
}

// The objects centred in each window, in ascending numbers: an object lies
// in at most two windows across and two down, found around floor(x / step).
std::vector<std::vector<int32_t>> objetsParFenetreExport(const std::vector<FenetreSection>& fen, int32_t W, int32_t H,
                                                   int Xi, int Yi) {
  std::vector<std::vector<int32_t>> seaux(fen.size());
  if (fen.empty() || W <= 0 || H <= 0) return seaux;
  // A window i covers [i·px, (i+2)·px), so a centre at step kx = floor(x/px) can only lie in
  // windows kx-1 and kx; the range kx-2..kx+1 covers them, and the exact test below decides.
  // Example: W = 100, Xi = 3 gives px = 25, and x = 60 gives kx = 2, which lies in windows 1
  // (25..75) and 2 (50..100).
  const double px = double(W) / (Xi + 1), py = double(H) / (Yi + 1);
  // Objects are scanned in ascending number up to the smaller of niobj and the table's upper
  // bound, so each bucket stays sorted.
  const int dernier = std::min(niobj, TabObjets.hi1());
  for (int32_t i = 1; i <= dernier; ++i) {
    const double x = TabObjets(i, 1), y = TabObjets(i, 2);
    const double kx = std::floor(x / px), ky = std::floor(y / py);
    // A coordinate that gives a non-finite step places the object in no window.
    if (!std::isfinite(kx) || !std::isfinite(ky)) continue;
    const double i0 = std::max(0.0, kx - 2), i1 = std::min(double(Xi - 1), kx + 1);
    const double j0 = std::max(0.0, ky - 2), j1 = std::min(double(Yi - 1), ky + 1);
    for (int j = int(j0); j <= int(j1); ++j)
      for (int c = int(i0); c <= int(i1); ++c) {
        // Windows are stored row by row, so window (c, j) sits at j·Xi + c.
        const size_t k = size_t(j) * size_t(Xi) + size_t(c);
        const FenetreSection& w = fen[k];
        // The bounds are half-open: a centre lying exactly on a window's right or bottom edge does
        // not count for that window.
        if (w.x0 <= x && x < w.x0 + w.w && w.y0 <= y && y < w.y0 + w.h) seaux[k].push_back(i);
      }
  }
  return seaux;
}

}  // namespace

std::vector<LigneFaces> CalculeTransfert(const ReglagesTransfert& g) {
  std::vector<LigneFaces> lignes;
  const double W = g.W, H = g.H;
  switch (g.mode) {
    case kExportPairImpair: {
      // The odd numbers come first (impair = 1), so row 1 is the odd sub-population and row 2 the
      // even one.
      for (int impair = 1; impair >= 0; --impair) {
        PopulationTenseur pop = g.population;
        pop.impair = impair == 1;
        pop.pair = impair == 0;
        ResultatsTenseur t;
        CalculTenseurMoyen(pop, g.methode, nullptr, t);
        // The whole image is the zone, with its centre at W/2, H/2, and column and row 0.
        lignes.push_back(ligneFacesExport(g, t, 0, W - 1, 0, H - 1, W / 2, H / 2, 0, 0));
      }
      break;
    }
    case kExportSecteurs: {
      for (int k = 0; k <= 7; ++k) {
        if (!g.phaseActive[size_t(k)]) continue;
        PopulationTenseur pop = g.population;
        // Only slot k counts, whatever the main window's phase boxes say. Disabled slots give no
        // row, so the row count matches LignesExport.
        pop.phaseCochee = [k](int slot) { return slot == k; };
        ResultatsTenseur t;
        CalculTenseurMoyen(pop, g.methode, nullptr, t);
        lignes.push_back(ligneFacesExport(g, t, 0, W - 1, 0, H - 1, W / 2, H / 2, 0, 0));
      }
      break;
    }
    default: {
      const std::vector<FenetreSection> fen = FenetresSections(g.W, g.H, g.Xi, g.Yi);
      const auto seaux = objetsParFenetreExport(fen, g.W, g.H, g.Xi, g.Yi);
      lignes.reserve(fen.size());
      for (size_t k = 0; k < fen.size(); ++k) {
        const FenetreSection& w = fen[k];
        const FenetreTenseur f{w.x0, w.x0 + w.w, w.y0, w.y0 + w.h};
        ResultatsTenseur t;
        // Only the objects bucketed for this window are passed as candidates, in ascending order.
        CalculTenseurMoyenCandidats(g.population, g.methode, f, seaux[k].data(), seaux[k].size(), t);
        lignes.push_back(ligneFacesExport(g, t, w.x0, w.x0 + w.w, w.y0, w.y0 + w.h, w.x0 + w.w / 2, w.y0 + w.h / 2,
                                    w.colonne, w.ligne));
      }
      break;
    }
  }
  return lignes;
}

// Example with rapportForme false: cell 0 is the pitch, cells 1 and 2 are ae and be, cell 3 is the
// count or "1", and cells 4 and 5 are the centre. With rapportForme, cell 2 stays empty, and the
// centre shows with two decimals in the sections mode, in general format in the odd/even mode, and
// not at all in the sectors mode.
CellulesExport CellulesLigneExport(const LigneFaces& f, int mode, bool rapportForme, bool poidsN) {
  CellulesExport c;
  const QString f6 = QStringLiteral("0.000000"), f2 = QStringLiteral("0.00");
  c.texte[0] = Format(f[23], QStringLiteral("0.000"));
  if (rapportForme) {
    c.texte[1] = Format(f[4], f6);
  } else {
    c.texte[1] = Format(f[21], f6);
    c.texte[2] = Format(f[22], f6);
  }
  c.texte[3] = poidsN ? Format(f[0], QStringLiteral("0")) : QStringLiteral("1");
  for (int k = 0; k < 2; ++k) {
    const double v = f[size_t(19 + k)];
    QString& t = c.texte[size_t(4 + k)];
    if (!rapportForme || mode == kExportSections) t = Format(v, f2);
    else if (mode == kExportPairImpair) t = FormatGeneral(v);
  }
  return c;
}

QString TexteTableauExport(const std::vector<QStringList>& lignes) {
  QString t;
  // Cells are separated by tabs and lines end with CRLF.
  for (const QStringList& l : lignes) t += l.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  return t;
}

QString TexteDetailExport(const Arr2<double>& faces, int32_t n, const std::function<void(int32_t)>& avance) {
  static const char* const kNoms[24] = {"niobj", "s",  "d",  "angle2", "sr",  "a",  "b",  "chx",
                                        "k",     "km", "kn", "rn",     "kbm", "kbn", "rb", "x1",
                                        "x2",    "y1", "y2", "xc",     "yc",  "ae", "be", "anglexi"};
  QStringList entete;
  for (const char* nom : kNoms) entete << QString::fromLatin1(nom);
  QString t = entete.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  // The reserve assumes about 12 characters for each of the 24 values of a row.
  t.reserve(t.size() + qsizetype(n) * 24 * 12);
  for (int32_t i = 1; i <= n; ++i) {
    // The callback gets each row number just before that row is written.
    if (avance) avance(i);
    for (int j = 0; j <= 23; ++j) {
      if (j) t += QLatin1Char('\t');
      // Only fields 0..23 are written; the window's column and row (fields 24 and 25) stay out of
      // the text.
      t += FormatGeneral(faces(i, j));
    }
    t += QStringLiteral("\r\n");
  }
  return t;
}

}  // namespace zel
