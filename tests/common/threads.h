#pragma once
// The threads of this process as the kernel lists them.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace zel::test {

// The process's threads, or those of them of this name ("Thread (pooled)":
// the platform's pool's, named once they run).
inline int FilsProcessus(const char* nom = nullptr) {
  int n = 0;
  for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(QStringLiteral("/proc/self/task/%1/comm").arg(t));
    if (!nom || (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == nom)) ++n;
  }
  return n;
}

// Waits until at least `n` threads of that name run, 60 s at most: false
// past that.
inline bool AttendFils(const char* nom, int n) {
  QElapsedTimer t;
  t.start();
  while (FilsProcessus(nom) < n) {
    if (t.elapsed() > 60000) return false;
    QThread::msleep(5);
  }
  return true;
}

}  // namespace zel::test
