#include "app/memory_reuse.h"

#include <malloc.h>

namespace cartfolio::app {

void KeepFreedMemoryForReuse() {
  // Blocks up to 1 GiB come from the heap instead of fresh mappings, and
  // the heap is not trimmed below that.
  constexpr int kKeep = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, kKeep);
  mallopt(M_TRIM_THRESHOLD, kKeep);
}

}  // namespace cartfolio::app
