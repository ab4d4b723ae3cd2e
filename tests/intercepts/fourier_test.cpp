// The Fourier analysis of the counts, the traverse tensor, the spectrum
// window and its cut-off controls.
#include <gtest/gtest.h>

#include <complex>

#include "imaging/vectors.h"
#include "intercepts/frmInterceptsTAV.h"
#include "platform/surface.h"
#include "shared/types.h"
#include "tests/intercepts/fourier_fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

// The main window's options as the spectrum window's commands read them.
class FourierCommandeTest : public FourierTest {
 public:
  OptionsFigures options = Options();
  void SetUp() override {
    FourierTest::SetUp();
    SetLiaisonOptionsFigures({[this](OptionsFigures& o) { o = options; }, {}});
  }
};

// Black ticks crossed by the row just under the spectrum's axis.
int Graduations(const Surface& s) {
  const QImage& img = s.Picture();
  const int y = int(CRound(0.9 * s.ScaleHeight())) + 3;
  int n = 0;
  bool dedans = false;
  for (int x = 0; x < img.width(); ++x) {
    const bool noir = (img.pixel(x, y) & 0xFFFFFF) == 0;
    n += noir && !dedans;
    dedans = noir;
  }
  return n;
}

}  // namespace

// The coefficients are those of a discrete Fourier transform of the counts
// over the counted directions; harmonics stop one short of half the
// directions, the spectrum shows one point more, the marker stands at kmax.
TEST_F(FourierTest, CoefficientsSpectrumAndMarkerByStep) {
  const struct {
    int pas;
    double directions;
    int derniere;  // last harmonic computed
    int points;    // spectrum points
    double kmax;   // cut-off used (the box holds 6 at load)
  } cas[] = {{9, 20, 9, 11, 6}, {12, 15, 6, 8, 6}, {60, 3, 0, 2, 2}, {90, 2, 0, 2, 2}, {180, 1, 0, 1, 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.pas);
    Comptes(c.pas, {DeuxHarmoniques}, {5000});
    OptionsFigures o = Options();
    ASSERT_TRUE(FourierIntercepts(o));
    EXPECT_EQ(nDirections, c.directions);
    EXPECT_EQ(NpixPhase(8), 5000);
    EXPECT_EQ(NInter(8, 0), NInter(0, 0));

    const int n = int(c.directions);
    for (int k = 0; k <= 90; ++k) {
      std::complex<double> X = 0;
      for (int j = 0; j < n; ++j) X += NInter(0, j * c.pas) * std::polar(1.0, -2 * kPi * j * k / n);
      if (k == 0) {
        EXPECT_NEAR(FourierC(0), X.real() / n, 1e-9);
        continue;
      }
      if (k > c.derniere) {
        EXPECT_EQ(FourierC(k), 0) << k;
        continue;
      }
      const double A = 2 * X.real() / n, B = -2 * X.imag() / n;
      EXPECT_NEAR(FourierC(k), std::hypot(A, B), 1e-9) << k;
      if (FourierC(k) > 1e-6) {
        EXPECT_NEAR(std::cos(2 * k * FourierPhi(k) - std::atan2(B, A)), 1, 1e-12) << k;
      }
    }
    if (c.derniere >= 2) {
      EXPECT_NEAR(FourierC(0), 100, 1e-9);
      EXPECT_NEAR(FourierC(1), 20, 1e-9);
      EXPECT_NEAR(FourierC(2), 5, 1e-9);
      EXPECT_NEAR(FourierPhi(1), rad(30), 1e-9);
      EXPECT_NEAR(FourierPhi(2), rad(10), 1e-9);
    }

    frmFourier& f = form<frmFourier>();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Graduations(f.surface()), c.points);
    EXPECT_EQ(kmax, c.kmax);
    EXPECT_EQ(f.txtKT.Text(), FormatGeneral(c.kmax));
    const double sw = f.surface().ScaleWidth(), sh = f.surface().ScaleHeight();
    EXPECT_NEAR(f.Line1.X1(), PixelsToTwips(0.1 * sw + c.kmax * 0.8 * sw / c.directions), 1e-6);
    EXPECT_NEAR(f.Line1.Y2(), PixelsToTwips(0.1 * sh), 1e-6);
  }
}

