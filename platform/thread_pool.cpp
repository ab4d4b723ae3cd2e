#include "platform/thread_pool.h"

#include <QSemaphore>
#include <QThreadPool>
#include <memory>

namespace zel {

void GardeFilsPlateforme() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int n = pool->maxThreadCount();
  struct Rendezvous {
    QSemaphore arrives, depart;
  };
  // Each task waits until all run: each has a thread of its own. The
  // semaphores live as long as a task that could not start yet.
  auto r = std::make_shared<Rendezvous>();
  for (int i = 0; i < n; ++i)
    pool->start([r] {
      r->arrives.release();
      r->depart.acquire();
    });
  r->arrives.tryAcquire(n, 10000);
  r->depart.release(n);
}

}  // namespace zel
