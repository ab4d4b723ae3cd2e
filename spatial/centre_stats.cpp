/*
 * Turns the counts and sums of the vector loop into compaction statistics. It returns the optional
 * label texts and a tab-separated CR LF text in one value. SommesDesVecteurs copies the loop's
 * results into the input first, and the caller supplies the geometry, unit and language. Mean
 * lengths divide by `m` vectors, while mean areas and distances divide by `nReel`.
 */
#include "spatial/centre_stats.h"

#include <cmath>

#include "shared/numbers.h"

namespace zel {

SortieCompaction Compaction(const EntreeCompaction& e) {
  SortieCompaction s;
  auto texte = [&e](const char* fr, const char* en) { return QString::fromUtf8(e.anglais ? en : fr); };
  auto ligne = [&s](const QString& libelle, const QString& valeur) {
    s.texte += libelle + QLatin1Char('\t') + valeur + QStringLiteral("\r\n");
  };
  // Lengths and areas in the user's unit, or in pixels with one decimal.
  const bool pixels = e.facteur == 1.0;
  auto longueur = [&](double v) { return pixels ? Format(v, QStringLiteral("0.0")) : Format(v * e.facteur, QStringLiteral("0.000")); };
  auto aire = [&](double v) {
    return pixels ? Format(v, QStringLiteral("0.0")) : Format(v * e.facteur * e.facteur, QStringLiteral("0.000"));
  };
  const QString trois = QStringLiteral("0.000");

  // The analysis window is the image less the margin `b` on each side.
  const double b = e.b, largeur = e.xmax - 2 * b, hauteur = e.ymax - 2 * b;
  ligne(texte("Rayon", "Radius"), FormatGeneral(e.rayonCC));
  ligne(texte("Bordure", "Boundary"), FormatGeneral(e.bordureCC));
  ligne(texte("fenêtre X", "window X"), FormatGeneral(largeur));
  ligne(texte("fenêtre Y", "window Y"), FormatGeneral(hauteur));
  ligne(QStringLiteral("image X"), QString::number(e.xmax));
  ligne(QStringLiteral("image Y"), QString::number(e.ymax));
  ligne(QStringLiteral("N image"), QString::number(e.nobjsel));
  ligne(texte("N fenêtre", "N window"), QString::number(e.n));
  ligne(QStringLiteral("centres"), QString::number(e.m));

  // These three stay "?" unless their own guard below passes.
  s.lblCvoisin = s.lblSvoisin = s.lblRvoisin = QStringLiteral("?");
  // Both window centres and counted vectors are needed. Otherwise `lblDmin` and `lblDmaxc` show
  // "?" and the other labels keep their text.
  if (e.n > 0 && e.m > 0) {
    s.Dm = e.sommeL / double(e.m);
    s.lblDmoyD = longueur(s.Dm);
    // The mean vector length is expressed as a fraction of the radius `r` the loop used.
    s.lblDmoyDm = Format(s.Dm / double(e.r), trois);
    s.Sm = e.sommeA / e.nReel;
    s.lblSmoy = aire(s.Sm);
    s.Dg = e.sommeD / e.nReel;
    s.lblDmoy = longueur(s.Dg);
    s.Dv = e.sommeV / e.nReel;
    s.lblDmin = longueur(s.Dv);
    s.lblDminN = QString::number(e.n);
    ligne(QStringLiteral("Sm"), FormatGeneral(s.Sm));
    ligne(QStringLiteral("Dg"), FormatGeneral(s.Dg));
    ligne(QStringLiteral("Dv"), FormatGeneral(s.Dv));
    const double aw = hauteur * largeur;
    // `Dc` is the diameter of a disk whose area is the window area per centre. For example, aw =
    // 10000 with nReel = 100 gives 2·√(100/π) ≈ 11.28.
    if (aw > 0 && s.Sm / aw > 0) {
      s.Dc = 2 * std::sqrt(aw / e.nReel / kPi);
      s.lblDmaxc = longueur(s.Dc);
      ligne(QStringLiteral("Dc"), FormatGeneral(s.Dc));
      if (s.Dv > 0) {
        s.C = s.Dg / s.Dv;
        s.lblCvoisin = Format(s.C, trois);
      }
      if (s.Dg > 0) {
        s.S = s.Dv / s.Dc;
        s.lblSvoisin = Format(s.S, trois);
      }
      if (s.Dg + s.Dc > 0) {
        s.R = 2 * s.Dv / (s.Dg + s.Dc);
        s.lblRvoisin = Format(s.R, trois);
      }
      // These lines are written even when a guard failed, and then show 0.
      ligne(QStringLiteral("C"), FormatGeneral(s.C));
      ligne(QStringLiteral("S"), FormatGeneral(s.S));
      ligne(QStringLiteral("R"), FormatGeneral(s.R));
    } else {
      s.lblDmaxc = QStringLiteral("?");
    }
  } else {
    s.lblDmin = s.lblDmaxc = QStringLiteral("?");
  }
  // The last line gives the pixel size in the main window's unit.
  ligne(e.unite + QStringLiteral("/pxl"), FormatGeneral(e.echelle));
  return s;
}

// Only the count and sum fields are overwritten, so geometry, unit and language must be set
// separately.
void SommesDesVecteurs(EntreeCompaction& e, const ResultatVecteurs& r) {
  e.n = r.nFenetre;
  e.m = r.m;
  e.sommeL = r.sommeL;
  e.sommeV = r.sommeV;
  e.sommeA = r.sommeA;
  e.sommeD = r.sommeD;
  e.nReel = r.nReel;
}

}  // namespace zel
