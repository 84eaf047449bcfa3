// The settings given to a newly added picture.
#pragma once

#include <cstdint>

#include "convert/picture_settings.h"

namespace cartfolio {

struct DefaultSettings {
  int32_t resizeMode = 2;
  int32_t samplingMode = 0;
  uint32_t quality = 85;
  uint32_t gamma = 0;
  uint32_t brightness = 0;
  uint32_t contrast = 0;
  int32_t rotate = 1;  // 1: turn a picture that is taller than wide
  int32_t sharpen = 0;
  friend bool operator==(const DefaultSettings&, const DefaultSettings&) = default;
};

// The settings of a picture of width x height just added with `defaults`:
// rotate only a portrait picture, manual adjust off.
PictureSettings SettingsForNewPicture(const DefaultSettings& defaults, uint32_t width, uint32_t height);

}  // namespace cartfolio
