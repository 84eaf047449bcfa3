// When a picture was taken, for sorting a list by it: the date and time a
// camera wrote into the JPEG's Exif block (DateTimeOriginal), else the
// file's modification time.
#pragma once

#include <optional>
#include <string>

namespace cartfolio {

// "YYYY:MM:DD HH:MM:SS", local time, the form Exif writes, which sorts as
// text; nothing when neither the Exif date nor the file's time can be read.
std::optional<std::string> DateTaken(const std::string& path);

// The Exif block's DateTimeOriginal of a JPEG file, when it has a real one
// (not the zeros or blanks a camera writes without a clock).
std::optional<std::string> ExifDateTaken(const std::string& path);

}  // namespace cartfolio
