// How the picture loader and the HEIF decoder program talk. The loader
// starts `cartfolio-heif-decode CPU_SECONDS MEMORY_MIB [header]` with the
// file as its standard input. The program answers on its standard output
// with, in this order: the pixels (width x height x 3 bytes of BGR, the
// bottom row first, the picture's own layout; none when it only read the
// header or refused the file), the primary image's Exif block (from its
// TIFF header on, possibly empty), a message (libheif's reason for a
// refusal, possibly empty) and a Trailer. The loader trusts none of it: it
// checks the trailer, the sizes and the byte count before it builds a
// picture.
#pragma once

#include <cstdint>

namespace cartfolio::heif {

inline constexpr const char* kDecoderProgram = "cartfolio-heif-decode";
inline constexpr const char* kHeaderOnly = "header";

// What one file may cost the decoder beyond what its declared size needs
// (see DecodeAllowance): past either it is stopped.
struct DecodeBudget {
  unsigned cpuSeconds = 5;
  unsigned memoryMib = 1024;
};

// What a picture of `pixels` pixels (its declared size) may take on top of
// the budget. Measured here: HEVC and AV1 decoding takes about 0.1 s of
// processor time a megapixel (a 12-megapixel photo 1.2 s, 100 megapixels of
// noise coded at the highest quality 12 to 14 s), and the decoder's address
// space grows by under 6 bytes a pixel (the coded planes, the codec's state,
// the RGB picture). Twice that is allowed, so that a slower machine or a
// costlier picture still passes; a file whose coded picture is larger than
// it declares (libheif does not compare them) runs out of it.
struct DecodeAllowance {
  double cpuSeconds;
  uint64_t memoryBytes;
};
inline DecodeAllowance AllowanceFor(uint64_t pixels) {
  return DecodeAllowance{0.2 * static_cast<double>(pixels) / 1e6, 12 * pixels};
}

inline constexpr uint32_t kMaxExifBytes = 1 << 16;
inline constexpr uint32_t kMaxMessageBytes = 512;

enum class DecodeStatus : uint32_t {
  Decoded = 0,    // pixels follow
  HeaderRead,     // the header was asked for: width and height, no pixels
  Refused,        // libheif refused the file; the message says why
  TooLarge,       // the picture's size (width x height) is refused
  OutOfMemory,    // the memory budget ran out
  BadInput,       // the input could not be read
  SizeMismatch,   // the decoded picture is not the size the file declares
  kCount
};

inline constexpr char kTrailerMagic[4] = {'C', 'H', 'F', '1'};

struct Trailer {
  char magic[4];
  uint32_t status;  // a DecodeStatus
  uint32_t width;
  uint32_t height;
  uint32_t exifBytes;
  uint32_t messageBytes;
};
static_assert(sizeof(Trailer) == 24);

}  // namespace cartfolio::heif
