// The export window: its state at start and after a session, the plane
// presets, the two clipboard tables in both locales, which copy reads hand
// edits, the main window's button, the section outline, and the shape ratios
// of three principal sections of one ellipsoid.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <cmath>
#include <optional>

#include "common/blank_image.h"
#include "common/real_boxes.h"
#include "export_fixture.h"
#include "imaging/frmVImage.h"
#include "imaging/vectors.h"
#include "objects/labelling.h"
#include "session_state.h"
#include "shared/lamps.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "workfiles/reset.h"

using namespace zel;
using namespace zel::test;

namespace {

class ExportWindow : public ExportTest {};

struct EtatFenetre {
  QString azimut, pendage, groupe, xi, yi, legende;
  int format, sousPop, moyenne, poids;
  bool operator==(const EtatFenetre&) const = default;
};
int choisi(const ControlArray<OptionButton>& g) {
  for (int i = g.lo(); i <= g.hi(); ++i)
    if (g(i).Value()) return i;
  return -1;
}
EtatFenetre etat(frmExportTriaxelid& e) {
  return {e.txtEuler(0).Text(), e.txtEuler(1).Text(), e.Combo2.Text(),     e.Combo3(0).Text(),
          e.Combo3(1).Text(),   e.Text1.Text(),       choisi(e.OptionD), choisi(e.Option1),
          choisi(e.Option2),    choisi(e.Option3)};
}

// A fresh start, then settings chosen by hand, captured by "Tab", saved in a
// session and read back: the window comes back as saved, the "NB" preset is
// not applied again, no table is laid out and no row is left.
TEST_F(ExportWindow, StartValuesAndSettingsBackFromASession) {
  frmZEL& z = ouvre();
  frmExportTriaxelid& e = exportation();
  EXPECT_EQ(etat(e), (EtatFenetre{"0", "0", "A", "1", "1", "", 0, 2, 0, 0}));
  EXPECT_EQ(e.Combo2.ListCount(), 13);
  EXPECT_EQ(e.Combo3(1).ListCount(), 30);
  EXPECT_FALSE(e.Visible());
  EXPECT_EQ(e.Caption(), QString::fromUtf8("Formatage des données pour Triaxelide 2003"));

  const QString dossier = TempDir(), chemin = dossier + QStringLiteral("/export.zel");
  const Scenario sc{8, 5, 2, -1, 4, false, 30, 7, 5};
  BuildState(sc);
  FeuxPrincipaux(false, false, true, false);
  e.Combo2.setListIndex(11);  // "NB": strike 0, dip 90
  e.txtEuler(0).setText(QStringLiteral("45"));
  e.txtEuler(1).setText(QStringLiteral("30,5"));  // the foreign separator is accepted
  e.Combo3(0).setListIndex(4);
  e.Combo3(1).setListIndex(6);
  e.Option2(3).setValue(true);
  e.Option3(1).setValue(true);
  e.OptionD(3).setValue(true);
  e.Text1.setText(QStringLiteral("L"));
  e.Option1(0).setValue(true);  // lays out the table
  ASSERT_TRUE(form<frmTableauTriax>().Visible());
  EXPECT_EQ(ExpPendage, 30.5);
  e.Command2.Press();
  ASSERT_EQ(Nbfaces, 2);
  dialogs.answerFile(chemin);
  z.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFile::exists(chemin));

  e.Option1(2).setValue(true);
  e.Combo2.setListIndex(4);
  form<frmTableauTriax>().Unload();
  dialogs.answerFile(chemin);
  z.mnuOuvrirZEL.Press();
  EXPECT_FALSE(isLoaded<frmExportTriaxelid>());
  EXPECT_EQ(Nbfaces, 0);
  frmExportTriaxelid& lu = exportation();
  EXPECT_EQ(etat(lu), (EtatFenetre{"45", "30.5", "NB", "5", "7", "L", 3, 0, 3, 1}));
  EXPECT_FALSE(isLoaded<frmTableauTriax>());
}

