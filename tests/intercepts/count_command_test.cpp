// "Comptage", "Copier comptes", the framing box and the intercept settings as
// the main window runs them.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "imaging/frmVImage.h"
#include "app/wiring/intercepts.h"
#include "intercepts/count_state.h"
#include "objects/commands.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "tests/intercepts/fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

class CommandeTest : public MainWindowTest {
 protected:
  void TearDown() override {
    LiensInterceptsPrincipaux() = LiensIntercepts{};
    MainWindowTest::TearDown();
  }
  // Started window, a 200 x 160 image of black discs on white, phase A.
  frmZEL& prepare(bool disques = true) {
    frmZEL& z = demarre();
    InterceptTest::ImageBlanche(200, 160);
    if (disques)
      for (int i = 0; i < 3; ++i) InterceptTest::Disque(50 + 50 * i, 80, 15, kBlack);
    InterceptTest::Phases({kBlack});
    z.chkPhase(0).setEnabled(true);
    z.TextColonnes.setText_(QStringLiteral("20"));
    LiensIntercepts& l = LiensInterceptsPrincipaux();
    l.fourierEtRoses = [this] { ++analyses; return true; };
    l.remplitDirections = [this](const QStringList& e) { directions = e; };
    return z;
  }
  int analyses = 0;
  QStringList directions;
};

TEST_F(CommandeTest, CountLightsCyanAndOpensTheResults) {
  frmZEL& z = prepare();
  FeuxPrincipaux(true, true, true, false);
  z.txtPasAngulaire.setText_(QStringLiteral("7"));
  z.ComboC1.setListIndex(0);  // filter 6
  z.CmdC1.Press();
  EXPECT_EQ(z.lblEchelle.Caption(), QStringLiteral("0.100000"));  // 20 / 200
  EXPECT_EQ(Echelle, 0.1);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Le pas angulaire passe de 7 à 6")), 1);
  EXPECT_EQ(z.txtPasAngulaire.Text(), QStringLiteral("6"));
  EXPECT_EQ(PasAngle, 6);
  EXPECT_EQ(DemiFiltre, 3);
  EXPECT_TRUE(z.chkPhase(0).Value() == 1);
  // Three discs of diameter 31 give about 93 intercepts at every angle.
  for (int a = 0; a < 180; a += 6) EXPECT_NEAR(NInter(0, a), 93, 0.08 * 93) << a;
  // 709 points lie within 15 of a centre: 3 x 709 of 200 x 160 is 6.65 %.
  EXPECT_EQ(NpixPhase(0), 3 * 709);
  EXPECT_EQ(z.LabelModeI(0).Caption(), QStringLiteral("6.6%"));
  for (CommandButton* b : {&z.CmdC2, &z.CmdC3, &z.CmdC5}) EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(form<frmVImage>().CadreObjet.Visible());
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(directions.size(), 31);
  EXPECT_EQ(directions.value(0), QStringLiteral("mean"));
  EXPECT_FALSE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuOrange));
  EXPECT_TRUE(FeuAllume(FeuVert));  // kept
  EXPECT_TRUE(FeuAllume(FeuCyan));

  // A change of filter or spacing darkens cyan; the counts stay.
  const double n = NInter(0, 0);
  z.ComboC3.setListIndex(2);
  EXPECT_FALSE(FeuAllume(FeuCyan));
  EXPECT_EQ(NInter(0, 0), n);

  // "Copier comptes" puts the table on the clipboard.
  z.CmdC3.Press();
  EXPECT_TRUE(services.text.startsWith(QStringLiteral("Intercepts d'objets gris\r\n")));
  EXPECT_EQ(dialogs.lastMsg()->text, QStringLiteral("Les données sont dans le presse papier"));
}

