#pragma once
// The running test started again in a child process, for what must hold
// in a process of its own (limits, signals, a real display).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zel::test {

struct FinEnfant {
  int code = -1;  // the exit code, -1 when the child crashed or did not end by itself in its time
  QByteArray sortie;
};

// Starts the same test program on the running test alone, in the process
// the caller set up (environment, limits, a child modifier).
// `programme` is this test program unless another build of it is named.
inline void DemarreTestCourant(QProcess& p, const QString& programme = QCoreApplication::applicationFilePath()) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programme,
          {QStringLiteral("--gtest_filter=%1.%2")
               .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
}

// Waits for a child started so; one that has not ended within `secondes`
// is killed.
inline FinEnfant AttendFinEnfant(QProcess& p, int secondes = 300) {
  FinEnfant fin;
  if (p.waitForFinished(secondes * 1000) && p.exitStatus() == QProcess::NormalExit) fin.code = p.exitCode();
  else p.kill();
  p.waitForFinished();
  fin.sortie = p.readAll();
  return fin;
}

inline FinEnfant RejoueTestCourant(QProcess& p, const QString& programme = QCoreApplication::applicationFilePath()) {
  DemarreTestCourant(p, programme);
  return AttendFinEnfant(p);
}

// The same with these variables set in the child's environment, by one of
// which the child knows itself.
using Variables = std::vector<std::pair<QString, QString>>;

inline QProcessEnvironment EnvironnementAvec(const Variables& variables) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [nom, valeur] : variables) env.insert(nom, valeur);
  return env;
}

inline FinEnfant RejoueAvecVariables(const Variables& variables,
                                     const QString& programme = QCoreApplication::applicationFilePath()) {
  QProcess p;
  p.setProcessEnvironment(EnvironnementAvec(variables));
  return RejoueTestCourant(p, programme);
}

// One child a set of variables, `ensemble` of them at a time, each given
// `secondes` at most; their ends in the order of the sets.
inline std::vector<FinEnfant> RejoueEnParallele(const std::vector<Variables>& jeux, const QString& programme,
                                               int secondes = 300, size_t ensemble = 8) {
  std::vector<FinEnfant> fins;
  for (size_t premier = 0; premier < jeux.size(); premier += ensemble) {
    std::vector<std::unique_ptr<QProcess>> enfants;
    for (size_t i = premier; i < std::min(jeux.size(), premier + ensemble); ++i) {
      enfants.push_back(std::make_unique<QProcess>());
      enfants.back()->setProcessEnvironment(EnvironnementAvec(jeux[i]));
      DemarreTestCourant(*enfants.back(), programme);
    }
    for (auto& p : enfants) fins.push_back(AttendFinEnfant(*p, secondes));
  }
  return fins;
}

// The build of this test program without sanitizers where there is one
// (tests/CMakeLists.txt), where memory short anywhere answers as in the
// program; this program itself in a build without them.
inline QString ProgrammeSansSanitizers() {
#ifdef ZEL_TESTS_SANS_SANITIZERS
  return QStringLiteral(ZEL_TESTS_SANS_SANITIZERS);
#else
  return QCoreApplication::applicationFilePath();
#endif
}

// The same in that build.
inline FinEnfant RejoueSansSanitizers(const Variables& variables) {
  return RejoueAvecVariables(variables, ProgrammeSansSanitizers());
}

inline FinEnfant RejoueAvecVariable(const char* variable, const QString& valeur = QStringLiteral("1")) {
  return RejoueAvecVariables({{QString::fromLatin1(variable), valeur}});
}

// AddressSanitizer's options of this process with more after them, for a
// child's environment.
inline std::pair<QString, QString> OptionsAsan(const QString& ajout) {
  const QString actuelles = qEnvironmentVariable("ASAN_OPTIONS");
  return {QStringLiteral("ASAN_OPTIONS"), actuelles.isEmpty() ? ajout : actuelles + QLatin1Char(':') + ajout};
}

