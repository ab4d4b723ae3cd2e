// The roses of intercepts: raw rose, Fourier curves, characteristic shape,
// secondary directions, text lines, table, record and their window.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "intercepts/frmInterceptsTAV.h"
#include "intercepts/roses.h"
#include "shared/types.h"
#include "tests/intercepts/fourier_fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr int32_t kCourbe = RGB(0, 0, 255);

class RosesTest : public FourierTest {
 public:
  OptionsFigures options = Options();
  void SetUp() override {
    FourierTest::SetUp();
    SetLiaisonOptionsFigures({[this](OptionsFigures& o) { o = options; }, [this](const OptionsFigures& o) { options = o; }});
  }
  // The analysis and the rose of kind k with the cut-off typed in the window.
  static void Rose(int k, const char* coupure = "6", bool secondaires = true) {
    frmFourier& f = form<frmFourier>();
    f.Option1(k).setValueSilently(true);
    f.Check1.setValueSilently(secondaires ? 1 : 0);
    f.txtKT.setText_(coupure);
    ASSERT_TRUE(FourierEtRoses());
  }
  static double W() { return TailleFenetres(0, kListeRosesIntercepts); }
  static double H() { return TailleFenetres(1, kListeRosesIntercepts); }
  static QPointF Centre() { return {float(W() / 2), float(H() / 2)}; }
  static double R() { return 0.75 * std::min(float(W() / 2), float(H() / 2)); }
  static std::vector<FigureMeta> Enregistre() { return Figures(ListesMeta(kListeRosesIntercepts)); }
  static std::vector<QString> Textes() { return TextesMontres(ListesMeta(kListeRosesIntercepts)); }
  static QString Texte(const QString& debut) {
    for (const QString& t : Textes())
      if (t.startsWith(debut)) return t;
    return QString();
  }
};

double Distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

// At a step of 90° the raw rose is a rhombus through the counted directions
// plotted at direction + 90°, recorded closed on its first point (6 vertices).
// Without the spectrum window the rose of intercepts is drawn whatever the
// kind, and the caption and table stay.
TEST_F(RosesTest, RawRoseAtRightAngles) {
  const struct {
    const char* nom;
    int kind;
    bool spectre;
    double r0, r90;  // radii at 0 and 90 degrees, in R
  } cas[] = {{"intercepts", 0, true, 1, 0.5}, {"traverses", 1, true, 0.5, 1}, {"no spectrum", 1, false, 1, 0.5}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    UnloadAllForms();
    options.TextEchGr = "";  // no scale bar
    Comptes(90, {[](double t) { return t == 0 ? 40.0 : 20.0; }}, {800});
    if (c.spectre) {
      Rose(c.kind);
    } else {
      ASSERT_TRUE(FourierIntercepts(options));
      form<frmFourier>().Option1(c.kind).setValueSilently(true);
      form<frmFourier>().Hide();
      RosesIntercepts(options);
    }
    const auto figs = Enregistre();
    ASSERT_FALSE(figs.empty());
    const FigureMeta& brute = figs[0];
    EXPECT_EQ(brute.pen, RGB(128, 128, 128));
    EXPECT_EQ(brute.fill, -1);
    EXPECT_EQ(brute.count, 6);
    ASSERT_EQ(brute.pts.size(), 6u);
    const QPointF o = Centre();
    const double r = R();
    const QPointF attendus[6] = {{o.x(), o.y() + c.r0 * r}, {o.x() - c.r90 * r, o.y()}, {o.x(), o.y() - c.r0 * r},
                                 {o.x() + c.r90 * r, o.y()}, {o.x(), o.y() + c.r0 * r}, {o.x(), o.y() + c.r0 * r}};
    for (int i = 0; i < 6; ++i) EXPECT_LT(Distance(brute.pts[size_t(i)], attendus[i]), 1e-3) << i;
    frmInterceptsTAV& fen = form<frmInterceptsTAV>();
    EXPECT_TRUE(fen.Visible());
    if (c.spectre) {
      EXPECT_GT(figs.size(), 1u);
      EXPECT_EQ(fen.Caption(), c.kind == 0 ? "Rose des intercepts" : "Rose des traversées");
    } else {
      EXPECT_EQ(figs.size(), 1u);
      EXPECT_EQ(fen.Caption(), "Intercepts TAV");
      EXPECT_TRUE(fen.Text1.Text().isEmpty());
    }
  }
}

// Without harmonics every curve is a circle: the counts at R·C0/M, the
// traverses at R·(Npix/C0)/M, the boundary directions at R, and the walk of
// equal steps closes on a circle of about R/2.
TEST_F(RosesTest, CutOffZeroGivesCircles) {
  Comptes(9, {DeuxHarmoniques}, {8000});
  double maxN = 0, maxT = 0;
  for (int a = 0; a < 180; a += 9) {
    maxN = std::max(maxN, DeuxHarmoniques(a));
    maxT = std::max(maxT, 8000 / DeuxHarmoniques(a));
  }
  const struct {
    int kind;
    double rayon;  // in R
    double tolerance;
  } cas[] = {{0, 100 / maxN, 1e-4}, {1, 80 / maxT, 1e-4}, {2, 1, 1e-4}, {3, 0.5, 0.02}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.kind);
    Rose(c.kind, "0");
    const auto figs = Enregistre();
    const FigureMeta* courbe = FigureDe(figs, kCourbe, 300);
    ASSERT_NE(courbe, nullptr);
    EXPECT_EQ(courbe->count, 362);
    EXPECT_EQ(courbe->pts.size(), 362u);
    for (const QPointF& p : courbe->pts) EXPECT_NEAR(Distance(p, Centre()) / R(), c.rayon, c.tolerance * c.rayon);
  }
}

