// The conversion pipeline: source picture to the picture stored in the ROM.
#pragma once

#include <cstdint>

#include "convert/picture.h"
#include "convert/picture_settings.h"

namespace cartfolio {

struct TargetSize {
  int width = 0, height = 0;
};

// The frame a resize mode aims at and its geometry: 0 stretch, 1 fit,
// 2 fill, anything else keeps the size. Modes 3 to 5 use the 432x288 frame
// unless the screen frame is forced.
struct TargetFrame {
  int width = 0, height = 0;
  int geometry = 0;
};
TargetFrame FrameOf(int32_t resizeMode, bool forceScreenFrame);

// Converts `picture` in place: 24 bits, crop, rotation, resize to the frame
// of the resize mode (the 240x160 screen when forceScreenFrame is set),
// sharpen, brightness and contrast, gamma. The picture must have pixels.
void ConvertPicture(Picture& picture, const PictureSettings& settings, bool forceScreenFrame);

// The size the fit geometry gives w x h in a frame, each side raised to a
// multiple of 16 (never 0).
TargetSize FitSize(int w, int h, int frameWidth, int frameHeight);

}  // namespace cartfolio
