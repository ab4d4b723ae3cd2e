// The help-archive tool, run from its buttons: the listing and list file,
// the archive layout, the unpacking into "html", and damaged lists or
// archives that must write nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "app/help_archive.h"
#include "app/frmSearch.h"
#include "app_fixture.h"
#include "common/files.h"
#include "imaging/progress.h"

using namespace zel;
using zel::test::LitFichier;
using zel::test::MainWindowTest;
using zel::test::PoseFichier;
using zel::test::TempDir;

namespace {

QByteArray octets(int n, int graine) {
  QByteArray b(n, 0);
  for (int i = 0; i < n; ++i) b[i] = char((i * 7 + graine) % 251 + 1);  // no zero byte inside
  return b;
}

class HelpArchive : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    base = TempDir();
    prog = base + "/prog/";
    source = base + "/pages";
    QDir().mkpath(prog);
    QDir().mkpath(source);
    SetDossierArchiveAide(prog);
  }
  frmSearch& outil() {
    frmZEL& f = demarre();
    f.txtTitre.setText(QStringLiteral("web"));
    f.Command4.Press();
    return form<frmSearch>();
  }
  // Messages shown, in order.
  QStringList messages() const {
    QStringList m;
    for (const auto& s : dialogs.shown)
      if (s.kind == QLatin1String("msg")) m << s.text;
    return m;
  }
  // Files anywhere under the test folder, relative paths.
  QStringList fichiers() const {
    QStringList l;
    QDir d(base);
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (!f.isDir()) l << f.fileName();
      else
        for (const QFileInfo& g : QDir(f.filePath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
          l << f.fileName() + "/" + g.fileName();
    }
    l.sort();
    return l;
  }
  QString base, prog, source;
};

}  // namespace

