// The worker threads of the object count where a process limit lets only
// some of them start: the loops run every part once on those that did.
// In a child under a user of no account (the limit counts a user's
// processes, and none of root's).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/child_test.h"
#include "common/threads.h"
#include "objects/parallel.h"

using namespace zel;
using namespace zel::test;

TEST(ParallelLimits, WorkersThatCannotStartLeaveTheirPartsToTheOthers) {
  constexpr char kEnfant[] = "ZEL_FILS_LIMITES";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    const uid_t utilisateur = UtilisateurSansCompte();
    if (!utilisateur) GTEST_SKIP() << "a process limit that counts the child's threads alone needs root";
    // Eight threads asked for whatever the machine, seven of them workers.
    AttendReussite(RejoueSousUtilisateur(
        utilisateur, {{QString::fromLatin1(kEnfant), QStringLiteral("1")}, {QStringLiteral("ZEL_THREADS"), QStringLiteral("8")}},
        120));
    return;
  }

  // In the child: two threads more at most.
  ASSERT_EQ(NombreFils(), 8);
  const int avant = FilsProcessus();
  const rlimit limite{rlim_t(avant + 2), rlim_t(avant + 2)};
  ASSERT_EQ(setrlimit(RLIMIT_NPROC, &limite), 0);
  for (int parts : {1, 2, 7, 64, 2000})
    for (int lancement = 0; lancement < 5; ++lancement) {
      std::vector<int> fois(size_t(parts), 0);
      EnParallele(parts, [&](int i) { ++fois[size_t(i)]; });
      EXPECT_EQ(std::count(fois.begin(), fois.end(), 1), parts) << parts;
    }
  // The limit held: two workers started, not seven.
  EXPECT_EQ(FilsProcessus(), avant + 2);
}
