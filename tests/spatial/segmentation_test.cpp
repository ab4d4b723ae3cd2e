// Segmentation on plain data: the class rule, the statistics of the counted
// objects, the repainting of the display copy and the phase list the classes
// turn into.
#include <gtest/gtest.h>

#include "morphology_fixture.h"
#include "imaging/progress.h"
#include "spatial/segmentation.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr Pixel24 kBleuC{255, 0, 0}, kMagenta{255, 0, 255}, kVertM{0, 200, 0}, kGrisP{90, 90, 90};

ClassesSegmentation classes(int critere, std::initializer_list<double> seuils) {
  ClassesSegmentation c;
  c.critere = critere;
  c.n = int(seuils.size()) - 1;
  int k = 0;
  for (double t : seuils) c.seuils[size_t(k++)] = t;
  c.couleurs[0] = kBleuC;
  c.couleurs[1] = kMagenta;
  c.couleurs[2] = kVertM;
  return c;
}

TEST(SegmentationClasses, BoundsAndTheAngleWrap) {
  const ClassesSegmentation d = classes(kCritereDiametre, {0, 10, 20});
  const ClassesSegmentation a = classes(kCritereAngle, {30, 90, 150, 180});
  struct Cas {
    const ClassesSegmentation* c;
    double v;
    int classe;
  };
  const Cas cas[] = {
      {&d, 9.99, 1}, {&d, 10, 2}, {&d, 20, 0}, {&d, -1, 0},
      {&a, 30, 1},   {&a, 149.9, 2}, {&a, 150, 3}, {&a, 10, 3}, {&a, 180, 3},
  };
  for (const Cas& k : cas) EXPECT_EQ(ClasseSegmentation(*k.c, k.v), k.classe) << k.v;
  // Thresholds out of order: an angle is counted once.
  const ClassesSegmentation desordre = classes(kCritereAngle, {30, 20, 180});
  EXPECT_EQ(ClasseSegmentation(desordre, 25), 2);
}

class SegmentationData : public AppTest {};

TEST_F(SegmentationData, StatisticsOfTheCountedObjects) {
  // Axes at 10° and 170° lie 10° on either side of the 0° direction: their
  // mean is 0° with a spread of 10°. The third object is of a phase that
  // does not count, the fourth of a row naming no slot.
  metsLignes({{.d = 8, .angle = 10, .r = 2}, {.d = 16, .angle = 170, .r = 3}, {.d = 99, .angle = 90, .r = 9, .rang = 1},
              {.d = 99, .angle = 90, .r = 9, .rang = 2}});
  rangsPhases(2);
  TabPhases(2, 1) = -1;
  const StatistiquesSegmentation st = CalculStatistiquesSegmentation([](int slot) { return slot == 0; });
  EXPECT_EQ(st.n, 2);
  EXPECT_DOUBLE_EQ(st.dMin, 8);
  EXPECT_DOUBLE_EQ(st.dMoy, 12);
  EXPECT_DOUBLE_EQ(st.dSigma, 4);
  EXPECT_DOUBLE_EQ(st.dMax, 16);
  EXPECT_DOUBLE_EQ(st.rSigma, 0.5);
  EXPECT_NEAR(st.angle, 0, 1e-9);
  EXPECT_NEAR(st.dispersion, 10, 1e-9);

  // One object: no spread of its diameter; none: nothing counted.
  metsLignes({{.d = 12, .angle = 45}});
  const StatistiquesSegmentation un = CalculStatistiquesSegmentation(kToutes);
  EXPECT_EQ(un.n, 1);
  EXPECT_DOUBLE_EQ(un.dSigma, 0);
  EXPECT_DOUBLE_EQ(un.dMin, 12);
  EXPECT_NEAR(un.angle, 45, 1e-9);
  EXPECT_EQ(CalculStatistiquesSegmentation([](int) { return false; }).n, 0);
}

