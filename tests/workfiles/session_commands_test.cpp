// The session file through the main window: its controls saved and restored,
// its save and open commands, and a session named on the command line.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "app/startup.h"
#include "app/frmContact.h"
#include "imaging/frmZEL.h"
#include "common/test_env.h"
#include "fabric/result_windows.h"
#include "imaging/frmVImage.h"
#include "preprocessing/frmEffacer.h"
#include "imaging/images_fixtures.h"
#include "intercepts/count_state.h"
#include "workfiles/reset.h"
#include "session_state.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "workfiles/session_reader.h"
#include "workfiles/session_writer.h"
#include "workfiles/session_commands.h"

namespace zel {
namespace {

class SessionMainWindow : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetSortieProgramme([](int) {});
    dir = test::TempDir();
  }
  frmZEL& Start(const QString& commandLine = QString()) {
    EnvironnementDemarrage e;
    e.langueId = 1036;
    e.locale = QLocale::c();
    e.ligneCommande = commandLine;
    SetEnvironnementDemarrage(e);
    return form<frmZEL>();
  }
  // The controls of a scenario, set as a user would have left them.
  static void SetControls(frmZEL& f, const test::Scenario& sc) {
    const SessionSettings s = test::ScenarioSettings(sc);
    f.unité.setListIndex(1);
    f.TextEch.setText(s.TextEch);
    f.LabelNomImage.setCaption(s.LabelNomImage);
    f.LabelNomFichier.setCaption(s.LabelNomFichier);
    f.TextColonnes.setText(s.TextColonnes);
    f.txtTitre.setText(s.txtTitre);
    for (int i = 0; i < 8; ++i) {
      f.txtPhase(i).setText(s.txtPhase[size_t(i)]);
      f.chkPhase(i).setEnabled(s.chkPhaseEnabled[size_t(i)]);
      f.chkPhase(i).setValue(s.chkPhaseChecked[size_t(i)] ? 1 : 0);
    }
    f.txtTopImg.setText(s.marges[0]);
    f.chkXY.setValue(1);
    f.txtXo.setText(s.txtXo);
    f.cmbYo.setListIndex(s.cmbYo);
    f.Combo4.setListIndex(s.Combo4);
    f.Check3.setValue(1);
    f.Check4.setValue(1);
    f.txtPasAngulaire.setText(s.txtPasAngulaire);
    f.ComboC3.setListIndex(s.ComboC3);
    f.ComboC1.setListIndex(s.ComboC1);
    f.ComboPasCSD.setListIndex(s.ComboPasCSD);
  }
  QString dir;
};

