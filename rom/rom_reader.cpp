/*
 * Reads a finished image back by following its two offset tables, whose words count from the
 * picture table. ReadRomImage checks the size, then the count, then how the tables join, and only
 * then visits the pictures, because each step indexes with values the earlier ones have bounded.
 * Tables that disagree with the file end the read with an error; an odd header or stream only adds
 * a warning.
 */
#include "rom/rom_reader.h"

#include "base/whole_file.h"
#include "convert/jpeg_encoder.h"
#include "rom/rom_layout.h"

namespace cartfolio {

namespace {

// Little-endian, put together bytewise so `at` needs no alignment: 00 C0 00 00 gives 0xC000. The
// caller keeps at + 3 inside the image.
uint32_t WordAt(std::span<const uint8_t> image, size_t at) {
  return image[at] | (uint32_t{image[at + 1]} << 8) | (uint32_t{image[at + 2]} << 16) |
         (uint32_t{image[at + 3]} << 24);
}

std::string Hex(uint64_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  // The test comes last so that zero still yields one digit, "0x0".
  do {
    s.insert(s.begin(), digits[v & 15]);
    v >>= 4;
  } while (v != 0);
  return "0x" + s;
}

// A position the tables give (counted from the picture table) as the offset
// in the file, which is how inspect's table shows it.
std::string RomOffset(uint64_t tableOffset) { return Hex(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + tableOffset); }

// The tables and the file disagree, or it is no image of this layout.
Error ImageError(std::string message) { return MakeError(std::move(message), ErrorCode::Undecodable); }

// C4, C8 and CC lie in the range of the start-of-frame markers but are not frame headers: Huffman
// tables, a reserved code and arithmetic conditioning.
bool IsFrameMarker(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

// Hops from segment to segment until a frame header turns up. On false, width and height keep the
// caller's values.
bool JpegFrameSize(std::span<const uint8_t> s, int& width, int& height) {
  if (s.size() < 4 || s[0] != 0xFF || s[1] != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= s.size()) {
    if (s[at] != 0xFF) return false;
    const uint8_t marker = s[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the scan
    // Big-endian, and it counts its own two bytes but not the marker, hence the step of 2 + length
    // below. FF E0 00 10 at 2 has length 16, so the next marker is at 20.
    const size_t length = (size_t{s[at + 2]} << 8) | s[at + 3];
    if (length < 2) return false;
    if (IsFrameMarker(marker)) {
      // Length (2), precision (1), height (2) and width (2) make seven bytes; with the marker,
      // nine must be present.
      if (at + 9 > s.size() || length < 7) return false;
      height = (s[at + 5] << 8) | s[at + 6];
      width = (s[at + 7] << 8) | s[at + 8];
      return true;
    }
    at += 2 + length;
  }
  return false;
}

Result<RomContents> ReadRomImage(std::span<const uint8_t> image) {
  RomContents contents;
  // The reads at fixed positions below rely on this check, and so does the subtraction for
  // dataBytes, which could otherwise wrap.
  if (image.size() < kRomFixedBytes) {
    return ImageError("the file is " + std::to_string(image.size()) + " bytes long, shorter than the " +
                      std::to_string(kRomFixedBytes) + " bytes of viewer and tables: not a picture ROM");
  }
  for (size_t k = 0; k < CARTFOLIO_TITLE_BYTES; ++k) {
    const uint8_t c = image[CARTFOLIO_TITLE_ROM_OFFSET + k];
    if (c != 0) contents.title.push_back(static_cast<char>(c));
  }
  contents.headerComplementOk = image[kHeaderComplementRomOffset] == HeaderComplement(image.data());
  if (!contents.headerComplementOk) contents.warnings.push_back("the header's complement byte (0xBD) is wrong");
  contents.passwordSet = image[CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + CARTFOLIO_PASSWORD_TABLE_BYTE] != 0;

  const auto pictureWord = [&](size_t i) { return WordAt(image, CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + 4 * i); };
  const auto thumbnailWord = [&](size_t i) { return WordAt(image, CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET + 4 * i); };
  const uint32_t count = pictureWord(CARTFOLIO_PICTURE_COUNT_WORD);
  // Must precede the table checks, which use count as an index.
  if (count > CARTFOLIO_MAX_PICTURES) {
    return ImageError("the picture table counts " + std::to_string(count) + " pictures (at most " +
                      std::to_string(CARTFOLIO_MAX_PICTURES) + " fit): not a picture ROM, or a damaged one");
  }
  const uint64_t dataBytes = image.size() - CARTFOLIO_PICTURE_TABLE_ROM_OFFSET;

  // The mark shares the word with the offset, so it is masked off first. With no pictures, word 0
  // is also the end of the picture data and must still hold this offset.
  if ((pictureWord(0) & ~CARTFOLIO_LARGE_FRAME_MARK) != CARTFOLIO_FIRST_PICTURE_OFFSET) {
    return ImageError("the first picture starts at ROM offset " +
                      RomOffset(pictureWord(0) & ~CARTFOLIO_LARGE_FRAME_MARK) + ", not at " +
                      RomOffset(CARTFOLIO_FIRST_PICTURE_OFFSET));
  }
  if (pictureWord(count) & CARTFOLIO_LARGE_FRAME_MARK) {
    return ImageError("the end of the picture data (picture table word " + std::to_string(count) +
                      ") carries the large mark");
  }
  // Compared unmasked, since the check above has ruled out a mark in this word.
  if (thumbnailWord(0) != pictureWord(count)) {
    return ImageError("the thumbnails start at ROM offset " + RomOffset(thumbnailWord(0)) +
                      " but the pictures end at " + RomOffset(pictureWord(count)));
  }
  // Equality is required, so a file with padding after the last thumbnail is refused too.
  if (thumbnailWord(count) != dataBytes) {
    return ImageError("the thumbnail table ends the data at ROM offset " + RomOffset(thumbnailWord(count)) +
                      " but the file ends at " + RomOffset(dataBytes) + " (the file is " +
                      (thumbnailWord(count) > dataBytes ? "truncated)" : "longer)"));
  }
  for (size_t i = 0; i < count; ++i) {
    RomPictureInfo info;
    info.offset = pictureWord(i) & ~CARTFOLIO_LARGE_FRAME_MARK;
    info.largeFrame = (pictureWord(i) & CARTFOLIO_LARGE_FRAME_MARK) != 0;
    // A picture ends where the next begins, and that word may carry the next picture's own mark.
    const uint32_t end = pictureWord(i + 1) & ~CARTFOLIO_LARGE_FRAME_MARK;
    info.thumbnailOffset = thumbnailWord(i);
    const uint32_t thumbnailEnd = thumbnailWord(i + 1);
    // Empty and backward ranges fail here, so the length below cannot wrap and the subspan stays
    // inside the image.
    if (end <= info.offset || end > dataBytes) {
      return ImageError("picture " + std::to_string(i + 1) + " runs from ROM offset " + RomOffset(info.offset) + " to " + RomOffset(end) +
                        ", which is not a range inside the file");
    }
    if (thumbnailEnd <= info.thumbnailOffset || thumbnailEnd > dataBytes) {
      return ImageError("thumbnail " + std::to_string(i + 1) + " runs from ROM offset " + RomOffset(info.thumbnailOffset) +
                        " to " + RomOffset(thumbnailEnd) + ", which is not a range inside the file");
    }
    info.length = end - info.offset;
    info.thumbnailLength = thumbnailEnd - info.thumbnailOffset;
    const auto stream = image.subspan(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + info.offset, info.length);
    // The picture is still listed, with width and height left at 0.
    if (!JpegFrameSize(stream, info.width, info.height)) {
      contents.warnings.push_back("picture " + std::to_string(i + 1) + " is not a JPEG stream with a frame header");
    }
    const auto thumb = image.subspan(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + info.thumbnailOffset, info.thumbnailLength);
    // 00 0C is the scan header's length, 12 bytes for three components; the marker before it is
    // not stored here.
    if (thumb.size() < 2 || thumb[0] != 0x00 || thumb[1] != 0x0C) {
      contents.warnings.push_back("thumbnail " + std::to_string(i + 1) + " does not start with the scan header");
    }
    contents.pictures.push_back(info);
  }
  return contents;
}

Result<RomFile> ReadRomFile(const std::string& path) {
  Result<std::vector<uint8_t>> file = ReadWholeFile(path, CARTFOLIO_MAX_ROM_IMAGE_BYTES);
  if (!file) {
    if (file.code() == ErrorCode::TooLarge) {
      return MakeError(path + " is larger than a cartridge holds: not a picture ROM", ErrorCode::TooLarge);
    }
    // Missing, a folder, a pipe or a device: the reader's message says which.
    return file.error();
  }
  Result<RomContents> contents = ReadRomImage(*file);
  if (!contents) return MakeError(path + ": " + contents.message(), contents.code());
  // The picture entries hold offsets, not pointers, so they stay valid when the bytes move.
  return RomFile{std::move(*file), std::move(*contents)};
}

std::vector<uint8_t> ThumbnailPrefix() {
  const Picture blank = Picture::CreateTrueColor(kThumbnailWidth, kThumbnailHeight);
  Result<std::vector<uint8_t>> stream = EncodeJpeg(blank, kThumbnailQuality);
  // Checked before resizing, which would otherwise pad a short stream with zeros. An empty result
  // means failure.
  if (!stream || stream->size() < static_cast<size_t>(CARTFOLIO_THUMBNAIL_PREFIX_BYTES)) return {};
  stream->resize(CARTFOLIO_THUMBNAIL_PREFIX_BYTES);
  return std::move(*stream);
}

}  // namespace cartfolio
