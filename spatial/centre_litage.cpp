/*
 * Builds the layering ellipse from the ordered pair sums by diagonalising the mean 2×2 tensor
 * inline, then formats it as text. The principal direction comes from atan(2·sxy/(sxx−syy))/2, and
 * the projected variances decide which axis is the long one.
 */
#include "spatial/centre_litage.h"

#include <cmath>
#include <utility>

#include "shared/numbers.h"

namespace zel {

Litage CalculLitage(const SommesPaires& p) {
  Litage l;
  if (p.n == 0) {
    l.vide = true;
    return l;
  }
  const double n = double(p.n), sxx = p.sxx / n, sxy = p.sxy / n, syy = p.syy / n;
  if (sxx + syy == 0) return l;
  l.trace = true;
  // If sxx equals syy, a tiny denominator stands in for zero, so atan tends to ±π/2 and `phi` is
  // near ±π/4.
  const double den = sxx - syy == 0 ? 1e-8 : sxx - syy;
  // `phi` lies within (−π/4, π/4), so it may point along the short axis.
  double phi = std::atan(2 * sxy / den) / 2;
  const double c = std::cos(phi), s = std::sin(phi), s2 = std::sin(2 * phi);
  // These are the variances along `phi` and along `phi` + π/2, since sin 2φ·sxy = 2·cos·sin·sxy.
  double l1 = c * c * sxx + s * s * syy + s2 * sxy;
  double l2 = s * s * sxx + c * c * syy - s2 * sxy;
  // Example: sxx = 1, syy = 4, sxy = 0 gives `phi` = 0, `l1` = 1 and `l2` = 4. After the swap,
  // `phi` = π/2, `AL` = 4, `BL` = 2 and `rho` = 2.
  if (l1 < l2) {
    std::swap(l1, l2);
    phi += kPi / 2;
  }
  if (l2 < 1e-6) l2 = 1e-6;
  l.phi = phi;
  l.psi = phi + kPi / 2;
  l.AL = 2 * std::sqrt(l1);
  l.BL = 2 * std::sqrt(l2);
  l.rho = l.AL / l.BL;
  return l;
}

QString TexteLitage(const Litage& l, const QString& phases, int32_t n, bool anglais) {
  const QString nom = anglais ? QStringLiteral(" Layering r=") : QStringLiteral(" Litage r=");
  if (l.vide) return QStringLiteral(" n=") + QString::number(n) + nom + QStringLiteral("? ");
  return phases + QStringLiteral(" n=") + QString::number(n) + nom + Format(l.rho, QStringLiteral("0.00")) +
         QStringLiteral(" , ") + Format(l.psi * 180 / kPi, QString::fromUtf8("0.00°"));
}

}  // namespace zel
