// Transparent pictures laid over white when they are loaded: a pixel keeps
// its colour in the measure of its alpha and takes white for the rest, so
// that the colours a file hides under transparent pixels (often garbage)
// never reach the previews or the ROM. Opaque pixels keep their colour
// exactly; fully transparent ones become white.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/picture.h"

namespace cartfolio::decode {

// A colour channel `c` at alpha `a` (0 transparent, 255 opaque) over white,
// rounded to the nearest level.
inline uint8_t OverWhite(unsigned c, unsigned a) { return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255); }
inline Bgr OverWhite(Bgr c, unsigned a) { return Bgr{OverWhite(c.b, a), OverWhite(c.g, a), OverWhite(c.r, a)}; }
// The same for a colour already multiplied by its alpha (associated alpha).
inline uint8_t PremultipliedOverWhite(unsigned c, unsigned a) {
  return static_cast<uint8_t>(std::min(255u, c + 255 - std::min(a, 255u)));
}

// A row of 4-byte pixels, colour then alpha (blue first or red first as
// `redFirst` says), into 3-byte BGR pixels. `bgr` may be `pixels` itself:
// each pixel is read before its bytes are overwritten.
void RowOverWhite(const uint8_t* pixels, int width, bool redFirst, bool premultiplied, uint8_t* bgr);

// Lays `picture` over white by `alpha`, one byte a pixel in the picture's
// own row order (bottom row first). Nothing changes when every alpha is
// 255; a palette picture is widened to 24 bits first, since its pixels no
// longer share the palette's colours.
void LayOverWhite(Picture& picture, const std::vector<uint8_t>& alpha);

// Whether every value is 255.
inline bool AllOpaque(const std::vector<uint8_t>& alpha) {
  return std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; });
}

}  // namespace cartfolio::decode
