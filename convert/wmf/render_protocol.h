// How the picture loader and the metafile renderer program talk. The loader
// starts `cartfolio-wmf-decode CPU_SECONDS MEMORY_MIB` with the metafile as
// its standard input; the program answers on its standard output with a
// ReplyHeader and, when it rendered, width x height x 3 bytes of BGR pixels
// rows from the top. The loader trusts none of it: it checks the header,
// the sizes and the byte count before it builds a picture.
#pragma once

#include <cstdint>

namespace cartfolio::wmf {

inline constexpr const char* kRendererProgram = "cartfolio-wmf-decode";

// What one metafile may cost the renderer: past either it is stopped. A
// metafile is a small file, held with the whole program to 5 s of
// processor time: the renderer's share leaves a second for the program's
// own work on the picture it draws.
struct RenderBudget {
  unsigned cpuSeconds = 4;
  unsigned memoryMib = 1024;
};

inline constexpr int kMaxRenderSide = 2048;  // the longer side of the rendering, at most
inline constexpr int kRenderDpi = 96;

enum class RenderStatus : uint32_t {
  Rendered = 0,
  Corrupt,        // libwmf refused the records
  NoFont,         // no font file for libwmf on this system
  CannotStart,    // libwmf would not start
  NoBitmaps,      // libwmf's bitmap device is missing
  EmptyFrame,     // the placeable header's frame has no area
  NoDrawingArea,  // the drawing has no area
  CannotRender,   // libwmf failed while drawing
  OutOfMemory,    // the memory budget ran out
  BadInput,       // the input could not be read or is not a metafile
  kCount
};

inline constexpr char kReplyMagic[4] = {'C', 'W', 'M', '1'};

struct ReplyHeader {
  char magic[4];
  uint32_t status;  // a RenderStatus
  uint32_t width;
  uint32_t height;
};
static_assert(sizeof(ReplyHeader) == 16);

}  // namespace cartfolio::wmf
