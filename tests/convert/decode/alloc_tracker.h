// Records the largest single allocation made through operator new while
// tracking is on, so that tests can show that a decoder refused a huge
// picture before allocating it.
#pragma once

#include <cstddef>

namespace cartfolio::fixtures {

void StartAllocationTracking();
// Stops tracking; returns the largest allocation seen since the start.
size_t StopAllocationTracking();

}  // namespace cartfolio::fixtures
