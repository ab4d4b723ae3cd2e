// The program under a file-size limit (ulimit -f), started as a user starts
// it: the signal a write past the limit raises is at its default until the
// program itself sets it aside, so a save too large fails with its reason
// instead of ending the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

#include "app/application.h"
#include "app/frmContact.h"
#include "app_fixture.h"
#include "common/child_test.h"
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
void enfantLimite(QProcess& p, rlim_t limite = kLimite) {
  p.setChildProcessModifier([limite] {
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = limite;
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

// The temporaries of the checked save (platform/safe_file.cpp) left under
// the folder: ".<name>.<hex>.tmp".
QStringList TemporairesRestes(const QString& dossier) {
  static const QRegularExpression temporaire(QStringLiteral("^\\..+\\.[0-9a-f]+\\.tmp$"));
  QStringList restes;
  QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (temporaire.match(it.fileName()).hasMatch()) restes << it.filePath();
  }
  return restes;
}

using FileSizeLimit = MainWindowTest;

}  // namespace

// The program built for the user, first started with an empty home folder
// under the limit: it runs on past its start-up's writes, the signal set
// aside. With 100 bytes the start-up's own files do not fit and their saves
// fail. Without a login session's runtime folder, Qt warns while the
// application object is made, before anything else is written; sent to a
// log that already reaches the limit, as a desktop session's often does,
// that warning is a write past it.
TEST_F(FileSizeLimit, AFirstStartUnderTheLimitRunsOnWithTheSignalIgnored) {
  const QString programme = QStringLiteral(ZEL_BINARY_DIR "/zelvane");
  ASSERT_TRUE(QFile::exists(programme));
  struct Depart {
    const char* cas;
    rlim_t limite;
    bool journalPlein;  // else the output goes to a pipe
  };
  const Depart departs[] = {
      {"40 KB, output to a pipe", kLimite, false},
      {"100 bytes, output to a full log", 100, true},
  };
  for (const Depart& d : departs) {
    SCOPED_TRACE(d.cas);
    const QString dossier = TempDir();
    const QString maison = dossier + "/maison";
    ASSERT_TRUE(QDir().mkpath(maison));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", maison);
    env.insert("XDG_CONFIG_HOME", maison + "/.config");
    env.insert("XDG_DATA_HOME", maison + "/.local/share");
    env.insert("XDG_CACHE_HOME", maison + "/.cache");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    QProcess p;
    enfantLimite(p, d.limite);
    const QString journal = dossier + "/session.log";
    if (d.journalPlein) {
      PoseFichier(journal, QByteArray(qsizetype(d.limite), '.'));
      p.setStandardOutputFile(journal, QIODevice::Append);
    }
    p.setProcessEnvironment(env);
    p.start(programme, {});
    ASSERT_TRUE(p.waitForStarted(30000));

    // Until the start-up has come to its last file, the file association's
    // (its folder is made first), then a few seconds more; the waits on the
    // process see it end.
    const QString dernier = maison + "/.local/share/mime/packages";
    QElapsedTimer t;
    t.start();
    while (p.state() == QProcess::Running && !QFileInfo::exists(dernier) && t.elapsed() < 120000)
      p.waitForFinished(20);
    t.restart();
    while (p.state() == QProcess::Running && t.elapsed() < 2000) p.waitForFinished(20);

    if (p.state() == QProcess::Running) {
      EXPECT_TRUE(ignoreSelonLeSysteme(p.processId()));
      EXPECT_TRUE(QFileInfo::exists(dernier));
      p.kill();
      p.waitForFinished(10000);
    } else {
      ADD_FAILURE() << (p.exitStatus() == QProcess::CrashExit ? "ended by signal " : "ended with code ")
                    << p.exitCode() << "\n"
                    << (d.journalPlein ? "" : p.readAll().toStdString());
    }
    const QStringList restes = TemporairesRestes(dossier);
    EXPECT_TRUE(restes.isEmpty()) << restes.join('\n').toStdString();
  }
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
    AttendReussite(RejoueTestCourant(p));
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
