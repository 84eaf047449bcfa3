/*
 * Blends pixels with white, either row by row from four-byte pixels or over a whole picture with
 * its alpha held apart.
 */
#include "convert/decode/over_white.h"

namespace cartfolio::decode {

void RowOverWhite(const uint8_t* pixels, int width, bool redFirst, bool premultiplied, uint8_t* bgr) {
  // Green and alpha sit at bytes 1 and 3 in both orders; only blue and red change places.
  const int blue = redFirst ? 2 : 0, red = redFirst ? 0 : 2;
  for (int x = 0; x < width; ++x, pixels += 4, bgr += 3) {
    const unsigned b = pixels[blue], g = pixels[1], r = pixels[red], a = pixels[3];
    if (premultiplied) {
      bgr[0] = PremultipliedOverWhite(b, a);
      bgr[1] = PremultipliedOverWhite(g, a);
      bgr[2] = PremultipliedOverWhite(r, a);
    } else {
      bgr[0] = OverWhite(b, a);
      bgr[1] = OverWhite(g, a);
      bgr[2] = OverWhite(r, a);
    }
  }
}

void LayOverWhite(Picture& picture, const std::vector<uint8_t>& alpha) {
  const size_t pixels = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
  // An alpha plane of the wrong size leaves the picture as it is.
  if (alpha.size() != pixels || AllOpaque(alpha)) return;
  if (!picture.IsTrueColor() && !picture.IncreaseBpp(24)) return;
  // One pointer crosses all rows, so they must follow one another without padding.
  uint8_t* p = picture.Data().data();
  for (size_t i = 0; i < pixels; ++i, p += 3) {
    const unsigned a = alpha[i];
    if (a == 255) continue;
    p[0] = OverWhite(p[0], a);
    p[1] = OverWhite(p[1], a);
    p[2] = OverWhite(p[2], a);
  }
}

}  // namespace cartfolio::decode
