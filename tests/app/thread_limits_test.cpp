// The program where few threads can start: under a low process limit it
// shows its windows, draws them and ends, a thread of the platform that
// never started waited for nowhere; the threads it keeps for drawing stay
// through a long idle spell, so that a large picture opened when no thread
// can start is still drawn. Each run is a child under a user of no account
// (the limit counts a user's processes, and none of root's).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

#include "app/app_fixture.h"
#include "app/frmContact.h"
#include "app/real_display.h"
#include "common/child_test.h"
#include "common/threads.h"
#include "imaging/images_fixtures.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

using ThreadLimits = MainWindowTest;

// A folder the user of no account may write in, as its home.
QString DossierOuvert() {
  const QString d = TempDir();
  QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
  return d;
}

// Waits for a viewable window of this title other than `sauf`; 0 past the
// limit.
unsigned long AttendFenetre(const XServer& x, const QByteArray& titre, unsigned long sauf = 0, int limiteMs = 30000) {
  unsigned long trouvee = 0;
  WaitFor(
      [&] {
        for (unsigned long w : x.viewableNamed(titre))
          if (w != sauf) trouvee = w;
        return trouvee != 0;
      },
      limiteMs);
  return trouvee;
}

}  // namespace

// The program as a user starts it, in English, under process limits that
// leave the platform's own three threads (the main one, the X events', the
// menu bar's), then one and two more: its start window shows, and past it
// the main window, drawn in parts by a kept thread; asked to close, the
// program ends with code 0 within seconds, though a thread of its pool
// could not start (which its output tells). Where no kept thread can start
// at all, the start window shows and closing it ends the program.
TEST_F(ThreadLimits, TheProgramShowsItsWindowsAndEndsUnderALowProcessLimit) {
  if (!OnRealDisplay()) {
    if (!UtilisateurSansCompte()) GTEST_SKIP() << "starting the program as another user needs root";
    return RunOnRealDisplay();
  }
  XServer x;
  // Where the start window's OK button lies inside it, as this build lays
  // it out.
  SetAnglais(true);
  frmContact& contact = form<frmContact>();
  const QPoint ok = contact.Command1.mapTo(&contact, contact.Command1.rect().center());
  unloadForm<frmContact>();

  // The program keeps two threads for drawing (one on a single core), past
  // the platform's own three.
  const int gardes = std::min(QThread::idealThreadCount(), 2);
  for (int processus = 3; processus <= 6; ++processus) {
    SCOPED_TRACE(processus);
    const bool principale = processus > 3;  // a kept thread draws it
    const bool filsNonDemarres = processus < 3 + gardes;
    QProcess programme;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), DossierOuvert());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    // The leak check at the end would need a thread of its own.
    const auto asan = OptionsAsan(QStringLiteral("detect_leaks=0"));
    env.insert(asan.first, asan.second);
    programme.setProcessEnvironment(env);
    programme.setProcessChannelMode(QProcess::MergedChannels);
    DemarreSousUtilisateur(programme, UtilisateurSansCompte(), rlim_t(processus));
    programme.start(QStringLiteral(ZEL_PROGRAMME), {});
    ASSERT_TRUE(programme.waitForStarted());

    const unsigned long depart = AttendFenetre(x, "Zelvane");
    EXPECT_NE(depart, 0u) << "no start window";
    if (depart && principale) {
      x.click(x.origin(depart) + ok);
      const unsigned long principale = AttendFenetre(x, "Zelvane", depart);
      EXPECT_NE(principale, 0u) << "no main window";
      if (principale) x.askToClose(principale);
    } else if (depart) {
      // Its question before the end: "FIN END", answered with Return.
      x.askToClose(depart);
      EXPECT_NE(AttendFenetre(x, "Zelvane", depart), 0u) << "no question at the end";
      x.pressReturn();
    }
    const FinEnfant fin = AttendFinEnfant(programme, 30);
    EXPECT_EQ(fin.code, 0) << fin.sortie.toStdString();
    EXPECT_EQ(fin.sortie.contains("QThread::start: Thread creation error"), filsNonDemarres) << fin.sortie.toStdString();
  }
}

// The threads the start-up keeps for drawing are still there after more
// than half a minute of idleness (the platform's own pool lets its threads
// go after 30 s), and a large picture opened from the File menu when no
// thread at all can start any more is opened and drawn: in a child started
// as the program starts, under a user of no account whose process limit is
// then lowered to the threads it has.
TEST_F(ThreadLimits, TheThreadsKeptForDrawingStayThroughAnIdleSpell) {
  constexpr char kEnfant[] = "ZEL_FILS_INACTIFS";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    const uid_t utilisateur = UtilisateurSansCompte();
    if (!utilisateur) GTEST_SKIP() << "a process limit that counts the child's threads alone needs root";
    AttendReussite(RejoueSousUtilisateur(
        utilisateur, {{QString::fromLatin1(kEnfant), QStringLiteral("1")}, {QStringLiteral("HOME"), DossierOuvert()}}, 120));
    return;
  }

  // In the child.
  const QString grande = TempDir() + QStringLiteral("/grande.bmp");
  ASSERT_TRUE(EcritFichier(grande, Bmp24(1200, 900, [](int x, int y) { return Pixel24{uint8_t(x), uint8_t(y), 90}; })));
  frmZEL& f = demarre(1033);
  // Each thread the pool may have runs (a thread takes its name then).
  const int gardes = QThreadPool::globalInstance()->maxThreadCount();
  EXPECT_TRUE(AttendFils("Thread (pooled)", gardes)) << "not every thread kept at the start";
  QThread::sleep(32);
  EXPECT_EQ(FilsProcessus("Thread (pooled)"), gardes);

  const rlimit limite{rlim_t(FilsProcessus()), rlim_t(FilsProcessus())};
  ASSERT_EQ(setrlimit(RLIMIT_NPROC, &limite), 0);
  dialogs.answerFile(grande);
  f.mnuOuvrir.Press();
  EXPECT_EQ(Xmax, 1200);
  EXPECT_EQ(Ymax, 900);
}
