// The ROM image reader of inspect and extract on any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "rom/rom_reader.h"

namespace {

constexpr uint64_t kStreamsStart = 0xC000;  // the offsets count from here

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> image(data, size);
  const cartfolio::Result<cartfolio::RomContents> read = cartfolio::ReadRomImage(image);
  if (!read) return 0;
  // Every stream the reader lists lies inside the image, as extract takes
  // them from there.
  for (const cartfolio::RomPictureInfo& picture : read->pictures) {
    if (kStreamsStart + picture.offset + picture.length > size) __builtin_trap();
    if (kStreamsStart + picture.thumbnailOffset + picture.thumbnailLength > size) __builtin_trap();
  }
  return 0;
}
