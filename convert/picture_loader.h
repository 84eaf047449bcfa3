// Loading a picture file with its format recognised from the content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
};

struct LoadResult {
  Picture picture;            // valid only when error is empty
  PictureFormat format = PictureFormat::Unknown;
  std::string error;          // why the file was refused; empty on success
  JpegTraits jpeg;            // filled for JPEG files

  bool ok() const { return error.empty() && picture.IsValid(); }
};

// The largest picture file read: far beyond any picture the size limits of
// the decoders let through.
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{512} << 20;

// Tries the decoders in the order BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX,
// WBMP, WMF and keeps the first that accepts the content. Never throws; a
// truncated, corrupt or oversized file gives an error text.
LoadResult LoadPicture(const uint8_t* data, size_t size);
// Reads the file (a pipe too) with ReadWholeFile, up to kMaxPictureFileBytes.
LoadResult LoadPictureFile(const std::string& path);

}  // namespace cartfolio
