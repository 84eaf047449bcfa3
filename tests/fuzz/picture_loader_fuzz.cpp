// The picture loader on any bytes: the headers alone (as a build adds
// pictures) and the whole decode. Metafiles are left out: libwmf cannot be
// interrupted and runs in a helper process of its own, whose limits are
// tested there; in process it would only show its known endless loops.
// HEIF files are left out likewise: libheif runs in the HEIF decoder
// program, and the heif_boxes target reads what this process reads of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "convert/decode/heif_boxes.h"
#include "convert/picture_loader.h"
#include "convert/small_picture.h"

namespace {

bool StartsLikeAMetafile(const uint8_t* data, size_t size) {
  static const uint8_t kPlaceable[] = {0xD7, 0xCD, 0xC6, 0x9A};
  if (size >= 4 && std::memcmp(data, kPlaceable, 4) == 0) return true;
  // A metafile without the placeable header: type 1 or 2, nine words of header.
  return size >= 4 && (data[0] == 1 || data[0] == 2) && data[1] == 0 && data[2] == 9 && data[3] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (StartsLikeAMetafile(data, size)) return 0;
  if (cartfolio::decode::ReadHeifLayout(data, size).kind != cartfolio::decode::HeifKind::NotHeif) return 0;
  (void)cartfolio::ReadHeadersOnly(data, size);
  const cartfolio::LoadResult loaded = cartfolio::LoadPicture(data, size);
  if (loaded.ok() && !loaded.picture.IsValid()) __builtin_trap();  // a success must hold a picture
  // Content that a decoder takes for its own starts that format by its
  // first bytes: a file is never refused unread that a decoder would read.
  if (loaded.format != cartfolio::PictureFormat::Unknown) {
    const auto head = std::span<const uint8_t>(data, std::min(size, cartfolio::kFormatHeadBytes));
    const cartfolio::Result<uint64_t> limit = cartfolio::PictureFileLimit(head);
    if (!limit || size > *limit) __builtin_trap();
  }
  // What "OK!" asks of a JPEG stream besides its headers.
  if (loaded.format == cartfolio::PictureFormat::Jpeg) (void)cartfolio::JpegDecodesWithoutWarning(data, size);
  // The list's thumbnail: a JPEG's reduced decode, and the sampling of
  // what loads, never larger than its box.
  const auto fits = [](const cartfolio::SmallPicture& small) {
    return !small.empty() && small.width <= 32 && small.height <= 20;
  };
  if (loaded.format == cartfolio::PictureFormat::Jpeg) {
    const cartfolio::Result<cartfolio::SmallPicture> small =
        cartfolio::MakeSmallPicture(std::span<const uint8_t>(data, size), 32, 20);
    if (small.ok() && !fits(*small)) __builtin_trap();
  }
  if (loaded.ok() && !fits(cartfolio::SmallPictureOf(loaded.picture, 32, 20))) __builtin_trap();
  return 0;
}
