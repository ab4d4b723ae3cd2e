// The morphology window through the main window's "Forme" button and its own
// controls, its start values and captions; and the measures of digitised
// discs and squares as the labelling gives them.
#include <gtest/gtest.h>

#include "morphology_fixture.h"
#include "segmentation_window_fixture.h"
#include "spatial/frmMorpho.h"
#include "spatial/morphology.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr int32_t kBarreMorpho = RGB(0, 255, 150);

class MorphologyWindow : public SpatialWindowTest {
 protected:
  frmMorpho& forme(frmZEL& z) {
    z.CmdB18.setEnabled(true);  // as after "Calcul"
    z.CmdB18.Press();
    return form<frmMorpho>();
  }
  static bool barreDessinee(frmMorpho& f) {
    const QImage& p = f.Picture1.surface().Picture();
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (FromQColor(p.pixelColor(x, y)) == kBarreMorpho) return true;
    return false;
  }
};

TEST_F(MorphologyWindow, StartValuesInTheLocaleForm) {
  demarre(QLocale(QLocale::French, QLocale::France));
  frmMorpho& f = form<frmMorpho>();
  EXPECT_EQ(f.txtPas.Text(), QStringLiteral("0,1"));
  EXPECT_EQ(f.txtLpas.Text(), QStringLiteral("0,5"));
  ASSERT_EQ(f.Combo1.ListCount(), 4);
  EXPECT_EQ(f.Combo1.Text(), QStringLiteral("r"));
  EXPECT_EQ(f.Combo1.List(3), QStringLiteral("Rd"));
  EXPECT_FALSE(f.Visible());
}

TEST_F(MorphologyWindow, FormeCountsTheTickedPhasesAndDraws) {
  frmZEL& z = demarre();
  // Phase B ticked but not enabled still takes part here; phase C unticked does not.
  metsLignes({{.r = 1.23, .dEllipse = 12}, {.r = 2.57, .dEllipse = 12, .rang = 1}, {.r = 7.5, .dEllipse = 12, .rang = 2}});
  rangsPhases(3);
  z.chkPhase(1).setValue(1);
  z.chkPhase(1).setEnabled(false);
  frmMorpho& f0 = form<frmMorpho>();
  f0.Check1.setValue(0);
  f0.txtLmax.setText(QStringLiteral("9"));

  frmMorpho& f = forme(z);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Check1.Value(), 1);
  EXPECT_EQ(f.lblNtot.Caption(), QStringLiteral("3/2"));
  EXPECT_EQ(f.lblMin.Caption(), QStringLiteral("1.23"));
  EXPECT_EQ(f.lblMoy.Caption(), QStringLiteral("1.90"));
  EXPECT_EQ(f.lblMax.Caption(), QStringLiteral("2.57"));
  EXPECT_EQ(f.txtLmax.Text(), QStringLiteral("3"));
  EXPECT_EQ(f.txtLpas.Text(), QStringLiteral("0.3"));
  EXPECT_TRUE(f.RichTextBox1.Text().startsWith(QStringLiteral("rapport de forme\n\n1\t0\t0\n")));
  EXPECT_TRUE(barreDessinee(f));

  // The boxes take effect at the next run of a control.
  f.txtMin.setText(QStringLiteral("1"));
  f.Command2.Press();
  EXPECT_TRUE(f.RichTextBox1.Text().contains(QStringLiteral("\n3\t1.2\t1\n")));
  f.Combo1.setText(QStringLiteral("ed"));
  dialogs.answerMsg(vbOK);
  f.CheckD1.setValue(1);
  EXPECT_EQ(dialogs.lastMsg()->text, QStringLiteral("??????"));
  f.Combo1.setListIndex(2);
  EXPECT_EQ(f.lblTitre.Caption(), QString::fromUtf8("dév. ellipse"));

  // Nothing in the classes: the plot goes.
  f.txtMin.setText(QStringLiteral("50"));
  dialogs.answerMsg(vbOK);
  f.CheckD2.setValue(1);
  EXPECT_EQ(dialogs.lastMsg()->text, QString::fromUtf8("no data / pas de donnée"));
  EXPECT_FALSE(barreDessinee(f));

  // The copy is the table with CR LF line ends.
  f.txtMin.setText(QStringLiteral("1"));
  f.Command2.Press();
  f.Command1.Press();
  EXPECT_EQ(services.clears, 1);
  EXPECT_TRUE(services.text.startsWith(QString::fromUtf8("dév. ellipse\r\n\r\n1\t1\t")));
  EXPECT_EQ(services.text.count(QStringLiteral("\r\n")), 102);
  EXPECT_FALSE(services.text.contains(QStringLiteral("\r\r")));
}

TEST_F(MorphologyWindow, LanguageSwitchSetsTheStepBack) {
  frmZEL& z = demarre();
  frmMorpho& f = form<frmMorpho>();
  f.txtPas.setText(QStringLiteral("0.25"));
  z.mnuEnglish.Press();
  EXPECT_EQ(f.Caption(), QStringLiteral("Mophology"));
  EXPECT_EQ(f.Label3.Caption(), QStringLiteral("class size"));
  EXPECT_EQ(f.Label7.Caption(), QStringLiteral("mean"));
  EXPECT_EQ(f.Command1.Caption(), QStringLiteral("copy"));
  EXPECT_EQ(f.txtPas.Text(), QStringLiteral("0.1"));
  z.mnuFrançais.Press();
  EXPECT_EQ(f.Label3.Caption(), QStringLiteral("intervalle"));
}

// Digitised shapes measured by the labelling.
class MorphologyShapes : public ImageTest {
 protected:
  void disque(int cx, int cy, int r) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, kBlack);
  }
  double moyenne(const char* mesure) {
    ControlesMorpho c;
    c.Combo1 = QString::fromLatin1(mesure);
    c.txtMin = QStringLiteral("0");
    c.txtPas = QStringLiteral("0.05");
    c.txtFiltre = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1")};
    EXPECT_EQ(ComptageMorphologie(c, kToutes), IssueMorpho::Fait);
    return HistoMorpho(101, 0);
  }
};

TEST_F(MorphologyShapes, DiscsAndSquaresGiveTheirAreaRatios) {
  image(200, 100);
  phases({kBlack});
  disque(50, 50, 40);
  disque(148, 50, 40);
  count();
  ASSERT_EQ(niobj, 2);
  EXPECT_NEAR(moyenne("Ed"), 1.0, 0.03);
  EXPECT_NEAR(moyenne("Rd"), 4 / kPi, 0.04);

  // Axis-aligned squares one pixel off exact (an exact square has no long
  // axis and the labelling gives it the equivalent disc).
  image(120, 60);
  phases({kBlack});
  rect(10, 10, 40, 41, kBlack);
  rect(65, 10, 41, 40, kBlack);
  count();
  ASSERT_EQ(niobj, 2);
  EXPECT_NEAR(moyenne("Ed"), kPi / 3, 0.02);
}

}  // namespace
