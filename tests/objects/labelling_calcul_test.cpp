// "Calcul" from the main window: the scale prompt, the count, the staining
// by direction, the legend and the lamps; the staining options, the width
// box and the unit list.
#include <QLocale>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "labelling_fixture.h"
#include "objects/commands.h"
#include "objects/colour_codes.h"
#include "objects/frmCodeCouleur.h"
#include "shared/lamps.h"
#include "shared/numbers.h"
#include "workfiles/session_reader.h"
#include "workfiles/session_writer.h"

using namespace zel;
using namespace zel::test;

namespace {

// Fixture that starts the main window under a fixed language id, the C locale and an empty command
// line, and counts the image view's redraws instead of letting them run; each test gets its own
// counters starting at zero.
class LabellingCalcul : public ImageTest {
 protected:
  frmZEL& demarre() {
    EnvironnementDemarrage e;
    e.langueId = 1036;
    e.locale = QLocale::c();
    e.ligneCommande = QString();
    // The startup environment is put in place before form<frmZEL>() is fetched, so the form is
    // obtained with these settings already set.
    SetEnvironnementDemarrage(e);
    // Program exit requests become a no-op, so a path that would end the program leaves the test
    // process running.
    SetSortieProgramme([](int) {});
    frmZEL& f = form<frmZEL>();
    // The image view's redraws are counted here; phase A (black) is the
    // designed phase.
    LiensObjets& l = LiensCommandesObjets();
    // Both hooks replace the redraw with a counter bump; later tests check how many times each one
    // fired.
    l.afficheImage = [this] { ++affichages; };
    l.reaffichageImage = [this] { ++reaffichages; };
    return f;
  }
  int affichages = 0, reaffichages = 0;
};

TEST_F(LabellingCalcul, AsksTheWidthCountsStainsAndLightsGreen) {
  frmZEL& f = demarre();
  image(60, 40);
  rect(5, 5, 10, 4, kBlack);   // horizontal bar
  rect(30, 10, 6, 6, kBlack);  // square
  f.TextColonnes.setText(QString());
  // Lamps are preset before the press so the expectations below show what "Calcul" itself turns on
  // and off.
  FeuxPrincipaux(false, true, false, true);
  dialogs.shown.clear();
  // Three queued answers: an empty one and "abc" are refused and the prompt repeats, so the width
  // question text is counted twice while three input dialogs are shown in all; "10" is kept,
  // giving Echelle = 10 / 60 = 0.1666… and a caption rounded to six decimals.
  dialogs.answerInput(QString());
  dialogs.answerInput(QStringLiteral("abc"));
  dialogs.answerInput(QStringLiteral("10"));

  f.CmdB16.Press();

  int inputs = 0;
  // Only dialogs of kind "input" are counted, so messages shown along the way do not affect the
  // total.
  for (const auto& s : dialogs.shown) inputs += s.kind == QLatin1String("input");
  EXPECT_EQ(inputs, 3);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Largeur de l'image en centimètres?")), 2);
  EXPECT_EQ(f.TextColonnes.Text(), QStringLiteral("10"));
  EXPECT_DOUBLE_EQ(Echelle, 10.0 / 60);
  EXPECT_DOUBLE_EQ(SurfPixel, Echelle * Echelle);
  EXPECT_EQ(f.lblEchelle.Caption(), QStringLiteral("0.166667"));
  ASSERT_EQ(niobj, 2);
  EXPECT_TRUE(ObjetsOK);
  EXPECT_TRUE(FeuAllume(FeuVert));
  EXPECT_FALSE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuOrange));
  EXPECT_TRUE(FeuAllume(FeuCyan));
  EXPECT_EQ(ModeCouleur, kColoriageDirection);
  EXPECT_TRUE(f.Option1(1).Value());
  EXPECT_TRUE(f.Option2(0).Value());
  EXPECT_TRUE(form<frmCodeCouleur1>().Visible());
  EXPECT_TRUE(f.Frame1.Visible());
  EXPECT_TRUE(f.Frame2.Visible());
  for (QWidget* w : std::initializer_list<QWidget*>{&f.CmdB2, &f.CmdB8, &f.Command2, &f.Check3, &f.Check4, &f.CmdB17})
    EXPECT_TRUE(w->isEnabled());
  // Stained by direction and shown.
  EXPECT_EQ(Bitmap_image(6, 6), CouleurAngle(90, false));
  EXPECT_EQ(Bitmap_image(20, 20), kWhite);
  EXPECT_GE(affichages, 1);

  // "+ bordures" now enabled: ticking it writes the fractions and counts.
  f.Check4.setValue(1);
  EXPECT_EQ(f.LabelObjets(0).Caption(), QStringLiteral("2"));
  EXPECT_TRUE(f.LabelMode(0).Caption().endsWith(QLatin1Char('%')));

  // "grain moy": the measuring rectangle inset by half the mean grain length.
  frmVImage& v = form<frmVImage>();
  // Zoom and view origin are set before ticking so the rectangle is placed in zoomed view units: x
  // = (d / 2 − VIxo) × Zoom and width = (60 − d) × Zoom; for d = 4 that gives x = 2, width = 112
  // and FacteurSurface = 56 × 36 / 2400 = 0.84.
  Zoom = 2;
  VIxo = 1;
  VIyo = 0;
  f.Check3.setValue(1);
  // The row just past the last object holds the mean grain length used for the inset.
  const double d = TabObjets(niobj + 1, 18);
  ASSERT_GT(d, 0);
  EXPECT_TRUE(v.RectangleMesure.Visible());
  EXPECT_NEAR(v.RectangleMesure.width(), (60 - d) * 2, 1);
  EXPECT_NEAR(v.RectangleMesure.x(), (d / 2 - 1) * 2, 1);
  EXPECT_DOUBLE_EQ(FacteurSurface, (60 - d) * (40 - d) / (60.0 * 40));
  f.Check3.setValue(0);
  EXPECT_FALSE(v.RectangleMesure.Visible());
}

