// A picture in memory: palette (1, 4 or 8 bits) or true colour (24 bits).
//
// Rows are stored bottom-up: row 0 is the bottom row of the picture, and every
// position (x, y) counts x from the left and y upwards from the bottom. The
// resampler measures its sampling positions from that corner, so keeping the
// storage in the same orientation avoids translating coordinates everywhere.
// True-colour pixels are three bytes, blue first; palette pixels are one
// index byte each whatever the bit depth. Rows have no padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cartfolio {

struct Bgr {
  uint8_t b = 0, g = 0, r = 0;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// Largest picture any decoder accepts; checked before anything is allocated.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr uint64_t kMaxPicturePixels = 100'000'000;
inline constexpr int kDefaultDpi = 96;

// How Resample finds a new pixel. A list file keeps the number; any other
// number resamples as Bilinear.
enum class SamplingMode : int32_t {
  Bilinear = 0,  // area averaging when shrinking both ways
  Nearest = 1,
  BSpline = 2,
};

class Picture {
 public:
  Picture() = default;

  // A true-colour picture filled with `fill`; empty when the size is refused.
  static Picture CreateTrueColor(int width, int height, Bgr fill = {});
  // A palette picture (bpp 1, 4 or 8) with every index 0.
  static Picture CreatePalette(int width, int height, int bpp, std::vector<Bgr> palette);
  // A true-colour picture that takes over `rows` (width x height x 3 bytes
  // of BGR, the bottom row first) without copying them; empty when the size
  // is refused or the bytes do not fit it.
  static Picture FromBgrRows(int width, int height, std::vector<uint8_t>&& rows);
  // Whether a decoder may allocate a picture of this size.
  static bool SizeAllowed(int64_t width, int64_t height);

  bool IsValid() const { return width_ > 0 && height_ > 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bpp() const { return bpp_; }
  bool IsTrueColor() const { return bpp_ == 24; }
  bool IsGrayPalette() const;

  // Row `y` counted from the bottom. True colour: 3 * Width() bytes; palette:
  // Width() index bytes.
  uint8_t* Row(int y) { return data_.data() + static_cast<size_t>(y) * RowBytes(); }
  const uint8_t* Row(int y) const { return data_.data() + static_cast<size_t>(y) * RowBytes(); }
  // Row counted from the top, for decoders and encoders that stream top-down.
  uint8_t* RowFromTop(int y) { return Row(height_ - 1 - y); }
  const uint8_t* RowFromTop(int y) const { return Row(height_ - 1 - y); }
  size_t RowBytes() const { return static_cast<size_t>(width_) * (bpp_ == 24 ? 3 : 1); }
  std::vector<uint8_t>& Data() { return data_; }
  const std::vector<uint8_t>& Data() const { return data_; }

  const std::vector<Bgr>& Palette() const { return palette_; }
  std::vector<Bgr>& Palette() { return palette_; }

  // The colour at (x, y), y from the bottom, for either kind of picture.
  Bgr PixelColor(int x, int y) const;

  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }
  void SetDpi(int x, int y) { dpiX_ = x; dpiY_ = y; }

  // The image operations. Each returns false and leaves the picture as it
  // was when it cannot be done.
  bool IncreaseBpp(int bpp);
  bool Crop(int left, int top, int right, int bottom);  // top/bottom from the top row
  bool RotateRight();
  // Left and right exchanged; top and bottom exchanged.
  bool MirrorHorizontal();
  bool MirrorVertical();
  bool Resample(int newWidth, int newHeight, SamplingMode mode);
  // Square convolution; neighbours outside the picture read as pixel (0, 0),
  // for every picture: the loaders lay transparent pictures over white, so
  // none has transparent pixels whose outside would need a colour of its own.
  bool Filter(const int* kernel, int kernelSize, int divisor, int offset);
  bool Light(int brightness, int contrast);
  bool Gamma(float gamma);

 private:
  // Replaces every channel value v by table[v].
  void MapChannels(const std::array<uint8_t, 256>& table);

  int width_ = 0;
  int height_ = 0;
  int bpp_ = 0;
  int dpiX_ = kDefaultDpi;
  int dpiY_ = kDefaultDpi;
  std::vector<uint8_t> data_;
  std::vector<Bgr> palette_;
};

}  // namespace cartfolio
