// Rendering a Windows metafile to pixels with libwmf's gd device. Only the
// renderer program links this: libwmf cannot be stopped once it plays a
// file, so it runs in a process of its own that can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/wmf/render_protocol.h"

namespace cartfolio::wmf {

struct Rendering {
  RenderStatus status = RenderStatus::CannotRender;
  int width = 0, height = 0;
  std::vector<uint8_t> bgr;  // rows from the top, 3 bytes a pixel
};

// The metafile at 96 dpi, its longer side at most kMaxRenderSide pixels.
Rendering RenderMetafile(const uint8_t* data, size_t size);

}  // namespace cartfolio::wmf
