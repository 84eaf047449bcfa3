// The conversion of a JPEG without ever holding the whole source: rows go
// from the decoder straight into the area-averaging shrink. It applies to
// the common case (a picture shrunk with the default sampling, turned or
// not, cropped or not) and gives exactly the bytes of the ordinary conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "convert/picture.h"
#include "convert/picture_loader.h"
#include "convert/picture_settings.h"
#include "convert/small_picture.h"

namespace cartfolio {

// The converted picture (as ConvertPicture leaves it) when this way applies
// and the file decodes; nothing otherwise, and the caller loads and converts
// as usual (which also says why a damaged file does not load).
std::optional<Picture> ConvertStreamed(const uint8_t* data, size_t size, const PictureSettings& settings,
                                       bool forceScreenFrame);
// The same, read from the file as the decode goes: the file is never held
// whole either. Only regular files: a pipe could not be read again by the
// ordinary way afterwards.
std::optional<Picture> ConvertStreamedFile(const std::string& path, const PictureSettings& settings,
                                           bool forceScreenFrame);

// The shape of a picture held in memory (what ShapePicture makes of a copy
// of it), made row by row the way the streamed conversion shrinks, so that
// nothing as large as the source is allocated or copied. Nothing when this
// way does not apply (see above); the caller then shapes a copy.
std::optional<Picture> ShapeStreamed(const Picture& source, const PictureSettings& settings, bool forceScreenFrame);

// Whether the JPEG, PNG or GIF file at `path` decodes to its last row, read
// and decoded as the conversion streams it, nothing of the picture kept:
// its size when it does. Nothing when this way does not apply or the
// decode stops; the caller then loads the file as usual, which says why.
struct StreamedSize {
  int width = 0, height = 0;
};
std::optional<StreamedSize> DecodeStreamedFile(const std::string& path);

// One decode of a picture file for everything that needs its pixels when
// it joins a list: that it decodes to its end, its headers, the picture
// converted with some settings, and a small picture of it. A JPEG, PNG,
// GIF or uncompressed BMP that streams (see above) is decoded row by row
// into all of them at once, nothing of it held; any other file is loaded
// once and each is made from the loaded picture.
struct OneDecodeWants {
  // The settings to convert with, chosen from what the headers say (the
  // size upright decides some); none: no converted picture.
  std::function<std::optional<PictureSettings>(const PictureHeader&)> convertWith;
  int smallWidth = 0, smallHeight = 0;  // a small picture fitted into this box, when not 0
};
struct OneDecode {
  PictureHeader header;                       // as ReadPictureHeader gives it: the size upright
  std::optional<PictureSettings> convertedWith;
  std::optional<Picture> converted;           // as ConvertPicture makes it (forceScreenFrame off)
  SmallPicture small;
};
// An error, with the loader's code and reason, when the file does not load.
Result<OneDecode> DecodeOnce(const std::string& path, const OneDecodeWants& wants);

}  // namespace cartfolio
