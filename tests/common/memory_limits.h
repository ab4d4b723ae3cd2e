#pragma once
// The process's memory as the kernel counts it: a limit on its address
// space, for allocations that must fail, the peak of its resident memory
// and the page faults, for what a routine touches, and the mappings asked
// in huge pages (the tests and the benchmarks).
#include <sys/resource.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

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

// The page faults the process has taken so far without reading a disk:
// among them the first write to each page of fresh memory.
inline long long FautesDePage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The system gives huge pages on request: transparent huge pages "always"
// or "madvise".
inline bool PagesGeantesSysteme() {
  QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray mode = f.readAll();
  return mode.contains("[always]") || mode.contains("[madvise]");
}

// The flags of the mapping that holds p, as /proc/self/smaps gives them
// ("hg": asked in huge pages); none if no mapping holds it.
inline QByteArrayList DrapeauxMapping(const void* p) {
  QFile f(QStringLiteral("/proc/self/smaps"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const auto adresse = uintptr_t(p);
  bool dedans = false;
  for (const QByteArray& ligne : f.readAll().split('\n')) {
    // A mapping starts with "debut-fin droits ...", in hexadecimal.
    const qsizetype tiret = ligne.indexOf('-'), espace = ligne.indexOf(' ');
    bool debutLu = false, finLu = false;
    const uintptr_t debut = tiret > 0 ? ligne.left(tiret).toULongLong(&debutLu, 16) : 0;
    const uintptr_t fin = espace > tiret ? ligne.mid(tiret + 1, espace - tiret - 1).toULongLong(&finLu, 16) : 0;
    if (debutLu && finLu) dedans = debut <= adresse && adresse < fin;
    else if (dedans && ligne.startsWith("VmFlags:")) return ligne.mid(8).simplified().split(' ');
  }
  return {};
}

// The shared arrays answer an address-space limit as in the program:
// always but under AddressSanitizer without huge pages, where they come
// from its heap, which ends the process when memory is short and keeps a
// freed block a while.
inline bool TableauxSousLimite() {
#if defined(__SANITIZE_ADDRESS__)
  return PagesGeantesSysteme();
#else
  return true;
#endif
}

// A block asked in huge pages: on a 2 MB boundary, in a mapping flagged so.
inline bool BlocEnPagesGeantes(const void* p) {
  return uintptr_t(p) % (uintptr_t(2) << 20) == 0 && DrapeauxMapping(p).contains("hg");
}

}  // namespace zel::test
