// The session commands through the main window's menus: the recent entries,
// the open dialog, the example sessions, and the recent entries kept between
// runs.
#include <gtest/gtest.h>

#include <QFile>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "common/test_env.h"
#include "session_state.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "workfiles/session_writer.h"
#include "workfiles/session_commands.h"

namespace zel {
namespace {

class RecentCommands : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The exit handler is replaced by one that does nothing, so a command that would end the
    // program leaves the test running.
    SetSortieProgramme([](int) {});
    dir = test::TempDir();
  }
  frmZEL& Start() {
    EnvironnementDemarrage e;
    e.langueId = 1033;
    e.locale = QLocale::c();
    // An empty command line, so the window opens no session of its own at start.
    e.ligneCommande = QString();
    SetEnvironnementDemarrage(e);
    frmZEL& f = form<frmZEL>();
    // Messages shown while starting are dropped, so each test counts only the dialogs its own
    // commands bring up.
    dialogs.shown.clear();
    return f;
  }
  // A session file of a small analysis, the shared state then reset.
  QString Session(const QString& name, int width) {
    // The width becomes Xmax, which the tests check after an open to tell which session was read.
    test::BuildState({width, 4, 2, -1, 2, false, 20, 5, unsigned(width)});
    const QString path = dir + '/' + name;
    EXPECT_TRUE(SauveSession(path));
    // The state is reset after the save, so what a test sees after opening comes only from the
    // file.
    ResetAllState();
    return path;
  }
  static void SetEntries(frmZEL& f, const std::vector<QString>& captions) {
    // All eleven entries are set: those past the given captions are hidden with an empty caption,
    // and every mark is cleared.
    for (int k = 0; k < 11; ++k) {
      const bool used = size_t(k) < captions.size();
      f.mnuF(k).setCaption(used ? captions[size_t(k)] : QString());
      f.mnuF(k).setVisible(used);
      f.mnuF(k).setChecked_(false);
    }
  }
  static std::vector<QString> Captions(frmZEL& f) {
    std::vector<QString> v;
    // Reading stops at the first hidden entry, so a hidden gap ends the list as these tests see
    // it.
    for (int k = 0; k < 11 && f.mnuF(k).Visible(); ++k) v.push_back(f.mnuF(k).Caption());
    return v;
  }
  // Returns the index of the one marked entry, or -1 when none is marked; a second mark fails the
  // test.
  static int Checked(frmZEL& f) {
    int c = -1;
    for (int k = 0; k < 11; ++k)
      if (f.mnuF(k).Checked()) {
        EXPECT_EQ(c, -1) << "two entries marked";
        c = k;
      }
    return c;
  }
  QString dir;
};

TEST_F(RecentCommands, OpenFromDialogMarksAListedFileInPlaceAndSaveAddsANewOne) {
  const QString a = Session("a.zel", 6);
  frmZEL& f = Start();
  SetEntries(f, {"/x/un.zel", "/x/deux.zel", a});
  dialogs.answerFile(a);
  // a is already the third entry, so opening it leaves the list as it was and marks index 2.
  f.mnuOuvrirZEL.Press();
  EXPECT_EQ(Xmax, 6);
  EXPECT_EQ(f.lblFichierZEL.Caption(), a);
  EXPECT_EQ(Captions(f), (std::vector<QString>{"/x/un.zel", "/x/deux.zel", a}));
  EXPECT_EQ(Checked(f), 2);
  EXPECT_FALSE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuOrange));

  // Saved under a new name: it enters at the top, marked.
  const QString b = dir + QStringLiteral("/b.zel");
  FeuxPrincipaux(false, false, true, false);
  dialogs.answerFile(b);
  f.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFile::exists(b));
  EXPECT_EQ(f.lblFichierZEL.Caption(), b);
  EXPECT_EQ(Captions(f), (std::vector<QString>{b, "/x/un.zel", "/x/deux.zel", a}));
  EXPECT_EQ(Checked(f), 0);

  // The open dialog cancelled: only the mark of the top entry changes.
  f.mnuF(3).Press();
  // After the save pushed the list down, entry 3 holds a, so pressing it opens a again and moves
  // the mark there.
  EXPECT_EQ(Checked(f), 3);
  dialogs.answerFile(std::nullopt);
  f.mnuOuvrirZEL.Press();
  EXPECT_EQ(Checked(f), 0);
  // The cancelled dialog opened nothing, so the label still shows a from entry 3.
  EXPECT_EQ(f.lblFichierZEL.Caption(), a);
}

