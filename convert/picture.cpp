/*
 * Creates pictures and changes them in memory: depth, cropping, rotation, mirroring and
 * convolution. The factories check the size before allocating and return an empty picture when
 * they refuse, which IsValid then reports. After that the operations rely on one invariant: data_
 * holds exactly width times height pixels, bottom row first, with three bytes each at 24 bits and
 * one index byte otherwise. An operation that changes the shape or depth therefore updates data_
 * and the matching fields together, and does so last, since Row and RowFromTop compute addresses
 * from those fields.
 */
#include "convert/picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cartfolio {

// The sides are tested first, so negative values never reach the unsigned product and it cannot
// overflow. Both limits count: 10000 x 10000 is just allowed, and 32767 x 3051 passes while 32767
// x 3052 exceeds the pixel limit.
bool Picture::SizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPicturePixels;
}

Picture Picture::FromBgrRows(int width, int height, std::vector<uint8_t>&& rows) {
  Picture p;
  // On refusal `rows` has not been moved from, so the caller still has its bytes. A 2 x 2 picture
  // needs exactly 12.
  if (!SizeAllowed(width, height) || rows.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    return p;
  }
  p.width_ = width;
  p.height_ = height;
  p.bpp_ = 24;
  p.data_ = std::move(rows);
  return p;
}

Picture Picture::CreateTrueColor(int width, int height, Bgr fill) {
  Picture p;
  if (!SizeAllowed(width, height)) return p;
  p.width_ = width;
  p.height_ = height;
  p.bpp_ = 24;
  p.data_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  if (fill == Bgr{}) {
    // resize has zeroed the buffer already; decoders overwrite it at once.
  } else if (fill.b == fill.g && fill.g == fill.r) {
    std::fill(p.data_.begin(), p.data_.end(), fill.b);
  } else {
    for (size_t i = 0; i < p.data_.size(); i += 3) {
      p.data_[i] = fill.b;
      p.data_[i + 1] = fill.g;
      p.data_[i + 2] = fill.r;
    }
  }
  return p;
}

Picture Picture::CreatePalette(int width, int height, int bpp, std::vector<Bgr> palette) {
  Picture p;
  if (!SizeAllowed(width, height) || (bpp != 1 && bpp != 4 && bpp != 8)) return p;
  // Pads with black or cuts to 2, 16 or 256 entries for 1, 4 or 8 bits. Black counts as grey, so
  // padding does not change what IsGrayPalette answers.
  palette.resize(size_t{1} << bpp);
  p.width_ = width;
  p.height_ = height;
  p.bpp_ = bpp;
  p.palette_ = std::move(palette);
  p.data_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return p;
}

bool Picture::IsGrayPalette() const {
  if (bpp_ == 24 || palette_.empty()) return false;
  return std::all_of(palette_.begin(), palette_.end(), [](Bgr c) { return c.b == c.g && c.g == c.r; });
}

