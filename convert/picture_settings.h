// The conversion settings of one picture, and of the defaults that newly
// added pictures get: one record everywhere (list rows, defaults, list
// files, command-line flags).
#pragma once

#include <cstdint>
#include <span>

#include "convert/picture.h"
#include "rom/album_layout.h"
#include "rom/gba_hardware.h"

namespace cartfolio {

// Frames of the resize modes.
inline constexpr int kScreenWidth = CARTFOLIO_SCREEN_WIDTH;
inline constexpr int kScreenHeight = CARTFOLIO_SCREEN_HEIGHT;
inline constexpr int kLargeWidth = CARTFOLIO_LARGE_FRAME_WIDTH;
inline constexpr int kLargeHeight = CARTFOLIO_LARGE_FRAME_HEIGHT;

// The frame a picture is fitted to: the console's screen, or the larger
// frame the viewer pans over.
enum class Frame { Screen, Large };
// How a picture meets its frame. Keep is what a mode no editor offers (a
// hand-edited list) does: the picture keeps its size.
enum class Geometry { Stretch, Fit, Fill, Keep };

// The stored mode: frame and geometry in one number, as list files keep it.
// Values outside the named ones survive a load and a save unchanged.
enum class ResizeMode : int32_t {
  ScreenStretch = 0,
  ScreenFit = 1,
  ScreenFill = 2,
  LargeStretch = 3,
  LargeFit = 4,
  LargeFill = 5,
};

constexpr Frame FrameOf(ResizeMode mode) {
  return static_cast<int32_t>(mode) >= static_cast<int32_t>(ResizeMode::LargeStretch) ? Frame::Large : Frame::Screen;
}

constexpr Geometry GeometryOf(ResizeMode mode) {
  int32_t v = static_cast<int32_t>(mode);
  if (FrameOf(mode) == Frame::Large) v -= static_cast<int32_t>(ResizeMode::LargeStretch);
  switch (v) {
    case 0: return Geometry::Stretch;
    case 1: return Geometry::Fit;
    case 2: return Geometry::Fill;
    default: return Geometry::Keep;
  }
}

// Part of the source picture to use, in a 240x160 grid laid over the whole
// picture; left -1 means the whole picture.
struct CropRect {
  int32_t left = -1, top = 0, right = 0, bottom = 0;
  friend bool operator==(const CropRect&, const CropRect&) = default;
};

inline constexpr CropRect kCropOff{-1, 0, 0, 0};
inline constexpr CropRect kCropSwitchedOn{0, 0, 239, 159};
// The crop lines can be dragged 3 units past the 240x160 grid.
inline constexpr int32_t kCropMaxX = 242;
inline constexpr int32_t kCropMaxY = 162;

// A rectangle the editors can give: manual adjust off (left -1, the other
// three kept from before, within the grid) or 0 <= left < right <= 242 and
// 0 <= top < bottom <= 162.
bool IsCropRectInRange(const CropRect& rect);

struct PictureSettings {
  ResizeMode resizeMode = ResizeMode::ScreenFill;
  SamplingMode samplingMode = SamplingMode::Bilinear;
  uint32_t quality = 85;  // 5..99
  // A picture's own settings: 1 turns it a quarter clockwise before
  // resizing. In the defaults: 1 turns only new pictures taller than wide.
  int32_t rotate = 0;
  uint32_t gamma = 0;       // 0..99 each
  uint32_t brightness = 0;
  uint32_t contrast = 0;
  int32_t sharpen = 0;      // 1: sharpen after resizing
  CropRect cropRect = kCropOff;  // unused in the defaults

  bool manualAdjust() const { return cropRect.left >= 0; }
  bool usesLargeFrame() const { return FrameOf(resizeMode) == Frame::Large; }
  friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

// The settings given to newly added pictures: the same record, where
// `rotate` 1 turns only pictures taller than wide and `cropRect` is unused.
// They start at filling the screen, with portrait pictures turned.
struct DefaultSettings : PictureSettings {
  constexpr DefaultSettings() : PictureSettings{.rotate = 1} {}
  constexpr explicit DefaultSettings(const PictureSettings& settings) : PictureSettings(settings) {}
};

// The settings a picture of width x height gets when it is added under
// `defaults`: rotate only a picture taller than wide, manual adjust off.
PictureSettings SettingsForNewPicture(const DefaultSettings& defaults, uint32_t width, uint32_t height);

inline constexpr int kMinQuality = 5;
inline constexpr int kMaxQuality = 99;
inline constexpr int kMaxColorValue = 99;

// Keeps a value typed into an editor within its range.
uint32_t ClampQuality(int64_t value);
uint32_t ClampColorValue(int64_t value);

// One numeric setting, as list files and command-line flags read and write
// it: a signed 32-bit number (the unsigned settings too) and the range the
// editors give it. Adding a setting means one member above, one field here,
// and its place in the list file and among the flags.
struct SettingField {
  const char* name;  // the flag's word, "resize-mode"
  int32_t min, max;
  int32_t (*get)(const PictureSettings&);
  void (*set)(PictureSettings&, int32_t);
};

extern const SettingField kGammaField;
extern const SettingField kBrightnessField;
extern const SettingField kContrastField;
extern const SettingField kQualityField;
extern const SettingField kSamplingModeField;
extern const SettingField kResizeModeField;
extern const SettingField kRotateField;
extern const SettingField kSharpenField;

// Every field above, for code that treats them alike.
std::span<const SettingField* const> SettingFields();

}  // namespace cartfolio
