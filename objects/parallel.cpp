#include "objects/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zel {

namespace {

class Equipe {
 public:
  Equipe() {
    const int n = NombreFils();
    fils_.reserve(size_t(n));
    // Under a low process or memory limit some threads cannot start: the
    // parts go to those that did and to the calling thread.
    try {
      for (int i = 1; i < n; ++i) fils_.emplace_back([this] { attend(); });
    } catch (const std::system_error&) {
    }
  }
  ~Equipe() {
    {
      std::lock_guard<std::mutex> l(m_);
      fin_ = true;
    }
    reveil_.notify_all();
    for (std::thread& t : fils_) t.join();
  }

  void lance(int parts, const std::function<void(int)>& fn) {
    if (parts <= 0) return;
    if (fils_.empty() || parts == 1) {
      for (int i = 0; i < parts; ++i) fn(i);
      return;
    }
    std::lock_guard<std::mutex> seul(tour_);  // one loop at a time
    {
      std::lock_guard<std::mutex> l(m_);
      travail_ = &fn;
      parts_ = parts;
      suivante_.store(0, std::memory_order_relaxed);
      ++generation_;
      ++actifs_;
    }
    reveil_.notify_all();
    vide();
    std::unique_lock<std::mutex> l(m_);
    --actifs_;
    // Every part is taken once suivante_ passes parts_; the loop is over when
    // no thread is still inside one.
    fini_.wait(l, [&] { return actifs_ == 0; });
    travail_ = nullptr;
  }

 private:
  void vide() {
    for (;;) {
      const int i = suivante_.fetch_add(1, std::memory_order_relaxed);
      if (i >= parts_) return;
      (*travail_)(i);
    }
  }
  void attend() {
    uint64_t vue = 0;
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      reveil_.wait(l, [&] { return fin_ || (travail_ && generation_ != vue); });
      if (fin_) return;
      vue = generation_;
      ++actifs_;
      l.unlock();
      vide();
      l.lock();
      if (--actifs_ == 0) fini_.notify_all();
    }
  }

  std::vector<std::thread> fils_;
  std::mutex tour_, m_;
  std::condition_variable reveil_, fini_;
  const std::function<void(int)>* travail_ = nullptr;
  int parts_ = 0;
  std::atomic<int> suivante_{0};
  uint64_t generation_ = 0;
  int actifs_ = 0;
  bool fin_ = false;
};

Equipe& equipe() {
  static Equipe e;
  return e;
}

}  // namespace

// ZEL_THREADS (1 to 64) overrides the count, to time the loops on fewer threads.
int NombreFils() {
  static const int n = [] {
    const char* v = std::getenv("ZEL_THREADS");
    const int demande = v ? std::atoi(v) : 0;
    if (demande >= 1 && demande <= 64) return demande;
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
  }();
  return n;
}

void EnParallele(int parts, const std::function<void(int)>& fn) { equipe().lance(parts, fn); }

}  // namespace zel
