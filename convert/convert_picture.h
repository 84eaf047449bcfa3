// The conversion pipeline: source picture to the picture stored in the ROM.
// Every function here is pure: it may run on any thread, on a picture that
// no other thread uses meanwhile.
#pragma once

#include <cstdint>

#include "convert/picture.h"
#include "convert/picture_settings.h"

namespace cartfolio {

struct TargetSize {
  int width = 0, height = 0;
  friend bool operator==(const TargetSize&, const TargetSize&) = default;
};

// The frame a resize mode aims at, in pixels, and how the picture meets it.
// The large modes use the 432x288 frame unless the screen frame is forced.
struct TargetFrame {
  int width = 0, height = 0;
  Geometry geometry = Geometry::Stretch;
};
TargetFrame TargetFrameOf(ResizeMode resizeMode, bool forceScreenFrame);

// Converts `picture` in place: 24 bits, crop, rotation, resize to the frame
// of the resize mode (the 240x160 screen when forceScreenFrame is set),
// sharpen, brightness and contrast, gamma. The picture must have pixels.
void ConvertPicture(Picture& picture, const PictureSettings& settings, bool forceScreenFrame);
// The same in two parts: the picture's shape (24 bits, crop, rotation,
// resize, cut to the frame), then the finishing steps on the shaped
// picture. ConvertPicture is exactly the one after the other, so a caller
// may keep a shaped picture and finish it again for other colour settings.
void ShapePicture(Picture& picture, const PictureSettings& settings, bool forceScreenFrame);
void ApplyFinishingSteps(Picture& picture, const PictureSettings& settings);

// The size the fit geometry gives w x h in a frame, each side raised to a
// multiple of 16 (never 0).
TargetSize FitSize(int w, int h, int frameWidth, int frameHeight);

// The target size a preview shows for a picture converted in the screen
// frame to width x height: for the 432x288 modes estimated as 1.8 times
// that (truncated), then each side raised to a multiple of 16.
TargetSize ShownTargetSize(int width, int height, ResizeMode resizeMode);

// The size a source of width x height will have after the conversion with
// these settings, worked out without converting (the crop left aside).
TargetSize ExpectedTargetSize(int width, int height, const PictureSettings& settings);

}  // namespace cartfolio
