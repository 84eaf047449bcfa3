/*
 * Shrinks pictures by adding a sparse grid of source pixels into per-pixel totals and dividing
 * once at the end. Both forms of MakeSmallPicture try a reduced JPEG decode first and load the
 * whole picture when that gives nothing; either result goes through SmallPictureOf. That drives
 * the sampler in the order it needs: Start lays out the grid and zeroes the totals, Row adds to
 * them, Finish averages what has arrived.
 */
#include "convert/small_picture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

#include "convert/decode/decoders.h"
#include "convert/picture_loader.h"
#include "convert/picture_orientation.h"

namespace cartfolio {

SmallSize FitIntoBox(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  SmallSize size{boxWidth, boxHeight};
  // Whichever side of the box the picture meets first.
  if (int64_t{width} * boxHeight >= int64_t{height} * boxWidth) {
    // Rounded to nearest, and at least 1 so that a thin strip keeps a row: 4000 x 3000 in a 40 x
    // 40 box gives 3000 * 40 / 4000 = 30.
    size.height = static_cast<int>(std::max<int64_t>(1, (int64_t{height} * boxWidth + width / 2) / width));
  } else {
    size.width = static_cast<int>(std::max<int64_t>(1, (int64_t{width} * boxHeight + height / 2) / height));
  }
  // A picture smaller than the box keeps its own size: 20 x 10 in 40 x 40 comes here as 40 x 20
  // and leaves as 20 x 10.
  return {std::min(size.width, width), std::min(size.height, height)};
}

namespace {

// About this many source pixels are read along each side of a small pixel.
constexpr int kSamplesPerSide = 8;

}  // namespace

void SmallPictureSampler::Start(int width, int height) {
  width_ = width;
  height_ = height;
  size_ = FitIntoBox(width, height, boxWidth_, boxHeight_);
  columns_.clear();
  targetX_.clear();
  sums_.assign(static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height) * 4, 0);
  if (size_.width == 0) return;
  // For 3000 rows shrunk to 30 the step is 3000 / 240 = 12, so Wants accepts rows 6, 18, 30 and so
  // on. A source under eight times the small size gets step 1, and every row is read.
  stepY_ = std::max(1, height / (size_.height * kSamplesPerSide));
  const int stepX = std::max(1, width / (size_.width * kSamplesPerSide));
  for (int x = stepX / 2; x < width; x += stepX) {
    columns_.push_back(x);
    targetX_.push_back(static_cast<int>(int64_t{x} * size_.width / width));
  }
}

void SmallPictureSampler::Row(int fromTop, const uint8_t* bgr) {
  if (size_.width == 0 || fromTop < 0 || fromTop >= height_ || !Wants(fromTop)) return;
  // The target comes from the row number alone, so rows arriving bottom-up or top-down give the
  // same sums.
  const auto ty = static_cast<size_t>(int64_t{fromTop} * size_.height / height_);
  uint32_t* row = sums_.data() + ty * static_cast<size_t>(size_.width) * 4;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const uint8_t* p = bgr + 3 * static_cast<size_t>(columns_[i]);
    uint32_t* s = row + 4 * static_cast<size_t>(targetX_[i]);
    s[0] += p[0];
    s[1] += p[1];
    s[2] += p[2];
    s[3] += 1;
  }
}

SmallPicture SmallPictureSampler::Finish() const {
  SmallPicture small;
  if (size_.width == 0) return small;
  small.width = size_.width;
  small.height = size_.height;
  small.rgb.resize(static_cast<size_t>(small.width) * static_cast<size_t>(small.height) * 3);
  for (size_t i = 0, n = static_cast<size_t>(small.width) * static_cast<size_t>(small.height); i < n; ++i) {
    const uint32_t* s = sums_.data() + 4 * i;
    // A pixel no sample reached, as when rows are missing, comes out black instead of dividing by
    // zero.
    const uint32_t count = std::max<uint32_t>(1, s[3]);
    // The sums lie in blue, green, red order and the result in red, green, blue; half the count is
    // added to round.
    small.rgb[3 * i] = static_cast<uint8_t>((s[2] + count / 2) / count);
    small.rgb[3 * i + 1] = static_cast<uint8_t>((s[1] + count / 2) / count);
    small.rgb[3 * i + 2] = static_cast<uint8_t>((s[0] + count / 2) / count);
  }
  return small;
}

