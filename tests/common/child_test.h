#pragma once
// The running test started again in a child process, for what must hold
// in a process of its own (limits, signals, a real display).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <utility>
#include <vector>

namespace zel::test {

struct FinEnfant {
  int code = -1;  // the exit code, -1 when the child did not end by itself within five minutes
  QByteArray sortie;
};

// Starts the same test program on the running test alone, in the process
// the caller set up (environment, limits, a child modifier), and waits for
// it; a child that has not ended within five minutes is killed.
// `programme` is this test program unless another build of it is named.
inline FinEnfant RejoueTestCourant(QProcess& p, const QString& programme = QCoreApplication::applicationFilePath()) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programme,
          {QStringLiteral("--gtest_filter=%1.%2")
               .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
  FinEnfant fin;
  if (p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit) fin.code = p.exitCode();
  else p.kill();
  p.waitForFinished();
  fin.sortie = p.readAll();
  return fin;
}

// The same with these variables set in the child's environment, by one of
// which the child knows itself.
inline FinEnfant RejoueAvecVariables(const std::vector<std::pair<QString, QString>>& variables,
                                     const QString& programme = QCoreApplication::applicationFilePath()) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [nom, valeur] : variables) env.insert(nom, valeur);
  QProcess p;
  p.setProcessEnvironment(env);
  return RejoueTestCourant(p, programme);
}

// The same in the build of this test program without sanitizers where
// there is one (tests/CMakeLists.txt), where memory short anywhere answers
// as in the program; this program itself in a build without them.
inline FinEnfant RejoueSansSanitizers(const std::vector<std::pair<QString, QString>>& variables) {
#ifdef ZEL_TESTS_SANS_SANITIZERS
  return RejoueAvecVariables(variables, QStringLiteral(ZEL_TESTS_SANS_SANITIZERS));
#else
  return RejoueAvecVariables(variables);
#endif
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

// The child ran its test and it passed; its output otherwise.
inline void AttendReussite(const FinEnfant& fin) {
  EXPECT_EQ(fin.code, 0) << fin.sortie.toStdString();
  EXPECT_TRUE(fin.sortie.contains("[  PASSED  ] 1 test")) << fin.sortie.toStdString();
}

}  // namespace zel::test
