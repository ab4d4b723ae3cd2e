#pragma once
// The include lines and the code of the tree's own sources, read as text for
// the checks of layers_test.cpp: no compiler run, so they cost nothing in the
// build.
#include <QString>
#include <QStringList>

namespace zel::test {

// The folders that are layers, bottom first.
extern const QStringList kCouches;

// The path from the root of the tree of the file an include line of
// `fichier` (itself a path from the root) names: paths that start with "."
// and quoted names without a folder from the including file's folder, the
// others from the root, which is the include folder of the tree. Empty for
// a line that is no include.
QString CheminInclus(const QString& fichier, const QString& ligne);

// Whether that file lies in a layer above the one of `fichier`.
bool IncludeMontante(const QString& fichier, const QString& ligne);

// "folder/file.cpp:line: #include ..." for every include of a higher layer
// under `racine`.
QStringList IncludesMontantes(const QString& racine);

// "file.cpp: name (where it is declared)" for every name a source file under
// `dossiers` of `racine` uses while no file it includes, directly or not,
// declares or names it: the names the headers of `dossiers` declare at
// namespace scope (macros included), and Qt's class names. A unity batch
// hides such a file, which then fails to compile on its own.
// `inclusions`: the include folders from the root ("" for the root).
QStringList NomsSansInclude(const QString& racine, const QStringList& dossiers, const QStringList& inclusions);

}  // namespace zel::test
