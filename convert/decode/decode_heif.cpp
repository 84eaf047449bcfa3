// HEIC/HEIF and AVIF: the primary image, decoded by libheif in the decoder
// program (convert/heif), never in this process; transparent pixels come
// back laid over white.
//
// Turned upright once: libheif applies the file's rotation and mirror
// properties as it decodes, and those, where a file has them, are what its
// writer meant (phones write them, and often an Exif orientation saying the
// same again, which is then not applied a second time). A file without
// them (heif-enc makes such files of rotated JPEGs) is turned by its Exif
// orientation, as a JPEG is.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "convert/decode/decoders.h"
#include "convert/decode/heif_boxes.h"
#include "convert/heif/heif_in_helper.h"
#include "convert/picture_orientation.h"

namespace cartfolio::decode {

namespace {

int OrientationOf(const HeifLayout& layout, const std::vector<uint8_t>& exif) {
  if (layout.transformed || exif.empty()) return kUprightOrientation;
  std::vector<uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), exif.begin(), exif.end());
  return ExifOrientation(segment.data(), segment.size());
}

Verdict DecodeKind(HeifKind kind, const uint8_t* data, size_t size, Attempt& result) {
  const HeifLayout layout = ReadHeifLayout(data, size);
  if (layout.kind != kind) return Verdict::NotThisFormat;
  // The picture the decoder program sends must fit here beside the file:
  // refused before the program starts when the size the boxes declare
  // does not, and the program may send no more than fits.
  const uint64_t declaredPixels = uint64_t{layout.width} * layout.height;
  if (declaredPixels > 0 && SizeRefused(layout.width, layout.height, result)) return Verdict::Failed;
  Result<heif::HeifPicture> decoded = heif::DecodeInHelper(data, size, heif::BudgetFor(size, declaredPixels), false,
                                                           declaredPixels, DecodeMemoryLeft(0));
  if (!decoded) {
    result.error = decoded.message();
    return Verdict::Failed;
  }
  result.picture = std::move(decoded->picture);
  result.orientation = OrientationOf(layout, decoded->exif);
  return Verdict::Decoded;
}

}  // namespace

// The first box is the 'ftyp' box, which the brands that say HEIC or AVIF
// follow.
bool MayStartHeif(const uint8_t* head, size_t size) {
  return size >= 12 && std::memcmp(head + 4, "ftyp", 4) == 0;
}

Verdict DecodeHeic(const uint8_t* data, size_t size, Attempt& result) {
  return DecodeKind(HeifKind::Heic, data, size, result);
}

Verdict DecodeAvif(const uint8_t* data, size_t size, Attempt& result) {
  return DecodeKind(HeifKind::Avif, data, size, result);
}

bool IsHeif(const uint8_t* data, size_t size) { return ReadHeifLayout(data, size).kind != HeifKind::NotHeif; }

Result<PictureHeader> ReadHeifHeader(const uint8_t* data, size_t size) {
  const HeifLayout layout = ReadHeifLayout(data, size);
  PictureHeader header;
  header.format = layout.kind == HeifKind::Avif ? PictureFormat::Avif : PictureFormat::Heic;
  Result<heif::HeifPicture> read = heif::DecodeInHelper(data, size, heif::HeaderBudget(), true, 0);
  if (!read) {
    return MakeError(std::string(FormatLongName(header.format)) + ": " + read.message(), read.code());
  }
  header.orientation = OrientationOf(layout, read->exif);
  header.width = read->width;
  header.height = read->height;
  if (OrientationSwapsSides(header.orientation)) std::swap(header.width, header.height);
  return header;
}

}  // namespace cartfolio::decode
