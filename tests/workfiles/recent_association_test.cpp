// The ".zel" association written on the first run: the program's path must
// reach the desktop entry escaped, whatever characters its folder holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/test_env.h"
#include "workfiles/association.h"

namespace zel {
namespace {

TEST(RecentAssociation, ExecValueQuotesAndEscapesThePath) {
  // Expected values written by hand from the desktop-entry rules: quoted
  // argument with \ " ` $ escaped, % doubled, then every backslash of the
  // value doubled once more.
  const std::vector<std::pair<QString, QString>> cases = {
      {"/opt/zel/zelvane", R"("/opt/zel/zelvane" %f)"},
      {"/opt/a b/zelvane", R"("/opt/a b/zelvane" %f)"},
      {"/opt/50%/zelvane", R"("/opt/50%%/zelvane" %f)"},
      {"/opt/$HOME/zelvane", R"("/opt/\\$HOME/zelvane" %f)"},
      {"/opt/a\"b/zelvane", R"("/opt/a\\"b/zelvane" %f)"},
      {"/opt/a`b/zelvane", R"("/opt/a\\`b/zelvane" %f)"},
      {"/opt/a\\b/zelvane", R"("/opt/a\\\\b/zelvane" %f)"},
      {"/opt/a;b %f/zelvane", R"("/opt/a;b %%f/zelvane" %f)"},
      {"/opt/a\nb/zelvane", ""},
      {"/opt/a\rb/zelvane", ""},
  };
  for (const auto& [path, exec] : cases) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(ExecAssociation(path), exec);
  }
}

TEST(RecentAssociation, FilesWrittenUnderTheDataFolderOrNothingForAnUnsafePath) {
  const QString dir = test::TempDir();
  QString erreur;
  ASSERT_TRUE(EnregistreAssociation(dir, "Zelmark", "/opt/a b/Zelmark", &erreur)) << erreur.toStdString();
  QFile mime(dir + "/mime/packages/Zelmark-zel.xml");
  ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
  const QString m = QString::fromUtf8(mime.readAll());
  EXPECT_TRUE(m.contains("<glob pattern=\"*.zel\"/>"));
  EXPECT_TRUE(m.contains("<comment>Fichier ZEL</comment>"));
  EXPECT_TRUE(m.contains("type=\"application/x-Zelmark\""));
  QFile entree(dir + "/applications/Zelmark.desktop");
  ASSERT_TRUE(entree.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(entree.readAll()).split('\n');
  EXPECT_TRUE(lines.contains("Exec=\"/opt/a b/Zelmark\" %f"));
  EXPECT_TRUE(lines.contains("MimeType=application/x-Zelmark;"));

  const QString autre = test::TempDir();
  EXPECT_FALSE(EnregistreAssociation(autre, "Zelmark", "/opt/a\nExec=rm/Zelmark", &erreur));
  EXPECT_TRUE(QDir(autre).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace zel
