// Windows icons and cursors: the largest image, a bitmap or a PNG, laid
// over white where it is transparent (its alpha, or its AND mask).
#include <string>
#include <utility>
#include <vector>

#include "convert/decode/decoders.h"
#include "convert/decode/over_white.h"

namespace cartfolio::decode {

bool MayStartIco(const uint8_t* head, size_t size) {
  // ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), image count.
  if (size < 6 || Le16(head) != 0) return false;
  const unsigned type = Le16(head + 2);
  return (type == 1 || type == 2) && Le16(head + 4) != 0;
}

Verdict DecodeIco(const uint8_t* data, size_t size, Attempt& result) {
  if (!MayStartIco(data, size)) return Verdict::NotThisFormat;
  const unsigned type = Le16(data + 2);
  const unsigned count = Le16(data + 4);
  const size_t directoryEnd = 6 + size_t{16} * count;
  if (type == 2) {
    // The cursor header is short and common-looking: ask for a complete
    // directory whose first entry is plausible before claiming the file.
    if (directoryEnd > size || data[6 + 3] != 0 || Le32(data + 6 + 12) < directoryEnd) {
      return Verdict::NotThisFormat;
    }
  }
  if (directoryEnd > size) {
    result.error = "truncated icon directory";
    return Verdict::Failed;
  }

  // The largest image (by area, then by colour depth).
  int best = -1;
  uint64_t bestArea = 0;
  unsigned bestBits = 0;
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + 16 * i;
    const uint64_t w = e[0] == 0 ? 256 : e[0];
    const uint64_t h = e[1] == 0 ? 256 : e[1];
    const unsigned bits = type == 1 ? Le16(e + 6) : 0;
    const uint64_t area = w * h;
    if (best < 0 || area > bestArea || (area == bestArea && bits > bestBits)) {
      best = static_cast<int>(i);
      bestArea = area;
      bestBits = bits;
    }
  }
  const uint8_t* entry = data + 6 + 16 * best;
  const uint32_t offset = Le32(entry + 12);
  if (offset < directoryEnd || offset >= size) {
    result.error = "icon image offset outside the file";
    return Verdict::Failed;
  }
  // The image's stated length is often a little off; the decoders check the
  // data they need against the end of the file instead.
  const uint8_t* image = data + offset;
  const size_t imageSize = size - offset;

  // An image is a PNG when the PNG decoder recognises its signature, else a
  // bitmap.
  Attempt png;
  const Verdict pngVerdict = DecodePng(image, imageSize, png);
  if (pngVerdict == Verdict::Failed) {
    result.error = "PNG image in the icon: " + png.error;
    result.code = png.code;
    return Verdict::Failed;
  }
  if (pngVerdict == Verdict::Decoded) {
    result.picture = std::move(png.picture);
  } else {
    std::vector<uint8_t> alpha;
    if (!DecodeIconDib(image, imageSize, alpha, result)) {
      result.error = "bitmap in the icon: " + result.error;
      return Verdict::Failed;
    }
    LayOverWhite(result.picture, alpha);
  }
  result.picture.SetDpi(kDefaultDpi, kDefaultDpi);
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
