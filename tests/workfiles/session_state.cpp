/*
 * Fills the program's shared state for a test Scenario. ScenarioSettings supplies the dialog
 * values, and BuildState draws the image, map, object table, intercept counts and export fields
 * from a generator seeded by sc.seed, so the same scenario rebuilds the same state. BuildState
 * stores the settings in DefaultSessionWindows and calls FeuxPrincipaux with the object and
 * intercept flags last, after everything else is set.
 */
#include "session_state.h"

#include <cmath>
#include <limits>
#include <random>

#include "intercepts/count_state.h"
#include "shared/lamps.h"
#include "shared/state.h"

namespace zel::test {

SessionSettings ScenarioSettings(const Scenario& sc) {
  SessionSettings s;
  s.unite = QStringLiteral("mm");
  s.uniteIndex = 1;
  s.TextEch = QStringLiteral("2.5");
  s.LabelNomImage = QStringLiteral("roche.bmp");
  s.LabelNomFichier = QStringLiteral("/data/lames/roche.bmp");
  s.TextColonnes = QStringLiteral("12.5");
  s.txtTitre = QStringLiteral("Granite de Ploumanac'h \u00E9chantillon %1").arg(sc.seed);
  for (int i = 0; i < sc.phases; ++i) {
    s.txtPhase[size_t(i)] = QStringLiteral("phase %1").arg(QChar('A' + i));
    s.chkPhaseEnabled[size_t(i)] = true;
    s.chkPhaseChecked[size_t(i)] = true;
  }
  s.marges = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
  s.chkXY = true;
  s.txtXo = QStringLiteral("-12.25");
  s.cmbYo = 1;
  // Combo4 is the mask index plus one, or 0 when sc.mask is negative.
  s.Combo4 = sc.mask >= 0 ? sc.mask + 1 : 0;
  s.Check3 = true;
  s.Check4 = true;
  s.txtPasAngulaire = QString::number(sc.pasAngle);
  s.ComboC3 = 2;
  s.ComboC1 = 1;
  s.ComboPasCSD = 4;
  s.tabCsdPasCSD = QStringLiteral("10");
  s.txtClassMin = QStringLiteral("0.5");
  s.txtClassMax = QStringLiteral("7.25");
  s.txtClassMinI = QStringLiteral("1.5");
  s.txtClassMaxI = QStringLiteral("9");
  s.CSDsampling = 3;
  s.CSDHcm = 1;
  return s;
}

void BuildState(const Scenario& sc) {
  std::mt19937 rng(sc.seed);
  auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };

  SessionSettings s = ScenarioSettings(sc);
  for (int i = 0; i < sc.phases; ++i)
    PalettePhases(i) = Pixel24{uint8_t(10 + 40 * i), uint8_t(200 - 20 * i), uint8_t(pick(256))};
  // Unused palette slots up to index 7 are set to kWhite.
  for (int i = sc.phases; i < 8; ++i) PalettePhases(i) = kWhite;
  NomaxPhase = sc.phases - 1;
  // With a mask, phases up to mask - 1 are counted; without one, all phases are counted, so 3
  // phases and no mask give 2.
  NbmaxPhases = sc.mask >= 0 ? sc.mask - 1 : sc.phases - 1;

  Xmax = sc.width;
  Ymax = sc.height;
  // Grids are sized to the padded width and pre-filled, so columns Xmax..Xpad-1 keep kWhite and
  // kCarteFond.
  Xpad = PaddedWidth(Xmax);
  Image.redim(0, Xpad - 1, 0, Ymax - 1, kWhite);
  Carte.redim(0, Xpad - 1, 0, Ymax - 1, kCarteFond);
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x) {
      // Runs of a few pixels, so that the run coding has work to do.
      int k = pick(3) == 0 ? pick(sc.phases + 1) : (x > 0 ? -2 : pick(sc.phases + 1));
      Image(x, y) = k == -2 ? Image(x - 1, y) : (k == sc.phases ? kWhite : PalettePhases(k));
      bool border = x == 0 || y == 0 || x == Xmax - 1 || y == Ymax - 1;
      // The frame, and every cell in a scenario without objects, gets the background; other cells
      // get an object number 1..objects.
      Carte(x, y) = border || sc.objects == 0 ? kCarteFond : 1 + pick(std::max(1, sc.objects));
    }
  Bitmap_image = Image;

  niobj = sc.objects;
  if (niobj > 0) {
    AssureCapaciteObjets(niobj);
    // Fills rows 1..niobj + 2 and columns 0..25, after AssureCapaciteObjets has made room for
    // them.
    for (int i = 1; i <= niobj + 2; ++i)
      for (int c = 0; c <= 25; ++c) TabObjets(i, c) = uni(-1000, 1000);
    // Values whose bits must survive as they are.
    TabObjets(1, 25) = -0.0;
    TabObjets(niobj + 2, 3) = std::numeric_limits<double>::denorm_min();
    TabObjets(niobj + 1, 24) = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i <= 8; ++i) {
      // Phases up to NbmaxPhases get their index and colour value; the rest get -1 and 0.
      TabPhases(i, 1) = i <= NbmaxPhases ? i : -1;
      TabPhases(i, 2) = i <= NbmaxPhases ? ColourValue(PalettePhases(i)) : 0;
      for (int c = 3; c <= 5; ++c) TabPhases(i, c) = pick(5000);
    }
    // The mask phase keeps its own index, even though it lies past NbmaxPhases.
    if (sc.mask >= 0) TabPhases(sc.mask, 1) = sc.mask;
    FacteurSurface = uni(0.5, 1.0);
    ObjetsOK = true;
  }

  // CSDLmax stays 0 when the scenario has no intercepts.
  CSDLmax = sc.intercepts ? sc.lmax : 0;
  PasAngle = sc.pasAngle;
  Interligne = 3;  // the spacing of the count, ComboC3 entry 2
  if (sc.intercepts) {
    for (int q = 0; q <= 8; ++q) NpixPhase(q) = q <= NomaxPhase ? pick(100000) : 0;
    NpixCadre = 3 * Xmax * Ymax;
    for (int k = 0; k <= 179; ++k) {
      NbLignes(k) = pick(1000);
      // Line counts are set for all 180 angles, but counts and histograms only for angles that are
      // multiples of pasAngle.
      if (k % sc.pasAngle != 0) continue;
      for (int q = 0; q <= NbmaxPhases; ++q) {
        NInter(q, k) = uni(0, 500);
        EcartInter(q, k) = uni(0, 50);
        for (int c = 0; c <= sc.lmax; ++c) HistoInter(q, k, c) = pick(300);
      }
    }
  }

  ExpDirection = 135.5;
  ExpPendage = 42.25;
  ExpGroupe = 8;
  ExpFormat = 2;
  ExpSousPop = 1;
  ExpMoyenne = 6;
  ExpPoids = 1;
  ExpLegende = QStringLiteral("E");
  ExpXi = QStringLiteral("3");
  ExpYi = QStringLiteral("17");

  DefaultSessionWindows().values = s;
  FeuxPrincipaux(false, false, sc.objects > 0, sc.intercepts);
}

}  // namespace zel::test
