/*
 * Works out a picture's bytes in the ROM and adds such figures up for a list. A row is measured
 * from its file directly, or from one decode that also yields a thumbnail; both ways end in
 * RomSizeOf, which passes an error on. The two Summarize forms differ in how they get the sum and
 * share FromSum for the rest.
 */
#include "lists/size_figures.h"


#include "convert/jpeg_encoder.h"
#include "convert/streamed_conversion.h"
#include "rom/rom_layout.h"

namespace cartfolio {

namespace {

WantedStreams StreamsFor(bool storeUnchanged) {
  return storeUnchanged ? WantedStreams::ThumbnailOnly : WantedStreams::PictureAndThumbnail;
}

// A file that goes in unchanged counts with the length probed when it was
// added; only its thumbnail is made.
Result<int64_t> RomSizeOf(const Result<JpegStreams>& streams, bool storeUnchanged, uint64_t fileSize) {
  if (!streams) return streams.error();
  // With storeUnchanged no picture stream was asked for, so the flag must be the one StreamsFor
  // was given.
  const int64_t pictureBytes =
      storeUnchanged ? static_cast<int64_t>(fileSize) : static_cast<int64_t>(streams->picture.size());
  return PictureRomSize(pictureBytes, static_cast<int64_t>(streams->thumbnail.size()));
}

}  // namespace

Result<int64_t> MeasurePicture(const PictureEntry& entry) {
  return RomSizeOf(MakePictureAndThumbnailJpeg(entry.path, entry.settings, StreamsFor(entry.storeUnchanged)),
                   entry.storeUnchanged, entry.fileSize);
}

Result<int64_t> MeasureConverted(Picture converted, const PictureSettings& settings, bool storeUnchanged,
                                 uint64_t fileSize) {
  return RomSizeOf(EncodeConvertedStreams(std::move(converted), settings, StreamsFor(storeUnchanged)), storeUnchanged,
                   fileSize);
}

MeasuredPicture MeasurePictureWithThumbnail(const PictureEntry& entry, int thumbnailWidth, int thumbnailHeight) {
  MeasuredPicture measured;
  OneDecodeWants wants;
  // The row already has its settings, so the header is ignored. Giving settings for every header
  // is what the dereference of converted below relies on.
  wants.convertWith = [&entry](const PictureHeader&) { return entry.settings; };
  wants.smallWidth = thumbnailWidth;
  wants.smallHeight = thumbnailHeight;
  Result<OneDecode> decoded = DecodeOnce(entry.path, wants);
  if (!decoded) {
    measured.romSize = decoded.error();
    return measured;
  }
  // Taken before the encoding, so a picture that decodes but fails to encode still has its
  // thumbnail beside the error.
  measured.thumbnail = std::move(decoded->small);
  measured.romSize = MeasureConverted(std::move(*decoded->converted), entry.settings, entry.storeUnchanged,
                                      entry.fileSize);
  return measured;
}

namespace {

SizeSummary FromSum(size_t pictures, int64_t sum) {
  SizeSummary s;
  s.pictures = pictures;
  s.sum = sum;
  // Rounded down to whole bytes: 3 pictures with a sum of 100 average 33.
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
  // Unmeasured rows still count as pictures: one row of 3000 bytes and one unmeasured average
  // 1500.
  return FromSum(entries.size(), sum);
}

SizeSummary Summarize(std::span<const int64_t> romSizes) {
  int64_t sum = 0;
  for (const int64_t s : romSizes) sum += s;
  return FromSum(romSizes.size(), sum);
}

}  // namespace cartfolio
