// The C allocator's entry points, replaced in the helper programs only
// (glibc allows a program to replace them; every library it loads then
// uses these): each passes to glibc's own, counts what the block holds
// (its usable size) and notes a failure.
#include "convert/wmf/allocation_watch.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> failed{false};
// Signed: a block some path of the C library made without these entry
// points and freed through them only makes the count lower, never wrap.
std::atomic<int64_t> held{0};
std::atomic<int64_t> limit{0};

int64_t Usable(void* block) { return block == nullptr ? 0 : static_cast<int64_t>(malloc_usable_size(block)); }

// Sets `size` bytes aside in the count before the block is made, so that
// threads allocating at once cannot pass the limit together.
bool Reserve(size_t size) {
  const int64_t wanted = size > static_cast<size_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(size);
  const int64_t most = limit.load(std::memory_order_relaxed);
  const int64_t before = held.fetch_add(wanted, std::memory_order_relaxed);
  if (most > 0 && (wanted > most || before > most - wanted)) {
    held.fetch_sub(wanted, std::memory_order_relaxed);
    failed.store(true, std::memory_order_relaxed);
    errno = ENOMEM;
    return false;
  }
  return true;
}

// The reservation of `size` replaced by what `block` really holds.
void* Settle(void* block, size_t size) {
  held.fetch_add(Usable(block) - static_cast<int64_t>(size), std::memory_order_relaxed);
  if (block == nullptr && size != 0) failed.store(true, std::memory_order_relaxed);
  return block;
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Reserve(size) ? Settle(__libc_malloc(size), size) : nullptr; }

void* calloc(size_t count, size_t size) {
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    failed.store(true, std::memory_order_relaxed);
    errno = ENOMEM;
    return nullptr;
  }
  return Reserve(total) ? Settle(__libc_calloc(count, size), total) : nullptr;
}

void* realloc(void* block, size_t size) {
  if (block == nullptr) return malloc(size);
  const int64_t before = Usable(block);
  const size_t growth = size > static_cast<size_t>(before) ? size - static_cast<size_t>(before) : 0;
  if (!Reserve(growth)) return nullptr;
  void* moved = __libc_realloc(block, size);
  if (moved == nullptr && size != 0) {
    // The old block stays as it was.
    held.fetch_sub(static_cast<int64_t>(growth), std::memory_order_relaxed);
    failed.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  held.fetch_add(Usable(moved) - before - static_cast<int64_t>(growth), std::memory_order_relaxed);
  return moved;
}

void free(void* block) {
  if (block == nullptr) return;
  held.fetch_sub(Usable(block), std::memory_order_relaxed);
  __libc_free(block);
}

// The aligned ones too: video decoders (libde265, dav1d) take their picture
// buffers from them.
void* memalign(size_t alignment, size_t size) {
  return Reserve(size) ? Settle(__libc_memalign(alignment, size), size) : nullptr;
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** block, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (p == nullptr && size != 0) return ENOMEM;
  *block = p;
  return 0;
}
void* valloc(size_t size) { return Reserve(size) ? Settle(__libc_valloc(size), size) : nullptr; }
void* pvalloc(size_t size) { return Reserve(size) ? Settle(__libc_pvalloc(size), size) : nullptr; }

}  // extern "C"

namespace cartfolio::wmf {

bool AnAllocationFailed() { return failed.load(std::memory_order_relaxed); }

void LimitAllocations(uint64_t bytes) {
  limit.store(bytes > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes),
              std::memory_order_relaxed);
}

}  // namespace cartfolio::wmf