TEST_F(CommandeTest, EmptyImageLightsRed) {
  for (bool anglais : {false, true}) {
    SCOPED_TRACE(anglais);
    frmZEL& z = prepare(false);
    if (anglais) z.mnuEnglish.Press();
    dialogs.shown.clear();
    FeuxPrincipaux(false, false, true, true);
    z.CmdC1.Press();
    QStringList messages;
    for (const auto& s : dialogs.shown) messages << s.text;
    if (anglais)
      EXPECT_EQ(messages, QStringList{QStringLiteral("image empty")});
    else
      EXPECT_EQ(messages, (QStringList{QStringLiteral("image vide"), QStringLiteral("0  32000")}));
    EXPECT_TRUE(FeuAllume(FeuRouge));
    EXPECT_FALSE(FeuAllume(FeuVert));
    EXPECT_FALSE(FeuAllume(FeuCyan));
    EXPECT_FALSE(z.CmdC3.Enabled());
    EXPECT_TRUE(form<frmVImage>().CadreObjet.Visible());
    UnloadAllForms();
  }
}

TEST_F(CommandeTest, ScalePromptAndNoImage) {
  frmZEL& z = demarre();
  FeuxPrincipaux(false, true, false, false);
  z.CmdC1.Press();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Xmax=0 Ymax=0?????????"));
  EXPECT_TRUE(FeuAllume(FeuOrange));

  // A width that is not a number is asked for until one is typed.
  prepare(false);
  dialogs.shown.clear();
  z.TextColonnes.setText_(QStringLiteral("abc"));
  dialogs.answerInput(std::nullopt);
  dialogs.answerInput(QStringLiteral("2.5"));
  ASSERT_TRUE(EchelleAvantAnalyse(z));
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Missing scale"));
  EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Largeur de l'image en centimètres?"));
  EXPECT_EQ(dialogs.shown[1].style, vbCritical);
  EXPECT_EQ(z.TextColonnes.Text(), QStringLiteral("2.5"));
  EXPECT_EQ(Echelle, 2.5 / 200);
  EXPECT_EQ(SurfPixel, Echelle * Echelle);

  // A width of 0 or below is asked for again like a non-number, from the
  // button itself.
  dialogs.shown.clear();
  z.TextColonnes.setText_(QString());
  for (const char* w : {"0", "-5", "10"}) dialogs.answerInput(QString::fromLatin1(w));
  z.CmdC1.Press();
  int questions = 0;
  for (const auto& d : dialogs.shown) questions += d.kind == QLatin1String("input");
  EXPECT_EQ(questions, 3);
  EXPECT_EQ(z.TextColonnes.Text(), QStringLiteral("10"));
  EXPECT_EQ(Echelle, 10.0 / 200);
  EXPECT_EQ(z.lblEchelle.Caption(), QStringLiteral("0.050000"));
}

TEST_F(CommandeTest, FramingBoxAndClassWidth) {
  frmZEL& z = prepare();
  z.txtLeftImg.setText_(QStringLiteral("10"));
  z.txtBottomImg.setText_(QStringLiteral("-3"));
  z.CmdC4.Press();
  EXPECT_EQ(Cadres(1, 0), 10);
  EXPECT_EQ(z.txtBottomImg.Text(), QStringLiteral("0"));
  EXPECT_TRUE(form<frmVImage>().CadreObjetW.Visible());
  z.Command1.Press();  // "maximum"
  for (TextBox* b : {&z.txtLeftImg, &z.txtTopImg, &z.txtRightImg, &z.txtBottomImg})
    EXPECT_EQ(b->Text(), QStringLiteral("0"));
  EXPECT_EQ(Cadres(1, 0), 0);
  EXPECT_EQ(Cadres(1, 2), 200);

  // The class width: a notice only when chord classes were counted.
  z.ComboPasCSD.setListIndex(3);
  EXPECT_EQ(PasCSD, 8);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Recompter")), 0);
  CSDLmax = 5;
  z.ComboPasCSD.setListIndex(4);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Recompter les intercepts par segments de 10 pixels")), 1);
  EXPECT_EQ(CSDLmax, 0);
  EXPECT_EQ(PasCSD, 10);
}

}  // namespace
