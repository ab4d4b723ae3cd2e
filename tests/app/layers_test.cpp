// The folders are layers, bottom first; a source file includes only headers
// of its own folder or of a folder below it. The check reads every source
// file and names each include that runs upward with its file and line.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/files.h"

namespace {

const QStringList kCouches = {QStringLiteral("shared"),        QStringLiteral("platform"),
                              QStringLiteral("imaging"),       QStringLiteral("preprocessing"),
                              QStringLiteral("objects"),       QStringLiteral("fabric"),
                              QStringLiteral("intercepts"),    QStringLiteral("grainsize"),
                              QStringLiteral("spatial"),       QStringLiteral("workfiles"),
                              QStringLiteral("app")};

// "folder/file.cpp:line: #include ..." for every include of a higher layer
// under `racine`.
QStringList IncludesMontantes(const QString& racine) {
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")"));
  QStringList fautes;
  for (int rang = 0; rang < kCouches.size(); ++rang) {
    QDirIterator it(racine + QLatin1Char('/') + kCouches[rang], {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList fichiers;
    while (it.hasNext()) fichiers << it.next();
    fichiers.sort();
    for (const QString& chemin : fichiers) {
      QFile f(chemin);
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fautes << chemin + QStringLiteral(": cannot be read");
        continue;
      }
      QTextStream in(&f);
      int ligne = 0;
      while (!in.atEnd()) {
        const QString texte = in.readLine();
        ++ligne;
        const QRegularExpressionMatch m = include.match(texte);
        if (!m.hasMatch()) continue;
        const int cible = kCouches.indexOf(m.captured(1));
        if (cible > rang)
          fautes << QDir(racine).relativeFilePath(chemin) + QLatin1Char(':') + QString::number(ligne) +
                        QStringLiteral(": ") + texte.trimmed();
      }
    }
  }
  return fautes;
}

TEST(Layers, NoIncludeRunsUpward) {
  const QString racine = QStringLiteral(ZEL_SOURCE_DIR);
  ASSERT_TRUE(QDir(racine + QStringLiteral("/imaging")).exists()) << racine.toStdString();
  const QStringList fautes = IncludesMontantes(racine);
  EXPECT_TRUE(fautes.isEmpty()) << "Includes that run upward:\n" << fautes.join(QLatin1Char('\n')).toStdString();
}

// A small tree: the check names the upward include with its line, and lets
// pass includes of the same folder, of lower folders, of the system and of
// folders that are no layer.
TEST(Layers, AnUpwardIncludeIsNamedWithItsLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString r = dir.path();
  ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("objects/sub")));
  ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("shared")));
  zel::test::PoseFichier(r + QStringLiteral("/objects/sub/a.cpp"),
                         "#include \"objects/a.h\"\n"
                         "#include \"imaging/b.h\"\n"
                         "#include <QString>\n"
                         "#include \"local.h\"\n"
                         "#include \"tests/x.h\"\n"
                         "  #  include \"spatial/c.h\"\n");
  zel::test::PoseFichier(r + QStringLiteral("/shared/d.h"), "// #include \"app/e.h\" in a comment\n"
                                                            "#include \"platform/e.h\"\n");
  const QStringList fautes = IncludesMontantes(r);
  EXPECT_EQ(fautes, (QStringList{QStringLiteral("shared/d.h:2: #include \"platform/e.h\""),
                                 QStringLiteral("objects/sub/a.cpp:6: #  include \"spatial/c.h\"")}));
}

}  // namespace
