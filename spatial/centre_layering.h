#pragma once
// The layering ellipse: the equivalent ellipse of the centre-to-centre
// vectors whose length lies in the covariogram ring, and its text.
#include <QString>
#include <cstdint>

#include "spatial/centre_vectors.h"

namespace zel {

struct Litage {
  bool vide = false;    // no pair in the ring
  bool trace = false;   // an ellipse exists (not only coincident centres)
  double phi = 0;       // direction of the long axis on the picture, radians, clockwise from x
  double psi = 0;       // phi + π/2: clockwise from the upward vertical
  double AL = 0, BL = 0, rho = 0;  // semi-axes 2·√λ and their ratio
};

// From the pair sums (ordered pairs): mean tensor, principal axes, λ2 at
// least 10⁻⁶.
Litage CalculLitage(const SommesPaires& p);

// "AC n=120 Layering r=1.35 , 97.42°", or " n=120 Layering r=? " without a
// pair; numbers in the locale's form.
QString TexteLitage(const Litage& l, const QString& phases, int32_t n, bool anglais);

}  // namespace zel
