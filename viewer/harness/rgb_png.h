// Test pictures as the project's own Picture, for its encoder and its PNG
// writer: source files for the album build, screenshots to look at.
#pragma once

#include <string>

#include "convert/picture.h"
#include "base/result.h"
#include "libjpeg_reference.h"

namespace viewer_harness {

cartfolio::Picture ToPicture(const RgbImage& image);

// Writes the image with the project's PNG writer.
cartfolio::Status SaveRgbPng(const RgbImage& image, const std::string& path);

}  // namespace viewer_harness