// Picking the last three group codes sets the plane; the others leave it; a
// typed group has no list index.
TEST_F(ExportWindow, GroupCodesPresetThePlane) {
  ouvre();
  frmExportTriaxelid& e = exportation();
  const struct {
    int index;
    const char *azimut, *pendage;
  } cas[] = {{10, "0", "0"}, {11, "0", "90"}, {8, "0", "90"}, {12, "90", "90"}, {0, "90", "90"}};
  for (const auto& c : cas) {
    e.Combo2.setListIndex(c.index);
    EXPECT_EQ(e.txtEuler(0).Text(), QString::fromLatin1(c.azimut)) << c.index;
    EXPECT_EQ(e.txtEuler(1).Text(), QString::fromLatin1(c.pendage)) << c.index;
  }
  e.Combo2.setFocus();
  e.Combo2.lineEdit()->selectAll();
  QTest::keyClicks(e.Combo2.lineEdit(), QStringLiteral("N1"));
  e.Command1.Press();
  EXPECT_EQ(ExpGroupe, -1);
  EXPECT_EQ(e.Combo2.Text(), QStringLiteral("N1"));
}

// The two clipboard tables of a fixed odd/even transfer, in the locale's form.
class ExportClipboard : public ExportWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExportClipboard, SevenColumnAndDetailTables) {
  const QString sep = QString::fromLatin1(GetParam());
  ouvre(1036, sep == QLatin1String(",") ? QLocale(QLocale::French, QLocale::France) : QLocale::c());
  Echelle = 0.5;
  metsObjets({{4, 2, 30, 0, 100, 100}, {6, 3, 120, 1, 300, 200}});
  frmExportTriaxelid& e = exportation();
  e.Option1(0).setValue(true);
  e.Option3(0).setValue(true);
  e.Combo2.setListIndex(11);  // "NB"
  e.Command3.Press();         // no row yet: "Transfert" first
  const QString attendu = QStringLiteral("1_NB\t0\t90\t30,000\t4,000000\t2,000000\t1\r\n"
                                         "2_NB\t0\t90\t120,000\t6,000000\t3,000000\t1\r\n");
  EXPECT_EQ(services.text, QString(attendu).replace(QLatin1Char(','), sep));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Les données sont dans le presse papier")), 1);

  e.Command4.Press();
  const QStringList lignes = services.text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lignes.size(), 4);  // three lines, each ended
  EXPECT_EQ(lignes[0], QStringLiteral("niobj\ts\td\tangle2\tsr\ta\tb\tchx\tk\tkm\tkn\trn\tkbm\tkbn\trb\tx1\tx2\ty1\t"
                                      "y2\txc\tyc\tae\tbe\tanglexi"));
  for (int i = 1; i <= 2; ++i) {
    const QStringList f = lignes[i].split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 24);
    for (int j = 0; j <= 23; ++j) EXPECT_EQ(f[j], FormatGeneral(TabFaces(i, j))) << i << " " << j;
  }
  EXPECT_EQ(lignes[1].split(QLatin1Char('\t'))[19], QStringLiteral("300"));
  EXPECT_EQ(lignes[3], QString());
}
INSTANTIATE_TEST_SUITE_P(Locales, ExportClipboard, ::testing::Values(".", ","));

// "Copier" reads the table, hand edits included, and computes only when the
// table does not hold the rows; "Cd" reads the computed rows alone.
TEST_F(ExportWindow, CopiesReadTheTableOrTheComputedRows) {
  ouvre();
  metsObjets({{4, 2, 30, 0, 100, 100}, {6, 3, 120, 1, 300, 200}});
  frmExportTriaxelid& e = exportation();
  e.Option1(0).setValue(true);
  e.Command2.Press();
  grille().setTextMatrix(1, 5, QStringLiteral("9.9"));
  e.Command3.Press();
  EXPECT_TRUE(services.text.startsWith(QStringLiteral("1_A\t0\t0\t30.000\t9.9\t")));
  e.Command3.Press();  // the same table again, not recomputed
  EXPECT_TRUE(services.text.contains(QStringLiteral("\t9.9\t")));
  e.Command4.Press();
  EXPECT_FALSE(services.text.contains(QStringLiteral("9.9")));

  // "Tab" with four sections lays out more rows than were computed: the
  // detail copy stays on the two rows, "Copier" computes the sections first.
  e.Combo3(0).setListIndex(1);
  e.Combo3(1).setListIndex(1);
  e.Option1(2).setValue(true);
  ASSERT_EQ(grille().Rows(), 5);
  EXPECT_EQ(Nbfaces, 2);
  e.Command4.Press();
  EXPECT_EQ(services.text.count(QStringLiteral("\r\n")), 3);
  e.Command3.Press();
  EXPECT_EQ(Nbfaces, 4);
  EXPECT_EQ(services.text.count(QStringLiteral("\r\n")), 4);

  // A closed table is laid out and filled again before it is copied.
  form<frmTableauTriax>().Unload();
  e.Command3.Press();
  EXPECT_EQ(services.text.count(QStringLiteral("\r\n")), 4);
  EXPECT_TRUE(form<frmTableauTriax>().Visible());

  // A strike that is no number is refused: nothing captured, nothing copied.
  const int copies = services.clears;
  form<frmTableauTriax>().Unload();
  e.txtEuler(0).setText(QStringLiteral("est"));
  e.Command3.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("L'azimut et le pendage doivent être des nombres.")), 1);
  EXPECT_EQ(services.clears, copies);
}

