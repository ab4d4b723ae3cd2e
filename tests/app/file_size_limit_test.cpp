// The program under a file-size limit (ulimit -f), started as a user starts
// it: the signal a write past the limit raises is at its default until the
// program itself sets it aside, so a save too large fails with its reason
// instead of ending the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

#include "app/application.h"
#include "app/frmContact.h"
#include "app_fixture.h"
#include "common/files.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr rlim_t kLimite = 40 * 1024;
constexpr char kDossierEnfant[] = "ZEL_FILE_SIZE_LIMIT_DIR";

bool signalParDefaut() {
  struct sigaction a {};
  return sigaction(SIGXFSZ, nullptr, &a) == 0 && a.sa_handler == SIG_DFL;
}
bool signalIgnore() {
  struct sigaction a {};
  return sigaction(SIGXFSZ, nullptr, &a) == 0 && a.sa_handler == SIG_IGN;
}

// A child starts with the limit and the signal at its default, whatever
// the parent's.
void enfantLimite(QProcess& p) {
  p.setChildProcessModifier([] {
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = kLimite;
    setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, SIG_DFL);
  });
  p.setProcessChannelMode(QProcess::MergedChannels);
}

// Whether the process ignores SIGXFSZ, from what the system shows of it.
bool ignoreSelonLeSysteme(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& ligne : f.readAll().split('\n'))
    if (ligne.startsWith("SigIgn:")) return (ligne.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1;
  return false;
}

using FileSizeLimit = MainWindowTest;

}  // namespace

// The program built for the user, started with the limit: once running it
// has the signal set aside.
TEST_F(FileSizeLimit, TheRunningProgramIgnoresTheSignal) {
  const QString programme = QStringLiteral(ZEL_BINARY_DIR "/zelvane");
  ASSERT_TRUE(QFile::exists(programme));
  const QString maison = TempDir();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", maison);
  env.insert("XDG_CONFIG_HOME", maison + "/config");
  env.insert("XDG_DATA_HOME", maison + "/data");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  QProcess p;
  enfantLimite(p);
  p.setProcessEnvironment(env);
  p.start(programme, {});
  ASSERT_TRUE(p.waitForStarted(30000));
  QElapsedTimer t;
  t.start();
  bool ignore = false;
  while (!(ignore = ignoreSelonLeSysteme(p.processId())) && t.elapsed() < 60000 && p.state() == QProcess::Running)
    QThread::msleep(20);
  EXPECT_TRUE(ignore) << p.readAll().toStdString();
  p.kill();
  p.waitForFinished(10000);
}

// A session of more than the limit saved over an older one from the File
// menu: the message names the file and the reason, the old file stays,
// no temporary is left, and the program goes on to its normal end.
TEST_F(FileSizeLimit, ASaveOverTheLimitSaysSoAndTheProgramGoesOn) {
  if (!qEnvironmentVariableIsSet(kDossierEnfant)) {
    const QString dossier = TempDir();
    const QByteArray ancien = QByteArray("ancien ") + QByteArray(5000, 'a');
    PoseFichier(dossier + "/travail.zel", ancien);
    // 160 x 120 pixels: its session takes more than the limit (the picture
    // is written here, the child cannot).
    PoseFichier(dossier + "/disques.bmp", Bmp24(160, 120, [](int x, int y) {
                  const int dx = (x % 15) - 7, dy = (y % 15) - 7;
                  return dx * dx + dy * dy <= 16 ? kBlack : kWhite;
                }));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kDossierEnfant, dossier);
    QProcess p;
    enfantLimite(p);
    p.setProcessEnvironment(env);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(p.waitForFinished(300000));
    const QByteArray sortie = p.readAll();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sortie.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("[  PASSED  ] 1 test")) << sortie.toStdString();
    EXPECT_EQ(LitFichier(dossier + "/travail.zel"), ancien);
    EXPECT_EQ(EntreesDossier(dossier), QStringList({"disques.bmp", "travail.zel"}));
    return;
  }

  // In the child: the limit and the signal as the user's shell left them.
  rlimit l{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &l), 0);
  ASSERT_EQ(l.rlim_cur, kLimite);
  ASSERT_TRUE(signalParDefaut());
  const QString dossier = qEnvironmentVariable(kDossierEnfant);
  const QString session = dossier + "/travail.zel";
  const QByteArray ancien = LitFichier(session);

  SetSortieProgramme(nullptr);  // the real end: leave the event loop
  services.settings[cle("icon", "ini")] = "oui";
  EnvironnementDemarrage e;
  e.langueId = 1033;
  e.locale = QLocale::c();
  SetEnvironnementDemarrage(e);
  bool sauve = false;
  QTimer::singleShot(0, [&] {
    // Whatever happens below, the program then ends as usual: its main
    // window closes, which shows it still answers.
    struct Fin {
      ~Fin() {
        QTimer::singleShot(0, [] { form<frmZEL>().close(); });
      }
    } fin;
    EXPECT_TRUE(signalIgnore());
    form<frmContact>().Command1.Press();
    frmZEL& z = form<frmZEL>();
    ouvreSeuillee(z, dossier + "/disques.bmp");
    z.CmdB16.Press();
    EXPECT_GT(niobj, 60);
    dialogs.shown.clear();
    dialogs.answerFile(session);
    z.mnuEnregistrerZEL.Press();
    sauve = true;
    const ScriptedDialogs::Shown* m = dialogs.lastMsg();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->text.startsWith("The ZEL work could not be saved:\n" + session)) << m->text.toStdString();
    EXPECT_TRUE(m->text.endsWith("\r\nFile too large")) << m->text.toStdString();
    EXPECT_EQ(LitFichier(session), ancien);
    EXPECT_EQ(EntreesDossier(dossier), QStringList({"disques.bmp", "travail.zel"}));
  });
  EXPECT_EQ(ExecuteApplication(), 0);
  EXPECT_TRUE(sauve);
}
