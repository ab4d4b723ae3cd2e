// The status lamps on the main window and the reset of all results.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstring>
#include <functional>
#include <optional>

#include "app/frmContact.h"
#include "app_fixture.h"
#include "common/mouse.h"
#include "imaging/images_fixtures.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "spatial/frmFryStat.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/reset.h"
#include "workfiles/session_format.h"
#include "workfiles/session_commands.h"

using namespace zel;
using namespace zel::test;

namespace {

// What lamp k shows: its colour when lit, the grey back when dark.
QColor centre(Shape& s) {
  QImage img = s.grab().toImage();
  return img.pixelColor(img.width() / 2, img.height() / 2);
}

const QColor kLit[4] = {QColor(255, 50, 0), QColor(255, 200, 0), QColor(0, 255, 0), QColor(0, 250, 255)};
const QColor kGrey(80, 80, 80);

void expectLamps(frmZEL& f, const std::array<bool, 4>& lit) {
  for (int k = 0; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(FeuAllume(k), lit[k]);
    EXPECT_EQ(centre(f.Feu(k)), lit[k] ? kLit[k] : kGrey);
  }
}

std::array<bool, 4> apply(std::array<bool, 4> start, const char* pattern) {
  for (int k = 0; k <= 3; ++k) {
    if (pattern[k] == 'L') start[k] = true;
    if (pattern[k] == 'd') start[k] = false;
  }
  return start;
}

}  // namespace

using Lamps = MainWindowTest;

namespace {

// A session of a 40 x 24 picture holding what `contenu` names: 'O' objects,
// 'I' intercept counts.
QByteArray Session(const char* contenu) {
  SessionData d;
  d.hasImage = true;
  d.xmax = 40;
  d.ymax = 24;
  d.phaseColours.fill(kSessionNoPhase);
  d.phaseColours[0] = 0;
  d.image.redim(0, 63, 0, 23, kWhite);
  d.carte.redim(0, 63, 0, 23, kCarteFond);
  if (std::strchr(contenu, 'O')) {
    d.hasObjects = true;
    d.niobj = 1;
    for (auto& row : d.tabPhases) row = {-1, 0, 0, 0, 0};
    d.tabPhases[0] = {0, 0, 30, 1, 0};
    d.objects.assign(3 * 26, 1.0);
  }
  if (std::strchr(contenu, 'I')) {
    d.hasIntercepts = true;
    d.nomaxPhaseCount = 0;
    d.pasAngle = 90;
    d.csdLmax = 2;
    d.phaseRows = 1;
    d.tableClasses = 3;
    d.sizeInterceptTables();
  }
  return EncodeSession(d);
}

}  // namespace

