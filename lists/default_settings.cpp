/*
 * Carries the defaults over to a new picture, except that rotation also depends on its shape and
 * cropping starts off.
 */
#include "lists/default_settings.h"

namespace cartfolio {

PictureSettings SettingsForNewPicture(const DefaultSettings& defaults, uint32_t width, uint32_t height) {
  PictureSettings s;
  s.resizeMode = defaults.resizeMode;
  s.samplingMode = defaults.samplingMode;
  s.quality = defaults.quality;
  s.gamma = defaults.gamma;
  s.brightness = defaults.brightness;
  s.contrast = defaults.contrast;
  s.sharpen = defaults.sharpen;
  // 600 x 800 is turned; 800 x 600 and a square are not.
  s.rotate = (defaults.rotate == 1 && width < height) ? 1 : 0;
  s.cropRect = kCropOff;
  return s;
}

}  // namespace cartfolio
