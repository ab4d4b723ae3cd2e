#include "workfiles/recents.h"

#include "platform/services.h"

namespace zel {

namespace {
QString cle(int k) { return QStringLiteral("f%1").arg(k); }
const QString kSection = QStringLiteral("fichiers");
}  // namespace

void DemarqueRecents(ListeRecents& l) {
  for (EntreeRecente& e : l) e.checked = false;
}

void MajRecents(ListeRecents& l, const QString& path, bool marqueNouveau) {
  DemarqueRecents(l);
  for (EntreeRecente& e : l) {
    if (e.caption == path) {
      e.checked = true;
      return;
    }
  }
  // Captions shift down; visibility only ever grows, so an entry hidden
  // above a shifted caption can leave a visible empty one below it.
  for (int k = kNbRecents - 1; k >= 1; --k) l[size_t(k)].caption = l[size_t(k - 1)].caption;
  for (int k = kNbRecents - 1; k >= 1; --k)
    if (!l[size_t(k)].caption.isEmpty()) l[size_t(k)].visible = true;
  l[0].caption = path;
  l[0].visible = true;
  l[0].checked = marqueNouveau;
}

void RestaureRecents(ListeRecents& l, const QString& application) {
  for (int k = 0; k < kNbRecents; ++k) {
    const QString v = GetSetting(application, kSection, cle(k));
    if (v.size() > 3) {
      l[size_t(k)].caption = v;
      l[size_t(k)].visible = true;
    }
  }
}

bool StockeRecents(const ListeRecents& l, const QString& application) {
  for (int k = 0; k < kNbRecents; ++k) {
    EchecReglages echec;
    if (l[size_t(k)].visible && !SaveSetting(application, kSection, cle(k), l[size_t(k)].caption, &echec)) {
      // One message for the list; the entries after it would fail alike.
      AvertitEchecReglages(echec);
      return false;
    }
  }
  return true;
}

}  // namespace zel
