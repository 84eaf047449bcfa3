// Records the largest single allocation made through operator new while
// tracking is on, so that tests can show that a decoder refused a huge
// picture before allocating it.
#pragma once

#include <cstddef>

namespace cartfolio::fixtures {

void StartAllocationTracking();
// Stops tracking; returns the largest allocation seen since the start.
size_t StopAllocationTracking();
// The most bytes held at once between the last start and stop, counted as
// asked for when allocated and as the block's usable size when freed (so a
// little under the truth).
size_t PeakHeldBytes();

}  // namespace cartfolio::fixtures
