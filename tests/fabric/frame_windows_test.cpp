#include <gtest/gtest.h>

#include <cmath>

#include "common/test_env.h"
#include "fabric/figure_frame.h"
#include "fabric/result_windows.h"
#include "fixtures.h"
#include "platform/twips.h"
#include "shared/lang.h"

using namespace zel;
using namespace zel::test;

namespace {
class FrameTest : public AppTest {};
}  // namespace

// The page example: a 701 × 900 page, cell 6 (bottom right).
TEST_F(FrameTest, CellSixOfAPageGivesTheCentreAndTextOrigin) {
  CadreFigure f;
  GeometrieCellule(6, 701, 900, f);
  EXPECT_FLOAT_EQ(f.cw, 350.5f);
  EXPECT_FLOAT_EQ(f.ch, 300.0f);
  EXPECT_FLOAT_EQ(f.cx, 525.75f);
  EXPECT_FLOAT_EQ(f.cy, 750.0f);
  EXPECT_FLOAT_EQ(f.x0, 354.5f);
  EXPECT_FLOAT_EQ(f.y0, 604.0f);

  // The own window uses its whole surface.
  GeometrieCellule(0, 533, 510, f);
  EXPECT_FLOAT_EQ(f.cx, 266.5f);
  EXPECT_FLOAT_EQ(f.cy, 255.0f);
  EXPECT_FLOAT_EQ(f.x0, 4.0f);
  EXPECT_FLOAT_EQ(f.y0, 4.0f);
}

// The X-angle clause: referred to the X axis, then folded by half turns
// into [0, 180], whatever the X angle.
TEST_F(FrameTest, XAngleClauseFoldsIntoAHalfTurn) {
  struct Cas {
    double Xo;
    const char* yo;
    double alpha;
    bool axe;
    double attendu;
  };
  const Cas cas[] = {
      {30, "+90", 10, true, 160},   // -20 + 180
      {30, "-90", 10, true, 20},    // 200 - 180
      {400, "+90", 10, true, 150},  // -390 + 3 x 180
      {400, "-90", 10, true, 30},   // 570 - 3 x 180
      {30, "+90", 10, false, 10},   // axis off: the direction itself
      {30, "+90", -150, false, -150},
      // A field at 50.03°, X within a turn and beyond, both Y directions.
      {-999, "+90", 50.03, true, 149.03},
      {-720, "+90", 50.03, true, 50.03},
      {-361, "+90", 50.03, true, 51.03},
      {-45, "+90", 50.03, true, 95.03},
      {0, "+90", 50.03, true, 50.03},
      {180, "+90", 50.03, true, 50.03},
      {400, "+90", 50.03, true, 10.03},
      {720, "+90", 50.03, true, 50.03},
      {999, "+90", 50.03, true, 131.03},
      {-999, "-90", 50.03, true, 30.97},
      {-720, "-90", 50.03, true, 129.97},
      {-361, "-90", 50.03, true, 128.97},
      {-45, "-90", 50.03, true, 84.97},
      {0, "-90", 50.03, true, 129.97},
      {180, "-90", 50.03, true, 129.97},
      {400, "-90", 50.03, true, 169.97},
      {720, "-90", 50.03, true, 129.97},
      {999, "-90", 50.03, true, 48.97},
      // Whole half turns: a value above 180 loses 180 down to 180, a
      // negative one gains 180 up to 0, however far.
      {0, "+90", 360, true, 180},
      {0, "+90", 900, true, 180},
      {0, "+90", 1.8e6 + 180, true, 180},
      {360, "+90", 0, true, 0},
      {900, "+90", 0, true, 0},
      {1.8e6, "+90", 0, true, 0},
      {1.8e6, "+90", 0.5, true, 0.5},
      {-1e6, "-90", 180, true, 80},  // -1e6 + 5556 x 180
  };
  for (const Cas& c : cas) {
    const double v = AngleX(c.alpha, c.Xo, c.axe, QString::fromLatin1(c.yo));
    EXPECT_NEAR(v, c.attendu, 1e-9) << c.Xo << " " << c.yo << " " << c.alpha;
    if (c.attendu == 0) {
      EXPECT_FALSE(std::signbit(v)) << c.Xo << ": -0 would show as \"-0.00°\"";
    }
  }
  // Within a turn, the two folds alone, to the last bit.
  for (double Xo = -400; Xo <= 400; Xo += 0.37) {
    for (const char* yo : {"+90", "-90"}) {
      const double alpha = 50.03;
      double v = QLatin1String(yo) == QLatin1String("+90") ? alpha - Xo : Xo + 180 - alpha;
      for (int k = 0; k < 2; ++k) v = v < 0 ? v + 180 : v > 180 ? v - 180 : v;
      ASSERT_EQ(AngleX(alpha, Xo, true, QString::fromLatin1(yo)), v) << Xo << " " << yo;
    }
  }
  EXPECT_EQ(ClauseAngleX(160, true), QStringLiteral(" , angle X : 160.00°"));
  EXPECT_EQ(ClauseAngleX(160, false), QString());
}

