// The C allocator's entry points, replaced in the helper programs only
// (glibc allows a program to replace them; every library it loads then
// uses these): each passes to glibc's own and notes a failure.
#include "convert/wmf/allocation_watch.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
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
// The aligned ones too: video decoders (libde265, dav1d) take their picture
// buffers from them.
void* memalign(size_t alignment, size_t size) { return Noted(__libc_memalign(alignment, size), size != 0); }
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** block, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (p == nullptr && size != 0) return ENOMEM;
  *block = p;
  return 0;
}

}  // extern "C"

namespace cartfolio::wmf {

bool AnAllocationFailed() { return failed.load(std::memory_order_relaxed); }

}  // namespace cartfolio::wmf
