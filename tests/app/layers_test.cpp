// The folders are layers, bottom first; a source file includes only headers
// of its own folder or of a folder below it. Each source also includes what
// it uses, so that it compiles on its own as well as in a unity batch
// (ZEL_UNITY=OFF). Both checks read the sources as text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "common/files.h"
#include "include_scan.h"

namespace {

using zel::test::IncludeMontante;
using zel::test::IncludesMontantes;
using zel::test::kCouches;
using zel::test::NomsSansInclude;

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

TEST(Includes, EachSourceIncludesWhatItUses) {
  const QString racine = QStringLiteral(ZEL_SOURCE_DIR);
  const QStringList fautes =
      NomsSansInclude(racine, kCouches + QStringList{QStringLiteral("examples"), QStringLiteral("tests/common")},
                      {QString(), QStringLiteral("tests")});
  EXPECT_TRUE(fautes.isEmpty()) << "Names used with no include that declares them:\n"
                                << fautes.join(QLatin1Char('\n')).toStdString();
}

// A small tree: a source is named with each name it takes from a header it
// does not include, and passes when it includes the header, directly or
// not, or declares the name itself.
TEST(Includes, ANameWithoutItsIncludeIsNamed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString r = dir.path();
  PoseArbre(r, {{QStringLiteral("shared/types.h"),
                 "#pragma once\n"
                 "#define ZEL_PAS 2\n"
                 "namespace zel {\n"
                 "constexpr int RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }\n"
                 "enum Teinte { Rouge, Vert = 2 };\n"
                 "class Forme {\n"
                 " public:\n"
                 "  int largeur = 0;\n"
                 "};\n"
                 "}  // namespace zel\n"},
                {QStringLiteral("shared/base.h"), "#pragma once\n#include \"types.h\"\n"}});
  struct Case {
    const char* nom;
    const char* source;
    QStringList manquants;
  };
  const Case cases[] = {
      {"through another header", "#include \"shared/base.h\"\nint a = zel::RGB(1, 2, 3);\n", {}},
      {"by a relative path", "#include \"../shared/types.h\"\nint b = zel::Vert + ZEL_PAS;\n", {}},
      {"function", "int a = zel::RGB(1, 2, 3);\n", {"RGB (shared/types.h)"}},
      {"enumerator and macro", "int b = zel::Vert + ZEL_PAS;\n", {"Vert (shared/types.h)", "ZEL_PAS (shared/types.h)"}},
      {"class", "void f(zel::Forme* p) { p->largeur = 1; }\n", {"Forme (shared/types.h)"}},
      {"declared here",
       "int f(int RGB) { const int Rouge = RGB; return Rouge; }\nstatic int Forme() { return 0; }\n",
       {}},
      {"members", "int g(auto& p, auto* q) { return p.RGB + q->Vert; }\n", {}},
      {"comments and strings", "// RGB(1, 2, 3)\nconst char* s = \"Vert\";\n", {}},
      {"Qt class not included", "#include <QString>\nQFile f;\n", {"QFile (Qt)"}},
      {"Qt class included", "#include <QFile>\nQFile f;\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    PoseArbre(r, {{QStringLiteral("spatial/x.cpp"), c.source}});
    QStringList attendus;
    for (const QString& m : c.manquants) attendus << QStringLiteral("spatial/x.cpp: ") + m;
    EXPECT_EQ(NomsSansInclude(r, {QStringLiteral("shared"), QStringLiteral("spatial")}, {QString()}), attendus);
  }
}

}  // namespace