// r² = 1 + 0.5·cos 2(θ − 30°): the mean tensor has the eigenvalues 0.625 and
// 0.375 along 30° and 120°, whose axes are √(2λ1^1.5/λ2^0.5) and
// √(2λ2^1.5/λ1^0.5). A constant traverse gives a circle of that radius.
TEST_F(FourierTest, TraverseTensor) {
  auto traverse = [](double t) { return 1000 / std::sqrt(1 + 0.5 * std::cos(2 * (t - 30) * kPi / 180)); };
  Comptes(9, {traverse}, {1000});
  OptionsFigures o = Options();
  ASSERT_TRUE(FourierIntercepts(o));
  EXPECT_NEAR(TenseurTraverses(0), 30, 1e-9);
  EXPECT_NEAR(TenseurTraverses(1), std::sqrt(2 * std::pow(0.625, 1.5) / std::sqrt(0.375)), 1e-12);
  EXPECT_NEAR(TenseurTraverses(2), std::sqrt(2 * std::pow(0.375, 1.5) / std::sqrt(0.625)), 1e-12);

  Comptes(9, {[](double) { return 40.0; }}, {1000});
  ASSERT_TRUE(FourierIntercepts(o));
  EXPECT_NEAR(TenseurTraverses(1), 25, 1e-9);
  EXPECT_NEAR(TenseurTraverses(2), 25, 1e-9);
  // A direction without intercepts stays out of the mean: the other 19
  // directions give Σcos² = 10 and Σsin² = 9 times 625, over 19.
  NInter(0, 90) = 0;
  ASSERT_TRUE(FourierIntercepts(o));
  const double l1 = 10 * 625 / 19.0, l2 = 9 * 625 / 19.0;
  EXPECT_NEAR(TenseurTraverses(1), std::sqrt(2 * std::pow(l1, 1.5) / std::sqrt(l2)), 1e-9);
  EXPECT_NEAR(TenseurTraverses(2), std::sqrt(2 * std::pow(l2, 1.5) / std::sqrt(l1)), 1e-9);
  EXPECT_LT(std::min(TenseurTraverses(0), 180 - TenseurTraverses(0)), 1e-6);
  EXPECT_EQ(dialogs.lastMsg(), nullptr);
}

// Counts at 0° and 90° only (none at 45° and 135°): the first harmonic's
// cosine sum is exactly 0 and the tensor's diagonal terms are equal, while
// their sine sum and off-diagonal term are not; both take the limits of their
// formulas, 45° off the axes.
TEST_F(FourierTest, ExactZeroDenominatorsTakeTheLimits) {
  Comptes(45, {[](double t) { return t == 0 || t == 90 ? 40.0 : 0.0; }}, {400});
  OptionsFigures o = Options();
  ASSERT_TRUE(FourierIntercepts(o));
  EXPECT_EQ(FourierPhi(1), kPi / 4);
  EXPECT_EQ(TenseurTraverses(0), 45);
  EXPECT_NEAR(TenseurTraverses(1), 10, 1e-9);
  EXPECT_NEAR(TenseurTraverses(2), 10, 1e-9);
}

