// The C allocator's entry points, replaced in the renderer program only
// (glibc allows a program to replace them; every library it loads then
// uses these): each passes to glibc's own and notes a failure.
#include "convert/wmf/allocation_watch.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> failed{false};

void* Noted(void* block, bool wanted) {
  if (block == nullptr && wanted) failed.store(true, std::memory_order_relaxed);
  return block;
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Noted(__libc_malloc(size), size != 0); }
void* calloc(size_t count, size_t size) { return Noted(__libc_calloc(count, size), count != 0 && size != 0); }
void* realloc(void* block, size_t size) { return Noted(__libc_realloc(block, size), size != 0); }
void free(void* block) { __libc_free(block); }

}  // extern "C"

namespace cartfolio::wmf {

bool AnAllocationFailed() { return failed.load(std::memory_order_relaxed); }

}  // namespace cartfolio::wmf
