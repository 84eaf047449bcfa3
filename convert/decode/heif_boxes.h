// What the boxes of an HEIF file (HEIC, AVIF) say before anything is
// decoded: which kind of file it is, from the brands of its 'ftyp' box, and
// the properties of its primary image that matter for turning it upright.
// Read here, bounds checked, so that the decoder program is started only
// for files that are HEIF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cartfolio::decode {

enum class HeifKind { NotHeif, Heic, Avif };

struct HeifLayout {
  HeifKind kind = HeifKind::NotHeif;
  // The primary image has a rotation (other than 0°) or a mirror property,
  // which the decoding applies: an Exif orientation then says nothing more.
  bool transformed = false;
  // The primary image's size as coded ('ispe'); 0 when the boxes do not say.
  uint32_t width = 0, height = 0;
};

// NotHeif unless the file starts with an 'ftyp' box whose brands name a
// HEIF image (HEVC brands, the image brands 'mif1'/'msf1', AVIF brands).
HeifLayout ReadHeifLayout(const uint8_t* data, size_t size);

}  // namespace cartfolio::decode
