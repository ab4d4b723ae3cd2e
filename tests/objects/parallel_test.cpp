// The worker threads of the object count: every part of a loop runs once,
// and all of them are over when the loop returns, launch after launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "objects/parallel.h"

using namespace zel;

namespace {

TEST(Parallel, EveryPartOnceAndAllDoneOnReturn) {
  for (int parts : {0, 1, 2, 7, 64, 2000})
    for (int lancement = 0; lancement < 20; ++lancement) {
      std::vector<int> fois(size_t(parts), 0);  // each part writes its own entry
      EnParallele(parts, [&](int i) {
        volatile int travail = 0;
        while (travail < 2000) {
          const int suivant = travail + 1;
          travail = suivant;
        }
        ++fois[size_t(i)];
      });
      EXPECT_EQ(std::count(fois.begin(), fois.end(), 1), parts) << parts;
    }
}

}  // namespace
