/*
 * Hands out item numbers from one atomic counter that the calling thread and its helpers all draw
 * on, so a thread with short items simply takes more of them. Counter and work pointer live on the
 * caller's stack, which is why every started helper is joined before returning.
 */
#include "render/side_by_side.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace velka {

namespace {

struct Shared {
  std::atomic<int> next{0};
  int count = 0;
  const std::function<void(int)>* work = nullptr;
};

void TakeItems(Shared* shared) {
  for (int item = shared->next.fetch_add(1); item < shared->count; item = shared->next.fetch_add(1))
    (*shared->work)(item);
}

void* Worker(void* shared) {
  TakeItems(static_cast<Shared*>(shared));
  return nullptr;
}

}  // namespace

void SideBySide(int count, int threads, const std::function<void(int item)>& work) {
  Shared shared;
  shared.count = count;
  shared.work = &work;
  // One fewer than the smaller number, as the caller works too: 8 threads for 3 items start 2
  // helpers.
  const int helpers = std::max(0, std::min(threads, count) - 1);
  std::vector<pthread_t> started;
  started.reserve(static_cast<size_t>(helpers));
  for (int i = 0; i < helpers; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Worker, &shared) != 0) break;
    started.push_back(thread);
  }
  TakeItems(&shared);
  for (pthread_t thread : started) pthread_join(thread, nullptr);
}

int AvailableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return 1;
}

}  // namespace velka
