#pragma once
// The process's memory as the kernel counts it: a limit on its address
// space, for allocations that must fail, and the peak of its resident
// memory, for what a routine touches (the tests and the benchmarks).
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>

namespace zel::test {

// A field of /proc/self/status in bytes ("VmSize", "VmRSS", "VmHWM"...),
// -1 if absent.
inline long long EtatProcessus(const char* champ) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray debut = QByteArray(champ) + ':';
  for (const QByteArray& ligne : f.readAll().split('\n'))
    if (ligne.startsWith(debut)) return ligne.mid(debut.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

// From now on the address space may grow by `marge` bytes at most: a
// larger mapping fails (once set, for the rest of the process). False if
// the limit could not be set.
inline bool LimiteEspaceAdresses(size_t marge) {
  const long long taille = EtatProcessus("VmSize");
  if (taille <= 0) return false;
  const rlimit l{rlim_t(taille) + marge, rlim_t(taille) + marge};
  return setrlimit(RLIMIT_AS, &l) == 0;
}

// The peak of resident memory starts again from what is resident now;
// false if it cannot.
inline bool RemetPicMemoire() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace zel::test