TEST_F(SessionMainWindow, SaveMenuWritesTheControlsAndOpenMenuRestoresThem) {
  frmZEL& f = Start();
  const test::Scenario sc{8, 5, 3, 2, 4, true, 30, 7, 51};
  // The settings first: choosing a class width after a count clears its chord classes.
  SetControls(f, sc);
  test::BuildState(sc);
  FeuxPrincipaux(false, false, true, true);
  const QString path = dir + QStringLiteral("/fenetre.zel");
  dialogs.answerFile(path);
  f.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(f.lblFichierZEL.Caption(), path);
  EXPECT_EQ(dialogs.countMsg("Fin de l'enregistrement du fichier ZEL"), 1);

  // Everything changed, then the session opened again from the menu.
  const QString title = f.txtTitre.Text();
  f.txtTitre.setText(QStringLiteral("autre"));
  f.unité.setListIndex(6);
  f.Combo4.setListIndex(0);
  f.Check3.setValue(0);
  f.ComboC3.setListIndex(9);
  f.ComboC1.setListIndex(2);
  f.ComboPasCSD.setListIndex(0);
  f.chkXY.setValue(0);
  f.lblFichierZEL.setCaption(QString());
  const Arr2<Pixel24> image = Image;
  Image.fill(kBlack);
  niobj = 0;
  CSDLmax = 0;
  form<frmInertiaTAV>().Show();
  dialogs.answerFile(path);
  f.mnuOuvrirZEL.Press();
  // The result windows of the previous work are closed, the new image shown.
  EXPECT_FALSE(isLoaded<frmInertiaTAV>());
  ASSERT_TRUE(isLoaded<frmVImage>());
  EXPECT_TRUE(form<frmVImage>().Visible());
  // The open command titles the view with the image file's full path.
  EXPECT_EQ(form<frmVImage>().Caption(), QStringLiteral("/data/lames/roche.bmp"));
  const FileRequest& r = dialogs.shown.back().file;
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.flags, 2103296);
  EXPECT_EQ(r.defaultExt, QStringLiteral(".zel"));
  EXPECT_EQ(f.lblFichierZEL.Caption(), path);
  EXPECT_EQ(f.txtTitre.Text(), title);
  EXPECT_EQ(f.unité.Text(), QStringLiteral("mm"));
  EXPECT_EQ(f.TextEch.Text(), QStringLiteral("2.5"));
  EXPECT_EQ(f.TextColonnes.Text(), QStringLiteral("12.5"));
  EXPECT_EQ(f.LabelColonnes.Caption(), QStringLiteral("8"));
  EXPECT_EQ(f.lblEchelle.Caption(), QStringLiteral("1.562500"));
  EXPECT_EQ(f.Combo4.ListIndex(), 3);
  EXPECT_FALSE(f.chkPhase(2).Visible());
  EXPECT_EQ(f.chkPhase(2).Value(), 0);
  EXPECT_EQ(f.chkPhase(1).Value(), 1);
  EXPECT_TRUE(f.chkPhase(1).Enabled());
  EXPECT_FALSE(f.chkPhase(3).Enabled());
  EXPECT_EQ(f.Check3.Value(), 1);
  EXPECT_EQ(f.Check4.Value(), 1);
  EXPECT_EQ(f.chkXY.Value(), 1);
  EXPECT_EQ(f.txtXo.Text(), QStringLiteral("-12.25"));
  EXPECT_EQ(f.cmbYo.ListIndex(), 1);
  EXPECT_EQ(f.txtTopImg.Text(), QStringLiteral("0"));
  EXPECT_EQ(f.txtPasAngulaire.Text(), QStringLiteral("30"));
  EXPECT_EQ(f.ComboC3.ListIndex(), 2);
  EXPECT_EQ(f.ComboC1.ListIndex(), 1);
  EXPECT_EQ(f.ComboPasCSD.ListIndex(), 4);
  EXPECT_TRUE(f.CmdC2.Enabled());
  EXPECT_TRUE(f.CmdB1.Enabled());
  EXPECT_TRUE(f.Frame2.Visible());
  EXPECT_EQ(f.Label33.Caption(), QStringLiteral("7"));
  EXPECT_EQ(f.LabelObjets(0).Caption(), QString::number(TabPhases(0, 4)));
  EXPECT_EQ(f.cmdPhaseC(0).ToolTipText(),
            QStringLiteral("%1 %2 %3").arg(PalettePhases(0).r).arg(PalettePhases(0).g).arg(PalettePhases(0).b));
  EXPECT_EQ(niobj, 4);
  EXPECT_EQ(CSDLmax, 7);
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax - 1; ++x) EXPECT_EQ(Image(x, y), image(x, y));
  // The lamps, shown on the window.
  EXPECT_TRUE(FeuAllume(FeuVert));
  EXPECT_TRUE(FeuAllume(FeuCyan));
  EXPECT_FALSE(FeuAllume(FeuOrange));
}

