// The figures of the conversion queue: each picture's bytes in the ROM, and
// the summary of the whole list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.h"
#include "convert/picture.h"
#include "convert/small_picture.h"
#include "lists/picture_list.h"

namespace cartfolio {

// Encodes the picture and its thumbnail as the build will and gives its
// bytes in the ROM. Pure work on a copy of a row: it touches no list and may
// run on any thread. An error when the file no longer loads.
Result<int64_t> MeasurePicture(const PictureEntry& entry);

// The same from one decode that also makes a small picture of it fitting
// the box, for the list's thumbnail.
struct MeasuredPicture {
  Result<int64_t> romSize = MakeError("not measured");
  SmallPicture thumbnail;
};
MeasuredPicture MeasurePictureWithThumbnail(const PictureEntry& entry, int thumbnailWidth, int thumbnailHeight);

// The bytes in the ROM of a picture already converted with `settings`
// (consumed): a file stored unchanged counts with its own length.
Result<int64_t> MeasureConverted(Picture converted, const PictureSettings& settings, bool storeUnchanged,
                                 uint64_t fileSize);

struct SizeSummary {
  size_t pictures = 0;
  int64_t sum = 0;        // of the measured ROM sizes; other rows count 0
  int64_t average = 0;    // sum / pictures, 0 for an empty list
  int64_t romBytes = 0;   // the whole image: viewer area, tables and pictures
  double romMegabits() const { return static_cast<double>(romBytes) / 131072.0; }
};

SizeSummary Summarize(std::span<const PictureEntry> entries);
// The summary of pictures whose ROM sizes are known (the build's).
SizeSummary Summarize(std::span<const int64_t> romSizes);

}  // namespace cartfolio
