/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * also keep counts while a flag is on. The operators defined here all pass through Allocate or
 * Free, which read the flag and update the shared atomics, so threads may allocate at the same
 * time.
 */
#include "tests/support/alloc_tracker.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_tracking{false};
std::atomic<size_t> g_largest{0};
// Bytes allocated less bytes freed since tracking started, and its peak;
// blocks freed that were allocated before the start count as nothing.
std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peakHeld{0};

// The size is recorded before the result is checked, so a huge request that malloc refuses still
// counts as the largest. Zero bytes become one because operator new must not return null on
// success.
void* Allocate(size_t n) {
  void* p = std::malloc(n != 0 ? n : 1);
  if (g_tracking.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so the loop ends once another thread has stored something
    // at least as large.
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
    if (p != nullptr) {
      const int64_t held = g_held += static_cast<int64_t>(n);
      int64_t peak = g_peakHeld.load(std::memory_order_relaxed);
      while (held > peak && !g_peakHeld.compare_exchange_weak(peak, held)) {
      }
    }
  }
  return p;
}

void Free(void* p) {
  if (p != nullptr && g_tracking.load(std::memory_order_relaxed)) {
    // The size must be asked for before the block is freed.
    g_held -= static_cast<int64_t>(malloc_usable_size(p));
  }
  std::free(p);
}
}  // namespace

namespace cartfolio::fixtures {
void StartAllocationTracking() {
  g_largest = 0;
  g_held = 0;
  g_peakHeld = 0;
  g_tracking = true;
}
size_t StopAllocationTracking() {
  g_tracking = false;
  return g_largest.load();
}
size_t PeakHeldBytes() { return static_cast<size_t>(g_peakHeld.load()); }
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
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
