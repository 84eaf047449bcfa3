// Work on several pictures at once, results taken in list order: the way
// sizing and building keep every core busy while their output stays in the
// order of the list.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <thread>

namespace cartfolio {

// How many pictures are worked on at once: one per core the program may run
// on (taskset, a container's CPU set), not per core of the machine. Each
// holds at most one decoded picture, which bounds the memory.
inline unsigned WorkWidth() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Runs work(i) for i from 0 to count - 1, up to `width` at a time on threads
// of their own, and hands each result to take(i, result) on the calling
// thread in index order. start(i) runs on the calling thread just before
// work i starts. Either returning false stops: no further work starts, and
// what is running finishes and is dropped. An exception from work(i) comes
// out of this call when its result would have been taken.
template <typename Start, typename Work, typename Take>
void RunInOrder(size_t count, unsigned width, Start start, Work work, Take take) {
  using R = decltype(work(size_t{0}));
  std::deque<std::future<R>> running;  // for the indexes taken next, in order
  size_t next = 0;
  for (size_t taken = 0; taken < count; ++taken) {
    while (next < count && running.size() < std::max(1u, width)) {
      if (!start(next)) return;  // the futures' destructors wait for what runs
      running.push_back(std::async(std::launch::async, work, next));
      ++next;
    }
    R result = running.front().get();
    running.pop_front();
    if (!take(taken, std::move(result))) return;
  }
}

}  // namespace cartfolio
