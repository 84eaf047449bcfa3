// Lossless PNG output of a picture, for looking at converted pictures.
#pragma once

#include <string>

#include "base/result.h"
#include "convert/picture.h"

namespace cartfolio {

// Writes a true-colour (or palette, expanded) picture as 8-bit RGB PNG with
// its resolution. An existing file is replaced only by a complete one.
Status SavePng(const Picture& picture, const std::string& path);

}  // namespace cartfolio