TEST_F(RecentCommands, MissingRecentFileIsReportedAndMarked) {
  frmZEL& f = Start();
  const QString gone = dir + QStringLiteral("/parti.zel");
  SetEntries(f, {"/x/un.zel", gone});
  f.mnuF(1).Press();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The message is the missing path followed by "?", and the entry keeps its place, visible and
  // marked, with "?" as its caption.
  EXPECT_EQ(dialogs.shown[0].text, gone + "?");
  EXPECT_EQ(f.mnuF(1).Caption(), QStringLiteral("?"));
  EXPECT_TRUE(f.mnuF(1).Visible());
  EXPECT_EQ(Checked(f), 1);
  // Chosen again: "??", and the entry stays "?".
  f.mnuF(1).Press();
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("??"));
  EXPECT_EQ(f.mnuF(1).Caption(), QStringLiteral("?"));
  // Nothing was opened by either press, so no session file is named.
  EXPECT_TRUE(f.lblFichierZEL.Caption().isEmpty());
}

TEST_F(RecentCommands, FailedReadingLeavesLabelListAndLampsAsTheyWere) {
  const QString a = Session("a.zel", 5);
  frmZEL& f = Start();
  dialogs.answerFile(a);
  f.mnuOuvrirZEL.Press();
  ASSERT_EQ(f.lblFichierZEL.Caption(), a);
  const QString junk = dir + QStringLiteral("/junk.zel");
  {
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("not a session at all");
  }
  FeuxPrincipaux(false, true, true, false);
  dialogs.answerFile(junk);
  f.mnuOuvrirZEL.Press();
  // Exactly one message for the unreadable file.
  EXPECT_EQ(dialogs.countMsg("This is not a ZEL file"), 1);
  // The label, the list and Xmax still hold the session a opened before, width 5.
  EXPECT_EQ(f.lblFichierZEL.Caption(), a);
  EXPECT_EQ(Captions(f), (std::vector<QString>{a}));
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_EQ(Xmax, 5);
}

TEST_F(RecentCommands, ExamplesOpenBesideTheExecutableAndNeverEnterTheList) {
  const QString ex3 = Session("Ex3.zel", 7);
  // The examples folder is the test folder, where Ex3.zel was just written.
  SetDossierExemples(dir);
  frmZEL& f = Start();
  SetEntries(f, {"/x/un.zel"});
  // Entry 0 is marked beforehand, to show that an example open clears every mark.
  f.mnuF(0).setChecked_(true);
  f.mnuEx3.Press();
  EXPECT_EQ(Xmax, 7);
  EXPECT_EQ(f.lblFichierZEL.Caption(), ex3);
  EXPECT_EQ(Captions(f), (std::vector<QString>{"/x/un.zel"}));
  EXPECT_EQ(Checked(f), -1);
  EXPECT_TRUE(f.Visible());

  // A missing example: its path and "?", and the work stays as it was.
  dialogs.shown.clear();
  f.mnuEx5.Press();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The expected path is built from the examples folder and the menu's example number.
  EXPECT_EQ(dialogs.shown[0].text, dir + QStringLiteral("/Ex5.zel?"));
  EXPECT_EQ(Xmax, 7);
  EXPECT_EQ(f.lblFichierZEL.Caption(), ex3);
}

TEST_F(RecentCommands, RecentEntriesKeptBetweenRuns) {
  const QString app = NomApplication();
  auto key = [&](int k) { return app + QStringLiteral("/fichiers/f%1").arg(k); };
  const QString a = Session("a.zel", 6);
  // First run: no marker, so stored entries are not shown; the marker is stored.
  services.settings[key(0)] = QStringLiteral("/old/stale.zel");
  {
    frmZEL& f = Start();
    EXPECT_TRUE(Captions(f).empty());
    EXPECT_EQ(services.settings.value(app + QStringLiteral("/icon/ini")), QStringLiteral("oui"));
    dialogs.answerFile(a);
    f.mnuOuvrirZEL.Press();
    // Stopping the window stores the recent entries, so key(0) holds a afterwards.
    ArretZEL(f);
    unloadForm<frmZEL>();
  }
  EXPECT_EQ(services.settings.value(key(0)), a);
  // Next run: the entry returns and opens the session.
  ResetAllState();
  {
    frmZEL& f = Start();
    EXPECT_EQ(Captions(f), (std::vector<QString>{a}));
    // Pressing the restored entry opens the session (Xmax 6) and marks it.
    f.mnuF(0).Press();
    EXPECT_EQ(Xmax, 6);
    EXPECT_EQ(Checked(f), 0);
  }
}

}  // namespace
}  // namespace zel
