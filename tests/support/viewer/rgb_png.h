// Test pictures as the project's own Picture, for its encoder and its PNG
// writer: source files for the album build, screenshots to look at.
#pragma once

#include <string>

#include "base/result.h"
#include "convert/picture.h"
#include "tests/support/viewer/libjpeg_reference.h"

namespace viewer_harness {

cartfolio::Picture ToPicture(const RgbImage& image);

// Writes the image with the project's PNG writer.
cartfolio::Status SaveRgbPng(const RgbImage& image, const std::string& path);

}  // namespace viewer_harness
