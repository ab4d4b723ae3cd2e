// The axis fit of the graphs and the grain-size report on the clipboard.
#include <gtest/gtest.h>

#include <QStringList>

#include "fixture.h"
#include "grainsize/axis.h"
#include "grainsize/report.h"
#include "shared/numbers.h"

using namespace zel;
using namespace zel::test;

namespace {

using AxeTest = AppTest;

// Each case pairs a size with the expected text of the axis maximum and step: 150 gives 160 with
// step 20, while 151 already jumps to 200 with the same step. Sizes of 0 and below still give a
// small positive axis (1E-07, step 1E-08), never a zero one.
TEST_F(AxeTest, MaximumAndStepForASize) {
  const struct {
    double d;
    const char *lmax, *lpas;
  } cas[] = {
      {37, "40", "5"},      {150, "160", "20"}, {151, "200", "20"},   {45, "50", "5"},
      {75, "80", "10"},     {0.45, "0.5", "0.05"}, {2.5, "3", "0.3"},  {1000, "1100", "200"},
      {30, "40", "5"},      {0, "1E-07", "1E-08"},
      // A size below 0 (a negative minimum, nothing counted) is taken as 0.
      {-7.5, "1E-07", "1E-08"},
  };
  for (auto c : cas) {
    SCOPED_TRACE(c.d);
    const AxeCSD a = AxePourTaille(c.d);
    EXPECT_EQ(a.texteLmax(), QString::fromLatin1(c.lmax));
    EXPECT_EQ(a.texteLpas(), QString::fromLatin1(c.lpas));
    // A zero maximum would leave the graph without a scale, so every case, the negative one
    // included, must give a positive one.
    EXPECT_GT(a.lmax, 0);
  }
}

TEST_F(AxeTest, SizeOfTheClassAboveTheLastOneHoldingAnything) {
  // Column 0 gets the class sizes, 10 per class, so class i stands for size 10 × i.
  for (int i = 1; i <= 129; ++i) TabCSD(i, 0) = 10.0 * i;
  // Class 128 is not examined; a density in class 6 counts like a count.
  TabCSD(128, 1) = 5;
  TabCSD(6, 5) = 0.5;
  TabCSD(3, 1) = 2;
  // Class 6 is the last that holds anything, so the class above it (size 70) sets the axis, and
  // that shows as 80. With class 6 cleared, class 3 is the last, and class 4 (size 40) gives 50.
  EXPECT_EQ(AjusteAxeCSD().texteLmax(), QStringLiteral("80"));
  TabCSD(6, 5) = 0;
  EXPECT_EQ(AjusteAxeCSD().texteLmax(), QStringLiteral("50"));
}

// Runs the count of the eight-object fixture in the given mode and builds the report from the
// fields the count displayed, so the report header shows the same texts as the window.
class RapportTest : public AppTest {
 protected:
  QString rapport(int mode) {
    Fx8();
    ReglagesCSD r = ReglagesFx8();
    r.mode = mode;
    AffichageEnregistre a;
    // If the count failed, the recorded fields would be empty and the report header wrong.
    EXPECT_TRUE(ComptageCSD(r, a));
    EnteteRapportCSD e;
    e.nomFichier = QStringLiteral("/roches/lame.bmp");
    e.titre = QStringLiteral("lame 3");
    e.unite = QStringLiteral("mm");
    e.taille = a[ChampCSD::Taille];
    e.pasCm = a[ChampCSD::PasCm];
    e.ntot = a[ChampCSD::Ntot];
    e.mode = mode;
    return TexteRapportCSD(e);
  }
};

TEST_F(RapportTest, HeaderLinesAndOneTabEndedRowPerClass) {
  const QString t = rapport(3);
  ASSERT_TRUE(t.endsWith(QStringLiteral("\r\n")));
  const QStringList lignes = t.split(QStringLiteral("\r\n"));
  // That is 8 header lines, the column names and 128 class rows.
  ASSERT_EQ(lignes.size(), 138);  // 137 lines and the empty rest after the last CR LF
  // No bare LF: every line break is a CR LF pair.
  EXPECT_EQ(t.count(QLatin1Char('\n')), t.count(QStringLiteral("\r\n")));
  EXPECT_EQ(lignes[0], QStringLiteral("/roches/lame.bmp"));
  EXPECT_EQ(lignes[1], QStringLiteral("lame 3"));
  EXPECT_EQ(lignes[2], QString::fromUtf8("Diamètre disque"));
  EXPECT_EQ(lignes[3], QStringLiteral("A\t2500\t10000\t1"));
  EXPECT_EQ(lignes[4], QStringLiteral("A%\t25"));
  EXPECT_EQ(lignes[5], QStringLiteral("Pas L\t0.020\tN\t8"));
  EXPECT_EQ(lignes[6], QStringLiteral("H pxl\tH inertie\t4.5\tH intrcpt\t0"));
  EXPECT_EQ(lignes[7], QStringLiteral("H mm\tH inertie\t0.045\tH intrcpt\t0"));
  EXPECT_EQ(lignes[8], QStringLiteral("L mm\tn\tNa\tintercepts\tNl\tLn Na\tLn Nl\tmax\tmin"));
  for (int i = 1; i <= 128; ++i) {
    const QString& l = lignes[8 + i];
    // Nine fields, each followed by a tab, so every row ends in a tab.
    EXPECT_EQ(l.count(QLatin1Char('\t')), 9) << i;
    EXPECT_TRUE(l.endsWith(QLatin1Char('\t'))) << i;
  }
  // Class 2: size, count, density, no chords; ln of the density; "0" for the rest.
  EXPECT_EQ(lignes[10], QStringLiteral("0.03\t3\t150000\t0\t0\t11.9183905730784\t0\t0\t0\t"));
}

// Modes 0 to 2 name the converted columns after the conversion. Mode 3 keeps Na and Nl, as the
// test above shows.
TEST_F(RapportTest, ColumnNamesByConversionAndCommaDecimals) {
  EXPECT_EQ(rapport(0).split(QStringLiteral("\r\n"))[8],
            QStringLiteral("L mm\tn\tNl(Na*H)\tintercepts\tNl(NL/1)\tLn Nl(Na*H)\tLn Nl(NL/1)\tmax\tmin"));
  EXPECT_EQ(rapport(1).split(QStringLiteral("\r\n"))[8],
            QStringLiteral("L mm\tn\tNa(Na/1)\tintercepts\tNa(Nl/H)\tLn Na(Na/1)\tLn Na(Nl/H)\tmax\tmin"));
  EXPECT_EQ(rapport(2).split(QStringLiteral("\r\n"))[8],
            QStringLiteral("L mm\tn\tNv(Na/H23)\tintercepts\tNv(Nl/H13)\tLn Nv(Na/H23)\tLn Nv(Nl/H13)\tmax\tmin"));
  // A French locale turns decimal points into commas in both the header and the rows. Whole
  // numbers are unchanged.
  InitialiseDecimales(QLocale(QLocale::French, QLocale::France));
  const QStringList l = rapport(3).split(QStringLiteral("\r\n"));
  EXPECT_EQ(l[6], QStringLiteral("H pxl\tH inertie\t4,5\tH intrcpt\t0"));
  EXPECT_EQ(l[10], QStringLiteral("0,03\t3\t150000\t0\t0\t11,9183905730784\t0\t0\t0\t"));
}

}  // namespace