// The lamp table: each routine that sets the lamps, run from several
// starting states, shown by the four lamps of the status strip ('L' lights,
// 'd' darkens, '-' keeps). The hand edits, the crop and the turning of
// segmentation classes into phases join the table with their routines.
TEST_F(Lamps, TableReplayedOnTheLampWidgets) {
  FeuxPrincipaux(false, false, true, true);  // whatever came before
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  expectLamps(f, {true, false, false, false});  // the main window's load
  for (int k = FeuFryParam; k <= FeuFryImage; ++k)
    EXPECT_EQ(centre(form<frmFryStat>().Feu(k)), k == FeuFryParam ? kLit[0] : kGrey) << k;
  EXPECT_EQ(f.Feu(2).kind, kShapeCircle);

  const QString dossier = TempDir();
  auto fichier = [&](const char* nom, const QByteArray& contenu) {
    const QString chemin = dossier + "/" + nom;
    EXPECT_TRUE(EcritFichier(chemin, contenu));
    return chemin;
  };
  const QString image = fichier("disques.bmp", DeuxDisques()), blanche = fichier("blanche.bmp", DeuxDisques(false));
  auto ouvre = [&](const std::optional<QString>& chemin) {
    dialogs.answerFile(chemin);
    f.mnuOuvrir.Press();
  };
  auto seuillee = [&](const QString& chemin) { ouvreSeuillee(f, chemin); };
  auto session = [&](const QString& chemin) {
    dialogs.answerFile(chemin);
    f.mnuOuvrirZEL.Press();
  };
  const QString imageSeule = fichier("image.zel", Session("")), objets = fichier("objets.zel", Session("O")),
                comptes = fichier("comptes.zel", Session("I")), tout = fichier("tout.zel", Session("OI")),
                autre = fichier("autre.zel", "ZEL 1999"), abime = fichier("abime.zel", Session("O").left(900));
  fichier("Ex1.zel", Session(""));
  SetDossierExemples(dossier);

  // Hand edits with the mouse on the image view, a tool picked first.
  auto outil = [&](int k) {
    ouvre(image);
    QTest::mouseClick(&f.Option2(k), Qt::LeftButton);
  };
  auto souris = [&] { return test::SourisVue(form<frmVImage>()); };
  // Two classes of diameter after "Calcul", ready to become phases.
  auto classes = [&] {
    seuillee(image);
    f.CmdB16.Press();
    f.CmdB20.Press();
    frmSegmentation& s = form<frmSegmentation>();
    s.Combo1.setListIndex(2);
    for (int k : {0, 1, 2}) s.txtSeuil(k).setText(QString::number(k * 100));
  };

  struct Row {
    const char* who;
    const char* pattern;
    std::function<void()> prepare, routine;
    // The centre-to-centre window's lamps go back to their first state.
    bool centre = false;
  };
  const std::function<void()> rien = [] {};
  const Row rows[] = {
      {"reset after a pre-processing command", "Lddd", rien, [] { EffaceResultats(); }, true},
      {"pre-processing menu command", "Lddd", [&] { ouvre(image); }, [&] { f.mnuInversion.Press(); }, true},
      {"image loaded", "dLdd", rien, [&] { ouvre(image); }, true},
      {"image open cancelled", "Lddd", rien, [&] { ouvre(std::nullopt); }, true},
      {"image that cannot be read", "----", rien, [&] { ouvre(autre); }},
      // A reading that fails leaves the lamps of the current work.
      {"session not recognised", "----", rien, [&] { session(autre); }},
      {"session damaged", "----", rien, [&] { session(abime); }},
      // The open darkens orange after the reading, the example open does not.
      {"session of an image", "dddd", rien, [&] { session(imageSeule); }, true},
      {"example of an image", "dLdd", rien, [&] { f.mnuEx1.Press(); }, true},
      {"session with objects", "ddLd", rien, [&] { session(objets); }, true},
      {"session with intercept counts", "dddL", rien, [&] { session(comptes); }, true},
      {"session with both", "ddLL", rien, [&] { session(tout); }, true},
      {"Calcul finds objects", "ddL-", [&] { seuillee(image); }, [&] { f.CmdB16.Press(); }},
      {"Calcul finds nothing", "----", [&] { seuillee(blanche); }, [&] { f.CmdB16.Press(); }},
      {"Comptage counts", "dd-L", [&] { seuillee(image); }, [&] { f.CmdC1.Press(); }},
      {"Comptage finds nothing", "Lddd", [&] { seuillee(blanche); }, [&] { f.CmdC1.Press(); }},
      {"counting filter changed", "---d", rien, [&] { f.ComboC1.setListIndex((f.ComboC1.ListIndex() + 1) % 3); }},
      {"scan-line spacing changed", "---d", rien, [&] { f.ComboC3.setListIndex((f.ComboC3.ListIndex() + 1) % 10); }},
      {"angular step typed", "---d", rien, [&] { QTest::keyClick(&f.txtPasAngulaire, Qt::Key_5); }},
      {"arrow key in the angular step", "---d", rien, [&] { QTest::keyClick(&f.txtPasAngulaire, Qt::Key_Left); }},
      {"key in an empty angular step", "----", [&] { f.txtPasAngulaire.setText(""); },
       [&] { QTest::keyClick(&f.txtPasAngulaire, Qt::Key_Left); }},
      {"bucket paint of a disc", "dLdd", [&] { outil(0); }, [&] { souris().clique(12, 12, Qt::RightButton); }, true},
      {"pen stroke", "dLdd", [&] { outil(1); }, [&] { souris().glisse({QPoint(20, 3), QPoint(28, 3)}); }},
      // The rectangle erases each object it touches with the bucket.
      {"selection rectangle erased",
       "dLdd",
       [&] {
         outil(2);
         dialogs.answerMsg(vbOK);
       },
       [&] { souris().glisse({QPoint(4, 4), QPoint(16, 18)}); }, true},
      {"image cropped",
       "dLdd",
       [&] {
         seuillee(image);
         f.txtLeftImg.setText("2");
       },
       [&] { f.CmdC6.Press(); }, true},
      {"segmentation classes made phases", "dLdd", classes, [&] { form<frmSegmentation>().Command2.Press(); }, true},
  };
  const std::array<bool, 4> starts[] = {
      {true, false, false, false}, {false, true, false, false}, {false, false, true, true}, {false, false, false, true}};
  for (const Row& r : rows) {
    for (const auto& s : starts) {
      SCOPED_TRACE(std::string(r.who) + " from " + std::to_string(s[0]) + std::to_string(s[1]) +
                   std::to_string(s[2]) + std::to_string(s[3]));
      r.prepare();
      FeuxPrincipaux(s[0], s[1], s[2], s[3]);
      AllumeFeu(FeuFryParam, false);
      AllumeFeu(FeuFryMasque, true);
      AllumeFeu(FeuFryImage, true);
      r.routine();
      expectLamps(f, apply(s, r.pattern));
      EXPECT_EQ(FeuAllume(FeuFryParam), r.centre);
      EXPECT_EQ(FeuAllume(FeuFryMasque), !r.centre);
      EXPECT_EQ(FeuAllume(FeuFryImage), !r.centre);
      // The centre-to-centre window, when it exists, shows them.
      if (isLoaded<frmFryStat>()) {
        for (int k = FeuFryParam; k <= FeuFryImage; ++k)
          EXPECT_EQ(centre(form<frmFryStat>().Feu(k)), FeuAllume(k) ? kLit[k - FeuFryParam] : kGrey) << k;
      }
    }
  }
}

