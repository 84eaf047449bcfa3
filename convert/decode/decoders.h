// Internal interface of the picture file decoders (not part of the public API).
//
// Every decoder looks at the whole file in memory and answers with a Verdict:
//   NotThisFormat  the content does not carry the format's signature or header
//                  (the result is left untouched);
//   Decoded        result.picture holds the picture;
//   Failed         the content is this format's but cannot be decoded; the
//                  reason is in result.error. The loader discards whatever
//                  result.picture holds, so a decoder may fail half-way.
// Decoders check every size and offset against the data before reading it,
// and check the picture's size with SizeRefused before allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/picture_loader.h"

namespace cartfolio::decode {

enum class Verdict { NotThisFormat, Decoded, Failed };

// What a decoder makes of the content (its `result`). The loader turns it
// into the LoadResult, the format's name in front of the reason.
struct Attempt {
  Picture picture;    // as stored in the file
  JpegTraits jpeg;    // filled by the JPEG decoder
  // How the stored picture has to be turned to stand upright (EXIF and
  // TIFF numbering); the loader turns it.
  int orientation = 1;
  std::string error;  // why the content was refused
  // What kind of refusal: content that does not decode, a kind of the
  // format that is not read (Unsupported), or a picture past the size limit
  // (TooLarge).
  ErrorCode code = ErrorCode::Undecodable;
};

// Whether a file's first bytes (`size` of them, all of a shorter file, at
// least kFormatHeadBytes otherwise) may start the format: the checks its
// decoder makes before anything else, never stricter. A file that none of
// them may start is refused without reading on.
bool MayStartBmp(const uint8_t* head, size_t size);
bool MayStartJpeg(const uint8_t* head, size_t size);
bool MayStartIco(const uint8_t* head, size_t size);
bool MayStartGif(const uint8_t* head, size_t size);
bool MayStartPng(const uint8_t* head, size_t size);
bool MayStartTiff(const uint8_t* head, size_t size);
bool MayStartTga(const uint8_t* head, size_t size);
bool MayStartPcx(const uint8_t* head, size_t size);
bool MayStartWbmp(const uint8_t* head, size_t size);
bool MayStartWmf(const uint8_t* head, size_t size);
bool MayStartWebp(const uint8_t* head, size_t size);
// HEIC and AVIF alike: their brands may lie past the first bytes.
bool MayStartHeif(const uint8_t* head, size_t size);

Verdict DecodeBmp(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeJpeg(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeIco(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeGif(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodePng(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeTiff(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeTga(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodePcx(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeWbmp(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeWmf(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeWebp(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeHeic(const uint8_t* data, size_t size, Attempt& result);
Verdict DecodeAvif(const uint8_t* data, size_t size, Attempt& result);

// A WebP's size as stored and its Exif orientation from its headers alone;
// false when they cannot be read, the size is refused, or the Exif chunk
// lies beyond `data` (the front of the file).
bool ReadWebpHeader(const uint8_t* data, size_t size, int& width, int& height, int& orientation);
// Whether the file is HEIF (HEIC or AVIF), from its 'ftyp' box.
bool IsHeif(const uint8_t* data, size_t size);
// A HEIF file's size turned upright and its orientation, asked of the
// decoder program without decoding the picture.
Result<PictureHeader> ReadHeifHeader(const uint8_t* data, size_t size);

// Receives a picture's rows from the top as 24-bit rows (grey expanded), for
// conversions that never hold the whole source.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // The picture's size before the first row; false stops the decode.
  virtual bool Start(int width, int height) = 0;
  virtual void Row(int fromTop, const uint8_t* bgr) = 0;
};

// Where a streamed decode reads: bytes in memory, or an open file read as
// the decode goes, so that not even the file is held whole.
struct StreamSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::FILE* file = nullptr;  // used when set, from its current position
};

// Up to `length` bytes from the source: from `pos` in memory (which moves
// on), or from the file's current position. Gives how many were read.
size_t ReadSource(const StreamSource& source, size_t& pos, uint8_t* out, size_t length);
// Whether the source starts with `signature`; a file is left where it was.
bool SourceStartsWith(const StreamSource& source, const uint8_t* signature, size_t length);

// A row of palette indices as 24-bit BGR, the way Picture::IncreaseBpp
// widens a palette picture: indices past the colour table read as black, as
// the picture's padded palette has them.
void WidenIndices(const uint8_t* indices, int width, const std::vector<Bgr>& palette, uint8_t* bgr);

// A JPEG's rows into `sink`, and its resolution applied to `resolutionOf`
// as DecodeJpeg applies it. False when the JPEG does not decode this way
// (CMYK, refused size, damaged data, a sink that stopped, or an Exif
// orientation that turns the picture, which rows from the top cannot give):
// the caller then takes the loader's way, which says why or turns it.
bool StreamJpeg(const StreamSource& source, RowSink& sink, Picture& resolutionOf);
// A JPEG's rows reduced by libjpeg's scaling (to a half, a quarter or an
// eighth, as far as the shorter side stays at least `shortSide`), as the
// file stores them: `orientation` gets the Exif orientation that turns
// them upright. False when it does not decode this way (CMYK, refused
// size, damaged data, a sink that stopped).
bool StreamJpegReduced(const StreamSource& source, int shortSide, RowSink& sink, int& orientation);
// The same for a PNG that is not interlaced, and for a GIF's first frame on
// its screen when the frame is not interlaced (GIF has no resolution).
bool StreamPng(const StreamSource& source, RowSink& sink, Picture& resolutionOf);
bool StreamGif(const StreamSource& source, RowSink& sink);
// The same for an uncompressed BMP held in memory; its rows come from the
// bottom unless the file stores them from the top.
bool StreamBmp(const uint8_t* data, size_t size, RowSink& sink, Picture& resolutionOf);

// A JPEG's size as stored and its traits (its Exif orientation among them)
// from its headers alone; false when they cannot be read or the size is
// refused (the full decode then says why).
bool ReadJpegHeader(const uint8_t* data, size_t size, int& width, int& height, JpegTraits& traits);
// The size a BMP's, GIF's or PNG's picture has, from the headers before the pixels;
// false when they cannot be read (the full decode then says why).
bool ReadBmpSize(const uint8_t* data, size_t size, int& width, int& height);
bool ReadGifSize(const uint8_t* data, size_t size, int& width, int& height);
bool ReadPngSize(const uint8_t* data, size_t size, int& width, int& height);

// Whether an APP1 segment's data is an Exif block, and the orientation it
// gives for the main picture: 1 when it gives none or a value no camera
// writes.
bool IsExifSegment(const uint8_t* app1, size_t size);
int ExifOrientation(const uint8_t* app1, size_t size);
// The resolution of the main picture in an Exif block, in dots per inch (0
// for a side it does not give); false when it gives none in inches or
// centimetres.
bool ExifResolution(const uint8_t* app1, size_t size, int& dpiX, int& dpiY);

// A BMP's device-independent bitmap (the part after the 14-byte file header,
// and the image format inside icons). `dib` is the DIB header's start;
// `pixelOffset` the pixel data's offset from `dib`, or 0 when the pixels
// follow the header and the colour table. In an icon the height counts the
// colour image and the AND mask together, and the mask must be present.
// Fills the attempt's picture, or its error and code.
bool DecodeDib(const uint8_t* dib, size_t dibSize, size_t pixelOffset, bool inIcon, Attempt& result);
// The same for the bitmap of an icon, with its transparency: one alpha a
// pixel in the picture's row order (from the 32-bit pixels' alpha bytes, or
// from the AND mask).
bool DecodeIconDib(const uint8_t* dib, size_t dibSize, std::vector<uint8_t>& alpha, Attempt& result);

// Helpers shared by the decoders.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t Le32s(const uint8_t* p) { return static_cast<int32_t>(Le32(p)); }

// Unpacks `width` indices of `bits` bits (1, 2 or 4), packed from the most
// significant bit of each byte as BMP, PCX and WBMP store them, into one
// byte each.
inline void UnpackIndices(const uint8_t* src, int bits, int64_t width, uint8_t* dst) {
  const unsigned mask = (1u << bits) - 1;
  for (int64_t x = 0; x < width; ++x) {
    const uint64_t bit = static_cast<uint64_t>(x) * static_cast<unsigned>(bits);
    dst[x] = static_cast<uint8_t>((src[bit >> 3] >> (8 - bits - static_cast<int>(bit & 7))) & mask);
  }
}

// Whether Picture::SizeAllowed refuses the size, or a true-colour picture
// of that size would not fit in kDecodeMemoryBudget beside the file's bytes
// the loader holds; when refused, `error` says why ("picture too large
// (WxH; ...)", "picture has no pixels (WxH)" or "too large to decode whole
// in ..."). Every decoder asks this before it allocates.
bool SizeRefused(int64_t width, int64_t height, std::string& error);
// The same, and a picture past the limit is refused as TooLarge.
bool SizeRefused(int64_t width, int64_t height, Attempt& result);

// The loader holds the file's bytes while a decoder runs on this thread:
// they count against the decode's memory.
class FileBytesHeld {
 public:
  explicit FileBytesHeld(uint64_t bytes);
  ~FileBytesHeld();
  FileBytesHeld(const FileBytesHeld&) = delete;
  FileBytesHeld& operator=(const FileBytesHeld&) = delete;

 private:
  uint64_t previous_;
};

// Whether `bytes` more (pictures, beside the file's bytes held) fit in the
// decode's memory; when not, `error` says so, naming `what`.
bool FitsDecodeMemory(uint64_t bytes, const std::string& what, std::string& error);
// What the decode's memory leaves for a library's own working memory once
// the file's bytes and `bytes` more are held.
uint64_t DecodeMemoryLeft(uint64_t bytes);
// The file's bytes the loader holds during the decode on this thread.
uint64_t HeldFileBytes();
// Bytes as the messages about the decode's memory give them: "487 MB".
std::string MegabytesText(uint64_t bytes);

// Dots per inch from a resolution given per metre, per centimetre or per
// inch; 0 when the value is missing or unreasonable.
int DpiFromPerMetre(double perMetre);
int DpiFromPerCentimetre(double perCentimetre);
int DpiFromPerInch(double perInch);
// Sets both resolutions, using kDefaultDpi for a missing one.
void ApplyDpi(Picture& picture, int dpiX, int dpiY);

// The 256 greys, index i being grey level i: the palette of every grey
// picture. Built once, since grey JPEGs ask for it on every load.
const std::vector<Bgr>& GrayRamp();

}  // namespace cartfolio::decode
