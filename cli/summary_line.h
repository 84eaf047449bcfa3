// The one line that sums an album up, on stderr after `sizes` and `build`.
#pragma once

#include <span>
#include <string>

#include "lists/picture_list.h"

namespace cartfolio::cli {

// "3 pictures (1 stored as is, 2 converted), average 12345 bytes, ROM
// 123456 bytes (0.94 Mbit)" for these rows and their ROM sizes, in the
// program's language.
std::string SummaryLine(std::span<const PictureEntry> rows, std::span<const int64_t> romSizes);

}  // namespace cartfolio::cli
