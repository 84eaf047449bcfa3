/*
 * Replaces the plain and nothrow forms of global operator new and delete with malloc and free.
 * Allocate notes the largest single request made between Start and Stop. One process-wide pair of
 * atomics holds the state, so other threads' allocations count too.
 */
#include "alloc_tracker.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_tracking{false};
std::atomic<size_t> g_largest{0};

void* Allocate(size_t n) {
  if (g_tracking.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once n is stored or another thread has
    // recorded a size at least as large.
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
  }
  // malloc(0) may return null, which operator new would turn into bad_alloc.
  return std::malloc(n != 0 ? n : 1);
}
}  // namespace

namespace cartfolio::fixtures {
void StartAllocationTracking() {
  g_largest = 0;
  g_tracking = true;
}
size_t StopAllocationTracking() {
  g_tracking = false;
  return g_largest.load();
}
}  // namespace cartfolio::fixtures

void* operator new(size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
