// The recent-files list: how a save or an open changes it, and its storage
// between runs in the settings store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <vector>

#include "common/disk_limits.h"
#include "common/test_env.h"
#include "shared/lang.h"
#include "workfiles/recents.h"

namespace zel {
namespace {

// An entry written as "caption" (visible), "-caption" (hidden) or
// "*caption" (visible and checked); missing entries are hidden and empty.
ListeRecents Liste(const std::vector<QString>& entries) {
  ListeRecents l;
  for (size_t k = 0; k < entries.size(); ++k) {
    QString t = entries[k];
    EntreeRecente& e = l[k];
    e.visible = !t.startsWith('-');
    e.checked = t.startsWith('*');
    if (t.startsWith('-') || t.startsWith('*')) t = t.mid(1);
    e.caption = t;
  }
  return l;
}

std::vector<QString> Decrit(const ListeRecents& l) {
  std::vector<QString> v;
  for (const EntreeRecente& e : l)
    v.push_back((e.checked ? "*" : (e.visible ? "" : "-")) + e.caption + (e.checked && !e.visible ? "(hidden)" : ""));
  return v;
}

std::vector<QString> Complet(std::vector<QString> entries) {
  entries.resize(kNbRecents, QStringLiteral("-"));
  return entries;
}

TEST(RecentList, SaveAndOpenUpdateTheList) {
  const std::vector<QString> onze = {"/p0.zel", "/p1.zel", "/p2.zel", "/p3.zel", "/p4.zel", "/p5.zel",
                                     "/p6.zel", "/p7.zel", "/p8.zel", "/p9.zel", "/p10.zel"};
  struct Case {
    const char* name;
    std::vector<QString> before;
    QString path;
    bool save;  // a save marks a new top entry, an open does not
    std::vector<QString> after;
  };
  const std::vector<Case> cases = {
      {"first open", {}, "/a.zel", false, {"/a.zel"}},
      {"first save", {}, "/a.zel", true, {"*/a.zel"}},
      {"save under the same name keeps one entry", {"*/a.zel"}, "/a.zel", true, {"*/a.zel"}},
      {"letter case makes another entry", {"/a.zel"}, "/A.zel", true, {"*/A.zel", "/a.zel"}},
      {"open of the third entry marks it in place",
       {"*/x.zel", "/y.zel", "/z.zel"}, "/z.zel", false, {"/x.zel", "/y.zel", "*/z.zel"}},
      {"new file pushes the older ones down, mark cleared",
       {"*/x.zel", "/y.zel"}, "/n.zel", false, {"/n.zel", "/x.zel", "/y.zel"}},
      {"eleven entries: the oldest is lost",
       onze, "/n.zel", true,
       {"*/n.zel", "/p0.zel", "/p1.zel", "/p2.zel", "/p3.zel", "/p4.zel", "/p5.zel", "/p6.zel", "/p7.zel", "/p8.zel",
        "/p9.zel"}},
      {"a hidden gap shifts down and leaves a visible empty entry",
       {"/a.zel", "-", "/c.zel"}, "/n.zel", false, {"/n.zel", "/a.zel", "", "/c.zel"}},
      {"a hidden entry that receives a caption is shown",
       {"/a.zel", "-", "-"}, "/n.zel", false, {"/n.zel", "/a.zel"}},
      {"an entry marked missing shifts like the others",
       {"?", "/b.zel"}, "/n.zel", false, {"/n.zel", "?", "/b.zel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListeRecents l = Liste(c.before);
    MajRecents(l, c.path, c.save);
    EXPECT_EQ(Decrit(l), Complet(c.after));
  }
}

class RecentStore : public test::AppTest {};

TEST_F(RecentStore, OnlyValuesLongerThanThreeCharactersAreShownAndOnlyVisibleEntriesWritten) {
  const QString app = QStringLiteral("Zelmark");
  auto key = [&](int k) { return app + QStringLiteral("/fichiers/f%1").arg(k); };
  services.settings[key(0)] = QStringLiteral("/d/a.zel");
  // f1 absent: a gap.
  services.settings[key(2)] = QStringLiteral("abcd");
  services.settings[key(3)] = QStringLiteral("abc");
  services.settings[key(4)] = QStringLiteral("?");
  services.settings[key(10)] = QStringLiteral("/d/last.zel");
  ListeRecents l;
  RestaureRecents(l, app);
  EXPECT_EQ(Decrit(l), Complet({"/d/a.zel", "-", "abcd", "-", "-", "-", "-", "-", "-", "-", "/d/last.zel"}));

  // During the run a new session enters (the gap moves to entry 2 and stays
  // visible, entry 10 keeps its visibility and receives the empty caption of
  // entry 9), then entry 1 is found missing.
  MajRecents(l, QStringLiteral("/d/new.zel"), true);
  l[1].caption = QStringLiteral("?");
  services.settingWrites = 0;
  StockeRecents(l, app);
  EXPECT_EQ(services.settingWrites, 5);
  const std::vector<std::pair<int, QString>> stored = {
      {0, "/d/new.zel"}, {1, "?"}, {2, ""}, {3, "abcd"}, {4, "?"}, {10, ""}};
  for (const auto& [k, v] : stored) {
    SCOPED_TRACE(k);
    EXPECT_EQ(services.settings.value(key(k)), v);
  }
  EXPECT_FALSE(services.settings.contains(key(5)));

  // The next start: the "?" and empty values are not shown.
  ListeRecents suivante;
  RestaureRecents(suivante, app);
  EXPECT_EQ(Decrit(suivante), Complet({"/d/new.zel", "-", "-", "abcd"}));
}

// The platform's own store in a folder it may not write: storing the
// entries tells the user once, naming the store's file with the system's
// reason in the current language, and the file stays as it was; where it
// may write, nothing is said and the entries read back.
TEST_F(RecentStore, StoreThatCannotBeWrittenIsToldOnceWithItsFileAndReason) {
  const QString app = QStringLiteral("Zelmark");
  const QString racine = test::TempDir();
  const QString fichier = racine + QStringLiteral("/Zelvane/Zelmark.conf");
  QDir().mkpath(racine + QStringLiteral("/Zelvane"));
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[fichiers]\nf0=/d/ancien.zel\n");
  }
  const QByteArray ancien = [&] {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  QFile::setPermissions(racine + QStringLiteral("/Zelvane"), QFile::ReadOwner | QFile::ExeOwner);
  QFile::setPermissions(fichier, QFile::ReadOwner);
  // The platform's own store, under the test's folder until the test ends.
  struct MagasinReel {
    explicit MagasinReel(const QString& dossier) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier);
      SetPlatform(nullptr);
    }
    ~MagasinReel() {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
  } magasin(racine);
  const ListeRecents l = Liste({"/d/a.zel", "-", "/d/c.zel", "/d/d.zel"});
  {
    test::ScopedNoDacOverride sansPassePartout;
    for (const bool anglais : {false, true}) {
      SCOPED_TRACE(anglais ? "en" : "fr");
      SetAnglais(anglais);
      dialogs.shown.clear();
      EXPECT_FALSE(StockeRecents(l, app));
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].text,
                anglais ? QStringLiteral("The settings could not be kept in the file:\r\n%1\r\nPermission denied").arg(fichier)
                        : QStringLiteral("Les réglages n'ont pas pu être conservés dans le fichier :\r\n%1\r\nPermission refusée")
                              .arg(fichier));
      EXPECT_EQ(dialogs.shown[0].style, vbExclamation);
    }
  }
  SetAnglais(false);
  QFile::setPermissions(racine + QStringLiteral("/Zelvane"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(fichier, QFile::ReadOwner | QFile::WriteOwner);
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), ancien);
  f.close();

  // A disk that holds no more than the old store: told with the system's
  // reason, the old store kept, nothing left beside it.
  const QStringList avant = QDir(racine + QStringLiteral("/Zelvane")).entryList(QDir::AllEntries | QDir::Hidden);
  dialogs.shown.clear();
  {
    test::ScopedFileSizeLimit limite(rlim_t(ancien.size()));
    EXPECT_FALSE(StockeRecents(l, app));
  }
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            QStringLiteral("Les réglages n'ont pas pu être conservés dans le fichier :\r\n%1\r\nFichier trop volumineux")
                .arg(fichier));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), ancien);
  f.close();
  EXPECT_EQ(QDir(racine + QStringLiteral("/Zelvane")).entryList(QDir::AllEntries | QDir::Hidden), avant);

  // A folder it may write.
  const QString libre = racine + QStringLiteral("/libre");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, libre);
  dialogs.shown.clear();
  EXPECT_TRUE(StockeRecents(l, app));
  EXPECT_TRUE(dialogs.shown.empty());
  ListeRecents relue;
  RestaureRecents(relue, app);
  EXPECT_EQ(Decrit(relue), Complet({"/d/a.zel", "-", "/d/c.zel", "/d/d.zel"}));
}

}  // namespace
}  // namespace zel
