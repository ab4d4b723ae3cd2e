#pragma once
// Numbered run-time errors, raised where a routine reports its failure to the
// caller (pixel transfer, dialogs cancelled, overflow).
#include <QString>
#include <cstdint>
#include <exception>

namespace zel {

constexpr int32_t kErrObjectBase = int32_t(0x80040000u);  // application error base
constexpr int32_t kErrCancel = 32755;                      // a common dialog cancelled
constexpr int32_t kErrOverflow = 6;

struct RuntimeError : std::exception {
  int32_t number = 0;
  QString source, description;
  RuntimeError(int32_t n, QString src, QString desc)
      : number(n), source(std::move(src)), description(std::move(desc)) {}
  const char* what() const noexcept override { return "zel::RuntimeError"; }
};

// Runs one step of a command that goes on after a numbered error; returns
// false when the step failed.
template <class F>
bool resumeNext(F&& step) {
  try {
    step();
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace zel
