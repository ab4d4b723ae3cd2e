#include "intercepts/roses.h"

#include <QPointF>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

#include "fabric/figure_frame.h"
#include "fabric/options.h"
#include "imaging/helpers.h"
#include "imaging/vectors.h"
#include "intercepts/fourier.h"
#include "intercepts/frmFourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "intercepts/settings_view.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {

struct LegendeRose {
  const char* fr;
  const char* en;
};
const LegendeRose kLegendesRose[4] = {
    {"Rose des intercepts", "Rose of intercepts"},
    {"Rose des traversées", "Rose of traverses"},
    {"Rose des directions de bordures", "Rose of boundary directions"},
    {"Forme caractéristique", "Characteristic shape"},
};

constexpr int32_t kBleuRose = RGB(0, 0, 255);

// The radii are kept in single precision; a radius far off the window stays
// huge instead of overflowing.
double simple(double v) { return double(float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)))); }

// A point of a curve: where it lies, whether it has a value, whether it is
// drawn to and recorded, and the colour of the segment that reaches it.
struct PointCourbe {
  double x = 0, y = 0;
  bool defini = true, garde = true;
  int32_t couleur = kBleuRose;
};

// Each kept point is joined from the previous point (the first one, or one
// after a point without value, to itself); the record holds the kept points
// as one figure in the colour of the first.
void traceCourbe(Surface& s, const std::vector<PointCourbe>& pts) {
  const PointCourbe* prec = nullptr;
  int32_t gardes = 0;
  for (const PointCourbe& q : pts) {
    if (q.garde) {
      const PointCourbe& de = prec && prec->defini ? *prec : q;
      s.Line(de.x, de.y, q.x, q.y, q.couleur);
      ++gardes;
    }
    prec = &q;
  }
  bool premier = true;
  for (const PointCourbe& q : pts) {
    if (!q.garde) continue;
    if (premier) MetaDeplacement(float(q.x), float(q.y), q.couleur, -1, gardes);
    else MetaLigne(float(q.x), float(q.y));
    premier = false;
  }
}

// A text printed at one place and recorded at another.
void texteDecale(Surface& s, double x, double y, double xMeta, double yMeta, const QString& t, int32_t colour = -1) {
  ImprimeTexte(s, x, y, t, colour);
  MetaTexte(float(xMeta), float(yMeta), t);
}

using Longueur = std::optional<double>;

QString fixe(const Longueur& v, const char* motif) {
  return v ? Format(*v, QString::fromUtf8(motif)) : QStringLiteral("- ");
}
QString general(const Longueur& v) { return v ? FormatGeneral(*v) : QStringLiteral("-"); }

}  // namespace

double SerieIntercepts(double alpha, bool bordures) {
  double v = FourierC(0);
  for (int k = 1; k <= kmax / 2 && k <= 90; ++k) {
    const double c = std::cos(2 * k * (alpha - FourierPhi(k)));
    v += bordures ? (1 - 4.0 * k * k) * FourierC(k) * c : FourierC(k) * c;
  }
  return v;
}

