// Windows metafiles made byte by byte: a small drawing, and the hostile
// files that once hung or exhausted the renderer.
#pragma once

#include <cstdint>
#include <vector>

namespace cartfolio::fixtures {

using Bytes = std::vector<uint8_t>;

// Little-endian numbers appended, as the metafiles and the other Windows
// formats hold them.
void PutLe16(Bytes& b, unsigned v);
void PutLe32(Bytes& b, uint32_t v);

// A placeable metafile of widthUnits x heightUnits at 1000 units an inch: a
// white background and a red rectangle over the left half; with `text`, a
// black "Hello" in the right half.
Bytes MakeWmf(int widthUnits = 1000, int heightUnits = 500, bool placeable = true, bool text = false);
// Metafiles that once hung or exhausted the renderer: a bitmap record whose
// bitmap header claims `value` bytes (0, 2, 8, 32 looped for ever), a pen
// `value` units wide (30000 took gigabytes), a font `value` units high
// (-32767 took a minute). Each draws on a frame of 1000 x 500 units, at
// `unitsPerInch` (fewer units an inch, more pixels for each unit).
enum class HostileWmf { BitmapHeaderSize, PenWidth, FontHeight };
Bytes MakeHostileWmf(HostileWmf kind, int value, unsigned unitsPerInch = 1000);
// The start of an enhanced metafile.
Bytes MakeEmfHeader();

}  // namespace cartfolio::fixtures
