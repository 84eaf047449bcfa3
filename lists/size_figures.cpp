#include "lists/size_figures.h"


#include "convert/jpeg_encoder.h"
#include "rom/rom_layout.h"

namespace cartfolio {

Result<int64_t> MeasurePicture(const PictureEntry& entry) {
  // A file that goes in unchanged counts with the length probed when it was
  // added; only its thumbnail is made.
  const Result<JpegStreams> streams = MakePictureAndThumbnailJpeg(
      entry.path, entry.settings,
      entry.storeUnchanged ? WantedStreams::ThumbnailOnly : WantedStreams::PictureAndThumbnail);
  if (!streams) return streams.error();
  const int64_t pictureBytes =
      entry.storeUnchanged ? static_cast<int64_t>(entry.fileSize) : static_cast<int64_t>(streams->picture.size());
  return PictureRomSize(pictureBytes, static_cast<int64_t>(streams->thumbnail.size()));
}

namespace {

SizeSummary FromSum(size_t pictures, int64_t sum) {
  SizeSummary s;
  s.pictures = pictures;
  s.sum = sum;
  s.average = pictures == 0 ? 0 : sum / static_cast<int64_t>(pictures);
  s.romBytes = sum + static_cast<int64_t>(kRomFixedBytes);
  return s;
}

}  // namespace

SizeSummary Summarize(std::span<const PictureEntry> entries) {
  int64_t sum = 0;
  for (const PictureEntry& e : entries) {
    if (e.sizeState == SizeState::Measured) sum += e.romSize;
  }
  return FromSum(entries.size(), sum);
}

SizeSummary Summarize(std::span<const int64_t> romSizes) {
  int64_t sum = 0;
  for (const int64_t s : romSizes) sum += s;
  return FromSum(romSizes.size(), sum);
}

}  // namespace cartfolio