void RosesIntercepts(OptionsFigures& o) {
  const int pas = PasAngle;
  if (pas < 1 || pas > 180 || 180 % pas != 0) return;

  // X axis, kind and caption.
  CadreFigure f;
  ReferenceAxeX(o, f);
  const int lw = LargeurTrait(o);
  const bool fourier = isLoaded<frmFourier>() && form<frmFourier>().Visible();
  int k = 0;
  bool secondaires = false;
  if (fourier) {
    frmFourier& ff = form<frmFourier>();
    ff.surface().DrawWidth = lw;
    ff.surface().FontSize = 6.0 * lw;
    k = ff.TypeRose();
    if (k < 0) {
      MsgBox(QStringLiteral("????"), vbExclamation);
      return;
    }
    secondaires = ff.Check1.Value() == 1 && k != 3;
  }
  frmInterceptsTAV& fen = form<frmInterceptsTAV>();
  if (fourier) fen.setCaption(Lang(kLegendesRose[k].fr, kLegendesRose[k].en));

  // Window, progress, frame.
  Surface& s = fen.surface();
  GardePlume garde(s);
  s.Cls();
  s.DrawWidth = lw;
  s.FontSize = 6.0 * lw;
  fen.Show();
  Progress progres(ProgressPlace::UnderMain, false);
  progres.caption(QStringLiteral("Rose"));
  progres.setMax(360);
  fen.Refresh();
  const double w4 = CRound(s.TextWidth(QStringLiteral("0000")));
  const double L = CRound(s.TextHeight(QStringLiteral("0000")) * 12 / 9);
  s.SetScaleMode(kScalePixels);
  const double W = s.ScaleWidth(), H = s.ScaleHeight();
  MetaCommence(kListeRosesIntercepts, float(W), float(H));
  const double xc = float(W / 2), yc = float(H / 2);
  const double R = 0.75 * std::min(xc, yc);
  auto polaire = [&](double beta, double r) {
    return QPointF(xc + r * std::cos(rad(beta)), yc + r * std::sin(rad(beta)));
  };

  // Scale of the raw values.
  const double Npix = NpixPhase(8);
  auto brute = [&](int a) {
    const double n = NInter(8, a);
    if (k == 1) return n != 0 ? Npix / n : 0.0;
    return n;
  };
  double M = 0;
  if (k <= 1) {
    for (int a = 0; a <= 179; a += pas)
      if (brute(a) > M) M = brute(a);
    if (M == 0) return;
  }

  // Raw rose, a closed polygon of the counted directions.
  if (k <= 1) {
    const int32_t gris = RGB(128, 128, 128);
    QPointF p0, prec;
    for (int a = 0; a <= 360 + pas; a += pas) {
      if (a <= 360) progres.setValue(a);
      int i = a >= 360 ? a - 360 : (a >= 180 ? a - 180 : a);
      if (i >= 180) i -= 180;
      const QPointF p = polaire(a + 90, R * brute(i) / M);
      if (a == 0) {
        p0 = prec = p;
        MetaDeplacement(float(p.x()), float(p.y()), gris, -1, 360 / pas + 2);
      } else if (a <= 360) {
        MetaLigne(float(p.x()), float(p.y()));
      } else {
        MetaLigne(float(p0.x()), float(p0.y()));
      }
      s.Line(prec.x(), prec.y(), p.x(), p.y(), gris);
      prec = p;
    }
  }

  const Longueur pixel = [] {
    const QString t = ConvertitDecimale(Vue().texteColonnes());
    return IsNumeric(t) && Xmax > 0 ? Longueur(Val(t) / Xmax) : std::nullopt;
  }();
  const QString U = o.unite;

  if (fourier) {
    // The series at every whole degree of the plot.
    Arr1<double> courbe(0, 360, 0.0);
    Arr2<double> profil(0, 2, -2, 361, 0.0);
    for (int t = 0; t <= 360; ++t) courbe(t) = SerieIntercepts((t + 90) * kPi / 180, k >= 2);
    if (k >= 2) {
      M = 0;
      for (int t = 0; t <= 360; ++t)
        if (courbe(t) > M) M = courbe(t);
    }

    // The curve of the kind.
    std::vector<PointCourbe> pts;
    pts.reserve(362);
    if (k <= 1) {
      for (int t = 0; t <= 361; ++t) {
        const int i = t >= 360 ? t - 360 : t;
        const double v = courbe(i);
        PointCourbe q;
        double r = 0;
        if (k == 0) r = R * v / M;
        else if (v != 0) r = R * (Npix / v) / M;
        else q.defini = false;  // no traverse where the smoothed count is 0
        profil(0, i) = simple(r);
        const QPointF p = polaire(t, r);
        q.x = p.x();
        q.y = p.y();
        q.garde = q.defini && q.x >= 0 && q.x < W && q.y >= 0 && q.y < H;
        pts.push_back(q);
      }
    } else if (k == 2) {
      if (!(M > 0)) return;  // no positive density: nothing has a scale
      for (int t = 0; t <= 361; ++t) {
        const double v = courbe(t >= 360 ? t - 360 : t);
        const QPointF p = polaire(t, R * v / M);
        pts.push_back({p.x(), p.y(), true, true, v >= 0 ? kBleuRose : RGB(230, 180, 230)});
      }
    } else {
      // The characteristic shape: the densities added as steps along their
      // directions, centred and scaled by the largest coordinate.
      Arr2<float> forme(1, 2, 0, 360, 0.0f);
      float x = 0, y = 0;
      double sx = 0, sy = 0, m3 = 0;
      for (int t = 0; t <= 361; ++t) {
        const int i = t >= 360 ? t - 360 : t;
        const double v = courbe(i);
        x = float(x + v * std::cos(rad(t)));
        y = float(y + v * std::sin(rad(t)));
        sx += x;
        sy += y;
        if (std::abs(x) > m3) m3 = std::abs(x);
        if (std::abs(y) > m3) m3 = std::abs(y);
        forme(1, i) = x;
        forme(2, i) = y;
      }
      if (!(m3 > 0)) return;
      const double cx = sx / 360, cy = sy / 360;
      forme(1, 360) = forme(1, 0);
      forme(2, 360) = forme(2, 0);
      for (int t = 0; t <= 361; ++t) {
        const int i = t >= 360 ? t - 360 : t;
        const double qx = (forme(1, i) - cx) * R / m3, qy = (forme(2, i) - cy) * R / m3;
        profil(0, i) = simple(std::sqrt(qx * qx + qy * qy));
        pts.push_back({xc + qx, yc + qy, true, true, kBleuRose});
      }
    }
    traceCourbe(s, pts);

    // Secondary directions: peaks of the radii kept with the curve.
    // Of the two degrees around a turn, the one of larger slope is taken; at
    // most 21, whatever the objects.
    if (secondaires) {
      DirectionsSecondaires(profil, false, true, 21, true, false);
      int n = 0;
      for (int u = 90; u <= 269; ++u) {
        const int t = u >= 180 ? u - 180 : u;
        if (!(profil(2, t) > 0)) continue;
        ++n;
        const double rho = profil(0, t), dx = rho * std::cos(rad(t)), dy = rho * std::sin(rad(t));
        TraitFigure(s, xc - dx, yc - dy, xc + dx, yc + dy, RGB(128, 128, 255));
        int g = t + 90;
        if (g > 179) g -= 180;
        texteDecale(s, 8, 16.0 * n + 20, 4, (n + 1) * L + 4, QStringLiteral("(%1) %2°").arg(n).arg(g));
      }
    }

    // Fourier results: the smoothed count across and along the first
    // harmonic's direction.
    const double phi1 = FourierPhi(1), psi = phi1 + kPi / 2;
    const double Spsi = SerieIntercepts(psi, false), Sphi = SerieIntercepts(phi1, false);
    // Set in place: built by a conditional, GCC 12 takes their values for
    // maybe uninitialised in optimised builds.
    Longueur Tpsi, Tphi;
    if (Spsi != 0) Tpsi = Npix / Spsi;
    if (Sphi != 0) Tphi = Npix / Sphi;
    const double q4 = 4 / kPi;
    Longueur a1, b1, rapport1;
    QString la, lb;
    if (k == 1) {
      la = QStringLiteral(" a4/pi=");
      lb = QStringLiteral("  b4/pi=");
      if (pixel && Tpsi) a1 = *pixel * q4 * *Tpsi;
      if (pixel && Tphi) b1 = *pixel * q4 * *Tphi;
      if (Tpsi && Tphi) rapport1 = *Tpsi / *Tphi;
    } else {
      la = QStringLiteral(" a=");
      lb = QStringLiteral("  b=");
      if (pixel) {
        a1 = *pixel * Sphi;
        b1 = *pixel * Spsi;
      }
      if (Spsi != 0) rapport1 = Sphi / Spsi;
    }
    double A1 = psi * 180 / kPi;
    if (A1 > 180) A1 = A1 - 180;
    const double X1 = AngleX(A1, f.Xo, o.chkXY, o.cmbYo);
    const QString P = PhasesCochees([&o](int slot) { return o.phaseRetenue(slot); });
    TexteFigure(s, 4, 4,
                P + la + fixe(a1, "0.0000 ") + U + lb + fixe(b1, "0.0000 ") + U + QStringLiteral("  R=") +
                    fixe(rapport1, "0.000") + QStringLiteral(" , ") + Format(A1, QStringLiteral("0.00°")) +
                    ClauseAngleX(X1, o.chkXY));

    // Principal directions of the fit.
    Longueur h1 = R, h2 = R;
    if (k == 0) {
      h1 = R * Sphi / M;
      h2 = R * Spsi / M;
    } else if (k == 1) {
      h1 = Tphi ? Longueur(R * q4 * *Tphi / M) : std::nullopt;
      h2 = Tpsi ? Longueur(R * q4 * *Tpsi / M) : std::nullopt;
    }
    auto diametre = [&](double beta, const Longueur& h, int32_t colour) {
      if (!h) return;
      const double dx = *h * std::cos(rad(beta)), dy = *h * std::sin(rad(beta));
      TraitFigure(s, xc - dx, yc - dy, xc + dx, yc + dy, colour);
    };
    diametre(psi * 180 / kPi, h1, RGB(255, 0, 255));
    diametre(phi1 * 180 / kPi + 180, h2, RGB(255, 0, 0));

    // Traverse tensor.
    const double thetaT = TenseurTraverses(0), aT = TenseurTraverses(1), bT = TenseurTraverses(2);
    const double facteur = k == 1 ? q4 : 1;
    Longueur a2, b2;
    if (pixel) {
      a2 = *pixel * facteur * aT;
      b2 = *pixel * facteur * bT;
    }
    const double pp = pixel.value_or(1);
    const double rapport2 = (pp * facteur * aT) / (pp * facteur * bT);
    const double X2 = AngleX(thetaT, f.Xo, o.chkXY, o.cmbYo);
    const QString titre2 = Lang("inertie diag. rose", "rose diag. inertia");
    texteDecale(s, 8, 22, 4, L + 4,
                titre2 + QStringLiteral(" : ") + la + fixe(a2, "0.0000 ") + U + lb + fixe(b2, "0.0000 ") + U +
                    QStringLiteral("  R=") + Format(rapport2, QStringLiteral("0.000")) + QStringLiteral(" , ") +
                    Format(thetaT, QStringLiteral("0.00°")) + ClauseAngleX(X2, o.chkXY),
                RGB(0, 100, 160));
    const double ht = k >= 2 ? R : R * facteur / M;
    diametre(thetaT + 180, k >= 2 ? R : ht * bT, RGB(160, 50, 0));
    diametre(thetaT + 90, k >= 2 ? R : ht * aT, RGB(200, 50, 0));

    // Reference axes of the user's frame.
    if (o.chkXY) {
      const int32_t gris = RGB(100, 100, 150);
      AxesReference(s, xc, yc, k >= 2 ? 1.1 * R : 1.1 * R * aT / M, f.Xo, f.Yd, gris, gris, RGB(0, 0, 0));
    }

    // The window's table: the header is always written.
    OptionsFigures entete = o, sans = o;
    entete.mnuTexteLegende = true;
    sans.mnuTexteLegende = false;
    const QStringList entetes{QStringLiteral("kmax F"), QStringLiteral("a"), QStringLiteral("b"),
                              QStringLiteral("R"),      QStringLiteral("angle"), QStringLiteral("ang.X")};
    const QString x1 = FormatGeneral(o.chkXY ? X1 : 0), x2 = FormatGeneral(o.chkXY ? X2 : 0);
    fen.Text1.setText_(
        TexteTableau(entete, fen.Caption(), P, entetes,
                     {FormatGeneral(kmax), general(a1), general(b1), general(rapport1), FormatGeneral(A1), x1}) +
        TexteTableau(sans, QStringLiteral("L intercepts"), P, {},
                     {titre2, general(a2), general(b2), FormatGeneral(rapport2), FormatGeneral(thetaT), x2}));
  }

  // Scale bar of the intercept and traverse roses.
  const double longueur = LongueurBarreEchelle(ConvertitDecimale(o.TextEchGr));
  if (k <= 1 && longueur > 0 && Echelle > 0) {
    const double y0 = H - 1.5 * L, y1 = y0 + L, x1 = 5 + longueur * (2 * R / M) / Echelle;
    BarreEchelle(s, 5, y0, x1, y1, x1 + s.TextHeight(QStringLiteral("0000")) / 3, o.TextEchGr + QStringLiteral(" ") + U,
                 x1 + w4 / 4);
  }

  // The record becomes saved list 6.
  MetaEnregistreListe(kListeRosesIntercepts);
  progres.end();
  fen.Refresh();
}

}  // namespace zel
