// Random damage to a written session never crashes the reader: every byte
// change, insertion, deletion or truncation is either refused or read into a
// consistent state.
#include <gtest/gtest.h>

#include <QByteArray>
#include <random>

#include "common/test_env.h"
#include "session_reference.h"
#include "session_state.h"
#include "shared/state.h"
#include "workfiles/session_format.h"
#include "workfiles/session_reader.h"
#include "workfiles/session_writer.h"

namespace zel {
namespace {

class SessionFuzz : public test::AppTest {};

TEST_F(SessionFuzz, TwentyThousandMutationsNeverCrashTheReader) {
  test::BuildState({9, 5, 3, 2, 4, true, 30, 6, 77});
  SessionData src = SessionDataFromState(DefaultSessionWindows().read());
  const QByteArray newest = EncodeSession(src);
  ASSERT_GT(newest.size(), 1000);
  // An old file too: colour pairs, margins among the intercepts.
  test::RefSession old;
  old.tag = "ZEL 2000 b";
  old.image = true;
  old.line = "Image dm3";
  old.xmax = 6;
  old.ymax = 4;
  old.phaseColour[0] = 255;
  old.phaseColour[1] = 65280;
  for (int i = 0; i < 24; ++i) {
    old.pixels.push_back(i % 5 < 2 ? std::array<uint8_t, 3>{0, 0, 255} : std::array<uint8_t, 3>{0, 255, 0});
    old.map.push_back(i % 3);
  }
  old.objects = true;
  old.niobj = 2;
  for (auto& row : old.tab) row = {-1, 0, 1, 1, 0};
  old.obj.assign(4 * 24, 3.0);
  old.intercepts = true;
  old.n = 1;
  old.pas = 45;
  old.interligne = 2;
  old.lmax = 3;
  old.rows = 2;
  const std::string oldBytes = test::RefWrite(old);
  const QByteArray legacy(oldBytes.data(), qsizetype(oldBytes.size()));
  {
    SessionData d;
    ASSERT_EQ(DecodeSession(legacy, d).status, SessionStatus::Ok);
  }

  std::mt19937 rng(20240611u);
  auto below = [&](qsizetype n) { return qsizetype(rng() % uint32_t(std::max<qsizetype>(n, 1))); };
  int ok = 0, refused = 0, applied = 0;
  for (int i = 0; i < 20000; ++i) {
    QByteArray b = i % 2 ? legacy : newest;
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 8) {
        case 0: b.truncate(below(b.size())); break;
        case 1: b.insert(below(b.size() + 1), char(rng())); break;
        case 2: if (!b.isEmpty()) b.remove(below(b.size()), 1 + below(8)); break;
        default:
          if (!b.isEmpty()) b[below(b.size())] = char(rng());
          break;
      }
    }
    SessionData d;
    SessionReadResult r = DecodeSession(b, d);
    if (r.status != SessionStatus::Ok) {
      ++refused;
      continue;
    }
    ++ok;
    // Now and then the rows are checked first and decoded afterwards, as a
    // reading from a file does, and the result becomes the current session.
    if (i % 16 == 0) {
      SessionData checked;
      ASSERT_EQ(DecodeSession(b.constData(), size_t(b.size()), checked, {}, nullptr, SessionRows::Check).status,
                SessionStatus::Ok);
      if (d.hasImage) {
        Arr2<Pixel24> image;
        Arr2<int32_t> carte;
        ASSERT_TRUE(DecodeSessionRows(b.constData(), size_t(b.size()), checked, image, carte));
        ASSERT_EQ(image, d.image);
        ASSERT_EQ(carte, d.carte);
      }
      AppliqueSession(d);
      ++applied;
      ASSERT_EQ(Image.hi1(), Xpad - 1);
      ASSERT_EQ(Carte.hi2(), Ymax - 1);
      ASSERT_GE(NbmaxPhases, -1);
      ASSERT_LE(NbmaxPhases, 7);
      ASSERT_GE(NomaxPhase, -1);
      ASSERT_LE(NomaxPhase, 7);
      ASSERT_LE(CSDLmax, 128);
      ASSERT_LE(niobj + 2, niobjmax + 2);
    }
  }
  EXPECT_GT(ok, 100);
  EXPECT_GT(refused, 100);
  EXPECT_GT(applied, 10);
}

}  // namespace
}  // namespace zel
