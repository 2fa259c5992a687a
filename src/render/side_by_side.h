// Work shared out over threads: items 0..count-1 taken in turn by up to
// `threads` workers (the calling thread is one of them), each item done
// exactly once by `work(item)`. Returns when every item is done. When the
// system gives fewer threads than asked, fewer do the work; the result is
// the same.
#pragma once
#include <functional>

namespace velka {

void SideBySide(int count, int threads, const std::function<void(int item)>& work);

// The cores the program may run on.
int AvailableCores();

}  // namespace velka
