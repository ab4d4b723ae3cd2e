/*
 * Holds the language flag and chooses the wording of Accord by count.
 */
#include "shared/lang.h"

namespace zel {

namespace {
bool english = false;
}

bool Anglais() { return english; }
void SetAnglais(bool e) { english = e; }

QString Accord(long long nFr, long long nEn, const char* fr, const char* frPluriel, const char* en,
               const char* enPluriel) {
  if (english) return QString::fromUtf8(nEn == 1 || nEn == -1 ? en : enPluriel);
  // French takes the singular for -1, 0 and 1; English takes it only for 1 and -1.
  return QString::fromUtf8(nFr > -2 && nFr < 2 ? fr : frPluriel);
}

}  // namespace zel
