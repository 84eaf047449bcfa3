/*
 * Keeps picture settings within their ranges, derives a new picture's settings from the defaults,
 * and builds the table of numeric fields. Code can walk SettingFields() and read or write each
 * setting through its getter and setter as a signed 32-bit number. The setters store what they are
 * given: min and max are only carried along, so a caller that wants the range kept has to check
 * it. The crop rectangle has no field here; IsCropRectInRange checks it.
 */
#include "convert/picture_settings.h"

#include <algorithm>
#include <array>

namespace cartfolio {

// The 64-bit parameter lets a number too big for 32 bits be clamped instead of wrapped: 4294967301
// gives 99, not 5.
uint32_t ClampQuality(int64_t value) {
  return static_cast<uint32_t>(std::clamp<int64_t>(value, kMinQuality, kMaxQuality));
}

uint32_t ClampColorValue(int64_t value) {
  return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kMaxColorValue));
}

PictureSettings SettingsForNewPicture(const DefaultSettings& defaults, uint32_t width, uint32_t height) {
  PictureSettings s = defaults;
  // A square picture is not taller than wide, so with rotate 1 a 600x800 picture gets 1, but
  // 800x600 and 500x500 get 0.
  s.rotate = (defaults.rotate == 1 && width < height) ? 1 : 0;
  s.cropRect = kCropOff;
  return s;
}

bool IsCropRectInRange(const CropRect& r) {
  const auto within = [](int32_t v, int32_t max) { return v >= 0 && v <= max; };
  // Only exactly -1 means off; a left of -2 goes on to the test below and fails there.
  if (r.left == kCropOff.left) return within(r.top, kCropMaxY) && within(r.right, kCropMaxX) && within(r.bottom, kCropMaxY);
  return within(r.left, kCropMaxX) && r.left < r.right && r.right <= kCropMaxX && within(r.top, kCropMaxY) &&
         r.top < r.bottom && r.bottom <= kCropMaxY;
}

namespace {

// Files and flags carry every setting as a signed 32-bit number; the
// unsigned ones go through the same bits, as the list files always had them.
int32_t AsNumber(uint32_t v) { return static_cast<int32_t>(v); }
// A stored 4294967295 is read as -1, and setting -1 gives 4294967295 back.
uint32_t AsUnsigned(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

#define CARTFOLIO_UNSIGNED_FIELD(member, word, lo, hi)                                      \
  SettingField {                                                                            \
    word, lo, hi, [](const PictureSettings& s) { return AsNumber(s.member); },              \
        [](PictureSettings& s, int32_t v) { s.member = AsUnsigned(v); }                     \
  }
// The decltype cast lets one macro serve both the enum members and the plain int32_t ones.
#define CARTFOLIO_SIGNED_FIELD(member, word, lo, hi)                                        \
  SettingField {                                                                            \
    word, lo, hi, [](const PictureSettings& s) { return static_cast<int32_t>(s.member); },  \
        [](PictureSettings& s, int32_t v) { s.member = static_cast<decltype(s.member)>(v); } \
  }

const SettingField kGammaField = CARTFOLIO_UNSIGNED_FIELD(gamma, "gamma", 0, kMaxColorValue);
const SettingField kBrightnessField = CARTFOLIO_UNSIGNED_FIELD(brightness, "brightness", 0, kMaxColorValue);
const SettingField kContrastField = CARTFOLIO_UNSIGNED_FIELD(contrast, "contrast", 0, kMaxColorValue);
const SettingField kQualityField = CARTFOLIO_UNSIGNED_FIELD(quality, "quality", kMinQuality, kMaxQuality);
const SettingField kSamplingModeField = CARTFOLIO_SIGNED_FIELD(samplingMode, "sampling-mode", 0, 2);
const SettingField kResizeModeField = CARTFOLIO_SIGNED_FIELD(resizeMode, "resize-mode", 0, 5);
const SettingField kRotateField = CARTFOLIO_SIGNED_FIELD(rotate, "rotate", 0, 1);
const SettingField kSharpenField = CARTFOLIO_SIGNED_FIELD(sharpen, "sharpen", 0, 1);

#undef CARTFOLIO_UNSIGNED_FIELD
#undef CARTFOLIO_SIGNED_FIELD

std::span<const SettingField* const> SettingFields() {
  // Static, so the returned span stays valid. Keep the size equal to the list: a larger one would
  // leave null pointers at the end.
  static const std::array<const SettingField*, 8> kAll = {
      &kResizeModeField, &kSamplingModeField, &kQualityField, &kRotateField,
      &kGammaField,      &kBrightnessField,   &kContrastField, &kSharpenField};
  return kAll;
}

}  // namespace cartfolio
