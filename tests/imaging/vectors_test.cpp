#include <gtest/gtest.h>

#include <algorithm>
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

// Entries are held packed (a point per entry, the other fields of the
// entries that are not line points apart): whatever is stored reads back
// the same, in order, through every cut and growth, across the 64-entry
// words of the marks.
TEST_F(VectorsTest, PackedEntriesReadBackAsStored) {
  std::vector<EntreeMeta> tout;
  for (int k = 0; k < 200; ++k) {
    const float x = float(k) * 0.37f, y = -float(k) / 3.0f;
    switch (k % 7) {
      case 0: tout.push_back(e(x, y, RGB(k, 2, 3), -1, int16_t(k + 1))); break;         // figure start
      case 3: tout.push_back(e(x, y, RGB(0, k, 0), RGB(9, 9, 9), -1)); break;           // path start
      case 5: tout.push_back(e(x, y, -(k + 1), -1, -1)); break;                          // text
      case 6: tout.push_back(k == 62 ? e(x, y, -1, 7, -1) : e(x, y, -1, -1, -1)); break;  // odd line point
      default: tout.push_back(e(x, y, -1, -1, -1));
    }
  }
  EntreesMeta l;
  l = tout;
  ASSERT_EQ(l.size(), tout.size());
  EXPECT_TRUE(std::equal(l.begin(), l.end(), tout.begin(), tout.end()));
  for (size_t n : {130u, 65u, 64u, 63u, 1u, 0u}) {
    EntreesMeta c = l;
    c.resize(n);
    EXPECT_TRUE(std::equal(c.begin(), c.end(), tout.begin(), tout.begin() + long(n))) << n;
    // Cut, then filled again: the same as stored at once.
    for (size_t k = n; k < tout.size(); ++k) c.push_back(tout[k]);
    EXPECT_EQ(c, l) << n;
  }
  EntreesMeta g = {e(1, 2, 5, -1, 2)};
  g.resize(70);
  ASSERT_EQ(g.size(), 70u);
  EXPECT_EQ(g[0], e(1, 2, 5, -1, 2));
  EXPECT_EQ(g[69], EntreeMeta{});

  // Line points in one go are line points one by one.
  const float xy[] = {1, 2, 3.5f, 4, 1.0f / 3.0f, 0.1f};
  ResetAllState();
  MetaDebut = kTrue;
  MetaDeplacement(0, 0, 0, -1, 4);
  for (int k = 0; k < 3; ++k) MetaLigne(xy[2 * k], xy[2 * k + 1]);
  const ListeMeta uneParUne = ListeMetaVive;
  MetaDebut = kTrue;
  MetaDeplacement(0, 0, 0, -1, 4);
  MetaLignes(xy, 3);
  EXPECT_EQ(nMeta, 4);
  EXPECT_EQ(ListeMetaVive, uneParUne);
}

// The long records move into their saved list and keep no room in the live
// list; a record of about the same size takes the room of the saved list it
// replaces and still holds only its own entries.
TEST_F(VectorsTest, LongRecordsMoveWithoutSpareRoom) {
  auto enregistre = [](int n, float x) {
    MetaCommence(kListeFormesImage, 100, 100, true);
    MetaPrevoit(size_t(n), 1, kListeFormesImage);
    MetaDeplacement(x, x, RGB(1, 2, 3), -1, n);
    for (int k = 1; k < n; ++k) MetaLigne(x + float(k), x);
    MetaTransfereListe(kListeFormesImage);
  };
  enregistre(300, 1);
  const ListeMeta premier = ListesMeta(kListeFormesImage);
  ASSERT_EQ(premier.Longueur(), 300);
  EXPECT_EQ(ListeMetaVive.entrees.capacity(), 0u);

  enregistre(280, 2);
  const ListeMeta& second = ListesMeta(kListeFormesImage);
  ASSERT_EQ(second.Longueur(), 280);
  EXPECT_EQ(second(1), e(96, 96, RGB(1, 2, 3), -1, 280));
  EXPECT_EQ(second(280), e(281 * 48, 96, -1, -1, -1));
  EXPECT_EQ(second.entrees.capacity(), 300u);  // the room of the first
  EXPECT_EQ(ListeMetaVive.entrees.capacity(), 0u);

  // Far smaller: new room, so that the large one is given back.
  enregistre(10, 3);
  EXPECT_EQ(ListesMeta(kListeFormesImage).entrees.capacity(), 10u);
  EXPECT_EQ(ListesMeta(kListeFormesImage)(10), e(12 * 48, 144, -1, -1, -1));
}
