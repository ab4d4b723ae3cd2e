#include <gtest/gtest.h>

#include "intercepts/counting_frame.h"
#include "intercepts/count_state.h"
#include "shared/numbers.h"
#include "tests/intercepts/fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

using CadreTest = InterceptTest;

TEST_F(CadreTest, FilterFromItsListText) {
  struct {
    const char* texte;
    std::vector<int> poids;
    int h, seuil;
  } cases[] = {
      {"10", {1, 3, 6, 8, 9, 9, 8, 6, 3, 1}, 5, 27},
      {"8", {1, 3, 5, 6, 6, 5, 3, 1}, 4, 15},
      {"6", {1, 3, 4, 4, 3, 1}, 3, 8},
      {"12", {1, 3, 4, 4, 3, 1}, 3, 8},  // any other text: the 6-point filter
  };
  for (const auto& c : cases) {
    InitialiseFiltre(c.texte, "6");
    EXPECT_EQ(DemiFiltre, c.h) << c.texte;
    EXPECT_EQ(SeuilFiltre, c.seuil) << c.texte;
    for (size_t k = 0; k < c.poids.size(); ++k) EXPECT_EQ(PoidsFiltre(int(k)), c.poids[k]) << c.texte << " " << k;
    EXPECT_EQ(PasCSD, 6);
  }
  // A wider filter's tail stays where a narrower one does not reach.
  EXPECT_EQ(PoidsFiltre(9), 1);
}

struct CasCadre {
  const char* nom;
  int w, h;
  const char* filtre;
  std::vector<QString> marges;    // left, top, right, bottom as typed
  std::vector<QString> reponses;  // input boxes answered in order ("" = Cancel)
  std::vector<QString> boites;    // the boxes afterwards
  double ext[4], cpt[4];          // Cadres rows 1 and 2
  std::vector<QString> questions; // prompts shown
};

TEST_F(CadreTest, MarginsGiveTheOuterAndCountingFrames) {
  const CasCadre cases[] = {
      {"all zero, filter 6", 100, 80, "6", {"0", "0", "0", "0"}, {}, {"0", "0", "0", "0"},
       {0, 0, 100, 80}, {4, 4, 92, 72}, {}},
      // -5 is raised to 0, 12.5 rounds to 12, "abc" is asked for.
      {"negative, fraction, letters", 100, 80, "6", {"-5", "12.5", "abc", "0"}, {"7"}, {"0", "12.5", "7", "0"},
       {0, 12, 93, 68}, {4, 16, 85, 60}, {"Droite :"}},
      {"cancel asks again", 100, 80, "6", {"abc", "0", "0", "x"}, {"", "3", "2"}, {"3", "0", "0", "2"},
       {3, 0, 97, 78}, {7, 4, 89, 70}, {"Gauche :", "Gauche :", "Bas :"}},
      // Margins limited to D - 2h = 190 and a frame of at least 4h = 20.
      {"frame moved left", 200, 80, "10", {"150", "0", "40", "0"}, {}, {"130", "0", "40", "0"},
       {130, 0, 30, 80}, {136, 6, 18, 68}, {}},
      {"frame becomes the first strip", 200, 80, "10", {"10", "0", "185", "0"}, {}, {"0", "0", "180", "0"},
       {0, 0, 20, 80}, {6, 6, 8, 68}, {}},
      {"margin above the limit", 100, 80, "6", {"500", "0", "0", "1e300"}, {}, {"82", "0", "0", "68"},
       {82, 0, 18, 12}, {86, 4, 10, 4}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nom);
    ResetAllState();
    dialogs.shown.clear();
    ImageBlanche(c.w, c.h);
    vue.filtre = c.filtre;
    for (int m = 0; m < 4; ++m) vue.marges[m] = c.marges[size_t(m)];
    for (const auto& r : c.reponses) dialogs.answerInput(r.isEmpty() ? std::nullopt : std::optional<QString>(r));
    vue.cadresVisibles = false;
    ASSERT_TRUE(CadreComptage());
    for (int m = 0; m < 4; ++m) EXPECT_EQ(vue.marges[m], c.boites[size_t(m)]) << m;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Cadres(1, k), c.ext[k]) << "outer " << k;
      EXPECT_EQ(Cadres(2, k), c.cpt[k]) << "counting " << k;
    }
    ASSERT_EQ(dialogs.shown.size(), c.questions.size());
    for (size_t i = 0; i < c.questions.size(); ++i) {
      EXPECT_EQ(dialogs.shown[i].text, c.questions[i]);
      EXPECT_EQ(dialogs.shown[i].title, "Cadre");
    }
    EXPECT_TRUE(vue.cadresVisibles);
  }
}