TEST_F(LabellingCalcul, EmptyImageOrNoImage) {
  frmZEL& f = demarre();
  image(30, 30);
  // A 4 × 4 square is too small to count, so the image reads as empty, yet the scale from the
  // width box (5 / 30) is still stored.
  rect(5, 5, 4, 4, kBlack);  // 16 pixels: rejected
  f.TextColonnes.setText(QStringLiteral("5"));
  FeuxPrincipaux(false, true, false, false);
  f.CmdB16.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("image vide")), 1);
  EXPECT_EQ(niobj, 0);
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_FALSE(FeuAllume(FeuVert));
  EXPECT_FALSE(f.Frame1.Visible());
  EXPECT_DOUBLE_EQ(Echelle, 5.0 / 30);

  // Every phase emptied: the compaction and the count both say so.
  f.chkPhase(0).setValue(0);
  f.chkPhase(0).setEnabled(false);
  PalettePhases(0) = kWhite;
  dialogs.shown.clear();
  f.CmdB16.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("commencez par choisir une couleur")), 2);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("image vide")), 1);
  EXPECT_EQ(niobj, 0);
  EXPECT_TRUE(FeuAllume(FeuOrange));

  // With a zero-size image "Calcul" stops at its first check: exactly one message and no other
  // dialog.
  Xmax = Ymax = 0;
  dialogs.shown.clear();
  f.CmdB16.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Xmax=0 Ymax=0?????????")), 1);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(LabellingCalcul, StainingOptionsShowTheirLegend) {
  frmZEL& f = demarre();
  image(40, 30);
  rect(5, 5, 10, 4, kBlack);
  f.TextColonnes.setText(QStringLiteral("4"));
  f.CmdB16.Press();
  ASSERT_EQ(niobj, 1);
  struct Case {
    int option;
    int legend;  // 0 = none shown
  } cases[] = {{2, 2}, {3, 3}, {6, 4}, {1, 1}, {4, 0}, {5, 0}, {0, 0}};
  for (const Case& c : cases) {
    // The first argument is the mouse button; button 1 takes effect, while button 2 is ignored, as
    // the last step of this test shows.
    f.Option1(c.option).MouseDown(1, 0, 0, 0);
    EXPECT_EQ(ModeCouleur, c.option);
    EXPECT_TRUE(f.Option1(c.option).Value());
    const bool shown[4] = {isLoaded<frmCodeCouleur1>() && form<frmCodeCouleur1>().Visible(),
                           isLoaded<frmCodeCouleur2>() && form<frmCodeCouleur2>().Visible(),
                           isLoaded<frmCodeCouleur3>() && form<frmCodeCouleur3>().Visible(),
                           isLoaded<frmCodeCouleur4>() && form<frmCodeCouleur4>().Visible()};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown[k], c.legend == k + 1) << c.option << " legend " << k + 1;
  }
  // Across all seven option changes the redisplay hook fires exactly once.
  EXPECT_EQ(reaffichages, 1);
  // Grey orientation ramp: the grey picture of the legend shows.
  f.Check2.setValue(1);
  f.Option1(1).MouseDown(1, 0, 0, 0);
  EXPECT_TRUE(form<frmCodeCouleur1>().Picture1.Visible());
  EXPECT_EQ(Bitmap_image(6, 6), CouleurAngle(90, true));
  // Other buttons do nothing.
  f.Option1(2).MouseDown(2, 0, 0, 0);
  EXPECT_EQ(ModeCouleur, kColoriageDirection);
}