// Search, pack and unpack a.htm (120 bytes) and b.jpg (3000 bytes).
TEST_F(HelpArchive, SearchPackAndUnpack) {
  const QByteArray a = octets(120, 1), b = octets(3000, 2);
  PoseFichier(source + "/a.htm", a);
  PoseFichier(source + "/b.jpg", b);
  PoseFichier(prog + "listeweb.bin", QByteArray(5000, 'x'));  // an older, longer archive
  frmSearch& s = outil();
  EXPECT_TRUE(s.isVisible());
  EXPECT_TRUE(messages().isEmpty());  // "web" shows no "no image" message
  EXPECT_EQ(s.txtStartDir.Text(), prog);
  s.txtStartDir.setText(source);  // without its final separator
  s.txtFilePattern.setText(QStringLiteral("*.*"));
  s.cmdSearch.Press();

  const QString liste = QStringLiteral("2\r\n120\t5\t%1/a.htm\r\n3000\t5\t%1/b.jpg\r\n").arg(source);
  EXPECT_EQ(s.Label2.Caption(), QStringLiteral("2"));
  EXPECT_EQ(s.txtResult.toPlainText(), QString(liste).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(LitFichier(prog + "listeweb.txt"), (liste + "\r\n\r\n").toLatin1());

  dialogs.answerMsg(vbOK);
  s.cmdCompaction.Press();
  EXPECT_EQ(messages(), QStringList{QStringLiteral("2")});
  const QByteArray archive = LitFichier(prog + "listeweb.bin");
  ASSERT_EQ(archive.size(), 3122);
  EXPECT_EQ(archive[120], 0);
  EXPECT_EQ(archive[3121], 0);
  EXPECT_EQ(archive.left(120), a);
  EXPECT_EQ(archive.mid(121, 3000), b);
  EXPECT_EQ(s.txtResult.toPlainText(), QStringLiteral("120\ta.htm\n3000\tb.jpg\n"));
  const ProgressState p = ProgressWindowState();
  EXPECT_FALSE(p.visible);
  EXPECT_EQ(p.caption, QStringLiteral("-"));

  // "html" is missing: the folder test shows "" then ".".
  dialogs.shown.clear();
  for (int k = 0; k < 3; ++k) dialogs.answerMsg(vbOK);
  s.cmdDecompaction.Press();
  EXPECT_EQ(messages(), (QStringList{QStringLiteral("2"), QString(), QStringLiteral(".")}));
  EXPECT_EQ(LitFichier(prog + "html/a.htm"), a);
  EXPECT_EQ(LitFichier(prog + "html/b.jpg"), b);

  // Escape presses "Search"; a search that finds nothing keeps the list.
  s.txtFilePattern.setText(QStringLiteral("*.none"));
  QTest::keyClick(&s.txtFilePattern, Qt::Key_Escape);
  EXPECT_EQ(s.Label2.Caption(), QStringLiteral("0"));
  EXPECT_EQ(s.txtResult.toPlainText(), QStringLiteral("0\n"));
  EXPECT_EQ(LitFichier(prog + "listeweb.txt"), (liste + "\r\n\r\n").toLatin1());
}

// An empty file takes one zero byte and comes back empty; a comma in a name
// is part of it.
TEST_F(HelpArchive, EmptyFileAndCommaInAName) {
  PoseFichier(source + "/c,d.txt", QByteArray());
  frmSearch& s = outil();
  EXPECT_EQ(s.RechercheFichiers(source + "/", QString()), QStringLiteral("1\r\n0\t7\t%1/c,d.txt\r\n").arg(source));
  for (int k = 0; k < 4; ++k) dialogs.answerMsg(vbOK);
  s.cmdCompaction.Press();
  EXPECT_EQ(LitFichier(prog + "listeweb.bin"), QByteArray(1, 0));
  s.cmdDecompaction.Press();
  EXPECT_TRUE(QFileInfo(prog + "html/c,d.txt").isFile());
  EXPECT_EQ(QFileInfo(prog + "html/c,d.txt").size(), 0);
}

// A damaged list or archive: a message, and nothing written, neither in
// "html" nor beside it.
TEST_F(HelpArchive, DamagedListOrArchiveWritesNothing) {
  struct Cas {
    const char* nom;
    QString liste;
    QByteArray archive;
    const char* message;
  };
  const QByteArray bon = octets(10, 3) + QByteArray(1, 0);
  const std::vector<Cas> cas{
      {"name climbing out", "1\r\n10\t7\t/x/../evil\r\n", bon, "refus"},
      {"name of two dots", "1\r\n10\t2\t/x/..\r\n", bon, "refus"},
      {"name longer than the path", "1\r\n10\t40\t/x/a\r\n", bon, "refus"},
      {"archive too short", "1\r\n10\t1\t/x/a\r\n", bon.left(8), "ne correspond pas"},
      {"no zero after the member", "1\r\n9\t1\t/x/a\r\n", bon, "ne correspond pas"},
      {"list shorter than its count", "2\r\n10\t1\t/x/a\r\n", bon, "annonce 2"},
      {"size not a number", "1\r\ndix\t1\t/x/a\r\n", bon, "illisible"},
  };
  frmSearch& s = outil();
  for (const Cas& c : cas) {
    PoseFichier(prog + "listeweb.txt", c.liste.toLatin1());
    PoseFichier(prog + "listeweb.bin", c.archive);
    QDir(prog + "html").removeRecursively();
    dialogs.shown.clear();
    for (int k = 0; k < 5; ++k) dialogs.answerMsg(vbOK);
    s.cmdDecompaction.Press();
    const QStringList m = messages();
    ASSERT_FALSE(m.isEmpty()) << c.nom;
    EXPECT_TRUE(m.back().contains(QString::fromLatin1(c.message))) << c.nom << ": " << m.back().toStdString();
    EXPECT_EQ(fichiers(), (QStringList{QStringLiteral("prog/listeweb.bin"), QStringLiteral("prog/listeweb.txt")}))
        << c.nom;
    EXPECT_FALSE(QFile::exists(base + "/evil")) << c.nom;
    EXPECT_FALSE(ProgressWindowState().visible) << c.nom;
    dialogs.answers.clear();
  }
  // No list at all.
  QFile::remove(prog + "listeweb.txt");
  dialogs.shown.clear();
  s.cmdCompaction.Press();
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages().front().contains(QStringLiteral("introuvable"))) << messages().front().toStdString();
}

// A listed file that changed size since the search keeps the old archive.
TEST_F(HelpArchive, FileChangedSinceTheSearch) {
  PoseFichier(source + "/a.htm", octets(50, 4));
  frmSearch& s = outil();
  s.RechercheFichiers(source + "/", QStringLiteral("*.htm"));
  PoseFichier(prog + "listeweb.bin", QByteArray("old"));
  PoseFichier(source + "/a.htm", octets(60, 4));
  for (int k = 0; k < 2; ++k) dialogs.answerMsg(vbOK);
  s.cmdCompaction.Press();
  EXPECT_TRUE(messages().back().contains(QStringLiteral("a changé")));
  EXPECT_EQ(LitFichier(prog + "listeweb.bin"), QByteArray("old"));
}