// Text line 1 gives the smoothed count along and across the first harmonic
// (in user units, ×4/π for traverses) and the direction across it; line 2
// the traverse tensor; the table has a header over the two rows.
TEST_F(RosesTest, TextLinesAndTable) {
  Comptes(9, {[](double t) { return 100 + 20 * std::cos(2 * (t - 30) * kPi / 180); }}, {8000});
  const struct {
    const char* nom;
    int kind;
    bool anglais, axeX;
    const char* xo;
    const char* yo;
    const char* ligne1;
    const char* legende;
    const char* angleX;  // last field of both rows
  } cas[] = {
      {"intercepts", 0, false, false, "10,5", "+90", "A a=1.2000 mm  b=0.8000 mm  R=1.500 , 120.00°", "Rose des intercepts",
       "0"},
      {"traverses", 1, false, false, "10,5", "+90", "A a4/pi=1.2732 mm  b4/pi=0.8488 mm  R=1.500 , 120.00°",
       "Rose des traversées", "0"},
      {"X axis +90", 0, true, true, "10,5", "+90",
       "A a=1.2000 mm  b=0.8000 mm  R=1.500 , 120.00° , angle X : 109.50°", "Rose of intercepts", "109.5"},
      {"X axis -90", 2, false, true, "10,5", "-90",
       "A a=1.2000 mm  b=0.8000 mm  R=1.500 , 120.00° , angle X : 70.50°", "Rose des directions de bordures",
       "70.5"},
      // Beyond one turn, folded all the way.
      {"X axis 730.5", 0, true, true, "730,5", "+90",
       "A a=1.2000 mm  b=0.8000 mm  R=1.500 , 120.00° , angle X : 109.50°", "Rose of intercepts", "109.5"},
      {"X axis -709.5", 2, false, true, "-709,5", "-90",
       "A a=1.2000 mm  b=0.8000 mm  R=1.500 , 120.00° , angle X : 70.50°", "Rose des directions de bordures",
       "70.5"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    SetAnglais(c.anglais);
    options.chkXY = c.axeX;
    options.txtXo = c.xo;
    options.cmbYo = c.yo;
    Rose(c.kind, "6", false);
    EXPECT_EQ(options.txtXo, QString::fromLatin1(c.xo).replace(',', '.'));
    EXPECT_EQ(Texte("A a"), QString::fromUtf8(c.ligne1));
    const QString ligne2 = Texte(c.anglais ? "rose diag. inertia :  a" : "inertie diag. rose :  a");
    EXPECT_TRUE(ligne2.contains(" , 120.00°")) << ligne2.toStdString();

    frmInterceptsTAV& fen = form<frmInterceptsTAV>();
    EXPECT_EQ(fen.Caption(), QString::fromUtf8(c.legende));
    const QStringList lignes = fen.Text1.Text().split("\r\n");
    ASSERT_EQ(lignes.size(), 4);  // header, two rows, nothing after the last CR LF
    EXPECT_EQ(lignes[0], c.anglais ? "File\tTitle\t \tphase\tkmax F\ta\tb\tR\tangle\tang.X"
                                   : "Fichier\tTitre\t \tphase\tkmax F\ta\tb\tR\tangle\tang.X");
    const QStringList r1 = lignes[1].split('\t'), r2 = lignes[2].split('\t');
    ASSERT_EQ(r1.size(), 10);
    ASSERT_EQ(r2.size(), 10);
    EXPECT_EQ(r1.mid(0, 5), (QStringList{"essai.zel", "Titre", fen.Caption(), "A", "6"}));
    EXPECT_NEAR(r1[7].toDouble(), 1.5, 1e-9);
    EXPECT_NEAR(r1[8].toDouble(), 120, 1e-9);
    EXPECT_EQ(r1[9], c.angleX);
    EXPECT_EQ(r2.mid(0, 5), (QStringList{"essai.zel", "Titre", "L intercepts", "A",
                                         c.anglais ? "rose diag. inertia" : "inertie diag. rose"}));
    // The longest traverse lies across the most intercepts: also at 120°.
    EXPECT_NEAR(r2[8].toDouble(), 120, 1e-9);
    EXPECT_NEAR(r2[5].toDouble() / r2[6].toDouble(), r2[7].toDouble(), 1e-9);
    EXPECT_EQ(r2[9], c.angleX);
  }
}

// Peaks of the smoothed rose: a fourth-order count with maxima at 20.3° and
// 110.3° gives the whole degrees of larger slope next to them, listed by
// increasing direction; the traverses peak where the count is least.
TEST_F(RosesTest, SecondaryDirections) {
  Comptes(9, {[](double t) { return 100 + 30 * std::cos(4 * (t - 20.3) * kPi / 180); }}, {8000});
  const struct {
    int kind;
    std::vector<QString> labels;
  } cas[] = {{0, {"(1) 21°", "(2) 111°"}}, {1, {"(1) 66°", "(2) 156°"}}, {2, {}}, {3, {}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.kind);
    Rose(c.kind);
    std::vector<QString> labels;
    for (const QString& t : Textes())
      if (t.startsWith('(')) labels.push_back(t);
    EXPECT_EQ(labels, c.labels);
    int lignes = 0;
    for (const FigureMeta& f : Enregistre()) lignes += f.pen == RGB(128, 128, 255);
    EXPECT_EQ(lignes, int(c.labels.size()));
  }
}

// A traverse curve that leaves the window keeps only its points inside,
// and its record counts them.
TEST_F(RosesTest, CurveOutsideTheWindowIsNotRecorded) {
  Comptes(9, {[](double t) { return 100 + 99 * std::cos(2 * (t - 30) * kPi / 180); }}, {8000});
  Rose(1, "2");
  const auto figs = Enregistre();
  const FigureMeta* courbe = FigureDe(figs, kCourbe, 10);
  ASSERT_NE(courbe, nullptr);
  EXPECT_LT(courbe->pts.size(), 362u);
  EXPECT_EQ(courbe->count, int32_t(courbe->pts.size()));
  for (const QPointF& p : courbe->pts) {
    EXPECT_TRUE(p.x() >= 0 && p.x() < W() && p.y() >= 0 && p.y() < H());
  }
}

// The windows by their controls: a press on a kind redraws, the right button
// shows the buttons, which copy the table, the picture and save the list as
// a metafile that libwmf reads; the spectrum window copies its picture.
TEST_F(RosesTest, WindowsByTheirControls) {
  Comptes(9, {DeuxHarmoniques}, {8000});
  Echelle = 0.01;
  options.TextEchGr = "0.5";
  Rose(1);
  frmFourier& f = form<frmFourier>();
  frmInterceptsTAV& fen = form<frmInterceptsTAV>();
  QTest::mousePress(&f.Option1(3), Qt::LeftButton);
  EXPECT_TRUE(f.Option1(3).Value());
  EXPECT_EQ(fen.Caption(), "Forme caractéristique");
  QTest::mousePress(&f.Option1(0), Qt::LeftButton);
  EXPECT_EQ(fen.Caption(), "Rose des intercepts");
  // The scale bar of the rose of intercepts: a white-filled box of 5 points.
  const auto figs = Enregistre();
  EXPECT_TRUE(std::any_of(figs.begin(), figs.end(),
                          [](const FigureMeta& g) { return g.count == 5 && g.fill == RGB(255, 255, 255); }));
  EXPECT_FALSE(Texte("0.5 mm").isEmpty());

  for (CommandButton* b : {&fen.Command1, &fen.Command2, &fen.Command3}) EXPECT_FALSE(b->Visible());
  QTest::mouseClick(&fen, Qt::RightButton, {}, QPoint(300, 300));
  for (CommandButton* b : {&fen.Command1, &fen.Command2, &fen.Command3}) EXPECT_TRUE(b->Visible());
  fen.Command1.Press();
  EXPECT_EQ(services.text, fen.Text1.Text());
  EXPECT_FALSE(fen.Command1.Visible());
  EXPECT_TRUE(fen.Command3.Visible());
  QTest::mouseClick(&fen, Qt::RightButton, {}, QPoint(300, 300));
  fen.Command2.Press();
  EXPECT_FALSE(services.image.isNull());

  const QString path = TempDir() + "/roses.wmf";
  QTest::mouseClick(&fen, Qt::RightButton, {}, QPoint(300, 300));
  dialogs.answerMsg(vbYes);
  dialogs.answerFile(path);
  fen.Command3.Press();
  EXPECT_EQ(dialogs.countMsg("enregistrer?"), 1);
  for (CommandButton* b : {&fen.Command1, &fen.Command2, &fen.Command3}) EXPECT_FALSE(b->Visible());
  ASSERT_TRUE(QFile::exists(path));

  services.image = QImage();
  dialogs.answerMsg(vbOK);
  QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(20, 200));
  EXPECT_EQ(dialogs.countMsg("copier la fenêtre?"), 1);
  EXPECT_FALSE(services.image.isNull());

  const QString wmf2svg = QStandardPaths::findExecutable("wmf2svg");
  if (wmf2svg.isEmpty()) GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed";
  QProcess p;
  p.start(wmf2svg, {"-o", path + ".svg", path});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QFile svg(path + ".svg");
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray b = svg.readAll();
  EXPECT_GE(b.count("<polyline ") + b.count("<polygon "), 2);  // raw rose and curve
  EXPECT_GE(b.count("<text "), 2);
}
