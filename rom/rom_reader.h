// Reading a ROM image back: what its tables say, checked against the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace cartfolio {

struct RomPictureInfo {
  uint32_t offset = 0;          // counted from ROM 0xC000
  uint32_t length = 0;
  bool largeFrame = false;
  int width = 0, height = 0;    // from the JPEG frame header; 0 when none is found
  uint32_t thumbnailOffset = 0; // counted from ROM 0xC000
  uint32_t thumbnailLength = 0; // bytes in the ROM (the stream less its prefix)
};

struct RomContents {
  std::string title;            // the header's twelve title bytes, NULs dropped
  bool passwordSet = false;
  bool headerComplementOk = false;
  std::vector<RomPictureInfo> pictures;
  std::vector<std::string> warnings;  // oddities that do not stop reading
};

// Parses an image; fails (Undecodable) when the tables and the file do not
// agree, or it is not an image of this layout at all.
Result<RomContents> ReadRomImage(std::span<const uint8_t> image);

struct RomFile {
  std::vector<uint8_t> image;
  RomContents contents;
};

// Reads and parses a ROM image file, refusing one larger than a cartridge
// before reading it, and a pipe or a device unopened; the message names the
// file and the reason, the code is the file reader's (NotFound, Unreadable,
// TooLarge) or Undecodable.
Result<RomFile> ReadRomFile(const std::string& path);

// Width and height from a JPEG stream's frame header; false when there is none.
bool JpegFrameSize(std::span<const uint8_t> stream, int& width, int& height);

// The 611 bytes that every thumbnail stream starts with and the ROM leaves
// out, made by the same encoder (64x40, quality 65, 96 dpi).
std::vector<uint8_t> ThumbnailPrefix();

}  // namespace cartfolio
