#pragma once
// The eleven most recent session files of the File menu, entry 0 the most
// recent, and their storage between runs in the settings store.
#include <QString>
#include <array>

namespace zel {

struct EntreeRecente {
  QString caption;  // the path as opened or saved, or "?" once found missing
  bool visible = false;
  bool checked = false;
};
constexpr int kNbRecents = 11;
using ListeRecents = std::array<EntreeRecente, kNbRecents>;

// After a save or an open of path: a listed path (exact, case-sensitive
// text) is marked and nothing moves; a new path enters at the top, the
// eleventh entry is lost, and the new top is marked only when marqueNouveau.
void MajRecents(ListeRecents& l, const QString& path, bool marqueNouveau);
void DemarqueRecents(ListeRecents& l);

// Settings store, section "fichiers", keys "f0".."f10". At start an entry
// takes a stored value longer than three characters and becomes visible;
// the others stay as they are. At shut-down only the visible entries are
// written; a store that cannot be kept is told to the user once, and gives
// false.
void RestaureRecents(ListeRecents& l, const QString& application);
bool StockeRecents(const ListeRecents& l, const QString& application);

}  // namespace zel