TEST_F(SegmentationData, ObjectsTakeTheirClassColourAndTheRestTurnsWhite) {
  // 5 × 5: objects 1 (d 5) and 2 (d 15) of phase A, object 3 (d 25) outside
  // the classes, object 4 of phase B that does not count; one mask pixel and
  // one pixel of another colour outside every object.
  metsLignes({{.d = 5}, {.d = 15}, {.d = 25}, {.d = 5, .rang = 1}});
  rangsPhases(2);
  Xmax = 5;
  Ymax = 5;
  Xpad = PaddedWidth(5);
  Image.redim(0, Xpad - 1, 0, 4, kWhite);
  Carte.redim(0, Xpad - 1, 0, 4, kCarteFond);
  const int objets[5][5] = {{1, 1, 0, 2, 2}, {1, 1, 0, 2, 2}, {0, 0, 0, 0, 0}, {3, 3, 0, 4, 4}, {0, -1, 0, 0, 0}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      if (objets[y][x] > 0) {
        Carte(x, y) = objets[y][x];
        Image(x, y) = kBlack;
      }
    }
  Image(1, 4) = kGrisP;  // mask phase
  Image(3, 2) = kVertM;  // another colour, no object
  Image(Xpad - 1, 0) = kVertM;  // padding
  Bitmap_image = Image;

  const ClassesSegmentation c = classes(kCritereDiametre, {0, 10, 20});
  const ClassementObjets r = ClasseObjets(c, [](int slot) { return slot == 0; });
  EXPECT_DOUBLE_EQ(r.comptes[0], 1);
  EXPECT_DOUBLE_EQ(r.comptes[1], 1);
  ASSERT_EQ(r.couleurs.size(), 4u);
  EXPECT_EQ(r.couleurs[2], kWhite);
  EXPECT_EQ(r.couleurs[3], kWhite);

  const int32_t masque = ColourValue(kGrisP);
  Progress p;
  PeintClasses(r.couleurs, &masque, p);
  const Pixel24 attendu[5][5] = {{kBleuC, kBleuC, kWhite, kMagenta, kMagenta},
                                 {kBleuC, kBleuC, kWhite, kMagenta, kMagenta},
                                 {kWhite, kWhite, kWhite, kWhite, kWhite},
                                 {kWhite, kWhite, kWhite, kWhite, kWhite},
                                 {kWhite, kGrisP, kWhite, kWhite, kWhite}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Bitmap_image(x, y), attendu[y][x]) << x << "," << y;
  EXPECT_EQ(Bitmap_image(Xpad - 1, 0), kVertM);

  PeintClasses(r.couleurs, nullptr, p);
  EXPECT_EQ(Bitmap_image(1, 4), kWhite);
}

// The phase list after the classes become phases.
class ClassesPhases : public AppTest {
 protected:
  PhaseList liste(int definies) {
    PhaseList l;
    for (int k = 0; k < definies; ++k) {
      PhaseSlot& s = l.slot[size_t(k)];
      s.enabled = true;
      s.value = 1;
      s.name = QString(QChar('a' + k));
      s.objets = QStringLiteral("n") + QString::number(k);
      PalettePhases(k) = Pixel24{uint8_t(10 * k), 0, 0};
    }
    return l;
  }
  void masque(PhaseList& l, int k) {
    ChoisitMasque(l, k);
    l.mask = k;
  }
  const std::array<QString, 8> noms{QStringLiteral("d: 0 - 10"), QStringLiteral("d: 10 - 20")};
  const ClassesSegmentation deux = classes(kCritereDiametre, {0, 10, 20});
};

TEST_F(ClassesPhases, WithoutMaskTheOtherSlotsAreFreed) {
  PhaseList l = liste(3);
  ClassesEnPhases(l, deux, noms);
  EXPECT_EQ(l.slot[0].name, QStringLiteral("d: 0 - 10"));
  EXPECT_EQ(l.slot[1].name, QStringLiteral("d: 10 - 20"));
  for (int k = 0; k <= 1; ++k) {
    EXPECT_TRUE(l.slot[size_t(k)].enabled);
    EXPECT_EQ(l.slot[size_t(k)].value, 1);
  }
  EXPECT_EQ(PalettePhases(0), kBleuC);
  EXPECT_EQ(PalettePhases(1), kMagenta);
  for (int k = 2; k <= 7; ++k) {
    EXPECT_FALSE(l.slot[size_t(k)].enabled) << k;
    EXPECT_EQ(l.slot[size_t(k)].value, 0);
    EXPECT_EQ(PalettePhases(k), kWhite) << k;
  }
  EXPECT_EQ(NbmaxPhases, 1);
  EXPECT_EQ(l.mask, 0);
}

TEST_F(ClassesPhases, TheMaskPhaseMovesAfterTheClassesAndStaysMasked) {
  // Mask B before the classes' slots end, or already on the slot after them.
  for (int m : {2, 3}) {
    PhaseList l = liste(3);
    masque(l, m);
    const Pixel24 couleur = PalettePhases(m - 1);
    const QString nom = l.slot[size_t(m - 1)].name;
    ClassesEnPhases(l, deux, noms);
    const PhaseSlot& s = l.slot[2];
    EXPECT_EQ(s.name, nom) << m;
    EXPECT_EQ(s.objets, QStringLiteral("n") + QString::number(m - 1));
    EXPECT_TRUE(s.enabled);
    EXPECT_FALSE(s.visible) << m;
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(l.mask, 3);
    EXPECT_EQ(PalettePhases(2), couleur);
    EXPECT_EQ(TabPhases(2, 2), ColourValue(couleur));
    EXPECT_TRUE(l.slot[1].visible);
    EXPECT_EQ(l.slot[1].value, 1);
    EXPECT_EQ(l.slot[1].name, QStringLiteral("d: 10 - 20"));
    EXPECT_FALSE(l.slot[3].enabled);
    EXPECT_EQ(PalettePhases(3), kWhite);
  }
  // A selector naming an empty slot masks nothing.
  PhaseList l = liste(2);
  masque(l, 5);
  ClassesEnPhases(l, deux, noms);
  EXPECT_EQ(l.mask, 0);
  for (const PhaseSlot& s : l.slot) EXPECT_TRUE(s.visible);
  EXPECT_FALSE(l.slot[2].enabled);
}

}  // namespace
