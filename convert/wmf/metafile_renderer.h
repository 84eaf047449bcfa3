// The loader's side of the metafile renderer program: runs it on a metafile
// within a budget and turns its answer into a picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"
#include "convert/picture.h"
#include "convert/wmf/render_protocol.h"

namespace cartfolio::wmf {

// The metafile rendered by the renderer program installed with the running
// program (base/program_files.h), or why not: the program is missing, the file is damaged, or it
// needs more processor time or memory than `budget` (the renderer is then
// killed, and the caller goes on).
Result<Picture> RenderInHelper(const uint8_t* data, size_t size, const RenderBudget& budget);

}  // namespace cartfolio::wmf
