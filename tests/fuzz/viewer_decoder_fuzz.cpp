// The viewer's JPEG decoder, built for the host, on any bytes: a picture at
// full or half size, or a thumbnail after the prefix the viewer supplies.
// On the console a corrupt stream must end in a message, never a hang or a
// write outside the screen's buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "jpeg_decoder.h"
#include "thumbnail_prefix.h"

namespace {

// Far beyond what the viewer shows; bounds the buffers of this harness.
constexpr int64_t kMostPixels = int64_t{1} << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks how the viewer decodes the rest.
  const int mode = data[0] % 3;
  const bool half = mode == 1;
  const bool thumbnail = mode == 2;
  ++data;
  --size;
  auto decoder = std::make_unique<jd_decoder>();
  jd_init(decoder.get());
  const uint8_t* prefix = thumbnail ? thumbnail_prefix : nullptr;
  const uint32_t prefixSize = thumbnail ? CARTFOLIO_THUMBNAIL_PREFIX_BYTES : 0;
  if (jd_read_header(decoder.get(), prefix, prefixSize, data, static_cast<uint32_t>(size)) != JD_OK) return 0;
  int64_t width = decoder->width, height = decoder->height;
  if (half) {
    width = (width + 1) / 2;
    height = (height + 1) / 2;
  }
  if (width <= 0 || height <= 0 || width * height > kMostPixels) return 0;
  // Both outputs, each from its own copy of the decoder: a decode uses up
  // the header it read.
  auto second = std::make_unique<jd_decoder>(*decoder);
  std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3));
  std::vector<uint16_t> bgr555(static_cast<size_t>(width * height));
  const auto stride = static_cast<int32_t>(width);
  if (half) {
    (void)jd_decode_half_rgb888(decoder.get(), rgb.data(), stride * 3);
    (void)jd_decode_half_rgb555(second.get(), bgr555.data(), stride);
  } else {
    (void)jd_decode_rgb888(decoder.get(), rgb.data(), stride * 3);
    (void)jd_decode_rgb555(second.get(), bgr555.data(), stride);
  }
  return 0;
}
