// The loader's side of the HEIF decoder program: runs it on a file within
// a budget and turns its answer into a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/heif/heif_protocol.h"
#include "convert/picture.h"
#include "convert/result.h"

namespace cartfolio::heif {

struct HeifPicture {
  Picture picture;            // empty when only the header was asked for
  int width = 0, height = 0;  // as shown: rotated and cropped as the file says
  std::vector<uint8_t> exif;  // the primary image's Exif block, from its TIFF header on
};

// The primary image of the HEIF file `data` decoded by the decoder program
// found beside the running program (or, with `headerOnly`, only its size
// and Exif block), or why not: the program is missing, the file is damaged,
// or it needs more processor time or memory than `budget` allows beyond
// what its size needs (the program is then killed, and the caller goes on).
// `expectedPixels` (the size the boxes declare, 0 when unknown) sets the
// answer's room aside at once.
Result<HeifPicture> DecodeInHelper(const uint8_t* data, size_t size, const DecodeBudget& budget, bool headerOnly,
                                   uint64_t expectedPixels);

// The decoder program's answer (heif_protocol.h) read and checked: the
// picture, a refusal in words, or a malformed answer. Whatever the bytes,
// nothing larger than the answer itself is allocated.
Result<HeifPicture> ReadDecoderAnswer(std::vector<uint8_t>&& answer, const DecodeBudget& budget);

}  // namespace cartfolio::heif
