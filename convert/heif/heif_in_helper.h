// The loader's side of the HEIF decoder program: runs it on a file within
// a budget and turns its answer into a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/result.h"
#include "convert/heif/heif_protocol.h"
#include "convert/picture.h"

namespace cartfolio::heif {

struct HeifPicture {
  Picture picture;            // empty when only the header was asked for
  int width = 0, height = 0;  // as shown: rotated and cropped as the file says
  std::vector<uint8_t> exif;  // the primary image's Exif block, from its TIFF header on
};

// What the decoder program may spend on one file, so that the whole
// program keeps to the budget of every picture file: at most 512 MB of
// memory whatever the file, and at most 5 s of processor time for a file
// under 10 MB.
//
// Memory: the program's allocations may hold kDecoderMemoryMib. The
// loader's own share, the picture the program sends, is checked beside the
// file's bytes as every decoder's picture is (FitsDecodeMemory), and
// becomes the picture without a copy.
//
// Processor time: a file under 10 MB gets the 5 s less what the program
// may spend on its picture besides the decode (receiving it, turning it
// upright, converting it: measured at 0.1 s for 12 megapixels and 0.7 s
// for 100, and kept at about twice that). A larger file, outside that
// goal, may take kLargeFileSecondsPerMegapixel for each megapixel it
// declares when that is more (the heaviest pictures measured take 0.15 s).
// `declaredPixels` is the size the file's boxes declare (0 when they do
// not: counted as the largest picture taken).
inline constexpr uint64_t kSmallFileBytes = 10'000'000;
inline constexpr double kSmallFileSeconds = 5;
inline constexpr double kLoaderSeconds = 0.25;
inline constexpr double kLoaderSecondsPerMegapixel = 0.012;
inline constexpr double kLargeFileSecondsPerMegapixel = 0.2;
DecodeBudget BudgetFor(uint64_t fileBytes, uint64_t declaredPixels);
// Reading the header only: the boxes, no picture.
DecodeBudget HeaderBudget();

// The primary image of the HEIF file `data` decoded by the decoder program
// found beside the running program (or, with `headerOnly`, only its size
// and Exif block), or why not: the program is missing, the file is damaged,
// or it needs more processor time or memory than `budget` allows (the
// program is then stopped, and the caller goes on). `expectedPixels` (the
// size the boxes declare, 0 when unknown) sets the answer's room aside at
// once; `mostAnswerBytes` bounds what the program may send.
Result<HeifPicture> DecodeInHelper(const uint8_t* data, size_t size, const DecodeBudget& budget, bool headerOnly,
                                   uint64_t expectedPixels, uint64_t mostAnswerBytes = UINT64_MAX);

// The decoder program's answer (heif_protocol.h) read and checked: the
// picture, a refusal in words, or a malformed answer. Whatever the bytes,
// nothing larger than the answer itself is allocated.
Result<HeifPicture> ReadDecoderAnswer(std::vector<uint8_t>&& answer, const DecodeBudget& budget);

}  // namespace cartfolio::heif