// A user id no account has, for a child whose process limit must count its
// own processes and threads alone: the limit counts all those of a user,
// and none of root's. 0 when this process cannot start a child as another
// user (it is not root). One id a test process, so that tests running at
// once do not count each other's.
inline uid_t UtilisateurSansCompte() {
  if (geteuid() != 0) return 0;
  return uid_t(61000 + getpid() % 4000);
}

// The program `p` starts runs as that user, without groups, with at most
// `processus` processes and threads (no limit for 0).
inline void DemarreSousUtilisateur(QProcess& p, uid_t utilisateur, rlim_t processus = 0) {
  p.setChildProcessModifier([utilisateur, processus] {
    const rlimit limite{processus, processus};
    if ((processus && setrlimit(RLIMIT_NPROC, &limite) != 0) || setgroups(0, nullptr) != 0 ||
        setgid(utilisateur) != 0 || setuid(utilisateur) != 0)
      _exit(126);
  });
}

// The running test started again as that user, with these variables set,
// given `secondes`; the leak check at its end, which would need a thread of
// its own under a process limit, left out.
inline FinEnfant RejoueSousUtilisateur(uid_t utilisateur, Variables variables, int secondes) {
  variables.push_back(OptionsAsan(QStringLiteral("detect_leaks=0")));
  QProcess p;
  p.setProcessEnvironment(EnvironnementAvec(variables));
  DemarreSousUtilisateur(p, utilisateur);
  DemarreTestCourant(p);
  return AttendFinEnfant(p, secondes);
}

// The child ran its test and it passed; its output otherwise.
inline void AttendReussite(const FinEnfant& fin) {
  EXPECT_EQ(fin.code, 0) << fin.sortie.toStdString();
  EXPECT_TRUE(fin.sortie.contains("[  PASSED  ] 1 test")) << fin.sortie.toStdString();
}

// The lines a child printed that start with `debut`.
inline QByteArrayList LignesEnfant(const QByteArray& sortie, const QByteArray& debut) {
  QByteArrayList r;
  for (const QByteArray& l : sortie.split('\n'))
    if (l.startsWith(debut)) r << l;
  return r;
}

// In a child of RejoueSousMemoiresRemplies: prints what its fresh memory
// holds.
inline void AfficheMemoireFraiche() {
  auto* essai = static_cast<volatile unsigned char*>(std::malloc(1 << 16));
  ASSERT_NE(essai, nullptr);
  std::printf("ZEL memoire %d\n", int(essai[1000]));
  std::free(const_cast<unsigned char*>(essai));
}

// The running test started again, `variable` set, in three children
// whose fresh memory is filled with 0, 85 and 170 (glibc's MALLOC_PERTURB_,
// AddressSanitizer's malloc_fill_byte): each must pass and print the same
// lines that start with `debut`, which are returned. The children's memory
// must differ (AfficheMemoireFraiche), or the fills would prove nothing.
inline QByteArrayList RejoueSousMemoiresRemplies(const char* variable, const QByteArray& debut) {
  std::vector<QByteArrayList> lignes;
  QByteArrayList memoire;
  for (int octet : {0, 85, 170}) {
    SCOPED_TRACE(octet);
    const FinEnfant fin = RejoueAvecVariables(
        {{QString::fromLatin1(variable), QStringLiteral("1")},
         {QStringLiteral("MALLOC_PERTURB_"), QString::number(octet)},
         OptionsAsan(QStringLiteral("malloc_fill_byte=%1:max_malloc_fill_size=%2").arg(octet).arg(1 << 30))});
    AttendReussite(fin);
    lignes.push_back(LignesEnfant(fin.sortie, debut));
    memoire << LignesEnfant(fin.sortie, "ZEL memoire ").value(0);
  }
  EXPECT_FALSE(memoire[1].isEmpty());
  EXPECT_NE(memoire[1], memoire[2]);
  EXPECT_EQ(lignes[1], lignes[0]);
  EXPECT_EQ(lignes[2], lignes[0]);
  return lignes[0];
}

}  // namespace zel::test
