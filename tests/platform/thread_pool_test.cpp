#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <QThread>

#include "common/threads.h"
#include "platform/thread_pool.h"

using namespace zel;
using zel::test::AttendFils;
using zel::test::FilsProcessus;

// The platform converts a large picture in parts on its pool: the kept
// threads take every part, whatever the core count, and no other thread of
// the pool is started for them, the second time either.
TEST(ThreadPool, TheKeptThreadsConvertEveryPartOfALargePictureAndNoOtherStarts) {
  GardeFilsPlateforme();
  GardeFilsPlateforme();
  const int gardes = std::min(QThread::idealThreadCount(), 2);
  ASSERT_TRUE(AttendFils("Thread (pooled)", gardes));

  constexpr int kL = 1500, kH = 1100;  // some 25 parts
  QImage source(kL, kH, QImage::Format_ARGB32);
  for (int y = 0; y < kH; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(source.scanLine(y));
    for (int x = 0; x < kL; ++x) ligne[x] = qRgb(x & 255, y & 255, (x * 7 + y * 3) & 255);
  }
  for (int fois = 0; fois < 2; ++fois) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    int faux = 0;
    for (int y = 0; y < kH; ++y) {
      const uchar* p = rgb.constScanLine(y);
      for (int x = 0; x < kL; ++x, p += 3)
        faux += p[0] != (x & 255) || p[1] != (y & 255) || p[2] != ((x * 7 + y * 3) & 255);
    }
    EXPECT_EQ(faux, 0) << "conversion " << fois;
  }
  EXPECT_EQ(FilsProcessus("Thread (pooled)"), gardes);
}