TEST_F(CadreTest, EnglishPromptsAndTooSmallImages) {
  ImageBlanche(100, 80);
  SetAnglais(true);
  vue.filtre = "6";
  vue.marges[1] = "?";
  dialogs.answerInput("1");
  ASSERT_TRUE(CadreComptage());
  EXPECT_EQ(dialogs.shown.at(0).text, "Top :");

  // 4h = 20 pixels are needed with filter 10: nothing is written.
  ResetAllState();
  dialogs.shown.clear();
  ImageBlanche(19, 80);
  vue.filtre = "10";
  vue.marges[1] = "abc";
  vue.cadresVisibles = false;
  EXPECT_FALSE(CadreComptage());
  EXPECT_EQ(dialogs.countMsg("Image too small for the counting filter"), 1);
  EXPECT_EQ(vue.marges[1], "abc");
  EXPECT_EQ(Cadres(1, 2), 0);
  EXPECT_FALSE(vue.cadresVisibles);
}

// 100 x 80 image, filter 6, margins 0: counting frame (4, 4, 92, 72). Without
// the half-filter option columns 5..95 and rows 5..75 are counted (91 x 71)
// against the whole image (8000); with it columns and rows 9..91 x 9..71.
TEST_F(CadreTest, PixelCountsWithAndWithoutTheHalfFilterOption) {
  struct {
    bool trame;
    double noir, rouge, cadre;
    QString labels[3];
  } cases[] = {
      {false, 91 * 71 - 100, 100, 8000, {"79.5%", "1.2%", "79.5%"}},  // 1.25 halves to even
      {true, 83 * 63 - 100, 100, 83 * 63, {"98.1%", "1.9%", "98.1%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trame);
    ResetAllState();
    ImageBlanche(100, 80);
    Rectangle(0, 0, 99, 79, kBlack);
    Rectangle(20, 30, 29, 39, kRouge);
    Phases({kBlack, kRouge, kBlack});  // two slots of one colour both count it
    vue.filtre = "6";
    vue.trame = c.trame;
    ASSERT_TRUE(CadreComptage());
    ComptagePixels();
    EXPECT_EQ(NpixPhase(0), c.noir);
    EXPECT_EQ(NpixPhase(1), c.rouge);
    EXPECT_EQ(NpixPhase(2), c.noir);
    EXPECT_EQ(NpixCadre, c.cadre);
    EXPECT_EQ(NpixPhase(8), 2 * c.noir + c.rouge);
    EXPECT_EQ(SurfAnalyse(1), c.cadre);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(vue.labelModeI[k], c.labels[k]) << k;
    for (int k = 3; k < 8; ++k) EXPECT_EQ(vue.labelModeI[k], "") << k;
    // A second count of the same image gives the same total.
    const double total = NpixPhase(8);
    ComptagePixels();
    EXPECT_EQ(NpixPhase(8), total);
  }
}

TEST_F(CadreTest, MaskPhaseBoundaryPixelsAndFailures) {
  // Left half the mask phase (slot 2), right half black with a red block.
  ImageBlanche(100, 80);
  Rectangle(0, 0, 49, 79, kVert);
  Rectangle(50, 0, 99, 79, kBlack);
  Rectangle(60, 30, 69, 39, kRouge);
  Phases({kBlack, kRouge, kVert}, true);
  vue.filtre = "6";
  vue.masque = true;
  vue.labelModeI[7] = "old";
  ASSERT_TRUE(CadreComptage());
  ComptagePixels();
  EXPECT_EQ(NpixPhase(2), 45 * 71);  // columns 5..49
  EXPECT_EQ(NpixPhase(0), 46 * 71 - 100);
  EXPECT_EQ(SurfAnalyse(1), 8000 - 45 * 71);
  EXPECT_EQ(NpixPhase(8), 46 * 71);
  EXPECT_EQ(vue.labelModeI[2], "39.9%");  // of the whole reference
  EXPECT_EQ(vue.labelModeI[0], "65.9%");  // 3166 / 4805
  EXPECT_EQ(vue.labelModeI[1], "2.1%");
  EXPECT_EQ(vue.labelModeI[7], "");

  // Boundary pixels of the objects join the shares when asked for.
  vue.masque = false;
  vue.bord = true;
  Phases({kBlack, kRouge});
  niobj = 1;
  TabPhases(0, 5) = 39;
  ComptagePixels();
  EXPECT_EQ(vue.labelModeI[0], Pourcentage(46 * 71 - 100 + 39, 8000));
  EXPECT_EQ(Pourcentage(3200, 8000), "40%");

  // No phase defined.
  SetAnglais(true);
  NomaxPhase = NbmaxPhases = -1;
  NpixPhase(8) = 5;
  ComptagePixels();
  EXPECT_EQ(dialogs.countMsg("please select a valid color"), 1);
  EXPECT_EQ(NpixPhase(8), 0);

  // Half-filter option on the smallest frame (W = 4h): nothing to count.
  Phases({kBlack, kRouge});
  vue.trame = true;
  vue.marges[2] = "88";
  ASSERT_TRUE(CadreComptage());
  ComptagePixels();
  EXPECT_EQ(dialogs.countMsg("err. prog.???"), 1);
  EXPECT_EQ(NpixCadre, 0);
  EXPECT_EQ(NpixPhase(8), 0);
}

}  // namespace
