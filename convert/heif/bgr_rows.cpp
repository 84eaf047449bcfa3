/*
 * Turns separate colour planes into BGR rows. The constructor checks the planes once; Row then
 * narrows and interleaves the colours and blends the result with white in place. Row checks
 * nothing itself: it needs valid() to be true, `y` inside the picture and the planes' memory still
 * alive, since only the pointers are kept.
 */
#include "convert/heif/bgr_rows.h"

#include <algorithm>

namespace cartfolio::heif {

namespace {

bool BitsTaken(int bits) { return bits >= 8 && bits <= 16; }

bool Covers(const SamplePlane& plane, int width, int height) {
  // The stride counts bytes: 100 samples of 10 bits need 200.
  const size_t bytes = static_cast<size_t>(width) * (plane.bits > 8 ? 2 : 1);
  return plane.data != nullptr && BitsTaken(plane.bits) && plane.width >= width && plane.height >= height &&
         plane.stride >= bytes;
}

template <typename Sample>
const Sample* RowOf(const SamplePlane& plane, int y) {
  // The offset is added before the cast, while the pointer still counts bytes.
  return reinterpret_cast<const Sample*>(plane.data + static_cast<size_t>(y) * plane.stride);
}

}  // namespace

BgrRows::BgrRows(const DecodedPlanes& planes) : planes_(planes) {
  const DecodedPlanes& p = planes_;
  if (p.width <= 0 || p.height <= 0) return;
  for (const SamplePlane* plane : {&p.red, &p.green, &p.blue}) {
    // Row and ColourRow take green's depth for all three colours; alpha may have its own.
    if (!Covers(*plane, p.width, p.height) || plane->bits != p.green.bits) return;
  }
  if (p.alpha.data != nullptr && !Covers(p.alpha, p.width, p.height)) return;
  valid_ = true;
}

template <typename Sample>
void BgrRows::ColourRow(int y, uint8_t* bgr) const {
  // For 10 bits the shift is 2, so 1023 becomes 255.
  const int down = planes_.green.bits - 8;
  const Sample* r = RowOf<Sample>(planes_.red, y);
  const Sample* g = RowOf<Sample>(planes_.green, y);
  const Sample* b = RowOf<Sample>(planes_.blue, y);
  for (int x = 0; x < planes_.width; ++x, bgr += 3) {
    bgr[0] = static_cast<uint8_t>(b[x] >> down);
    bgr[1] = static_cast<uint8_t>(g[x] >> down);
    bgr[2] = static_cast<uint8_t>(r[x] >> down);
  }
}

void BgrRows::AlphaOverWhite(int y, uint8_t* bgr) const {
  const SamplePlane& plane = planes_.alpha;
  const bool premultiplied = planes_.premultiplied;
  const auto blend = [premultiplied](uint8_t* pixel, unsigned a) {
    if (a == 255) return;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = pixel[c];
      // The limit matters when a colour exceeds its alpha: 200 at alpha 100 would give 355.
      pixel[c] = static_cast<uint8_t>(premultiplied ? std::min(255u, v + 255 - a)
                                                    : (v * a + 255 * (255 - a) + 127) / 255);
    }
  };
  if (plane.bits > 8) {
    const int down = plane.bits - 8;
    const uint16_t* a = RowOf<uint16_t>(plane, y);
    for (int x = 0; x < planes_.width; ++x, bgr += 3) blend(bgr, static_cast<unsigned>(a[x] >> down));
  } else {
    const uint8_t* a = RowOf<uint8_t>(plane, y);
    for (int x = 0; x < planes_.width; ++x, bgr += 3) blend(bgr, a[x]);
  }
}

void BgrRows::Row(int y, uint8_t* bgr) const {
  if (planes_.green.bits > 8) {
    ColourRow<uint16_t>(y, bgr);
  } else {
    ColourRow<uint8_t>(y, bgr);
  }
  // The blend reads the colours back from `bgr`, so it must come after ColourRow.
  if (planes_.alpha.data != nullptr) AlphaOverWhite(y, bgr);
}

}  // namespace cartfolio::heif
