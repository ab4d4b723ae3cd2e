// The figures as the main window's buttons, options and menus run them.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>

#include "app/app_fixture.h"
#include "fabric/result_windows.h"
#include "fixtures.h"
#include "imaging/vectors.h"
#include "shared/numbers.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class FigureWiringTest : public MainWindowTest {
 protected:
  frmZEL& prepare() {
    frmZEL& z = demarre();
    metsObjets({{6, 3, 30, 0}, {5, 2, 70, 1}, {8, 4, 130, 0}});
    deuxPhases();
    for (int k = 0; k <= 1; ++k) {
      z.chkPhase(k).setEnabled(true);
      z.chkPhase(k).setValueSilently(1);
    }
    for (CommandButton* b : {&z.CmdB8, &z.CmdB9, &z.CmdB2}) b->setEnabled(true);  // as after "Calcul"
    return z;
  }
  // The three objects as rectangles of the object map, for the figures
  // that read it.
  void rectangles(frmZEL& z) {
    Xmax = 60;
    Ymax = 30;
    Xpad = PaddedWidth(Xmax);
    Carte.redim(0, Xpad - 1, 0, Ymax - 1, kCarteFond);
    for (int i = 1; i <= 3; ++i) {
      const int x0 = 5 + 18 * (i - 1), y0 = 8, w = 4 + 2 * i, h = 3 + i;
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Carte(x, y) = i;
      TabObjets(i, 1) = x0 + (w - 1) / 2.0;
      TabObjets(i, 2) = y0 + (h - 1) / 2.0;
      TabObjets(i, 10) = x0 - 1;
      TabObjets(i, 11) = y0 - 1;
      TabObjets(i, 12) = w + 1;
      TabObjets(i, 13) = h + 1;
    }
    for (CommandButton* b : {&z.CmdB1, &z.CmdB6, &z.CmdB61, &z.CmdB3}) b->setEnabled(true);
    z.ComboRfPhi.setEnabled(true);
  }
};

}  // namespace

TEST_F(FigureWiringTest, ButtonsOptionsAndMenusDrawTheFigures) {
  frmZEL& z = prepare();
  z.mnuTexteLégendé.setChecked_(false);

  // "Tenseur moyen": the X-angle box is normalised in the main window.
  z.chkXY.setValueSilently(1);
  z.txtXo.setText_(QStringLiteral("12,5"));
  z.CmdB8.Press();
  frmInertiaTAV& t = form<frmInertiaTAV>();
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(z.txtXo.Text(), QStringLiteral("12.5"));
  EXPECT_EQ(champsDerniereLigne(t.Text1.Text()).value(4), QStringLiteral("3"));
  z.CmdB9.Press();
  EXPECT_EQ(t.Caption(), QStringLiteral("TAV /A"));

  // "Cosinus directeurs" with neither population box: both ticked again,
  // without running their own handlers (which would draw again).
  z.chkPop1.setValueSilently(0);
  z.chkPop2.setValueSilently(0);
  z.CmdB2.Press();
  frmDirectionTAV& r = form<frmDirectionTAV>();
  EXPECT_TRUE(r.Visible());
  EXPECT_EQ(z.chkPop1.Value(), 1);
  EXPECT_EQ(z.chkPop2.Value(), 1);
  EXPECT_EQ(nobjsel, 3);

  // A rose option redraws the open rose: only odd objects now.
  z.chkPop2.setValue(0);
  EXPECT_EQ(nobjsel, 2);
  // The smoothing slider at its minimum: the rose writes the angle it used.
  z.HScroll1.setValue_(7);
  EXPECT_EQ(z.lbltxtK.Caption(), QStringLiteral("60.0°"));
  EXPECT_EQ(z.lbltxtK.ForeColor(), RGB(0, 0, 255));
  // With the rose window closed, the option only shows its value.
  r.Hide();
  z.HScroll1.setValue_(20);
  EXPECT_EQ(z.lbltxtK.Caption(), QStringLiteral("20°"));
  EXPECT_EQ(nobjsel, 2);
  z.chkPop2.setValue(1);
  EXPECT_EQ(nobjsel, 2);
  EXPECT_FALSE(r.Visible());

  // Window-size menu and language switch.
  z.mnuWindowG.Press();
  EXPECT_TRUE(z.mnuWindowG.Checked());
  EXPECT_FALSE(z.mnuWindowM.Checked());
  EXPECT_DOUBLE_EQ(t.Width(), 12000);
  EXPECT_DOUBLE_EQ(r.Height(), 12000);
  z.mnuEnglish.Press();
  EXPECT_EQ(r.Caption(), QStringLiteral("Direction ZEL"));
  EXPECT_EQ(t.Caption(), QStringLiteral("ZEL"));
}

