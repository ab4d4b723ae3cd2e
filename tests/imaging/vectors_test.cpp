#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/test_env.h"
#include "imaging/symbols.h"
#include "imaging/vectors.h"
#include "platform/surface.h"
#include "shared/errors.h"
#include "shared/state.h"
#include "shared/types.h"

using namespace zel;

namespace {

class VectorsTest : public zel::test::AppTest {};

EntreeMeta e(float x, float y, int32_t kind, int32_t fill, int16_t count) { return EntreeMeta{x, y, kind, fill, count}; }

}  // namespace

// What the appends leave in the live list, from a known starting state.
TEST_F(VectorsTest, AppendsEncodeTheirEntries) {
  struct Case {
    const char* what;
    std::function<void()> record;
    std::vector<EntreeMeta> entries;
    std::vector<QString> texts;  // the live text table afterwards ("" = empty slot)
  };
  const Case cases[] = {
      {"a restart drops what came before",
       [] {
         MetaLigne(7, 7);
         MetaLigne(8, 8);
         MetaDebut = kTrue;
         MetaLigne(2, 3);
       },
       {e(96, 144, -1, -1, -1)},
       {}},
      {"a path start and its line",
       [] {
         MetaDebut = kTrue;
         MetaDeplacement(10, 20, 255, -1, -1);
         MetaLigne(30, 20);
       },
       {e(480, 960, 255, -1, -1), e(1440, 960, -1, -1, -1)},
       {}},
      {"a filled figure keeps its fill and count",
       [] {
         MetaDebut = kTrue;
         MetaDeplacement(1, 2, RGB(0, 0, 255), RGB(255, 255, 255), 3);
       },
       {e(48, 96, RGB(0, 0, 255), RGB(255, 255, 255), 3)},
       {}},
      {"texts go on counting across a restart",
       [] {
         nMetaTextes = 5;
         ListeMetaVive.MetaTextes.resize(1);
         MetaDebut = kTrue;
         MetaTexte(1, 1, QStringLiteral("a"));
         MetaTexte(2, 2, QStringLiteral("b"));
       },
       {e(48, 48, -7, -1, -1), e(96, 96, -8, -1, -1)},
       {"", "", "", "", "", "a", "b"}},
      // 1/3 in single precision times 48 is 16.0000005 in double but 16 in single.
      {"single precision", [] {
         MetaDebut = kTrue;
         MetaLigne(1.0f / 3.0f, 0.5f);
       },
       {e(16, 24, -1, -1, -1)},
       {}},
  };
  for (const Case& c : cases) {
    ResetAllState();
    c.record();
    EXPECT_EQ(nMeta, int32_t(c.entries.size())) << c.what;
    ASSERT_EQ(ListeMetaVive.entrees.size(), c.entries.size()) << c.what;
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(ListeMetaVive.entrees[i], c.entries[i]) << c.what << " " << i;
    if (!c.texts.empty()) {
      EXPECT_EQ(nMetaTextes, int32_t(c.texts.size())) << c.what;
      ASSERT_EQ(ListeMetaVive.MetaTextes.size(), c.texts.size()) << c.what;
      for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(ListeMetaVive.MetaTextes[i], c.texts[i]) << c.what;
    }
  }
}

TEST_F(VectorsTest, CountsBeyondSixteenBitsAreRefusedWithoutAnEntry) {
  MetaDebut = kTrue;
  MetaLigne(1, 1);
  MetaDeplacement(0, 0, 0, -1, 32767);
  EXPECT_EQ(ListeMetaVive(2).MetaStyle, 32767);
  for (int32_t count : {32768, -32769}) {
    try {
      MetaDeplacement(0, 0, 0, -1, count);
      ADD_FAILURE() << count << " accepted";
    } catch (const RuntimeError& err) {
      EXPECT_EQ(err.number, 6);
    }
  }
  EXPECT_EQ(nMeta, 2);
  EXPECT_EQ(ListeMetaVive.Longueur(), 2);
}

// A recording copies into its own saved list only; one that records nothing
// leaves its list as it was.
TEST_F(VectorsTest, RecordingsFillTheirSavedLists) {
  MetaCommence(kListeRosesIntercepts, 320, 240);
  MetaDeplacement(1, 1, 0, -1, -1);
  MetaLigne(2, 2);
  MetaTexte(3, 3, QStringLiteral("N"));
  MetaEnregistreListe(kListeRosesIntercepts);
  const ListeMeta rose = ListesMeta(kListeRosesIntercepts);
  ASSERT_EQ(rose.Longueur(), 3);
  EXPECT_EQ(rose(3).MetaCouleur, -2);
  ASSERT_EQ(rose.MetaTextes.size(), 1u);
  EXPECT_EQ(rose.MetaTextes[0], QStringLiteral("N"));
  EXPECT_EQ(TailleFenetres(0, kListeRosesIntercepts), 320.0f);
  EXPECT_EQ(TailleFenetres(1, kListeRosesIntercepts), 240.0f);

  // A later figure of another kind.
  MetaCommence(kListeTenseurMoyen, 500, 500);
  MetaDeplacement(5, 5, 0, -1, 2);
  MetaLigne(6, 6);
  MetaTexte(7, 7, QStringLiteral("T"));
  MetaEnregistreListe(kListeTenseurMoyen);
  const ListeMeta& tenseur = ListesMeta(kListeTenseurMoyen);
  ASSERT_EQ(tenseur.Longueur(), 3);
  EXPECT_EQ(tenseur(1).MetaX, 240.0f);
  // Its text is the second since the count was last zeroed: slot 2, kind -3.
  EXPECT_EQ(tenseur(3).MetaCouleur, -3);
  ASSERT_EQ(tenseur.MetaTextes.size(), 2u);
  EXPECT_EQ(tenseur.MetaTextes[1], QStringLiteral("T"));
  EXPECT_EQ(ListesMeta(kListeRosesIntercepts), rose);

  // Nothing recorded: the saved list stays.
  MetaCommence(kListeRosesIntercepts, 10, 10);
  MetaEnregistreListe(kListeRosesIntercepts);
  EXPECT_EQ(ListesMeta(kListeRosesIntercepts), rose);

  // The shapes on the image start their counts again.
  MetaCommence(kListeFormesImage, 640, 480, true);
  MetaTexte(0, 0, QStringLiteral("1"));
  MetaEnregistreListe(kListeFormesImage);
  EXPECT_EQ(ListesMeta(kListeFormesImage)(1).MetaCouleur, -2);
  EXPECT_EQ(ListesMeta(kListeFormesImage).Longueur(), 1);
}
