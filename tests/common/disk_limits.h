#pragma once
// Disks that fail on purpose: a file-size limit for the process (writes
// beyond it fail as on a full device) and root losing its right to write
// anywhere, so that folder permissions apply to it too.
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zel::test {

// Writes beyond n bytes of any file fail (EFBIG) while the object lives;
// the signal such a write raises is ignored meanwhile.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t n) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l{n, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

// Without the override capability, a folder's permissions apply to root too.
class ScopedNoDacOverride {
 public:
  ScopedNoDacOverride() {
    if (syscall(SYS_capget, &hdr_, saved_) != 0) return;
    __user_cap_data_struct lowered[2];
    std::memcpy(lowered, saved_, sizeof lowered);
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = syscall(SYS_capset, &hdr_, lowered) == 0;
  }
  ~ScopedNoDacOverride() {
    if (!changed_) return;
    hdr_ = {_LINUX_CAPABILITY_VERSION_3, 0};
    syscall(SYS_capset, &hdr_, saved_);
  }
  ScopedNoDacOverride(const ScopedNoDacOverride&) = delete;
  ScopedNoDacOverride& operator=(const ScopedNoDacOverride&) = delete;

 private:
  __user_cap_header_struct hdr_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

}  // namespace zel::test
