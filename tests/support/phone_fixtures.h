// WebP, HEIC and AVIF files made by the formats' own encoder libraries
// (libwebp, libheif with x265 and libaom), as phones and the web make them:
// a smooth picture with a mark in its top-left corner, stored turned as an
// orientation asks, with or without transparency, an Exif block, a
// rotation property; and HEIF files put together box by box from such a
// file (a grid of one tile repeated, a picture whose boxes lie about its
// size) for the hostile-file tests and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace cartfolio::fixtures {

using PhoneBytes = std::vector<uint8_t>;

struct Rgba {
  uint8_t r, g, b, a;
};

// The colour of pixel (x, yTop) of the upright w x h picture: red grows to
// the right, green downwards, and the top-left eighth of each side is a
// pure blue mark (which JPEG-like coding keeps near enough).
Rgba PhoneColor(int x, int yTop, int w, int h);
// Its alpha when the fixture has one: opaque on the left third, half
// transparent in the middle third, fully transparent on the right third,
// so that each kind survives lossy alpha coding over most of its area.
uint8_t PhoneAlpha(int x, int w);

struct PhonePicture {
  int width = 64, height = 48;  // upright
  bool alpha = false;
  // How the pixels are stored: turned so that this orientation (Exif
  // numbering) makes them upright again.
  int storedFor = 1;
  // An Exif block giving this orientation (0: no Exif block).
  int exifOrientation = 0;
  // HEIF: rotation and mirror properties for this orientation (Exif
  // numbering; 1: none).
  int propertyOrientation = 1;
  int quality = 90;
  bool lossless = false;
  int frames = 1;  // WebP: an animation of this many frames when more than 1
  // Grain over the colours (up to this many levels either way), the most
  // work for a decoder a pixel; 0: none.
  int noise = 0;
  // HEIF: the samples' bits (8, or 10 as some phones and most AVIF files
  // from the web store them: each colour of the 8-bit picture times 4).
  int bitDepth = 8;
};

PhoneBytes MakeWebp(const PhonePicture& picture);
// HEIC (x265) or, with `avif`, AVIF (libaom).
PhoneBytes MakeHeif(const PhonePicture& picture, bool avif = false);

// A HEIF file whose primary image is a `columns` x `rows` grid of the one
// tile of `tileFile` (a HEIC or AVIF from MakeHeif, without alpha), every
// tile the same coded bytes, cut to outputWidth x outputHeight: a picture of
// any size from a few kilobytes.
PhoneBytes MakeHeifGrid(const PhoneBytes& tileFile, int columns, int rows, uint32_t outputWidth,
                        uint32_t outputHeight);
// `heifFile` with the size of its primary image ('ispe') replaced: the
// coded stream then no longer agrees with the boxes.
PhoneBytes WithDeclaredSize(const PhoneBytes& heifFile, uint32_t width, uint32_t height);

}  // namespace cartfolio::fixtures
