// The manual adjust dialog's target view: the part of a picture that the
// conversion keeps for a crop rectangle, fitted into the 240x160 screen
// with its aspect ratio kept.
#pragma once

#include <QImage>

#include "convert/picture.h"
#include "convert/picture_settings.h"

namespace cartfolio::app {

// The part sampled with `sampling` (kSampleBilinear or kSampleNearest),
// its full width or height meeting the screen's, the size not rounded to
// 16: it shows the part's shape, not the stored picture. Null when the
// part holds no whole pixel (a 1-unit rectangle on a picture smaller than
// the screen) or fits to nothing.
QImage FittedCropPart(const Picture& source, const CropRect& crop, int sampling);

}  // namespace cartfolio::app
