#pragma once
// Texts shipped with the program as resources: the help pages and the
// theory pages (HTML).
#include <QString>

namespace zel {

// The text of a resource path (":/help/..."), empty when it is missing.
QString TexteRessource(const QString& chemin);

}  // namespace zel
