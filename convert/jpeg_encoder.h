// JPEG encoding of pictures and thumbnails: baseline JFIF with libjpeg's
// default parameters, so every thumbnail stream starts with the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/picture.h"
#include "convert/picture_settings.h"

namespace cartfolio {

inline constexpr int kThumbnailWidth = 64;
inline constexpr int kThumbnailHeight = 40;
inline constexpr int kThumbnailQuality = 65;
// Bytes at the head of every thumbnail stream that the ROM leaves out.
inline constexpr int kThumbnailPrefixBytes = 611;

// The quality handed to the encoder for a stored quality value.
uint8_t EncoderQuality(uint32_t quality);

// Encodes a true-colour (or grey palette) picture; false with a message on failure.
bool EncodeJpeg(const Picture& picture, int quality, std::vector<uint8_t>& out, std::string& error);

// The picture stream of a source file converted with its settings.
bool MakePictureJpeg(const std::string& sourcePath, const PictureSettings& settings,
                     std::vector<uint8_t>& out, std::string& error);
bool MakePictureJpegFile(const std::string& sourcePath, const PictureSettings& settings,
                         const std::string& outPath, std::string& error);

// The 64x40 thumbnail stream: the converted picture squeezed to 64x40.
bool MakeThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings,
                       std::vector<uint8_t>& out, std::string& error);
bool MakeThumbnailJpegFile(const std::string& sourcePath, const PictureSettings& settings,
                           const std::string& outPath, std::string& error);

// Both streams from one load and one conversion; the bytes are the same as
// from the two calls above. `picture` may be null when only the thumbnail
// is wanted.
bool MakePictureAndThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings,
                                 std::vector<uint8_t>* picture, std::vector<uint8_t>& thumbnail,
                                 std::string& error);

// Same, from an already loaded picture (consumed).
bool EncodeConvertedPair(Picture source, const PictureSettings& settings,
                         std::vector<uint8_t>* picture, std::vector<uint8_t>& thumbnail,
                         std::string& error);

}  // namespace cartfolio
