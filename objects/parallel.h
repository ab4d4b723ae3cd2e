#pragma once
// Worker threads kept for the whole process, for loops made of independent
// parts: every part runs exactly once, on one thread, so whatever a part
// writes is written by that thread alone.
#include <functional>

namespace zel {

// Threads that run the parts, the calling one included.
int NombreFils();

// Calls fn(i) for every i in 0..parts-1, on the workers and on the calling
// thread, and returns when every call has returned. Parts are handed out in
// increasing order; fn must not call EnParallele itself.
void EnParallele(int parts, const std::function<void(int)>& fn);

}  // namespace zel