SmallPicture SmallPictureOf(const Picture& picture, int boxWidth, int boxHeight) {
  SmallPictureSampler sampler(boxWidth, boxHeight);
  if (!picture.IsValid()) return {};
  sampler.Start(picture.Width(), picture.Height());
  std::vector<uint8_t> widened(picture.IsTrueColor() ? 0 : static_cast<size_t>(picture.Width()) * 3);
  for (int y = 0; y < picture.Height(); ++y) {
    if (!sampler.Wants(y)) continue;
    const uint8_t* row = picture.RowFromTop(y);
    if (!picture.IsTrueColor()) {
      decode::WidenIndices(row, picture.Width(), picture.Palette(), widened.data());
      row = widened.data();
    }
    sampler.Row(y, row);
  }
  return sampler.Finish();
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The rows of a reduced decode, kept whole: at an eighth of a photo's
// size, a few hundred kilobytes.
class KeepRows : public decode::RowSink {
 public:
  bool Start(int width, int height) override {
    if (!Picture::SizeAllowed(width, height)) return false;
    picture = Picture::CreateTrueColor(width, height);
    return picture.IsValid();
  }
  void Row(int fromTop, const uint8_t* bgr) override {
    std::copy_n(bgr, picture.RowBytes(), picture.RowFromTop(fromTop));
    ++rows;
  }
  Picture picture;
  int rows = 0;
};

// A JPEG decoded reduced, turned upright; nothing when it does not decode
// that way (the whole load then says why).
std::optional<Picture> ReducedJpeg(const decode::StreamSource& source, int shortSide) {
  KeepRows rows;
  int orientation = 1;
  try {
    if (!decode::StreamJpegReduced(source, shortSide, rows, orientation)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Fewer rows than the picture is high would leave part of it unfilled, so the whole load is used
  // instead.
  if (rows.rows != rows.picture.Height()) return std::nullopt;
  TurnUpright(rows.picture, orientation);
  // A member of a local is not moved on return by itself; without std::move the picture would be
  // copied.
  return std::move(rows.picture);
}

// The same for the JPEG at `path`; nothing for any other file.
std::optional<Picture> ReducedJpegFile(const std::string& path, int shortSide) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  struct stat st {};
  // The size limit below needs a real st_size and the decode needs a rewind; a pipe offers
  // neither.
  if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  uint8_t head[kFormatHeadBytes] = {};
  const size_t got = std::fread(head, 1, sizeof head, file.get());
  // The head was read from the same handle, so it is rewound for the decoder to start at the first
  // byte.
  if (std::fseek(file.get(), 0, SEEK_SET) != 0 || !decode::MayStartJpeg(head, got)) return std::nullopt;
  const Result<uint64_t> limit = PictureFileLimit(std::span<const uint8_t>(head, got));
  if (!limit || static_cast<uint64_t>(st.st_size) > *limit) return std::nullopt;
  return ReducedJpeg(decode::StreamSource{nullptr, 0, file.get()}, shortSide);
}

// Enough pixels left for the grid to average over.
int ShortSideFor(int boxWidth, int boxHeight) { return kSamplesPerSide * std::max(boxWidth, boxHeight); }

}  // namespace

Result<SmallPicture> MakeSmallPicture(const std::string& path, int boxWidth, int boxHeight) {
  // The short side asked for follows the larger box side: a 40 x 30 box asks for 8 * 40 = 320
  // pixels.
  if (std::optional<Picture> reduced = ReducedJpegFile(path, ShortSideFor(boxWidth, boxHeight))) {
    return SmallPictureOf(*reduced, boxWidth, boxHeight);
  }
  const LoadResult loaded = LoadPictureFile(path);
  if (!loaded.ok()) return loaded.error();
  return SmallPictureOf(loaded.picture, boxWidth, boxHeight);
}

Result<SmallPicture> MakeSmallPicture(std::span<const uint8_t> file, int boxWidth, int boxHeight) {
  if (decode::MayStartJpeg(file.data(), file.size())) {
    const decode::StreamSource source{file.data(), file.size(), nullptr};
    if (std::optional<Picture> reduced = ReducedJpeg(source, ShortSideFor(boxWidth, boxHeight))) {
      return SmallPictureOf(*reduced, boxWidth, boxHeight);
    }
  }
  const LoadResult loaded = LoadPicture(file.data(), file.size());
  if (!loaded.ok()) return loaded.error();
  return SmallPictureOf(loaded.picture, boxWidth, boxHeight);
}

}  // namespace cartfolio
