// Whether any allocation of the renderer program has failed. libwmf's
// drawing code (and the gd and font code under it) goes on when memory
// runs out, drawing less than the file holds; past the memory budget the
// program must refuse the file instead of answering with half a picture.
#pragma once

namespace cartfolio::wmf {

bool AnAllocationFailed();

}  // namespace cartfolio::wmf
