#include "app/help_pages.h"

#include <QFile>

// The resources live in the static library: they are registered by name
// before the first read (a macro of global scope).
static void zelInitRessourcesAide() { Q_INIT_RESOURCE(help); }

namespace zel {

QString TexteRessource(const QString& chemin) {
  static const bool pret = [] {
    zelInitRessourcesAide();
    return true;
  }();
  (void)pret;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace zel
