// Loading a picture file with its format recognised from the content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "convert/picture.h"
#include "convert/picture_format.h"

namespace cartfolio {

// What a JPEG's frame header says; the viewer decodes only some of them.
struct JpegTraits {
  bool baseline = false;      // SOF0 (or SOF1 with Huffman tables) sequential
  bool progressive = false;
  bool arithmetic = false;
  int precision = 8;
  int components = 0;
  int lumaH = 1, lumaV = 1;   // sampling factors of the first component
  bool chromaOneByOne = true; // components 2 and 3 sampled 1x1
  bool cmykOrAdobe = false;   // four components, or an Adobe transform of CMYK/YCCK
  // What a baseline decoder (the viewer's) needs beyond the frame header:
  bool eightBitTables = true;    // every quantisation table has 8-bit entries
  bool wholeFirstScan = true;    // the first scan holds every component, with Huffman tables 0 and 1
  bool yccOrGrey = true;         // colour stored as YCbCr (or grey), not as RGB
  int orientation = 1;        // what the Exif block says (1 without one)
};

// A loaded picture, or why the file was refused. Not a Result<T>: a refused
// file still has a format, the one whose decoder refused it.
struct LoadResult {
  Picture picture;            // valid when ok(); already turned upright
  PictureFormat format = PictureFormat::Unknown;
  JpegTraits jpeg;            // filled for JPEG files
  // The orientation the file records (JPEG's Exif, TIFF's tag; 1 for the
  // rest), which the loader has applied to the picture.
  int orientation = 1;
  Status status;              // the reason a file was refused

  // As for a Result: the codes are the file reader's (NotFound, Unreadable,
  // TooLarge) or Undecodable for content that is not a picture we read.
  bool ok() const { return status.ok(); }
  const Error& error() const { return status.error(); }
  const std::string& message() const { return status.message(); }
  ErrorCode code() const { return status.code(); }
};

// The largest picture file read, of any format: far beyond any picture the
// size limits of the decoders let through, and with the program's own
// memory still under 512 MB. Formats whose files are bounded by the
// largest picture have smaller limits of their own.
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{448} << 20;
// The memory one picture's decode may take: the file's bytes held, the
// picture (with the copy a quarter turn upright makes) and the decoder's own
// working memory. With what the program itself takes, a decode peaks under
// 512 MB. A picture that streams (shrunk row by row as it is decoded) holds
// no picture, so only the decoder's memory counts against it.
inline constexpr uint64_t kDecodeMemoryBudget = uint64_t{464} << 20;
static_assert(kMaxPictureFileBytes < kDecodeMemoryBudget);
// How many first bytes of a file tell which formats it may be.
inline constexpr size_t kFormatHeadBytes = 512;

// Tries the decoders in the order BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX,
// WBMP, WMF, WebP, HEIC, AVIF and keeps the first that accepts the content.
// Transparent pictures come laid over white. The picture comes
// as the camera meant it to be seen: mirrored and turned as the file's
// orientation asks, before any setting applies to it. Never throws; a
// truncated, corrupt or oversized file gives an error text. Both may run on
// any thread, several at once.
LoadResult LoadPicture(const uint8_t* data, size_t size);
// The most bytes a picture file that starts with `head` (its first
// kFormatHeadBytes, or all of a shorter file) may hold: the largest limit of
// the formats it may be. Undecodable ("unrecognised picture format") when it
// is none of them, or when the file is empty.
Result<uint64_t> PictureFileLimit(std::span<const uint8_t> head);
// The whole file (a pipe too), read once: its first bytes first, refused at
// once when they start no format we read, then the rest within the limit of
// the formats they may start (TooLarge past it).
Result<std::vector<uint8_t>> ReadPictureFile(const std::string& path);
// The file read with ReadPictureFile and loaded.
LoadResult LoadPictureFile(const std::string& path);

// Whether libjpeg decodes the whole JPEG stream, to its end marker, without
// a single warning. libjpeg mends some damage quietly (a missing Huffman
// table is taken as the standard one) and passes over other damage with a
// warning (bytes between the coded data and the next marker).
bool JpegDecodesWithoutWarning(const uint8_t* data, size_t size);

// What a picture file's headers say. A file whose headers read may still
// fail to decode later.
struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  int width = 0, height = 0;  // of the picture turned upright, as the loader gives it
  JpegTraits jpeg;
  int orientation = 1;        // as in LoadResult
};
// From the headers of a BMP, JPEG, GIF, PNG or WebP alone, without decoding
// the pixels; nothing for other formats or when the headers do not read.
std::optional<PictureHeader> ReadHeadersOnly(const uint8_t* data, size_t size);
// The same, with every other format decoded whole to learn its size (HEIF
// files only read by the decoder program, not decoded).
Result<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size);

}  // namespace cartfolio
