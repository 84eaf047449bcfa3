// The conversion settings of one picture.
#pragma once

#include <cstdint>

namespace cartfolio {

// Frames of the resize modes.
inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 160;
inline constexpr int kLargeWidth = 432;
inline constexpr int kLargeHeight = 288;

// Part of the source picture to use, in a 240x160 grid laid over the whole
// picture; left -1 means the whole picture.
struct CropRect {
  int32_t left = -1, top = 0, right = 0, bottom = 0;
  friend bool operator==(const CropRect&, const CropRect&) = default;
};

inline constexpr CropRect kCropOff{-1, 0, 0, 0};
inline constexpr CropRect kCropSwitchedOn{0, 0, 239, 159};

struct PictureSettings {
  int32_t resizeMode = 2;    // 0-2: 240x160 stretch/fit/fill, 3-5: 432x288
  int32_t samplingMode = 0;  // 0 bilinear/area, 1 nearest, 2 B-spline
  uint32_t quality = 85;     // 5..99 from the editors
  int32_t rotate = 0;        // 1: quarter turn clockwise before resizing
  uint32_t gamma = 0;
  uint32_t brightness = 0;
  uint32_t contrast = 0;
  int32_t sharpen = 0;
  CropRect cropRect = kCropOff;

  bool manualAdjust() const { return cropRect.left >= 0; }
  // The pipeline picks the 432x288 frame for every mode from 3 up.
  bool usesLargeFrame() const { return resizeMode >= 3; }
  friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

inline constexpr int kMinQuality = 5;
inline constexpr int kMaxQuality = 99;
inline constexpr int kMaxColorValue = 99;

// Keeps a value typed into an editor within its range.
uint32_t ClampQuality(int64_t value);
uint32_t ClampColorValue(int64_t value);

}  // namespace cartfolio