// The X-angle box is normalised before it is read.
TEST_F(FrameTest, XAngleBoxIsNormalisedBeforeReading) {
  struct Cas {
    const char* texte;
    bool axe;
    const char* yo;
    const char* apres;
    double Xo, Yd;
  };
  const Cas cas[] = {
      {"12,5", true, "+90", "12.5", 12.5, 102.5},
      {"abc", true, "-90", "0", 0, -90},
      {"30", false, "+90", "30", 0, 90},
  };
  for (const Cas& c : cas) {
    OptionsFigures o;
    o.txtXo = QString::fromLatin1(c.texte);
    o.chkXY = c.axe;
    o.cmbYo = QString::fromLatin1(c.yo);
    CadreFigure f;
    ReferenceAxeX(o, f);
    EXPECT_EQ(o.txtXo, QString::fromLatin1(c.apres));
    EXPECT_DOUBLE_EQ(f.Xo, c.Xo);
    EXPECT_DOUBLE_EQ(f.Yd, c.Yd);
  }
}

// The table row: four fixed fields, the figure's fields, CR LF; a header
// row in the current language when the legend option is ticked.
TEST_F(FrameTest, TableRowWithAndWithoutHeader) {
  OptionsFigures o;
  o.lblFichierZEL = QStringLiteral("f.zel");
  o.txtTitre = QStringLiteral("T");
  o.mnuTexteLegende = false;
  EXPECT_EQ(TexteTableau(o, QStringLiteral("TAV"), QStringLiteral("AB"), {QStringLiteral("n")}, {QStringLiteral("3")}),
            QStringLiteral("f.zel\tT\tTAV\tAB\t3\r\n"));
  o.mnuTexteLegende = true;
  SetAnglais(true);
  EXPECT_EQ(TexteTableau(o, QStringLiteral("ZEL"), QStringLiteral("A"), {QStringLiteral("n")}, {QStringLiteral("3")}),
            QStringLiteral("File\tTitle\t \tphase\tn\r\nf.zel\tT\tZEL\tA\t3\r\n"));
  SetAnglais(false);
  EXPECT_TRUE(TexteTableau(o, QString(), QString(), {}, {}).startsWith(QStringLiteral("Fichier\tTitre\t \tphase\r\n")));
}

// Without objects every figure refuses with the error message.
TEST_F(FrameTest, GateRefusesWithoutObjects) {
  EXPECT_FALSE(PorteObjets(QString::fromUtf8(kMessageMomentsFr)));
  ASSERT_NE(dialogs.lastMsg(), nullptr);
  EXPECT_EQ(dialogs.lastMsg()->text, QString::fromUtf8("Les moments d'inertie doivent être calculés em premier"));
  EXPECT_EQ(dialogs.lastMsg()->style & vbCritical, vbCritical);
  SetAnglais(true);
  EXPECT_FALSE(PorteObjets(QString::fromUtf8(kMessageMomentsFr)));
  EXPECT_EQ(dialogs.lastMsg()->text, QStringLiteral("Inertia tensor has to be calculated first"));
  niobj = 1;
  EXPECT_TRUE(PorteObjets(QString::fromUtf8(kMessageMomentsFr)));
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

namespace {
class ResultWindowTest : public AppTest {};
}  // namespace

// Square windows of the menu's size at one third of the free screen space.
TEST_F(ResultWindowTest, LoadsSquareAtOneThirdOfTheFreeScreen) {
  SetScreenSizeTwips(15360, 11520);
  frmInertiaTAV& w = form<frmInertiaTAV>();
  EXPECT_DOUBLE_EQ(w.Width(), 8000);
  EXPECT_DOUBLE_EQ(w.Height(), 8000);
  EXPECT_NEAR(w.Left(), 2453.333, 1e-3);
  EXPECT_NEAR(w.Top(), 1173.333, 1e-3);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.surface().ScaleMode(), kScalePixels);
  EXPECT_EQ(w.Caption(), QStringLiteral("TAV"));

  // The "grande" size at once, corner unchanged; a window loaded later is
  // placed by the rule.
  SetLecteurTailleResultats([] { return 12000.0; });
  AppliqueTailleResultats(12000);
  EXPECT_DOUBLE_EQ(w.Width(), 12000);
  EXPECT_DOUBLE_EQ(w.Height(), 12000);
  EXPECT_NEAR(w.Left(), 2453.333, 1e-3);
  unloadForm<frmDirectionTAV>();
  SetLecteurTailleResultats([] { return 5600.0; });
  frmDirectionTAV& d = form<frmDirectionTAV>();
  EXPECT_DOUBLE_EQ(d.Width(), 5600);
  EXPECT_NEAR(d.Left(), (15360 - 5600) / 3.0, 1e-3);
  EXPECT_EQ(d.Caption(), QStringLiteral("Direction TAV"));
  SetAnglais(true);
  LangueDirectionTAV();
  LangueInertiaTAV();
  EXPECT_EQ(d.Caption(), QStringLiteral("Direction ZEL"));
  EXPECT_EQ(w.Caption(), QStringLiteral("ZEL"));
}

