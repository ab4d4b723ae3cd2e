#pragma once
// The language flag: the check state of the main window's English menu item,
// read by every message and caption at the moment it is shown.
#include <QString>

namespace zel {

bool Anglais();
void SetAnglais(bool english);
inline QString Lang(const QString& fr, const QString& en) { return Anglais() ? en : fr; }
inline QString Lang(const char* fr, const char* en) { return Anglais() ? QString::fromUtf8(en) : QString::fromUtf8(fr); }

// The form of a text that agrees with a count, in the current language:
// French takes the singular for 0 and 1, English for 1 alone. Where the two
// languages' nouns follow different numbers of one text, each gets its own.
QString Accord(long long nFr, long long nEn, const char* fr, const char* frPluriel, const char* en,
               const char* enPluriel);
inline QString Accord(long long n, const char* fr, const char* frPluriel, const char* en, const char* enPluriel) {
  return Accord(n, n, fr, frPluriel, en, enPluriel);
}

}  // namespace zel
