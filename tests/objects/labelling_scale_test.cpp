// The image width and the pixel size before "Calcul", and the key filter of
// the numeric boxes.
#include "common/test_env.h"
#include "objects/width_and_scale.h"
#include "shared/state.h"

using namespace zel;

namespace {

// With a 1000-pixel-wide image, a width w in centimetres gives Echelle = w / 1000.
class LabellingScale : public zel::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Xmax = 1000;
    Ymax = 800;
  }
};

TEST_F(LabellingScale, NoImageShowsTheSizesAndAsksNothing) {
  // With no image, LargeurEtEchelle returns false after one size message. It still rewrites the
  // comma in the width box as a dot, while the scale label and Echelle stay as they were.
  Xmax = Ymax = 0;
  QString w = QStringLiteral("3,5"), e = QStringLiteral("old");
  EXPECT_FALSE(LargeurEtEchelle(w, e));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Xmax=0 Ymax=0?????????")), 1);
  EXPECT_EQ(w, QStringLiteral("3.5"));  // normalised all the same
  EXPECT_EQ(e, QStringLiteral("old"));
  EXPECT_EQ(Echelle, 1.0);
}

// Each case gives the box text and the queued answers. The question is asked once per answer, and
// each rejected answer is followed by one error message. For example, "" with answers "", "abc",
// "10" gives three inputs, two messages and Echelle = 0.01.
TEST_F(LabellingScale, WidthIsAskedUntilANumberAboveZero) {
  struct Case {
    const char* box;
    std::vector<const char*> answers;
    double width;
  } cases[] = {
      {"", {"", "abc", "10"}, 10},
      {"-", {"0", "-5", "4"}, 4},
      {"letters", {"8"}, 8},
      {"0", {"2.5"}, 2.5},
      {"12", {}, 12},
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    for (const char* a : c.answers) dialogs.answerInput(QString::fromLatin1(a));
    QString w = QString::fromLatin1(c.box), e;
    ASSERT_TRUE(LargeurEtEchelle(w, e)) << c.box;
    int inputs = 0, errors = 0;
    for (const auto& s : dialogs.shown) {
      if (s.kind == QLatin1String("input")) {
        ++inputs;
        EXPECT_EQ(s.text, QStringLiteral("Largeur de l'image en centimètres?"));
        EXPECT_EQ(s.title, QStringLiteral("Missing scale"));
      } else if (s.kind == QLatin1String("msg")) {
        ++errors;
        EXPECT_EQ(s.text, QStringLiteral("Largeur de l'image en centimètres?"));
      }
    }
    EXPECT_EQ(inputs, int(c.answers.size())) << c.box;
    EXPECT_EQ(errors, std::max(0, int(c.answers.size()) - 1)) << c.box;
    EXPECT_DOUBLE_EQ(Echelle, c.width / 1000) << c.box;
    EXPECT_DOUBLE_EQ(SurfPixel, Echelle * Echelle);
    EXPECT_EQ(w.toDouble(), c.width);
  }
}

TEST_F(LabellingScale, LocaleCommaInTheWidthAndTheLabel) {
  // The display separator is a comma and the file separator a dot. The width is shown with a comma
  // and the label with six decimals: 2.5 / 1000 = 0.0025.
  DécimaleV = QStringLiteral(",");
  DécimaleF = QStringLiteral(".");
  QString w = QStringLiteral("2.5"), e;
  ASSERT_TRUE(LargeurEtEchelle(w, e));
  EXPECT_EQ(w, QStringLiteral("2,5"));
  EXPECT_DOUBLE_EQ(Echelle, 0.0025);
  EXPECT_EQ(e, QStringLiteral("0,002500"));
  // Enter in the width box recomputes it while an image is loaded.
  EXPECT_TRUE(EchelleDepuisLargeur(QStringLiteral("20"), QStringLiteral("1000"), e));
  EXPECT_EQ(e, QStringLiteral("0,020000"));
  // Failing calls leave Echelle at the 0.02 of the last successful one: 20 cm over 1000 pixels.
  EXPECT_FALSE(EchelleDepuisLargeur(QStringLiteral("20"), QString(), e));
  EXPECT_FALSE(EchelleDepuisLargeur(QStringLiteral("-"), QStringLiteral("1000"), e));
  EXPECT_DOUBLE_EQ(Echelle, 0.02);
}

// In every case, the caret flag is set exactly when the filtered text differs from the input.
TEST_F(LabellingScale, KeyFilter) {
  DécimaleV = QStringLiteral(",");
  DécimaleF = QStringLiteral(".");
  struct Case {
    const char* before;
    bool lone;  // a lone sign or separator may stay
    const char* after;
    bool caret;
  } cases[] = {
      {"1.", true, "1,", true},   {"1,5", true, "1,5", false}, {"12x", false, "12", true},
      {"1x2", true, "1x", true},  {"-", true, "-", false},     {"-", false, "", true},
      {"+", true, "+", false},    {",", true, ",", false},     {".", false, "", true},
      {"", false, "", false},     {"1e", true, "1", true},     {"-1,5e3", false, "-1,5e3", false},
  };
  for (const Case& c : cases) {
    bool caret = false;
    EXPECT_EQ(FiltreNumerique(QString::fromLatin1(c.before), c.lone, &caret), QString::fromLatin1(c.after)) << c.before;
    EXPECT_EQ(caret, c.caret) << c.before;
  }
}

TEST_F(LabellingScale, PixelAndDpiUnits) {
  Xmax = 640;
  QString w = QStringLiteral("3"), e;
  // The pixel unit puts the width in pixels and makes Echelle and SurfPixel 1.
  UnitePixel(w, e);
  EXPECT_EQ(w, QStringLiteral("640"));
  EXPECT_EQ(e, QStringLiteral("1"));
  EXPECT_EQ(Echelle, 1);
  EXPECT_EQ(SurfPixel, 1);

  Xmax = 1000;
  w = QStringLiteral("640");
  // At 254 dots per inch, a pixel is 2.54 / 254 = 0.01 cm, so 1000 pixels give a width of 10.
  dialogs.answerInput(QStringLiteral("254"));
  ASSERT_TRUE(UniteDpi(w, e));
  EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("Points par pouce ?"));
  EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("DPI"));
  EXPECT_DOUBLE_EQ(Echelle, 0.01);
  EXPECT_EQ(e, QStringLiteral("0.010000"));
  EXPECT_EQ(w, QStringLiteral("10"));

  // An empty, non-numeric or zero answer makes UniteDpi fail and leaves both boxes and Echelle
  // unchanged.
  for (const char* bad : {"", "abc", "0"}) {
    dialogs.answerInput(QString::fromLatin1(bad));
    QString w2 = w, e2 = e;
    EXPECT_FALSE(UniteDpi(w2, e2)) << bad;
    EXPECT_EQ(w2, w);
    EXPECT_EQ(e2, e);
    EXPECT_DOUBLE_EQ(Echelle, 0.01);
  }
}

}  // namespace