// "Rf-phi" and the options that redraw it while its window is open; the
// three mean-shape buttons.
TEST_F(FigureWiringTest, RfPhiAndMeanShapeButtons) {
  frmZEL& z = prepare();
  rectangles(z);

  z.CmdB3.Press();
  frmDirectionRfPhi& r = form<frmDirectionRfPhi>();
  EXPECT_TRUE(r.Visible());
  EXPECT_EQ(r.Caption(), QStringLiteral("Rf phi"));
  EXPECT_EQ(nobjsel, 3);
  EXPECT_EQ(champsDerniereLigne(r.Text1.Text()).value(4), QStringLiteral("3"));

  // Each option draws the open diagram again with its new value.
  z.ComboRfPhi.setListIndex(1);
  EXPECT_TRUE(r.Text1.Text().contains(QStringLiteral("Rf'½")));
  z.chkPop2.setValue(0);
  EXPECT_EQ(champsDerniereLigne(r.Text1.Text()).value(4), QStringLiteral("2"));
  z.chkPop2.setValue(1);
  r.Text1.setText_(QString());
  z.chkRfRose.setValue(0);
  EXPECT_FALSE(r.Text1.Text().isEmpty());
  r.Text1.setText_(QString());
  z.chkRfm1.setValue(0);
  EXPECT_FALSE(r.Text1.Text().isEmpty());
  // The slider at its minimum: the diagram writes the angle it used.
  z.HScroll1.setValue_(7);
  EXPECT_EQ(z.lbltxtK.Caption(), QStringLiteral("60.0°"));
  // Closed, it is not drawn again.
  r.Hide();
  z.ComboRfPhi.setListIndex(0);
  EXPECT_TRUE(r.Text1.Text().contains(QStringLiteral("Rf'½")));
  EXPECT_FALSE(r.Visible());

  struct Cas {
    CommandButton* bouton;
    const char* caption;
  };
  frmInertiaTAVa& f = form<frmInertiaTAVa>();
  for (const Cas& c : {Cas{&z.CmdB1, "TAV"}, Cas{&z.CmdB6, "TAV / A"}, Cas{&z.CmdB61, "TAV ellipses"}}) {
    f.Hide();
    nobjsel = 0;
    c.bouton->Press();
    EXPECT_TRUE(f.Visible()) << c.caption;
    EXPECT_EQ(f.Caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(nobjsel, 3) << c.caption;
    EXPECT_EQ(dialogs.countMsg(QStringLiteral("ERR")), 0);
  }
}

// An X angle typed beyond one turn, with either Y direction: every figure's
// "ang.X" column and its clause hold the direction referred to the axis and
// folded into [0, 180].
TEST_F(FigureWiringTest, TheXAngleBeyondATurnIsFoldedInEveryFigure) {
  frmZEL& z = prepare();
  rectangles(z);
  QTest::mouseClick(&z.chkXY, Qt::LeftButton);
  ASSERT_EQ(z.chkXY.Value(), 1);
  struct Figure {
    CommandButton* bouton;
    FenetreResultat* fenetre;
    bool textesEnregistres;  // its text lines go to the vector record
  };
  const Figure figures[] = {{&z.CmdB8, &form<frmInertiaTAV>(), true},
                            {&z.CmdB1, &form<frmInertiaTAVa>(), true},
                            {&z.CmdB2, &form<frmDirectionTAV>(), true},
                            {&z.CmdB3, &form<frmDirectionRfPhi>(), false}};
  for (const char* xo : {"-999", "-720", "-361", "-45", "0", "180", "400", "720", "999"}) {
    for (int yo : {0, 1}) {
      z.txtXo.selectAll();
      QTest::keyClicks(&z.txtXo, QString::fromLatin1(xo));
      ASSERT_EQ(z.txtXo.Text(), QString::fromLatin1(xo));
      QTest::keyClick(&z.cmbYo, yo == 0 ? Qt::Key_Home : Qt::Key_End);
      ASSERT_EQ(z.cmbYo.ListIndex(), yo);
      for (const Figure& f : figures) {
        SCOPED_TRACE(testing::Message() << xo << " " << z.cmbYo.Text().toStdString() << " "
                                        << f.bouton->Caption().toStdString());
        f.bouton->Press();
        const QStringList lignes = f.fenetre->Text1.Text().split(QStringLiteral("\r\n"));
        ASSERT_GE(lignes.size(), 2);
        const QStringList entete = lignes[0].split(QLatin1Char('\t')), rangee = lignes[1].split(QLatin1Char('\t'));
        const qsizetype colonne = entete.indexOf(QStringLiteral("ang.X"));
        ASSERT_GT(colonne, 0);
        const double alpha = rangee.value(colonne - 1).toDouble(), Xo = QString::fromLatin1(xo).toDouble();
        const double v = yo == 0 ? alpha - Xo : Xo + 180 - alpha;
        const double attendu = v - 180 * std::floor(v / 180);
        const double angX = rangee.value(colonne).toDouble();
        EXPECT_NEAR(angX, attendu, 1e-9);
        if (!f.textesEnregistres) continue;
        const QString clause = QStringLiteral(" , angle X : ") + Format(angX, QStringLiteral("0.00°"));
        const std::vector<QString>& textes = ListeMetaVive.MetaTextes;
        EXPECT_TRUE(std::any_of(textes.begin(), textes.end(), [&](const QString& t) { return t.endsWith(clause); }))
            << clause.toStdString();
      }
    }
  }
}
