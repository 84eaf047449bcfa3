// The picture file formats we read, recognised from the file's content.
#pragma once

#include <string_view>

namespace cartfolio {

// In the order the loader tries them: the ten classic formats, then the
// phone and web formats.
enum class PictureFormat { Bmp, Jpeg, Ico, Gif, Png, Tiff, Tga, Pcx, Wbmp, Wmf, Webp, Heic, Avif, Unknown };

// The list's format column: "bmp", "gif", "jpg", "png", "tif", "tga", "pcx",
// "wmf", "webp", "heic", "avif"; icons, WBMP and anything else are "unknown".
std::string_view FormatName(PictureFormat format);

// A readable name for messages ("JPEG", "Windows icon", ...).
std::string_view FormatLongName(PictureFormat format);

}  // namespace cartfolio
