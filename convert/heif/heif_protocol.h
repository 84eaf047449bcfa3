// How the picture loader and the HEIF decoder program talk. The loader
// starts `cartfolio-heif-decode CPU_MILLISECONDS MEMORY_MIB [header]` with
// the file as its standard input. The program answers on its standard output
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

// What the decoder program's allocations may hold at once (the file,
// libheif's decoded planes and the codecs' own working memory): with the
// few megabytes of its code, its resident size stays under 490 MB.
inline constexpr unsigned kDecoderMemoryMib = 448;

// What decoding one file may cost the decoder program; past either it is
// stopped and the file refused. The loader sets both for each file (see
// BudgetFor in heif_in_helper.h).
struct DecodeBudget {
  // Processor time, all threads together.
  double cpuSeconds = 5;
  // What the program's allocations may hold at once.
  unsigned memoryMib = kDecoderMemoryMib;
};

inline constexpr uint32_t kMaxExifBytes = 1 << 16;
inline constexpr uint32_t kMaxMessageBytes = 512;

enum class DecodeStatus : uint32_t {
  Decoded = 0,    // pixels follow
  HeaderRead,     // the header was asked for: width and height, no pixels
  Refused,        // libheif refused the file; the message says why
  TooLarge,       // the picture's size (width x height) is refused
  OutOfMemory,    // the memory budget ran out (or would: the planes alone pass it)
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
