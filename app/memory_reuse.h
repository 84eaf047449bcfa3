// Large picture buffers are kept by the allocator once freed, for the next
// picture to reuse. Returning them to the system and faulting them in again
// for every preview, probe and conversion costs more than decoding the
// picture (a 12-megapixel photo's 36 MB buffer is some nine thousand page
// faults); the program's memory then stays at the most it has used.
#pragma once

namespace cartfolio::app {

// Call once at start, before the first large allocation.
void KeepFreedMemoryForReuse();

}  // namespace cartfolio::app
