/*
 * Writes generated pictures into a scratch folder, lists them as album entries, and has the album
 * build turn them into one ROM image whose bytes it returns. The functions after the class work on
 * such bytes alone: the stream readers parse the image afresh on each call, look up a picture by
 * index and copy out its span. Sources must be added before Build, which packs what the list holds
 * at that moment. Failed saves, builds and parses come out as std::runtime_error.
 */
#include "tests/support/viewer/album_fixture.h"

#include <stdexcept>

#include "base/whole_file.h"
#include "rom/rom_layout.h"
#include "rom/rom_reader.h"
#include "tests/support/viewer/rgb_png.h"
#include "thumbnail_prefix.h"

namespace viewer_harness {

void AlbumFixture::AddConverted(const RgbImage& image, int resizeMode, uint32_t quality) {
  // The entry count numbers the file, and both kinds of source share it: a PNG added first is
  // picture0.png and a JPEG after it picture1.jpg.
  std::string path = folder_ / ("picture" + std::to_string(entries_.size()) + ".png");
  if (const cartfolio::Status saved = SaveRgbPng(image, path); !saved) throw std::runtime_error(saved.message());
  cartfolio::AlbumEntry entry;
  entry.path = path;
  entry.settings.resizeMode = static_cast<cartfolio::ResizeMode>(resizeMode);
  entry.settings.quality = quality;
  entries_.push_back(entry);
}

void AlbumFixture::AddStoredJpeg(const RgbImage& image, const JpegParams& params) {
  std::string path = folder_ / ("picture" + std::to_string(entries_.size()) + ".jpg");
  cartfolio::fixtures::WriteBytes(path, EncodeWithLibjpeg(image, params));
  cartfolio::AlbumEntry entry;
  entry.path = path;
  entry.storeUnchanged = true;
  entries_.push_back(entry);
}

std::vector<uint8_t> AlbumFixture::Build(const std::string& viewerPath,
                                         const cartfolio::RomOptions& options) {
  cartfolio::AlbumBuildRequest request;
  // A copy, so the list stays and a later Build can pack the same pictures with another viewer or
  // other options.
  request.entries = entries_;
  request.options = options;
  request.viewerPath = viewerPath;
  request.outputPath = folder_ / "album.gba";
  const cartfolio::Result<cartfolio::BuiltAlbum> result = cartfolio::BuildAlbum(request);
  if (!result) throw std::runtime_error("album build failed: " + result.message());
  return cartfolio::fixtures::ReadBytes(result->outputPath);
}

uint32_t ReadWord(const std::vector<uint8_t>& rom, size_t offset) {
  // Lowest byte first: 78 56 34 12 reads as 0x12345678. A word that runs past the end throws
  // std::out_of_range.
  return static_cast<uint32_t>(rom.at(offset) | rom.at(offset + 1) << 8 | rom.at(offset + 2) << 16 |
                               rom.at(offset + 3) << 24);
}

void WriteWord(std::vector<uint8_t>& rom, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; i++) rom.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

namespace {

// Picture `index` as the project's ROM reader finds it through the tables.
cartfolio::RomPictureInfo PictureInfo(const std::vector<uint8_t>& rom, int index) {
  const cartfolio::Result<cartfolio::RomContents> contents = cartfolio::ReadRomImage(rom);
  if (!contents) throw std::runtime_error("unreadable image: " + contents.message());
  // A negative index turns into a huge size_t, so at() throws for it as for one past the last
  // picture.
  return contents->pictures.at(static_cast<size_t>(index));
}

// Table offsets count from the picture table.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& rom, uint32_t offset, uint32_t length) {
  // The span is not checked here; it must come from tables ReadRomImage has accepted.
  auto begin = rom.begin() + static_cast<std::ptrdiff_t>(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + offset);
  return std::vector<uint8_t>(begin, begin + length);
}

}  // namespace

std::vector<uint8_t> PictureStream(const std::vector<uint8_t>& rom, int index) {
  cartfolio::RomPictureInfo info = PictureInfo(rom, index);
  return Slice(rom, info.offset, info.length);
}

bool PictureIsLarge(const std::vector<uint8_t>& rom, int index) {
  return PictureInfo(rom, index).largeFrame;
}

std::vector<uint8_t> ThumbnailStream(const std::vector<uint8_t>& rom, int index) {
  cartfolio::RomPictureInfo info = PictureInfo(rom, index);
  // The stored thumbnail lacks its opening bytes, so the prefix has to go in front before a
  // decoder can read it.
  std::vector<uint8_t> stream(thumbnail_prefix, thumbnail_prefix + CARTFOLIO_THUMBNAIL_PREFIX_BYTES);
  std::vector<uint8_t> data = Slice(rom, info.thumbnailOffset, info.thumbnailLength);
  stream.insert(stream.end(), data.begin(), data.end());
  return stream;
}

}  // namespace viewer_harness
