// The folders are layers, bottom first; a source file includes only headers
// of its own folder or of a folder below it. The check reads the include
// lines as text. That each file includes what it uses is left to the
// build, which compiles every source and header on its own (CMakeLists.txt).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <utility>
#include <vector>

#include "common/files.h"

namespace {

const QStringList kCouches = {QStringLiteral("shared"),        QStringLiteral("platform"),  QStringLiteral("imaging"),
                              QStringLiteral("preprocessing"), QStringLiteral("objects"),   QStringLiteral("fabric"),
                              QStringLiteral("intercepts"),    QStringLiteral("grainsize"), QStringLiteral("spatial"),
                              QStringLiteral("workfiles"),     QStringLiteral("app")};

int RangCouche(const QString& chemin) { return kCouches.indexOf(chemin.section(QLatin1Char('/'), 0, 0)); }

// Whether an include line of `fichier` (a path from the root of the tree)
// names a file of a higher layer: paths that start with "." and quoted names
// without a folder from the including file's folder, the others from the
// root, which is the include folder of the tree.
bool IncludeMontante(const QString& fichier, const QString& ligne) {
  static const QRegularExpression re(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
  const QRegularExpressionMatch m = re.match(ligne);
  if (!m.hasMatch()) return false;
  const QString chemin = m.captured(2).trimmed();
  const bool local = m.captured(1) == QLatin1String("\"") &&
                     (chemin.startsWith(QLatin1Char('.')) || !chemin.contains(QLatin1Char('/')));
  const QString cible = QDir::cleanPath(local ? QFileInfo(fichier).path() + QLatin1Char('/') + chemin : chemin);
  return RangCouche(cible) > RangCouche(fichier);
}

// "folder/file.cpp:line: #include ..." for every include of a higher layer
// under `racine`, layer by layer and by path.
QStringList IncludesMontantes(const QString& racine) {
  QStringList fautes;
  for (const QString& couche : kCouches) {
    QStringList chemins;
    QDirIterator it(racine + QLatin1Char('/') + couche, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) chemins << it.next();
    chemins.sort();
    for (const QString& chemin : chemins) {
      QFile f(chemin);
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fautes << chemin + QStringLiteral(": cannot be read");
        continue;
      }
      const QString fichier = QDir(racine).relativeFilePath(chemin);
      QTextStream in(&f);
      for (int ligne = 1; !in.atEnd(); ++ligne) {
        const QString texte = in.readLine();
        if (IncludeMontante(fichier, texte))
          fautes << fichier + QLatin1Char(':') + QString::number(ligne) + QStringLiteral(": ") + texte.trimmed();
      }
    }
  }
  return fautes;
}

// Writes each file (a path from `r`, its text) with its folders.
void PoseArbre(const QString& r, const std::vector<std::pair<QString, QByteArray>>& fichiers) {
  for (const auto& [chemin, texte] : fichiers) {
    ASSERT_TRUE(QDir(r).mkpath(QFileInfo(chemin).path()));
    zel::test::PoseFichier(r + QLatin1Char('/') + chemin, texte);
  }
}

TEST(Layers, NoIncludeRunsUpward) {
  const QString racine = QStringLiteral(ZEL_SOURCE_DIR);
  ASSERT_TRUE(QDir(racine + QStringLiteral("/imaging")).exists()) << racine.toStdString();
  const QStringList fautes = IncludesMontantes(racine);
  EXPECT_TRUE(fautes.isEmpty()) << "Includes that run upward:\n" << fautes.join(QLatin1Char('\n')).toStdString();
}

// Every form of include line reaches its file: quoted or in angle brackets,
// from the root or from the including file's folder.
TEST(Layers, EachIncludeFormIsFollowed) {
  struct Case {
    const char* fichier;
    const char* ligne;
    bool montante;
  };
  const Case cases[] = {
      {"shared/d.h", "#include \"app/x.h\"", true},
      {"shared/d.h", "#include \"../app/x.h\"", true},
      {"shared/d.h", "#include <app/x.h>", true},
      {"shared/d.h", "#include \"./../app/x.h\"", true},
      {"shared/d.h", "  #  include <app/x.h>", true},
      {"objects/sub/a.cpp", "#include \"../../spatial/c.h\"", true},
      {"objects/a.cpp", "#include \"imaging/../app/x.h\"", true},
      {"app/a.cpp", "#include \"shared/x.h\"", false},
      {"objects/a.cpp", "#include \"app/../imaging/x.h\"", false},
      {"objects/sub/a.cpp", "#include \"../a.h\"", false},
      {"shared/d.h", "#include \"app.h\"", false},          // beside the file
      {"shared/d.h", "#include \"../../app/x.h\"", false},  // outside the tree
      {"shared/d.h", "#include <QString>", false},
      {"shared/d.h", "#include \"tests/x.h\"", false},
      {"shared/d.h", "// #include \"app/x.h\"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IncludeMontante(QString::fromLatin1(c.fichier), QString::fromLatin1(c.ligne)), c.montante)
        << c.fichier << ": " << c.ligne;
}

// A small tree: the check names the upward include with its line, and lets
// pass includes of the same folder, of lower folders, of the system and of
// folders that are no layer.
TEST(Layers, AnUpwardIncludeIsNamedWithItsLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PoseArbre(dir.path(), {{QStringLiteral("objects/sub/a.cpp"),
                          "#include \"objects/a.h\"\n"
                          "#include \"imaging/b.h\"\n"
                          "#include <QString>\n"
                          "#include \"local.h\"\n"
                          "#include \"tests/x.h\"\n"
                          "  #  include \"spatial/c.h\"\n"},
                         {QStringLiteral("shared/d.h"),
                          "// #include \"app/e.h\" in a comment\n"
                          "#include \"platform/e.h\"\n"
                          "#include <app/e.h>\n"
                          "#include \"../app/e.h\"\n"}});
  const QStringList fautes = IncludesMontantes(dir.path());
  EXPECT_EQ(fautes, (QStringList{QStringLiteral("shared/d.h:2: #include \"platform/e.h\""),
                                 QStringLiteral("shared/d.h:3: #include <app/e.h>"),
                                 QStringLiteral("shared/d.h:4: #include \"../app/e.h\""),
                                 QStringLiteral("objects/sub/a.cpp:6: #  include \"spatial/c.h\"")}));
}

}  // namespace
