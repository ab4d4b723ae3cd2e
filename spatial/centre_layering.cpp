/*
 * Turns the summed products of the centre-to-centre vectors into the layering ellipse and formats
 * it as one line of text. DiagonaliseTenseur gives the principal axes.
 */
#include "spatial/centre_layering.h"

#include <cmath>

#include "objects/labelling.h"
#include "shared/numbers.h"

namespace zel {

Litage CalculLitage(const SommesPaires& p) {
  Litage l;
  if (p.n == 0) {
    l.vide = true;
    return l;
  }
  const double n = double(p.n), sxx = p.sxx / n, sxy = p.sxy / n, syy = p.syy / n;
  // All vectors in the ring have zero length: `vide` and `trace` stay false and nothing is drawn.
  if (sxx + syy == 0) return l;
  l.trace = true;
  auto [phi, l1, l2] = DiagonaliseTenseur(sxx, sxy, syy);
  // The floor keeps `BL` above zero so `rho` stays finite. With λ1 = 4 and λ2 = 1, `AL` = 4, `BL`
  // = 2 and `rho` = 2.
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
  // Only the filled case shows the phases, and the angle is `psi` turned into degrees.
  return phases + QStringLiteral(" n=") + QString::number(n) + nom + Format(l.rho, QStringLiteral("0.00")) +
         QStringLiteral(" , ") + Format(l.psi * 180 / kPi, QString::fromUtf8("0.00°"));
}

}  // namespace zel