// A count with spacing 3 and class width 6, chosen on the main window, comes
// back from its session: the settings, the shared values and the copied
// counts.
TEST_F(SessionMainWindow, CountSettingsComeBackFromTheSession) {
  frmZEL& f = Start();
  f.SSTab1.setTab(3);
  const QString image = dir + QStringLiteral("/disques.bmp");
  auto disques = [](int x, int y) {
    for (int cx : {40, 90, 140})
      if ((x - cx) * (x - cx) + (y - 60) * (y - 60) <= 15 * 15) return kBlack;
    return kWhite;
  };
  ASSERT_TRUE(test::EcritFichier(image, test::Bmp24(180, 120, disques)));
  dialogs.answerFile(image);
  f.mnuOuvrir.Press();
  ASSERT_EQ(Xmax, 180);
  PalettePhases(0) = kBlack;  // phase A, as the colour tools define it
  f.chkPhase(0).setEnabled(true);
  f.TextColonnes.setText(QStringLiteral("18"));
  f.ComboC3.setListIndex(2);
  f.ComboPasCSD.setListIndex(2);
  f.CmdC1.Press();
  ASSERT_TRUE(FeuAllume(FeuCyan));
  ASSERT_GT(CSDLmax, 0);
  f.CmdC3.Press();
  const QString copied = services.text;
  ASSERT_TRUE(copied.contains(QStringLiteral("Delta\t3\t")));
  const int16_t pasCSD = PasCSD;
  ASSERT_EQ(pasCSD, 6);

  const QString path = dir + QStringLiteral("/comptes.zel");
  dialogs.answerFile(path);
  f.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFile::exists(path));

  // Other settings, the results reset, then the session opened again.
  f.ComboC3.setListIndex(0);
  f.ComboPasCSD.setListIndex(1);
  EffaceResultats();
  Interligne = 1;
  ASSERT_EQ(PasCSD, 4);
  dialogs.answerFile(path);
  f.mnuOuvrirZEL.Press();
  EXPECT_EQ(Interligne, 3);
  EXPECT_EQ(PasCSD, pasCSD);
  EXPECT_EQ(f.ComboC3.Text(), QStringLiteral("3"));
  EXPECT_EQ(f.ComboPasCSD.Text(), QStringLiteral("6"));
  EXPECT_TRUE(FeuAllume(FeuCyan));
  f.CmdC3.Press();
  // The view now shows the image's path as its title; every other line is as
  // before the save.
  QStringList avant = copied.split(QStringLiteral("\r\n")), apres = services.text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(avant.size(), apres.size());
  avant.removeAt(3);
  apres.removeAt(3);
  EXPECT_EQ(apres, avant);
}

// The cleaning dialog belongs to the work it was opened for: an image open, a
// session open and an example open close it.
TEST_F(SessionMainWindow, TheOpensCloseTheCleaningDialog) {
  frmZEL& f = Start();
  const QString image = dir + QStringLiteral("/lame.bmp");
  ASSERT_TRUE(test::EcritFichier(image, test::Bmp24(8, 6, test::Motif)));
  test::BuildState({6, 4, 2, -1, 2, false, 20, 5, 71});
  const QString session = dir + QStringLiteral("/Ex1.zel");
  ASSERT_TRUE(SauveSession(session));
  SetDossierExemples(dir);
  struct Case {
    const char* nom;
    std::function<void()> ouvre;
  } cases[] = {
      {"image", [&] { dialogs.answerFile(image); f.mnuOuvrir.Press(); }},
      {"session", [&] { dialogs.answerFile(session); f.mnuOuvrirZEL.Press(); }},
      {"example", [&] { f.mnuEx1.Press(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    form<frmEffacer>().Show();
    c.ouvre();
    EXPECT_GT(Xmax, 0);
    EXPECT_FALSE(isLoaded<frmEffacer>());
  }
}

TEST_F(SessionMainWindow, CommandLineSessionOpensAtStartUp) {
  test::BuildState({6, 4, 2, -1, 2, false, 20, 5, 61});
  DefaultSessionWindows().values.txtTitre = QStringLiteral("depuis la ligne de commande");
  const QString path = dir + QStringLiteral("/demarrage.zel");
  ASSERT_TRUE(SauveSession(path));
  ResetAllState();
  dialogs.shown.clear();

  frmZEL& f = Start(path);
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(isLoaded<frmContact>() && form<frmContact>().Visible());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(f.lblFichierZEL.Caption(), path);
  EXPECT_EQ(f.txtTitre.Text(), QStringLiteral("depuis la ligne de commande"));
  EXPECT_EQ(Xmax, 6);
  EXPECT_EQ(niobj, 2);
  EXPECT_TRUE(FeuAllume(FeuVert));
  EXPECT_FALSE(FeuAllume(FeuRouge));
}

}  // namespace
}  // namespace zel
