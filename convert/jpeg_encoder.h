// JPEG encoding of pictures and thumbnails: baseline JFIF with libjpeg's
// default parameters, so every thumbnail stream starts with the same bytes.
// Every function here may run on any thread, several at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "convert/picture.h"
#include "convert/picture_settings.h"
#include "rom/album_layout.h"

namespace cartfolio {

inline constexpr int kThumbnailWidth = CARTFOLIO_THUMBNAIL_WIDTH;
inline constexpr int kThumbnailHeight = CARTFOLIO_THUMBNAIL_HEIGHT;
inline constexpr int kThumbnailQuality = 65;

// The quality handed to the encoder for a stored quality value.
uint8_t EncoderQuality(uint32_t quality);

// Encodes a true-colour (or grey palette) picture.
Result<std::vector<uint8_t>> EncodeJpeg(const Picture& picture, int quality);

// The picture stream of a source file converted with its settings. A file
// that does not load fails with the loader's code (NotFound, Undecodable...).
Result<std::vector<uint8_t>> MakePictureJpeg(const std::string& sourcePath, const PictureSettings& settings);
Status MakePictureJpegFile(const std::string& sourcePath, const PictureSettings& settings,
                           const std::string& outPath);

// The 64x40 thumbnail stream: the converted picture squeezed to 64x40.
Result<std::vector<uint8_t>> MakeThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings);
Status MakeThumbnailJpegFile(const std::string& sourcePath, const PictureSettings& settings,
                             const std::string& outPath);

struct JpegStreams {
  std::vector<uint8_t> picture;  // empty when only the thumbnail was asked for
  std::vector<uint8_t> thumbnail;
};

enum class WantedStreams { PictureAndThumbnail, ThumbnailOnly };

// Both streams from one load and one conversion; the bytes are the same as
// from the two calls above.
Result<JpegStreams> MakePictureAndThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings,
                                                WantedStreams wanted = WantedStreams::PictureAndThumbnail);

// Same, from an already loaded picture (consumed).
Result<JpegStreams> EncodeConvertedPair(Picture source, const PictureSettings& settings,
                                        WantedStreams wanted = WantedStreams::PictureAndThumbnail);
// Same, from a picture already converted with `settings` (consumed).
Result<JpegStreams> EncodeConvertedStreams(Picture converted, const PictureSettings& settings,
                                           WantedStreams wanted = WantedStreams::PictureAndThumbnail);

}  // namespace cartfolio
