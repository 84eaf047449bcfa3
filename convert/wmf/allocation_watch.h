// Whether any allocation of a helper program has failed. libwmf's drawing
// code (and the gd and font code under it) goes on when memory runs out,
// drawing less than the file holds; past the memory budget the program
// must refuse the file instead of answering with half a picture.
//
// The watch also counts the bytes the program's allocations hold, and can
// make those that would pass a limit fail as if memory had run out: a
// budget on what the program keeps in memory, where a limit on its address
// space would also count the libraries' mappings, the threads' stacks and
// the allocator's reserves, all of which vary from one machine to another.
#pragma once

#include <cstdint>

namespace cartfolio::wmf {

bool AnAllocationFailed();

// From now on, an allocation that would bring the bytes held past `bytes`
// fails (0: no limit, as at the start).
void LimitAllocations(uint64_t bytes);

}  // namespace cartfolio::wmf
