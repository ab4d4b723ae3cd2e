#pragma once
// The language flag: the check state of the main window's English menu item,
// read by every message and caption at the moment it is shown.
#include <QString>

namespace zel {

bool Anglais();
void SetAnglais(bool english);
inline QString Lang(const QString& fr, const QString& en) { return Anglais() ? en : fr; }
inline QString Lang(const char* fr, const char* en) { return Anglais() ? QString::fromUtf8(en) : QString::fromUtf8(fr); }

}  // namespace zel