// Both copies end their progress (bar at 0, window hidden, pointer back)
// before the confirmation, which is a real box with nothing over it.
TEST_F(ExportWindow, CopyConfirmationsComeAfterTheProgressEnds) {
  ouvre(1033);
  metsObjets({{4, 2, 30, 0, 100, 100}, {6, 3, 120, 1, 300, 200}});
  frmExportTriaxelid& e = exportation();
  e.Option1(0).setValue(true);
  e.Command2.Press();
  RealBoxes boites(&dialogs);
  std::optional<ProgressState> progres;
  bool occupe = true;
  boites.atBox = [&] {
    progres = ProgressWindowState();
    occupe = services.busy;
  };
  for (CommandButton* b : {&e.Command3, &e.Command4}) {
    SCOPED_TRACE(b->Caption().toStdString());
    boites.seen.clear();
    progres.reset();
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(boites.seen.size(), 1u);
    const BoxSeen& vu = boites.seen[0];
    EXPECT_EQ(vu.kind, "msg");
    EXPECT_EQ(vu.text, "Data in clipboard");
    EXPECT_TRUE(vu.activeWindow);
    EXPECT_TRUE(vu.noticesOver.isEmpty()) << vu.noticesOver.join(' ').toStdString();
    EXPECT_TRUE(vu.onTop.isEmpty()) << vu.onTop.join(' ').toStdString();
    ASSERT_TRUE(progres);
    EXPECT_FALSE(progres->visible);
    EXPECT_EQ(progres->value, 0);
    EXPECT_EQ(progres->caption, "Copy 2 lines");
    EXPECT_FALSE(occupe);
    EXPECT_FALSE(ProgressWindowState().visible);
  }
}

// ">> Triaxelid" shows the window with the X angle, or "0" without the axis.
TEST_F(ExportWindow, MainWindowButtonShowsTheWindowWithTheXAngle) {
  frmZEL& z = ouvre();
  z.txtXo.setText(QStringLiteral("-12.5"));
  for (int axe : {1, 0}) {
    z.chkXY.setValue(axe);
    z.cmdSynth.setEnabled(true);
    z.cmdSynth.Press();
    EXPECT_TRUE(exportation().Visible());
    EXPECT_EQ(exportation().txtEuler(2).Text(), axe ? QStringLiteral("-12.5") : QStringLiteral("0"));
  }
  // The reset hides it and keeps its settings.
  exportation().Text1.setText(QStringLiteral("gardé"));
  EffaceResultats();
  EXPECT_FALSE(exportation().Visible());
  EXPECT_EQ(exportation().Text1.Text(), QStringLiteral("gardé"));
}

// "visible" shows the section outline on the window of the table's current
// row: with 2 × 2 divisions window 2 is the top right one, 3 the bottom left;
// window 1 while the table is closed. Closing the window hides the outline.
TEST_F(ExportWindow, VisibleOutlinesTheSectionOfTheCurrentRow) {
  ouvre();
  Zoom = 0.5;
  VIxo = 10;
  VIyo = 0;
  Shape& s = form<frmVImage>().SelImagette;
  frmExportTriaxelid& e = exportation();
  e.Combo3(0).setListIndex(1);
  e.Combo3(1).setListIndex(1);
  e.Command1.Press();  // 2 × 2 sections laid out
  ASSERT_EQ(grille().Rows(), 5);
  const struct {
    int ligne;
    double x, y;
  } cas[] = {{2, 200, 0}, {3, 0, 400.0 / 3}, {4, 200, 400.0 / 3}};
  for (const auto& c : cas) {
    grille().MoveCurrent(c.ligne, 1);
    e.Check1.setValue(0);
    e.Check1.setValue(1);
    EXPECT_TRUE(s.Visible());
    EXPECT_DOUBLE_EQ(s.Left(), PixelsToTwips((c.x - 10) * 0.5)) << c.ligne;
    EXPECT_DOUBLE_EQ(s.Top(), PixelsToTwips(c.y * 0.5)) << c.ligne;
    EXPECT_DOUBLE_EQ(s.Width(), PixelsToTwips(200));
    EXPECT_DOUBLE_EQ(s.Height(), PixelsToTwips(0.5 * 2 * 400 / 3));
  }
  form<frmTableauTriax>().Unload();
  e.Check1.setValue(0);
  e.Check1.setValue(1);
  EXPECT_DOUBLE_EQ(s.Left(), PixelsToTwips(-5));
  EXPECT_DOUBLE_EQ(s.Top(), 0);
  e.Unload();
  EXPECT_FALSE(s.Visible());
}

