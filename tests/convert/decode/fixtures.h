// Small picture files made by the tests themselves: hand-written bytes for
// the formats we decode with our own code, library-encoded files for the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/picture.h"
#include "convert/picture_loader.h"
#include "tests/support/metafile_fixtures.h"

namespace cartfolio::fixtures {

using Bytes = std::vector<uint8_t>;

// The colour every fixture's true-colour pixel (x, y) has, y counted from the
// top row: distinct enough to find swapped rows, columns and channels.
Bgr PatternColor(int x, int yTop);
// The palette index of palette fixtures' pixel (x, y from the top).
uint8_t PatternIndex(int x, int yTop, int colors);
// A palette of n distinct colours.
std::vector<Bgr> PatternPalette(int n);

// The colour of (x, y from the top) of a loaded picture.
Bgr TopColor(const Picture& p, int x, int yTop);
uint8_t TopIndex(const Picture& p, int x, int yTop);

// Loads a file made in memory.
inline LoadResult Load(const Bytes& b) { return LoadPicture(b.data(), b.size()); }

// Asserts that `r` holds a w x h true-colour picture of PatternColor, each
// colour passed through `quantize` for formats that keep fewer bits.
void ExpectTrueColorPattern(const LoadResult& r, int w, int h, Bgr (*quantize)(Bgr) = nullptr);

// Transparency: the alpha of the fixtures' pixel (x, y from the top) where
// they have one: 0, 128 and 255 in turn.
uint8_t PatternAlpha(int x, int yTop);
inline constexpr Bgr kWhite{255, 255, 255};
// A channel (or colour) at that alpha laid over white, rounded to the nearest level.
uint8_t ExpectedOverWhite(uint8_t c, uint8_t alpha);
Bgr ExpectedOverWhite(Bgr c, uint8_t alpha);
// Asserts that `r` holds the w x h PatternColor laid over white by PatternAlpha.
void ExpectPatternOverWhite(const LoadResult& r, int w, int h);

void SetLe16(Bytes& b, size_t at, unsigned v);
void SetLe32(Bytes& b, size_t at, uint32_t v);

// --- BMP ---------------------------------------------------------------
struct BmpLayout {
  int width = 5;
  int height = 3;
  int bpp = 24;
  bool topDown = false;
  uint32_t headerSize = 40;    // 12 (OS/2 core), 40, 108, 124
  uint32_t compression = 0;    // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
  uint32_t masks[4] = {0, 0, 0, 0};
  int32_t pelsPerMetre = 0;
  int paletteColors = 0;       // 0: 2^bpp for bpp <= 8
  Bytes rleData;               // for RLE, the encoded pixels
};
// Pixels follow PatternColor / PatternIndex(colors = 2^bpp).
Bytes MakeBmp(const BmpLayout& layout);
// A DIB (header, palette, XOR and AND bitmaps) for use inside icons:
// opaque; with PatternAlpha in its 32-bit pixels; or with an AND mask
// where PatternAlpha is 0 (and 32-bit pixels whose alpha is all 0, which
// means none).
enum class IconTransparency { Opaque, Alpha, Mask, UnfilledAlpha };
Bytes MakeIconDib(int width, int height, int bpp, IconTransparency transparency = IconTransparency::Opaque);

// --- ICO ---------------------------------------------------------------
struct IcoImage {
  int width, height, bpp;
  Bytes data;  // a DIB or a PNG file
};
Bytes MakeIco(const std::vector<IcoImage>& images);

// --- TGA ---------------------------------------------------------------
struct TgaLayout {
  int width = 5;
  int height = 3;
  int imageType = 2;       // 1, 2, 3, 9, 10, 11
  int bits = 24;           // pixel depth
  bool topDown = false;
  bool rightToLeft = false;
  int mapFirst = 0;        // colour-mapped: first map index
  int mapLength = 0;       // colour-mapped: map entries (0: 16)
  int mapBits = 24;
  std::string id;
  bool patternAlpha = false;  // 32- and 16-bit colours carry PatternAlpha (else opaque)
  int attributeType = -1;     // a TGA 2.0 extension area with this attributes type
};
Bytes MakeTga(const TgaLayout& layout);

// --- PCX ---------------------------------------------------------------
struct PcxLayout {
  int width = 5;
  int height = 3;
  int bits = 8;     // bits per pixel per plane
  int planes = 1;
  int version = 5;
  bool rle = true;
};
Bytes MakePcx(const PcxLayout& layout);

// --- WBMP --------------------------------------------------------------
Bytes MakeWbmp(int width, int height);  // pixel white when PatternIndex(x, y, 2) == 1

// --- libraries ---------------------------------------------------------
struct JpegLayout {
  int width = 32;
  int height = 16;
  int components = 3;          // 1 grey, 3 colour, 4 CMYK
  bool ycck = false;           // 4 components stored as YCCK
  bool progressive = false;
  bool arithmetic = false;
  int lumaH = 2, lumaV = 2;    // sampling factors of the first component
  int quality = 95;
  int densityUnit = 1;         // 0 none, 1 dpi, 2 dots per cm
  int densityX = 72, densityY = 72;
  bool writeJfif = true;
};
Bytes MakeJpeg(const JpegLayout& layout);
// A progressive JPEG with its first scan repeated `copies` times more, as a
// file that asks for thousands of passes over the picture does.
Bytes WithRepeatedFirstScan(const Bytes& progressiveJpeg, int copies);
// Colour of the JPEG's source pattern (smooth, so that it survives coding).
Bgr SmoothColor(int x, int yTop);

struct PngLayout {
  int width = 5;
  int height = 3;
  int colorType = 2;   // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  int paletteColors = 16;
  int transparentIndex = -1;          // palette: tRNS alpha 0 for this index
  bool transparentColor = false;      // grey / RGB: a tRNS colour
  Bgr transparent{};                  // the tRNS colour for RGB (grey uses .g)
  uint32_t pixelsPerMetre = 0;        // pHYs when non-zero
};
Bytes MakePng(const PngLayout& layout);

struct TiffLayout {
  int width = 5;
  int height = 3;
  int samples = 3;            // 1 grey, 3 RGB, 4 RGBA (PatternAlpha)
  bool associatedAlpha = false;  // RGBA: colours stored multiplied by their alpha
  bool palette = false;       // 8-bit palette (photometric palette)
  int compression = 1;        // COMPRESSION_*
  int rowsPerStrip = 2;
  bool tiled = false;
  int orientation = 1;        // stored so that the pattern stands upright at width x height
  float resolution = 0;       // 0: no tag
  int resolutionUnit = 2;
};
Bytes MakeTiff(const TiffLayout& layout);

struct GifLayout {
  int width = 5;
  int height = 3;
  int colors = 8;
  int transparentIndex = -1;
  bool interlaced = false;
  int frameLeft = 0, frameTop = 0, frameWidth = 0, frameHeight = 0;  // 0: whole screen
  bool localColorMap = false;
  int frames = 1;
};
Bytes MakeGif(const GifLayout& layout);

}  // namespace cartfolio::fixtures
