#include "app/crop_target_view.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/picture_image.h"
#include "convert/conversion_steps.h"

namespace cartfolio::app {

namespace {

// The cut in source pixels, clamped and ordered as Picture::Crop takes it;
// top and bottom counted from the top row.
CropWindow CutOf(const Picture& source, const CropRect& crop) {
  PictureSettings settings;
  settings.cropRect = crop;
  CropWindow c = CropWindowFor(source.Width(), source.Height(), settings);
  c.left = std::clamp(c.left, 0, source.Width());
  c.right = std::clamp(c.right, 0, source.Width());
  c.top = std::clamp(c.top, 0, source.Height());
  c.bottom = std::clamp(c.bottom, 0, source.Height());
  if (c.left > c.right) std::swap(c.left, c.right);
  if (c.top > c.bottom) std::swap(c.top, c.bottom);
  return c;
}

// Where each of `to` pixels samples among `from`, measured from the
// picture's bottom-left corner as Picture::Resample's nearest sampling
// measures it.
std::vector<int> NearestTaps(int from, int to) {
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  std::vector<int> taps(static_cast<size_t>(to));
  for (int d = 0; d < to; ++d) {
    taps[static_cast<size_t>(d)] = std::min(static_cast<int>(static_cast<float>(d) * scale), from - 1);
  }
  return taps;
}

// Nearest sampling straight from the whole picture: while a line is being
// dragged this runs on every move, and cutting a copy of a photo of many
// million pixels each time would hold the dialog up.
QImage SampleNearest(const Picture& source, const CropWindow& cut, int width, int height) {
  const std::vector<int> columns = NearestTaps(cut.right - cut.left, width);
  const std::vector<int> rows = NearestTaps(cut.bottom - cut.top, height);
  // Row 0 of the part, counted from the bottom like the picture's rows.
  const int partBottomRow = source.Height() - cut.bottom;
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    const int sourceRow = partBottomRow + rows[static_cast<size_t>(height - 1 - y)];
    uint8_t* to = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const Bgr c = source.PixelColor(cut.left + columns[static_cast<size_t>(x)], sourceRow);
      to[3 * x] = c.r;
      to[3 * x + 1] = c.g;
      to[3 * x + 2] = c.b;
    }
  }
  return image;
}

}  // namespace

QImage FittedCropPart(const Picture& source, const CropRect& crop, int sampling) {
  if (!source.IsValid()) return {};
  const CropWindow cut = CutOf(source, crop);
  const int64_t w = cut.right - cut.left, h = cut.bottom - cut.top;
  if (w == 0 || h == 0) return {};
  const bool wide = h * 3 < w * 2;  // wider than the screen's 3:2
  const auto width = static_cast<int>(wide ? kScreenWidth : w * kScreenHeight / h);
  const auto height = static_cast<int>(wide ? h * kScreenWidth / w : kScreenHeight);
  if (width == 0 || height == 0) return {};
  if (sampling == kSampleNearest) return SampleNearest(source, cut, width, height);
  Picture part = source;
  if (!part.Crop(cut.left, cut.top, cut.right, cut.bottom) || !part.Resample(width, height, sampling)) return {};
  return ToImage(part);
}

}  // namespace cartfolio::app