// A window loaded again shows the flags, also after the earlier instance is
// freed.
TEST_F(Lamps, FollowTheFlagsAfterTheWindowIsLoadedAgain) {
  demarre();
  form<frmContact>().Command1.Press();
  unloadForm<frmZEL>();  // freed later
  frmZEL& g = demarre();
  CollectUnloadedForms();  // the earlier window goes now
  AllumeFeu(FeuVert, true);
  expectLamps(g, {true, false, true, false});
}

// ---------------------------------------------------------------------------
namespace {

// Everything the reset writes or must leave alone.
struct Snapshot {
  int32_t niobj, nobjsel, CSDLmax, PasAngle, NbLignes90;
  bool ObjetsOK;
  double npix3, ninter, ecart, row7col4, npixCadre, surf1;
  int32_t histo, tabPhases;
  std::vector<bool> enabled, visible;
  std::array<bool, 7> lamps;
  bool operator==(const Snapshot&) const = default;
};

std::vector<QWidget*> resultControls(frmZEL& f) {
  return {&f.Command2, &f.Command10, &f.Check3, &f.Check4, &f.CmdB1, &f.cmdSynth, &f.CmdB2, &f.CmdB3,
          &f.ComboRfPhi, &f.CmdB6, &f.CmdB61, &f.CmdB8, &f.CmdB9, &f.CmdB91, &f.CmdB10, &f.cmdB100,
          &f.CmdB11, &f.CmdB17, &f.CmdB18, &f.CmdB19, &f.CmdB20, &f.CmdC2, &f.CmdC3, &f.CmdC5};
}

Snapshot snapshot(frmZEL& f) {
  Snapshot s{niobj, nobjsel, CSDLmax, PasAngle, NbLignes(90), ObjetsOK, NpixPhase(3), NInter(8, 179),
             EcartInter(0, 0), TabObjets(7, 4), NpixCadre, SurfAnalyse(1), HistoInter(4, 90, 128), TabPhases(0, 3),
             {}, {}, {}};
  for (QWidget* w : resultControls(f)) s.enabled.push_back(ControlProps::enabled(w));
  for (QWidget* w : {&f.CmdB16, &f.CmdC1, &f.Command9}) s.enabled.push_back(ControlProps::enabled(w));
  s.visible = {f.Frame1.Visible(), f.Frame2.Visible()};
  for (int k = 0; k < 7; ++k) s.lamps[k] = FeuAllume(k);
  return s;
}

}  // namespace