// Does not check x and y; the caller keeps them inside the picture. An index beyond the palette
// reads as black.
Bgr Picture::PixelColor(int x, int y) const {
  const uint8_t* row = Row(y);
  if (bpp_ == 24) return Bgr{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
  uint8_t index = row[x];
  return index < palette_.size() ? palette_[index] : Bgr{};
}

bool Picture::IncreaseBpp(int bpp) {
  if (bpp != 24 || !IsValid()) return false;
  if (bpp_ == 24) return true;
  std::vector<uint8_t> rgb(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
  std::vector<Bgr> lut = palette_;
  // With 256 entries each possible index byte has a colour, so the loop needs no bounds check. In
  // a 1-bit picture a stray index 5 turns black.
  lut.resize(256);
  for (size_t i = 0, n = data_.size(); i < n; ++i) {
    const Bgr c = lut[data_[i]];
    rgb[3 * i] = c.b;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.r;
  }
  data_ = std::move(rgb);
  palette_.clear();
  bpp_ = 24;
  return true;
}

// Right and bottom are exclusive. Edges are clamped first and swapped if reversed, so on a
// 50-pixel-wide picture -5 to 100 means 0 to 50. An empty area returns false before anything has
// changed.
bool Picture::Crop(int left, int top, int right, int bottom) {
  if (!IsValid()) return false;
  left = std::clamp(left, 0, width_);
  right = std::clamp(right, 0, width_);
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, 0, height_);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return false;
  const int newW = right - left;
  const int newH = bottom - top;
  const size_t px = bpp_ == 24 ? 3 : 1;
  const size_t newRowBytes = static_cast<size_t>(newW) * px;
  // In place, bottom row first: row y of the result (counted from the
  // bottom) lands at or before where its source row (top + newH - 1 - y,
  // counted from the top) starts, and after every source row already read.
  for (int y = 0; y < newH; ++y) {
    const uint8_t* src = RowFromTop(top + newH - 1 - y) + static_cast<size_t>(left) * px;
    // Source and target may overlap, hence memmove. Cropping a 4 x 4 palette picture to columns
    // 1-2 and rows 1-2 moves bytes 5-6 to 0-1, then 9-10 to 2-3.
    std::memmove(data_.data() + static_cast<size_t>(y) * newRowBytes, src, newRowBytes);
  }
  data_.resize(newRowBytes * static_cast<size_t>(newH));
  width_ = newW;
  height_ = newH;
  return true;
}

// Turns the picture clockwise into a second buffer, because pixels change rows. A row "A B"
// becomes a column with A on top: r = 0 reads source column 0 and writes storage row 1, the upper
// one.
bool Picture::RotateRight() {
  if (!IsValid()) return false;
  const int newW = height_;
  const int newH = width_;
  const size_t px = bpp_ == 24 ? 3 : 1;
  std::vector<uint8_t> out(data_.size());
  // Result (c, r) from the top-left is source column r, row H-1-c from the top,
  // that is source row c from the bottom. With bottom-up storage, result row
  // r from the top is stored at index newH-1-r.
  for (int r = 0; r < newH; ++r) {
    uint8_t* dst = out.data() + static_cast<size_t>(newH - 1 - r) * newW * px;
    const uint8_t* srcColumn = data_.data() + static_cast<size_t>(r) * px;
    const size_t srcStride = static_cast<size_t>(width_) * px;
    for (int c = 0; c < newW; ++c) {
      const uint8_t* s = srcColumn + static_cast<size_t>(c) * srcStride;
      std::copy(s, s + px, dst + static_cast<size_t>(c) * px);
    }
  }
  data_ = std::move(out);
  width_ = newW;
  height_ = newH;
  return true;
}

bool Picture::MirrorHorizontal() {
  if (!IsValid()) return false;
  const size_t px = bpp_ == 24 ? 3 : 1;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = Row(y);
    // Both ends step by whole pixels, which keeps the blue, green, red order inside each. With
    // three true-colour pixels, offsets 0 and 6 are swapped and the middle one at 3 stays.
    for (size_t l = 0, r = static_cast<size_t>(width_ - 1) * px; l < r; l += px, r -= px) {
      std::swap_ranges(row + l, row + l + px, row + r);
    }
  }
  return true;
}

bool Picture::MirrorVertical() {
  if (!IsValid()) return false;
  for (int bottom = 0, top = height_ - 1; bottom < top; ++bottom, --top) {
    std::swap_ranges(Row(bottom), Row(bottom) + RowBytes(), Row(top));
  }
  return true;
}

bool Picture::Filter(const int* kernel, int kernelSize, int divisor, int offset) {
  if (!IsValid() || !IsTrueColor() || kernelSize < 1 || kernelSize % 2 == 0 || divisor == 0) return false;
  const int half = kernelSize / 2;
  const uint8_t* outside = data_.data();  // pixel (0, 0), the bottom-left one
  // Results go to a separate buffer so that later pixels, and `outside`, still read unfiltered
  // neighbours.
  std::vector<uint8_t> out(data_.size());
  auto pixelAt = [&](int x, int y) -> const uint8_t* {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return outside;
    return Row(y) + 3 * static_cast<size_t>(x);
  };
  for (int y = 0; y < height_; ++y) {
    const bool rowInterior = y >= half && y < height_ - half;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * RowBytes();
    for (int x = 0; x < width_; ++x) {
      // Where the whole kernel fits inside the picture, rows are read directly without pixelAt's
      // checks. At width 10 and kernel size 3 that is x from 1 to 8.
      const bool interior = rowInterior && x >= half && x < width_ - half;
      int sum[3] = {0, 0, 0};
      for (int ky = -half; ky <= half; ++ky) {
        // Points at the middle of the kernel row, so krow[-half] is its first weight. As y counts
        // upwards, the kernel's first row applies to the picture row below the pixel.
        const int* krow = kernel + (ky + half) * kernelSize + half;
        if (interior) {
          const uint8_t* src = Row(y + ky) + 3 * static_cast<size_t>(x - half);
          for (int kx = -half; kx <= half; ++kx, src += 3) {
            const int k = krow[kx];
            sum[0] += k * src[0];
            sum[1] += k * src[1];
            sum[2] += k * src[2];
          }
        } else {
          for (int kx = -half; kx <= half; ++kx) {
            const uint8_t* src = pixelAt(x + kx, y + ky);
            const int k = krow[kx];
            sum[0] += k * src[0];
            sum[1] += k * src[1];
            sum[2] += k * src[2];
          }
        }
      }
      for (int c = 0; c < 3; ++c) {
        // The division truncates towards zero before the offset is added: a sum of -7 with divisor
        // 2 and offset 128 gives 125.
        dst[3 * x + c] = static_cast<uint8_t>(std::clamp(sum[c] / divisor + offset, 0, 255));
      }
    }
  }
  data_ = std::move(out);
  return true;
}

}  // namespace cartfolio
