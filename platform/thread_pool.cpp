#include "platform/thread_pool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zel {

namespace {
// Two threads draw in parts beside the main thread. Each holds a stack and
// a heap arena of address space for the program's life: more would take
// more than the platform's first drawing took when it started its own.
constexpr int kFilsGardes = 2;
// Time for a thread of the pool to finish a part at the program's end.
constexpr int kAttenteFinMs = 1000;
}  // namespace

void GardeFilsPlateforme() {
  static bool gardes = false;
  if (gardes) return;
  gardes = true;
  QThreadPool* pool = QThreadPool::globalInstance();
  const int n = std::clamp(QThread::idealThreadCount(), 1, kFilsGardes);
  pool->setExpiryTimeout(-1);
  // A thread that could not start counts as busy for ever: with the cap at
  // the threads asked for, the others take every part and the pool never
  // starts another.
  pool->setMaxThreadCount(n);
  // Each task holds its thread until all are given out, so that each gets
  // a new one. Nothing waits for them to run.
  auto depart = std::make_shared<QSemaphore>();
  for (int i = 0; i < n; ++i) pool->start([depart] { depart->acquire(); });
  depart->release(n);
}

void TermineSansFilsPerdus(int code) {
  if (QThreadPool::globalInstance()->waitForDone(kAttenteFinMs)) return;
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace zel