// Right click and the buttons each handler hides, per window.
TEST_F(ResultWindowTest, ButtonsShownByRightClickAndHiddenByEachButton) {
  struct Cas {
    const char* fenetre;
    FenetreResultat* (*charge)();
    int bouton;         // 1 text, 2 picture, 3 metafile
    int visiblesApres;  // bits of the buttons still visible
  };
  auto inertia = []() -> FenetreResultat* { return &form<frmInertiaTAV>(); };
  auto inertiaA = []() -> FenetreResultat* { return &form<frmInertiaTAVa>(); };
  auto direction = []() -> FenetreResultat* { return &form<frmDirectionTAV>(); };
  auto rfphi = []() -> FenetreResultat* { return &form<frmDirectionRfPhi>(); };
  const Cas cas[] = {
      {"frmInertiaTAV", inertia, 1, kBouton3},       {"frmInertiaTAV", inertia, 2, kBouton3},
      {"frmInertiaTAV", inertia, 3, 0},              {"frmInertiaTAVa", inertiaA, 1, 0},
      {"frmInertiaTAVa", inertiaA, 2, 0},            {"frmInertiaTAVa", inertiaA, 3, 0},
      {"frmDirectionTAV", direction, 1, 0},          {"frmDirectionTAV", direction, 2, 0},
      {"frmDirectionTAV", direction, 3, kBouton1 | kBouton2 | kBouton3},
      {"frmDirectionRfPhi", rfphi, 1, 0},            {"frmDirectionRfPhi", rfphi, 2, 0},
  };
  auto visibles = [](FenetreResultat& w) {
    return (w.Command1.Visible() ? kBouton1 : 0) | (w.Command2.Visible() ? kBouton2 : 0) |
           (w.Command3.Visible() ? kBouton3 : 0);
  };
  for (const Cas& c : cas) {
    UnloadAllForms();
    FenetreResultat& w = *c.charge();
    const bool meta = std::string(c.fenetre) != "frmDirectionRfPhi";
    const int tous = kBouton1 | kBouton2 | (meta ? kBouton3 : 0);
    EXPECT_EQ(visibles(w), 0) << c.fenetre << " at load";
    w.Form_MouseDown(1, 0, 10, 10);  // left button: nothing
    EXPECT_EQ(visibles(w), 0) << c.fenetre;
    w.Form_MouseDown(2, 0, 10, 10);
    EXPECT_EQ(visibles(w), tous) << c.fenetre;
    if (c.bouton == 3) dialogs.answerMsg(vbNo);
    (c.bouton == 1 ? w.Command1 : c.bouton == 2 ? w.Command2 : w.Command3).Press();
    EXPECT_EQ(visibles(w), c.visiblesApres) << c.fenetre << " button " << c.bouton;
    // The next right click follows Command1 alone.
    w.Form_MouseDown(2, 0, 10, 10);
    EXPECT_EQ(visibles(w), c.visiblesApres & kBouton1 ? 0 : tous) << c.fenetre << " button " << c.bouton;
  }
}

// The text button copies the hidden row; the picture button the drawing.
TEST_F(ResultWindowTest, CopyButtonsFillTheClipboard) {
  frmDirectionTAV& w = form<frmDirectionTAV>();
  w.Command1.Press();
  EXPECT_EQ(services.text, QString());  // nothing written yet: the empty text
  w.Text1.setText_(QStringLiteral("a\tb\r\n"));
  w.Command1.Press();
  EXPECT_EQ(services.text, QStringLiteral("a\tb\r\n"));
  w.surface().Line(0, 0, 20, 20, RGB(255, 0, 0));
  w.Command2.Press();
  EXPECT_FALSE(services.image.isNull());
  EXPECT_EQ(services.image.width(), TwipsToPixels(w.Width()));
}