// Draws ellipses of semi-axes (u, v) along the image axes on a grid.
void ellipses(double u, double v) {
  const int W = 240, H = 200;
  ImageVierge(W, H, 0);
  for (int cy = 20; cy < H; cy += 40)
    for (int cx = 24; cx < W; cx += 48)
      for (int y = cy - 20; y < cy + 20; ++y)
        for (int x = cx - 24; x < cx + 24; ++x) {
          const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
          if (dx * dx / (u * u) + dy * dy / (v * v) <= 1) Image(x, y) = PalettePhases(0);
        }
}

// Three principal sections of one ellipsoid (semi-axes 21, 14, 7), each
// exported with its plane preset: R(XZ) = R(XY)·R(YZ) within 3 %.
TEST_F(ExportWindow, PrincipalSectionsOfAnEllipsoidCombine) {
  ouvre();
  phases(1);
  PalettePhases(0) = Pixel24{0, 0, 200};
  TabPhases(0, 2) = ColourValue(PalettePhases(0));
  frmExportTriaxelid& e = exportation();
  e.Combo3(0).setListIndex(0);
  e.Combo3(1).setListIndex(0);
  const struct {
    int preset;
    double u, v;
    const char *azimut, *pendage;
  } plans[3] = {{10, 21, 14, "0", "0"}, {11, 21, 7, "0", "90"}, {12, 14, 7, "90", "90"}};
  double R[3];
  for (int k = 0; k < 3; ++k) {
    ellipses(plans[k].u, plans[k].v);
    ComptageObjets(OptionsComptage{});
    ASSERT_EQ(niobj, 25);
    e.Combo2.setListIndex(plans[k].preset);
    e.Command2.Press();
    ASSERT_EQ(Nbfaces, 1);
    EXPECT_EQ(TabFaces(1, 0), 25);
    EXPECT_EQ(ligne(1)[2], QString::fromLatin1(plans[k].azimut));
    EXPECT_EQ(ligne(1)[3], QString::fromLatin1(plans[k].pendage));
    R[k] = TabFaces(1, 4);
  }
  EXPECT_NEAR(R[1] / (R[0] * R[2]), 1, 0.03) << R[0] << " " << R[1] << " " << R[2];
  EXPECT_NEAR(R[1], 3, 0.09);
}

// While the export window is shown, the mean-tensor button also draws the
// sub-populations of its mode; once it is closed, the figure alone.
TEST_F(ExportWindow, MeanTensorFigureReadsTheShownWindow) {
  frmZEL& z = ouvre();
  metsObjets({{6, 3, 30, 0, 100, 100}, {5, 2, 70, 0, 500, 100}, {8, 4, 130, 0, 100, 300}});
  z.CmdB8.setEnabled(true);  // as after "Calcul"
  z.cmdSynth.setEnabled(true);
  auto sousPopulations = [] {
    int n = 0;
    const ListeMeta& l = ListesMeta(kListeTenseurMoyen);
    for (int i = 1; i <= l.Longueur(); ++i) n += l(i).MetaCouleur == RGB(0, 200, 250);
    return n;
  };
  z.cmdSynth.Press();
  exportation().Option1(0).setValue(true);  // odd and even numbers
  z.CmdB8.Press();
  EXPECT_EQ(sousPopulations(), 2);
  exportation().Unload();
  z.CmdB8.Press();
  EXPECT_EQ(sousPopulations(), 0);
}

}  // namespace
