/*
 * Turns a decoded picture into an RGB888 QImage, either by copying its top-left part pixel for
 * pixel or by scaling it to a requested size. Scaling first works out sample positions for columns
 * and rows separately, then averages the source pixels where they cross. It stretches to exactly
 * the size given, so proportions hold only if the caller passes a proportionate size; the last
 * function computes one without touching pixels.
 */
#include "app/picture_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace cartfolio::app {

namespace {

// Where the samples of each of `to` pixels lie among `from`: up to four
// source positions each, spread over the span the pixel covers.
struct Taps {
  std::vector<std::array<int, 4>> at;
  std::vector<int> count;
};

// Splits the span a target pixel covers into equal parts and samples their middles: 8 source
// pixels shrunk to 1 give positions 1, 3, 5 and 7.
Taps TapsFor(int from, int to) {
  Taps taps;
  taps.at.resize(static_cast<size_t>(to));
  taps.count.resize(static_cast<size_t>(to));
  for (int d = 0; d < to; ++d) {
    const int64_t first = int64_t{d} * from / to;
    // When enlarging, a span can round to nothing; at least one source pixel keeps the later
    // division by the sample count from being by zero.
    const int64_t end = std::max(first + 1, int64_t{d + 1} * from / to);
    const int64_t span = end - first;
    const int n = static_cast<int>(std::min<int64_t>(span, 4));
    taps.count[static_cast<size_t>(d)] = n;
    for (int i = 0; i < n; ++i) {
      taps.at[static_cast<size_t>(d)][static_cast<size_t>(i)] =
          static_cast<int>(std::min<int64_t>(first + (2 * i + 1) * span / (2 * n), from - 1));
    }
  }
  return taps;
}

}  // namespace

// Crops rather than scales; an invalid picture gives a null image.
QImage ToImage(const Picture& picture, int maxWidth, int maxHeight) {
  if (!picture.IsValid()) return {};
  const int width = std::min(picture.Width(), maxWidth);
  const int height = std::min(picture.Height(), maxHeight);
  QImage image(width, height, QImage::Format_RGB888);
  const std::vector<Bgr>& palette = picture.Palette();
  for (int y = 0; y < height; ++y) {
    // The picture keeps its rows from the bottom up.
    const uint8_t* from = picture.RowFromTop(y);
    // QImage pads its lines to 32 bits, so each row's start is asked for.
    uint8_t* to = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      Bgr c;
      if (picture.IsTrueColor()) {
        c = Bgr{from[3 * x], from[3 * x + 1], from[3 * x + 2]};
      } else if (const size_t index = from[x]; index < palette.size()) {
        c = palette[index];
      }
      to[3 * x] = c.r;
      to[3 * x + 1] = c.g;
      to[3 * x + 2] = c.b;
    }
  }
  return image;
}

QImage SampledImage(const Picture& picture, int width, int height) {
  if (!picture.IsValid() || width <= 0 || height <= 0) return {};
  const Taps columns = TapsFor(picture.Width(), width);
  const Taps rows = TapsFor(picture.Height(), height);
  const std::vector<Bgr>& palette = picture.Palette();
  const auto colorAt = [&](const uint8_t* row, int x) {
    if (picture.IsTrueColor()) return Bgr{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    const size_t index = row[x];
    // An index past the palette's end takes the default colour.
    return index < palette.size() ? palette[index] : Bgr{};
  };
  QImage image(width, height, QImage::Format_RGB888);
  // One row of running totals, cleared per target row; at most 16 samples of 255 add up to 4080.
  std::vector<uint32_t> sums(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int rowTaps = rows.count[static_cast<size_t>(y)];
    for (int i = 0; i < rowTaps; ++i) {
      const uint8_t* row = picture.RowFromTop(rows.at[static_cast<size_t>(y)][static_cast<size_t>(i)]);
      for (int x = 0; x < width; ++x) {
        const auto& at = columns.at[static_cast<size_t>(x)];
        uint32_t* sum = &sums[3 * static_cast<size_t>(x)];
        for (int j = 0; j < columns.count[static_cast<size_t>(x)]; ++j) {
          const Bgr c = colorAt(row, at[static_cast<size_t>(j)]);
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
        }
      }
    }
    uint8_t* to = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const uint32_t n = static_cast<uint32_t>(rowTaps * columns.count[static_cast<size_t>(x)]);
      for (int k = 0; k < 3; ++k) {
        // Adding half the count rounds to nearest: a sum of 10 over 4 samples gives 3.
        to[3 * x + k] = static_cast<uint8_t>((sums[3 * static_cast<size_t>(x) + static_cast<size_t>(k)] + n / 2) / n);
      }
    }
  }
  return image;
}

// Never enlarges. A 4000x3000 picture in a 240x160 box is limited by height and becomes 213x160; a
// side that would round to 0 becomes 1.
QSize FittedSize(int width, int height, QSize box) {
  if (width <= box.width() && height <= box.height()) return {std::max(width, 1), std::max(height, 1)};
  // 64-bit: the sides may each be up to the decoders' limit.
  const bool wide = int64_t{width} * box.height() >= int64_t{height} * box.width();
  if (wide) {
    return {box.width(), static_cast<int>(std::max<int64_t>(1, int64_t{height} * box.width() / width))};
  }
  return {static_cast<int>(std::max<int64_t>(1, int64_t{width} * box.height() / height)), box.height()};
}

}  // namespace cartfolio::app
