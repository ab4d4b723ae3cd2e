// The Fourier analysis and the roses as the main window runs them, on aligned
// ellipses counted by the real count.
#include <gtest/gtest.h>

#include <QTest>

#include "app/app_fixture.h"
#include "app/wiring/intercepts.h"
#include "intercepts/frmInterceptsTAV.h"
#include "intercepts/roses.h"
#include "workfiles/reset.h"
#include "tests/intercepts/fourier_fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

class FourierWiringTest : public MainWindowTest {
 protected:
  void TearDown() override {
    LiensInterceptsPrincipaux() = LiensIntercepts{};
    MainWindowTest::TearDown();
  }
};

constexpr double kA = 25, kB = 10, kAngle = 30;  // semi-axes; long axis along the count direction 30°

// 20 aligned ellipses on a 5 x 4 grid of a 600 x 480 image.
void Ellipses() {
  InterceptTest::ImageBlanche(600, 480);
  const double t = rad(kAngle), ux = std::sin(t), uy = -std::cos(t);  // lines at 30° run along (sin, -cos)
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      const int cx = 60 + 120 * i, cy = 60 + 120 * j;
      for (int y = cy - 30; y <= cy + 30; ++y)
        for (int x = cx - 30; x <= cx + 30; ++x) {
          const double dx = x - cx, dy = y - cy, p = dx * ux + dy * uy, q = -dx * uy + dy * ux;
          if (p * p / (kA * kA) + q * q / (kB * kB) <= 1) Image(x, y) = kBlack;
        }
    }
}

// The mean chord of an ellipse along the direction θ.
double Traverse(double theta) {
  const double d = rad(theta - kAngle);
  return kPi * kA * kB / (2 * std::sqrt(kA * kA * std::sin(d) * std::sin(d) + kB * kB * std::cos(d) * std::cos(d)));
}

}  // namespace

TEST_F(FourierWiringTest, CountFourierAndRosesOfAlignedEllipses) {
  frmZEL& z = demarre();
  Ellipses();
  InterceptTest::Phases({kBlack});
  z.chkPhase(0).setEnabled(true);
  z.TextColonnes.setText_("6");
  QStringList directions;
  LiensInterceptsPrincipaux().remplitDirections = [&directions](const QStringList& e) { directions = e; };

  // "Comptage" counts, analyses and draws the rose of traverses.
  z.CmdC1.Press();
  frmFourier& f = form<frmFourier>();
  frmInterceptsTAV& fen = form<frmInterceptsTAV>();
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(fen.Visible());
  EXPECT_EQ(fen.Caption(), "Rose des traversées");
  EXPECT_EQ(nDirections, 20);

  const char* captures = std::getenv("ZEL_CAPTURES");
  if (captures) {
    f.grab().save(QString::fromLocal8Bit(captures) + "/frmFourier.png");
    fen.grab().save(QString::fromLocal8Bit(captures) + "/traverses.png");
  }

  // The traverse tensor is the one the analytic mean chords give.
  Arr2<double> n(0, 0, 0, 179, 0.0);
  for (int a = 0; a < 180; a += 9) n(0, a) = NpixPhase(8) / Traverse(a);
  Arr1<double> attendu(0, 2, 0.0);
  ASSERT_TRUE(TenseurDesTraverses(n, 0, 9, NpixPhase(8), attendu));
  const double rapport = TenseurTraverses(1) / TenseurTraverses(2), rapportAttendu = attendu(1) / attendu(2);
  EXPECT_NEAR(rapport, rapportAttendu, 0.05 * rapportAttendu);
  EXPECT_NEAR(TenseurTraverses(0), attendu(0), 2);

  // The characteristic shape, chosen in the spectrum window, has the
  // ellipses' axis ratio.
  QTest::mousePress(&f.Option1(3), Qt::LeftButton);
  EXPECT_EQ(fen.Caption(), "Forme caractéristique");
  if (captures) fen.grab().save(QString::fromLocal8Bit(captures) + "/forme.png");
  const auto figs = Figures(ListesMeta(kListeRosesIntercepts));
  const FigureMeta* forme = FigureDe(figs, RGB(0, 0, 255), 300);
  ASSERT_NE(forme, nullptr);
  EXPECT_NEAR(RapportAxes(forme->pts), kA / kB, 0.1 * kA / kB);

  // "Fourier + Roses" on the kept counts, then the direction list.
  fen.Hide();
  directions.clear();
  z.CmdC2.Press();
  EXPECT_TRUE(fen.Visible());
  EXPECT_EQ(directions.size(), 21);

  // "Copier comptes": per phase the area, then the 20 angles 0 to 171; the
  // sum of the analysis is not a phase of the table.
  z.CmdC3.Press();
  const QStringList lignes = services.text.split("\r\n");
  const int p = int(lignes.indexOf("Phase\t0"));
  ASSERT_GE(p, 0);
  EXPECT_TRUE(lignes[p + 1].startsWith("Surface phase\t"));
  for (int k = 0; k < 20; ++k) EXPECT_TRUE(lignes[p + 2 + k].startsWith(QString::number(9 * k) + "\t")) << k;
  EXPECT_EQ(lignes.size(), p + 2 + 20 + 1);
  EXPECT_TRUE(lignes.contains("Pas angulaire\t9\tpas CSD\t4"));

  // Size menu and language switch reach both windows; the reset hides them.
  z.mnuWindowG.Press();
  EXPECT_DOUBLE_EQ(fen.Width(), 12000);
  z.mnuEnglish.Press();
  EXPECT_EQ(f.Option1(1).Caption(), "Traverses");
  EXPECT_EQ(f.Option1(3).Caption(), "Char.Object");
  EffaceResultats();
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(fen.Visible());
  EXPECT_FALSE(z.CmdC2.Enabled());
}