using Reset = MainWindowTest;

// After "Calcul" and "Comptage": the reset clears the results, disables the
// result controls, hides the two frames and leaves only red lit; everything
// else stays. Twice leaves the same state as once.
TEST_F(Reset, ClearsResultsOnceAndForAll) {
  frmZEL& f = demarre();
  // Results as "Calcul" and "Comptage" leave them.
  niobj = 12;
  nobjsel = 5;
  ObjetsOK = true;
  CSDLmax = 40;
  PasAngle = 9;
  NbLignes(90) = 333;
  NpixPhase.fill(17.0);
  NInter.fill(2.5);
  EcartInter.fill(1.5);
  HistoInter.fill(9);
  TabObjets(7, 4) = 42.0;
  TabPhases(0, 3) = 1234;
  NpixCadre = 9999;
  SurfAnalyse(1) = 8888;
  for (QWidget* w : resultControls(f)) w->setEnabled(true);
  f.Command9.setEnabled(true);
  f.Frame1.setVisible(true);
  f.Frame2.setVisible(true);
  FeuxPrincipaux(false, false, true, true);
  AllumeFeu(FeuFryParam, false);
  AllumeFeu(FeuFryMasque, true);
  AllumeFeu(FeuFryImage, true);

  EffaceResultats();
  Snapshot once = snapshot(f);
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(nobjsel, 0);
  EXPECT_EQ(CSDLmax, 0);
  for (int q = 0; q <= 8; ++q) {
    EXPECT_EQ(NpixPhase(q), 0.0);
    for (int a = 0; a <= 179; a += 1) {
      ASSERT_EQ(NInter(q, a), 0.0);
      ASSERT_EQ(EcartInter(q, a), 0.0);
      for (int c = 0; c <= 128; ++c) ASSERT_EQ(HistoInter(q, a, c), 0);
    }
  }
  // Left as they were.
  EXPECT_TRUE(ObjetsOK);
  EXPECT_EQ(PasAngle, 9);
  EXPECT_EQ(NbLignes(90), 333);
  EXPECT_EQ(TabObjets(7, 4), 42.0);
  EXPECT_EQ(TabPhases(0, 3), 1234);
  EXPECT_EQ(NpixCadre, 9999);
  EXPECT_EQ(SurfAnalyse(1), 8888);
  // Controls: every result control off, the launch buttons and the image
  // copy as they were, both frames hidden.
  for (QWidget* w : resultControls(f)) EXPECT_FALSE(ControlProps::enabled(w)) << w->metaObject()->className();
  EXPECT_TRUE(f.CmdB16.Enabled());
  EXPECT_TRUE(f.CmdC1.Enabled());
  EXPECT_TRUE(f.Command9.Enabled());
  EXPECT_FALSE(f.Frame1.Visible());
  EXPECT_FALSE(f.Frame2.Visible());
  expectLamps(f, {true, false, false, false});
  EXPECT_TRUE(FeuAllume(FeuFryParam));
  EXPECT_FALSE(FeuAllume(FeuFryMasque));
  EXPECT_FALSE(FeuAllume(FeuFryImage));

  EffaceResultats();
  EXPECT_EQ(snapshot(f), once);
}

// Without an image and before the main window exists the reset still
// clears the tables and the lamps, and loads no window.
TEST_F(Reset, WithoutTheMainWindow) {
  niobj = 3;
  CSDLmax = 2;
  HistoInter(8, 179, 128) = 5;
  AllumeFeu(FeuVert, true);
  EffaceResultats();
  EXPECT_FALSE(isLoaded<frmZEL>());
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(CSDLmax, 0);
  EXPECT_EQ(HistoInter(8, 179, 128), 0);
  EXPECT_TRUE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuVert));
}