TEST_F(LabellingCalcul, WidthBoxEnterAndUnits) {
  frmZEL& f = demarre();
  image(60, 40);
  f.LabelColonnes.setCaption(QStringLiteral("60"));
  f.TextColonnes.setText(QStringLiteral("20x"));
  // A key release strips the non-digit character, but the scale caption stays blank until Return
  // is pressed; Return then gives 20 / 60 = 0.333333.
  f.TextColonnes.KeyUp('X', 0);
  EXPECT_EQ(f.TextColonnes.Text(), QStringLiteral("20"));
  EXPECT_EQ(f.lblEchelle.Caption(), QString());
  f.TextColonnes.KeyUp(vbKeyReturn, 0);
  EXPECT_EQ(f.lblEchelle.Caption(), QStringLiteral("0.333333"));
  EXPECT_DOUBLE_EQ(Echelle, 20.0 / 60);

  EXPECT_EQ(f.lblUnité(0).Caption(), QStringLiteral("cm"));
  // Switching to pixels puts the image width (60) in the box and a scale of 1.
  f.unité.setListIndex(7);  // pxl
  EXPECT_EQ(f.TextColonnes.Text(), QStringLiteral("60"));
  EXPECT_EQ(f.lblEchelle.Caption(), QStringLiteral("1"));
  EXPECT_EQ(f.lblUnité(1).Caption(), QStringLiteral("pxl"));

  // The dpi answer 254 gives 2.54 / 254 = 0.01 cm per pixel, a width of 60 × 0.01 = 0.6, and the
  // unit list falls back to cm.
  dialogs.answerInput(QStringLiteral("254"));
  f.unité.setListIndex(8);  // dpi
  EXPECT_DOUBLE_EQ(Echelle, 0.01);
  EXPECT_EQ(f.lblEchelle.Caption(), QStringLiteral("0.010000"));
  EXPECT_EQ(f.TextColonnes.Text(), QStringLiteral("0.6"));
  EXPECT_EQ(f.unité.Text(), QStringLiteral("cm"));
  EXPECT_EQ(f.lblUnité(0).Caption(), QStringLiteral("cm"));

  f.unité.setListIndex(1);  // mm
  // A cancelled dpi prompt puts the list back on the previous unit (mm) and changes neither the
  // scale nor the width.
  dialogs.answerInput(QString());  // cancelled: back to mm, nothing changed
  f.unité.setListIndex(8);
  EXPECT_EQ(f.unité.Text(), QStringLiteral("mm"));
  EXPECT_EQ(f.lblUnité(0).Caption(), QStringLiteral("mm"));
  EXPECT_DOUBLE_EQ(Echelle, 0.01);
  EXPECT_EQ(f.TextColonnes.Text(), QStringLiteral("0.6"));

  // The angular step marks the intercept counts out of date.
  AllumeFeu(FeuCyan, true);
  f.txtPasAngulaire.KeyUp(vbKeyLeft, 0);
  EXPECT_FALSE(FeuAllume(FeuCyan));
  // A lone "-" is stripped from the left margin box but kept in the origin box, which accepts
  // negative values.
  f.txtLeftImg.setText(QStringLiteral("-"));
  f.txtLeftImg.KeyUp('-', 0);
  EXPECT_EQ(f.txtLeftImg.Text(), QString());
  f.txtXo.setText(QStringLiteral("-"));
  f.txtXo.KeyUp('-', 0);
  EXPECT_EQ(f.txtXo.Text(), QStringLiteral("-"));
}

TEST_F(LabellingCalcul, SessionWithObjectsIsColouredByPhase) {
  frmZEL& f = demarre();
  image(40, 30);
  rect(5, 5, 10, 4, kBlack);
  f.TextColonnes.setText(QStringLiteral("4"));
  f.CmdB16.Press();
  ASSERT_EQ(niobj, 1);
  const QString path = TempDir() + QStringLiteral("/objets.zel");
  ASSERT_TRUE(SauveSession(path));
  // These values are changed after saving so the load has to restore them: it colours by phase,
  // whatever mode was set, and gives object 1 phase A's black.
  ModeCouleur = kColoriageDirection;
  TabCouleurs(1) = kWhite;
  ASSERT_TRUE(ChargeSession(path));
  EXPECT_EQ(niobj, 1);
  EXPECT_EQ(ModeCouleur, kColoriagePhase);
  EXPECT_EQ(TabCouleurs(1), kBlack);  // phase A's colour
  EXPECT_EQ(TabPalette(1), 0);
  EXPECT_EQ(LegendeOK, kTrue);
}

}  // namespace
