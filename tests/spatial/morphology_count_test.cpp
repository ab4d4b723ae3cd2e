// The count of one shape measure into 100 classes: class rule, phases taken,
// statistics, smoothing, the class table, and the inputs refused.
#include <gtest/gtest.h>

#include "morphology_fixture.h"
#include "shared/lang.h"
#include "spatial/morphology.h"

using namespace zel;
using namespace zel::test;

namespace {

// Shared setup for the count tests: a control set built by controles and the 250-row population of
// deuxCentCinquante.
class MorphologyCount : public AppTest {
 protected:
  // Valid controls: classes start at 1 with a step of 0.1, and the smoothing weights are 1, 3, 1
  // around each class.
  ControlesMorpho controles(const QString& mesure = QStringLiteral("r")) {
    ControlesMorpho c;
    c.Combo1 = mesure;
    c.txtMin = QStringLiteral("1");
    c.txtPas = QStringLiteral("0.1");
    c.txtFiltre = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1")};
    return c;
  }
  // 231 objects of phase A in class 3, 10 of A below class 1, 9 of B far above.
  void deuxCentCinquante() {
    std::vector<Ligne> l;
    for (int k = 0; k < 231; ++k) l.push_back({.r = 1.23});
    for (int k = 0; k < 10; ++k) l.push_back({.r = 0.95});
    for (int k = 0; k < 9; ++k) l.push_back({.r = 9.0, .rang = 1});
    metsLignes(l);
    rangsPhases(2);
  }
  // Phase filter passed to ComptageMorphologie; it gets a slot index and keeps only slot 0.
  static bool seulementA(int slot) { return slot == 0; }
};

// The expected classes match rounding (v − min) / pas + 0.5 to the nearest, halves to even; for
// example, (1.23 − 1) / 0.1 + 0.5 = 2.8 gives 3.
TEST(MorphologyClass, NearestWithHalvesToEven) {
  struct Cas {
    double v, min, pas, classe;
  };
  const Cas cas[] = {
      {1.23, 1, 0.1, 3},  // 2.8 rounds to 3: the class that starts at 1.2
      {0.95, 1, 0.1, 0},  // below class 1
      {1.0, 0, 1, 2},     // 1.5 -> 2
      {2.0, 0, 1, 2},     // 2.5 -> 2
      {3.0, 0, 1, 4},     // 3.5 -> 4
      {1e30, 0, 1e-30, 1e60},  // far beyond any class, still a number
  };
  for (const Cas& c : cas) EXPECT_DOUBLE_EQ(ClasseMorpho(c.v, c.min, c.pas), c.classe) << c.v;
}

TEST_F(MorphologyCount, CountsTheTickedPhasesAndWritesTheTable) {
  deuxCentCinquante();
  ControlesMorpho c = controles();
  c.txtPas = QStringLiteral("0,1");  // the other separator is normalised
  ASSERT_EQ(ComptageMorphologie(c, seulementA), IssueMorpho::Fait);

  EXPECT_EQ(c.txtPas, QStringLiteral("0.1"));
  EXPECT_EQ(c.lblTitre, QStringLiteral("rapport de forme"));
  // Total rows / rows counted in a class of 1 to 100: 250 / 231.
  EXPECT_EQ(c.lblNtot, QStringLiteral("250/231"));
  // Phase B is left out; the values below class 1 still enter min and mean.
  EXPECT_EQ(c.lblMin, QStringLiteral("0.95"));
  // (231 × 1.23 + 10 × 0.95) / 241 = 293.63 / 241 ≈ 1.218, shown as 1.22.
  EXPECT_EQ(c.lblMoy, QStringLiteral("1.22"));
  EXPECT_EQ(c.lblMax, QStringLiteral("1.23"));
  EXPECT_DOUBLE_EQ(nMorpho, 231);
  // Row 109 holds the largest class count.
  EXPECT_DOUBLE_EQ(HistoMorpho(109, 1), 231);
  EXPECT_TRUE(c.table.startsWith(QStringLiteral("rapport de forme\r\n\r\n1\t1\t0\r\n2\t1.1\t0\r\n3\t1.2\t231\r\n")))
      << c.table.left(80).toStdString();
  // Class 100 starts at 1 + 99 × 0.1 = 10.9.
  EXPECT_TRUE(c.table.endsWith(QStringLiteral("\r\n100\t10.9\t0\r\n")));
  // Title line, blank line, then one line per class: 2 + 100 breaks.
  EXPECT_EQ(c.table.count(QStringLiteral("\r\n")), 102);
}

TEST_F(MorphologyCount, SmoothingUsesTheUnsmoothedNeighbours) {
  // One object in class 1, three in class 3 (values away from the class bounds).
  metsLignes({{.r = 1.03}, {.r = 1.23}, {.r = 1.23}, {.r = 1.23}});
  rangsPhases(1);
  struct Cas {
    const char *w0, *w1, *w2;
    double classes[4];
  };
  // With weights 1, 3, 1 the counts 1, 0, 3, 0 give class 2 = (1 + 0 + 3) / 5 = 0.8, class 3 = 9 /
  // 5 = 1.8 and class 4 = 3 / 5 = 0.6. With −1, 3, −1 the sum is 1, so class 2 = −1 − 3 = −4.
  const Cas cas[] = {
      {"1", "3", "1", {1, 0.8, 1.8, 0.6}},  // classes 1 and 100 keep their counts
      {"-1", "3", "-1", {1, -4, 9, -3}},    // above the largest count, and below 0
      {"0", "0", "0", {1, 0, 0, 0}},        // the sum 0 counts as 1
  };
  for (const Cas& k : cas) {
    ControlesMorpho c = controles();
    c.CheckD2 = true;
    c.txtFiltre = {QString::fromLatin1(k.w0), QString::fromLatin1(k.w1), QString::fromLatin1(k.w2)};
    ASSERT_EQ(ComptageMorphologie(c, kToutes), IssueMorpho::Fait);
    // HistoMorpho row i holds class i + 1.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(HistoMorpho(i, 1), k.classes[i], 1e-12) << k.w0 << " class " << i + 1;
    EXPECT_DOUBLE_EQ(HistoMorpho(109, 1), 3);  // the plot's height stays the unsmoothed one
  }
  ControlesMorpho c = controles();
  c.CheckD2 = true;
  c.txtFiltre = {QStringLiteral("-1"), QStringLiteral("3"), QStringLiteral("-1")};
  ComptageMorphologie(c, kToutes);
  // The table prints the smoothed counts, negative ones included.
  EXPECT_TRUE(c.table.contains(QStringLiteral("\r\n2\t1.1\t-4\r\n3\t1.2\t9\r\n")));
}

TEST_F(MorphologyCount, RefusedInputsLeaveThePreviousRun) {
  deuxCentCinquante();
  struct Cas {
    const char* champ;
    const char* texte;
    const char* message;
  };
  const Cas cas[] = {
      {"mesure", "ed", "??????"},
      {"min", "abc", "abc ???"},
      {"pas", "0", "L'intervalle doit être positif"},
      {"pas", "-0.5", "L'intervalle doit être positif"},
      {"pas", "", " ???"},
      {"filtre", "x", "x ???"},
      {"poids", "-2", "filtre : -2 < 0"},
  };
  for (const Cas& k : cas) {
    ControlesMorpho c = controles();
    // A valid run first, so that the refused run can be checked against its labels, table and
    // counts.
    ASSERT_EQ(ComptageMorphologie(c, seulementA), IssueMorpho::Fait);
    const ControlesMorpho avant = c;
    const QString texte = QString::fromUtf8(k.texte);
    const QString champ = QString::fromLatin1(k.champ);
    if (champ == "mesure") c.Combo1 = texte;
    if (champ == "min") c.txtMin = texte;
    if (champ == "pas") c.txtPas = texte;
    if (champ == "filtre") c.txtFiltre[1] = texte;
    // The centre weight alone is negative here; the outer weights of −1 are accepted elsewhere.
    if (champ == "poids") c.txtFiltre = {QStringLiteral("-1"), texte, QStringLiteral("1")};
    // The refusal raises a message box; OK answers it.
    dialogs.answerMsg(vbOK);
    EXPECT_EQ(ComptageMorphologie(c, seulementA), IssueMorpho::Refus) << k.texte;
    ASSERT_NE(dialogs.lastMsg(), nullptr);
    EXPECT_EQ(dialogs.lastMsg()->text, QString::fromUtf8(k.message));
    EXPECT_EQ(dialogs.lastMsg()->style, int(vbCritical));
    EXPECT_EQ(c.lblNtot, avant.lblNtot);
    EXPECT_EQ(c.table, avant.table);
    // Row 2 is class 3, still holding the 231 of the valid run.
    EXPECT_DOUBLE_EQ(HistoMorpho(2, 1), 231) << k.texte;
  }
}

TEST_F(MorphologyCount, NothingWithoutObjectsAndNoDataOutsideTheClasses) {
  ControlesMorpho c = controles();
  // With no rows the count stops without raising a message box.
  EXPECT_EQ(ComptageMorphologie(c, kToutes), IssueMorpho::SansObjets);
  EXPECT_TRUE(dialogs.shown.empty());

  // With min 1 and step 0.1, 1.5 lands in class 6, 20 in class 190 and 0.2 below class 1, so only
  // one row is counted.
  metsLignes({{.r = 1.5}, {.r = 20}, {.r = 0.2}});
  rangsPhases(1);
  ASSERT_EQ(ComptageMorphologie(c, kToutes), IssueMorpho::Fait);
  EXPECT_EQ(c.lblNtot, QStringLiteral("3/1"));
  // With min 30 every value falls below class 1.
  c.txtMin = QStringLiteral("30");
  dialogs.answerMsg(vbOK);
  EXPECT_EQ(ComptageMorphologie(c, kToutes), IssueMorpho::Vide);
  EXPECT_EQ(dialogs.lastMsg()->text, QString::fromUtf8("no data / pas de donnée"));
  EXPECT_EQ(c.lblNtot, QStringLiteral("3/0"));
  EXPECT_EQ(c.lblMin, QStringLiteral("0.20"));  // kept from the run before
}

TEST_F(MorphologyCount, EachMeasureReadsItsColumn) {
  metsLignes({{.r = 2.5, .rBoite = 3.25, .dEllipse = 4.7, .dBoite = 27.3}});
  rangsPhases(1);
  struct Cas {
    const char *liste, *titre, *titreAnglais, *valeur;
  };
  const Cas cas[] = {
      {"r", "rapport de forme", "shape ratio", "2.50"},
      {"r'", "allongement boîte", "box elongation", "3.25"},
      {"Ed", "dév. ellipse", "ellipse dev.", "1.05"},
      {"Rd", "dév. rectangle", "rectangle dev.", "1.27"},
  };
  for (const Cas& k : cas) {
    ControlesMorpho c = controles(QString::fromUtf8(k.liste));
    c.txtMin = QStringLiteral("0");
    // With min 0 every value falls inside the classes, so min, mean and max all show the single
    // row's value.
    ASSERT_EQ(ComptageMorphologie(c, kToutes), IssueMorpho::Fait) << k.liste;
    EXPECT_EQ(c.lblTitre, QString::fromUtf8(k.titre));
    EXPECT_EQ(c.lblMin, QString::fromLatin1(k.valeur));
    EXPECT_EQ(c.lblMoy, QString::fromLatin1(k.valeur));
    EXPECT_EQ(c.lblMax, QString::fromLatin1(k.valeur));
    // Only the title follows the language; it is reset so the next case starts in French.
    SetAnglais(true);
    ComptageMorphologie(c, kToutes);
    EXPECT_EQ(c.lblTitre, QString::fromUtf8(k.titreAnglais));
    SetAnglais(false);
  }
}

}  // namespace