// A failed analysis says why and leaves the coefficients, the tensor, the
// cut-off, the spectrum and the roses of the last one; the command still
// fills the direction list.
TEST_F(FourierCommandeTest, FailedAnalysisKeepsTheLastResultsAndDrawsNoRose) {
  const auto plein = [](double t) { return DeuxHarmoniques(t); };
  const auto vide = [](double) { return 0.0; };
  const struct {
    const char* nom;
    std::vector<double> npix;
    bool zero;    // no intercept in any direction
    int cochees;  // phase boxes ticked
    const char* message;
  } cas[] = {
      {"first phase empty", {0, 300}, false, 2, "la phase A est vide : recalculez les intercepts"},
      {"no intercept", {300, 300}, true, 2, "la phase AB est vide : recalculez les intercepts"},
      {"no phase ticked", {300, 300}, false, 0, "aucune phase n'est cochée"},
      {"later phase empty", {300, 0}, false, 2, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Comptes(9, {plein, plein}, {400, 400});
    options = Options(2);
    ASSERT_TRUE(FourierEtRoses());
    const double c0 = FourierC(0), a = TenseurTraverses(1), k = kmax;
    const ListeMeta liste = ListesMeta(kListeRosesIntercepts);
    const QString table = form<frmInterceptsTAV>().Text1.Text();
    ASSERT_FALSE(table.isEmpty());

    Comptes(9, {c.zero ? vide : plein, c.zero ? vide : plein}, c.npix);
    options = Options(c.cochees);
    form<frmFourier>().txtKT.setText_("8");
    vue.directions.clear();
    dialogs.shown.clear();
    AnalyseFourierRoses();
    EXPECT_EQ(vue.directions.size(), 21);
    if (!*c.message) {
      EXPECT_EQ(dialogs.lastMsg(), nullptr);
      EXPECT_EQ(NpixPhase(8), 300);
      EXPECT_EQ(kmax, 8);
      continue;
    }
    ASSERT_NE(dialogs.lastMsg(), nullptr);
    EXPECT_EQ(dialogs.lastMsg()->text, c.message);
    EXPECT_EQ(dialogs.lastMsg()->style, vbCritical);
    EXPECT_EQ(FourierC(0), c0);
    EXPECT_EQ(TenseurTraverses(1), a);
    EXPECT_EQ(kmax, k);
    EXPECT_EQ(ListesMeta(kListeRosesIntercepts), liste);
    EXPECT_EQ(form<frmInterceptsTAV>().Text1.Text(), table);
  }
  SetAnglais(true);
  options = Options();
  NpixPhase(0) = 0;
  FourierEtRoses();
  EXPECT_EQ(dialogs.lastMsg()->text, "phase A is empty : run intercepts again");
}

// The cut-off: a typed odd value is lowered, "<" and ">" step by two within
// the directions, a value beyond them is clamped, a text that is not a
// number keeps the last cut-off; the marker follows. 5.4 rounds to 5: 4.4.
TEST_F(FourierCommandeTest, CutOffTypedAndStepped) {
  Comptes(9, {DeuxHarmoniques}, {5000});
  ASSERT_TRUE(FourierEtRoses());
  frmFourier& f = form<frmFourier>();
  const double sw = f.surface().ScaleWidth();
  const struct {
    const char* action;  // text typed then "OK", or "<" / ">"
    double kmax;
    const char* boite;
  } pas[] = {{"7", 6, "6"},       {">", 8, "8"},     {"19,6", 19.6, "19.6"}, {">", 20, "20"},
             {">", 20, "20"},      {"400", 20, "20"}, {"abc", 20, "20"},      {"<", 18, "18"},
             {"-3", 0, "0"},       {"<", 0, "0"},     {"5.4", 4.4, "4.4"}};
  for (const auto& p : pas) {
    SCOPED_TRACE(p.action);
    const QString a = QString::fromUtf8(p.action);
    if (a == "<") f.Command1.Press();
    else if (a == ">") f.Command2.Press();
    else {
      f.txtKT.setText_(a);
      f.Command3.Press();
    }
    EXPECT_EQ(kmax, p.kmax);
    EXPECT_EQ(f.txtKT.Text(), p.boite);
    EXPECT_NEAR(f.Line1.X1(), PixelsToTwips(0.1 * sw + p.kmax * 0.8 * sw / 20), 1e-6);
    EXPECT_TRUE(form<frmInterceptsTAV>().Visible());
  }
}
