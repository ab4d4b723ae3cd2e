#pragma once
// Counts given as a function of the direction, the options of the figures
// with phase A ticked, and the figures of a recorded vector list.
#include <QPointF>
#include <cmath>
#include <functional>
#include <vector>

#include "fabric/options.h"
#include "imaging/vectors.h"
#include "intercepts/fourier.h"
#include "intercepts/frmFourier.h"
#include "shared/numbers.h"
#include "tests/intercepts/fixture.h"

namespace zel::test {

class FourierTest : public InterceptTest {
 public:
  void SetUp() override {
    InterceptTest::SetUp();
    Xmax = 200;
    Ymax = 160;
    vue.colonnes = "2";  // 0.01 per pixel
  }
  // Phase rows 0..n-1 (slots A..), row i counting n_i(θ) at the step `pas`
  // over npix pixels.
  static void Comptes(int pas, const std::vector<std::function<double(double)>>& n, const std::vector<double>& npix) {
    PasAngle = pas;
    std::vector<Pixel24> couleurs(n.size(), kBlack);
    Phases(couleurs);
    for (size_t i = 0; i < n.size(); ++i) {
      NpixPhase(int(i)) = npix[i];
      for (int a = 0; a < 180; a += pas) NInter(int(i), a) = n[i](a);
    }
  }
  // Phase boxes of the first `n` slots enabled and ticked.
  static OptionsFigures Options(int n = 1) {
    OptionsFigures o;
    for (int k = 0; k < n; ++k) o.phaseActive[size_t(k)] = o.phaseCochee[size_t(k)] = true;
    o.lblFichierZEL = "essai.zel";
    o.txtTitre = "Titre";
    o.unite = "mm";
    return o;
  }
};

// 100 + 20·cos 2(θ − 30°) + 5·cos 4(θ − 10°), θ in degrees.
inline double DeuxHarmoniques(double t) {
  return 100 + 20 * std::cos(2 * (t - 30) * kPi / 180) + 5 * std::cos(4 * (t - 10) * kPi / 180);
}

// A figure of a vector list: its start entry and points, in surface pixels.
struct FigureMeta {
  int32_t pen, fill, count;
  std::vector<QPointF> pts;
};
inline std::vector<FigureMeta> Figures(const ListeMeta& l) {
  std::vector<FigureMeta> v;
  for (const EntreeMeta& e : l.entrees) {
    const QPointF p(e.MetaX / 48.0, e.MetaY / 48.0);
    if (e.MetaCouleur >= 0) v.push_back({e.MetaCouleur, e.MetaRemplissage, e.MetaStyle, {p}});
    else if (e.MetaCouleur == -1 && !v.empty()) v.back().pts.push_back(p);
  }
  return v;
}
inline const FigureMeta* FigureDe(const std::vector<FigureMeta>& v, int32_t pen, int minPoints = 2) {
  for (const FigureMeta& f : v)
    if (f.pen == pen && int(f.pts.size()) >= minPoints) return &f;
  return nullptr;
}

// The texts the entries of a list show, in the order drawn (the list keeps
// the texts of earlier drawings too).
inline std::vector<QString> TextesMontres(const ListeMeta& l) {
  std::vector<QString> v;
  for (const EntreeMeta& e : l.entrees)
    if (e.MetaCouleur <= -2) v.push_back(l.MetaTextes.at(size_t(-e.MetaCouleur - 2)));
  return v;
}

// Axis ratio of a closed outline from the second moments of its area.
inline double RapportAxes(const std::vector<QPointF>& p) {
  double A = 0, cx = 0, cy = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double c = p[i].x() * p[i + 1].y() - p[i + 1].x() * p[i].y();
    A += c / 2;
    cx += (p[i].x() + p[i + 1].x()) * c / 6;
    cy += (p[i].y() + p[i + 1].y()) * c / 6;
  }
  cx /= A;
  cy /= A;
  double ixx = 0, iyy = 0, ixy = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double x0 = p[i].x() - cx, y0 = p[i].y() - cy, x1 = p[i + 1].x() - cx, y1 = p[i + 1].y() - cy;
    const double c = x0 * y1 - x1 * y0;
    ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
    iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12;
    ixy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c / 24;
  }
  const double m = (ixx + iyy) / 2, d = std::sqrt((ixx - iyy) * (ixx - iyy) / 4 + ixy * ixy);
  return std::sqrt((m + d) / (m - d));
}

}  // namespace zel::test
