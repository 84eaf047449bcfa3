/*
 * Checks that ReadRomImage recovers what ComposeRomImage put into a ROM and refuses images whose
 * tables contradict their length. Album composes a three-picture image that tests read back,
 * damage with PutWord or write to disk for ReadRomFile. The file tests add paths that are absent,
 * too large or not regular files. The last test ties the reader's thumbnail prefix to what the
 * JPEG encoder produces.
 */
#include "rom/rom_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "convert/jpeg_encoder.h"
#include "rom/rom_layout.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

// A minimal stream with a frame header of the given size.
std::vector<uint8_t> StreamWithFrame(int width, int height, size_t length) {
  // A start marker, a short APP0 segment and a baseline frame header, which gives the height
  // before the width, high byte first: a width of 432 is 0x01, 0xB0. length must be at least these
  // 17 bytes, or the resize would cut the header.
  std::vector<uint8_t> s = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08,
                            static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                            static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width)};
  s.resize(length, 0x55);
  return s;
}

RomPicture AlbumPicture(int width, int height, size_t length, bool large) {
  RomPicture p;
  p.picture = StreamWithFrame(width, height, length);
  // Of these 700 bytes the ROM takes 89, from 611 on. The two bytes set next are the scan header's
  // length, 12.
  p.thumbnail.assign(700, 0x33);
  p.thumbnail[611] = 0x00;
  p.thumbnail[612] = 0x0C;
  p.largeFrame = large;
  return p;
}

std::vector<uint8_t> Album(RomOptions options = {}) {
  const std::vector<RomPicture> pictures = {AlbumPicture(240, 160, 5000, false), AlbumPicture(432, 288, 9000, true),
                                            AlbumPicture(64, 48, 300, false)};
  Result<std::vector<uint8_t>> image = ComposeRomImage(fixtures::StandInViewer(), options, pictures);
  EXPECT_TRUE(image.ok()) << image.message();
  return image.ok() ? std::move(*image) : std::vector<uint8_t>{};
}

TEST(RomReader, ReadsBackWhatTheLayoutWrote) {
  RomOptions options;
  options.title = "HOLIDAY";
  options.passwordEnabled = true;
  const auto image = Album(options);
  const Result<RomContents> read = ReadRomImage(image);
  ASSERT_TRUE(read.ok()) << read.message();
  const RomContents& contents = *read;
  EXPECT_EQ(contents.title, "HOLIDAYITLE_");  // spaces keep the viewer's bytes
  EXPECT_TRUE(contents.passwordSet);
  EXPECT_TRUE(contents.headerComplementOk);
  EXPECT_TRUE(contents.warnings.empty());
  ASSERT_EQ(contents.pictures.size(), 3u);
  // Offsets count from 0xC000, and each picture starts where the one before it ends. Together they
  // take 5000 + 9000 + 300 = 14300 bytes, after which the thumbnails begin.
  const struct {
    uint32_t offset, length;
    bool large;
    int w, h;
  } expected[] = {{0x2000, 5000, false, 240, 160}, {0x2000 + 5000, 9000, true, 432, 288},
                  {0x2000 + 14000, 300, false, 64, 48}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& p = contents.pictures[i];
    EXPECT_EQ(p.offset, expected[i].offset);
    EXPECT_EQ(p.length, expected[i].length);
    EXPECT_EQ(p.largeFrame, expected[i].large);
    EXPECT_EQ(p.width, expected[i].w);
    EXPECT_EQ(p.height, expected[i].h);
    EXPECT_EQ(p.thumbnailLength, 89u);
    EXPECT_EQ(p.thumbnailOffset, 0x2000u + 14300 + 89 * i);
  }
}

// Writes the lowest byte first, as the tables are stored. All four bytes must lie inside the
// image.
void PutWord(std::vector<uint8_t>& image, size_t at, uint32_t v) {
  for (int b = 0; b < 4; ++b) image[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
}

TEST(RomReader, TablesThatDisagreeWithTheFileAreRefused) {
  const auto good = Album();
  // 0xCFFC holds the picture count, 0xC000 and 0xC004 the first two picture offsets, and 0xD008
  // the third thumbnail offset. The pictures have to start at exactly 0x2000, so even a shift of
  // one byte is refused.
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"truncated by one byte", [](auto& im) { im.pop_back(); }},
      {"one byte longer", [](auto& im) { im.push_back(0); }},
      {"shorter than the tables", [](auto& im) { im.resize(0xDFFF); }},
      {"absurd count", [](auto& im) { PutWord(im, 0xCFFC, 0xFFFFFFFF); }},
      {"count larger than the pictures", [](auto& im) { PutWord(im, 0xCFFC, 4); }},
      {"first picture moved", [](auto& im) { PutWord(im, 0xC000, 0x2001); }},
      {"pictures out of order", [](auto& im) { PutWord(im, 0xC004, 0x1000); }},
      {"thumbnails out of order", [](auto& im) { PutWord(im, 0xD008, 0x10); }},
      {"thumbnail past the end", [](auto& im) { PutWord(im, 0xD008, 0x7FFFFFF0); }},
  };
  for (const auto& c : cases) {
    // A fresh copy, so that each case carries its own damage and no other.
    auto image = good;
    c.damage(image);
    const Result<RomContents> read = ReadRomImage(image);
    ASSERT_FALSE(read.ok()) << c.what;
    EXPECT_NE(read.message(), "") << c.what;
    EXPECT_EQ(read.code(), ErrorCode::Undecodable) << c.what;
  }
}

// inspect's table lists offsets in the file; a message about the same file
// must count from the same place, or the two cannot be compared.
TEST(RomReader, MessagesNameOffsetsInTheFile) {
  auto image = Album();
  image.pop_back();
  const Result<RomContents> read = ReadRomImage(image);
  ASSERT_FALSE(read.ok());
  const auto hex = [](size_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%zX", v);
    return std::string(text);
  };
  // The tables still give the old end, one byte past the shortened file. Both ends are expected as
  // file positions, so the table's value has to appear with 0xC000 added.
  EXPECT_NE(read.message().find("but the file ends at " + hex(image.size())), std::string::npos)
      << read.message();
  EXPECT_NE(read.message().find(hex(image.size() + 1)), std::string::npos) << read.message();
}

TEST(RomReader, RandomBytesNeverCrashTheReader) {
  // The fixed seed gives the same images on each run, so a crash can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    // At least 0xE000 bytes, because a shorter image is refused for its length before its tables
    // matter.
    std::vector<uint8_t> image(0xE000 + static_cast<size_t>(random() % 4096));
    for (auto& b : image) b = static_cast<uint8_t>(random());
    // Plausible counts reach the per-picture checks.
    PutWord(image, 0xCFFC, static_cast<uint32_t>(random() % 4));
    // The result is dropped on purpose: the test asks only that the call returns.
    static_cast<void>(ReadRomImage(image));
  }
}

TEST(RomReader, ReadsAFileBackWithItsImage) {
  const fixtures::TempDir dir;
  const auto image = Album();
  fixtures::WriteBytes(dir / "album.gba", image);
  const Result<RomFile> rom = ReadRomFile(dir / "album.gba");
  ASSERT_TRUE(rom.ok()) << rom.message();
  EXPECT_EQ(rom->image, image);
  EXPECT_EQ(rom->contents.pictures.size(), 3u);
}

// What inspect and extract print; the code tells the cases apart.
TEST(RomReader, FileFailuresNameTheFile) {
  const fixtures::TempDir dir;
  fixtures::WriteBytes(dir / "short.gba", std::vector<uint8_t>(100));
  {
    const int fd = ::open((dir / "huge.gba").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 0x02000001), 0);  // one byte more than a cartridge
    ::close(fd);
  }
  // Nobody writes to it: it must be refused, not waited on.
  ASSERT_EQ(::mkfifo((dir / "pipe.gba").c_str(), 0600), 0);
  // Messages are compared whole. /dev/zero has no end, so it must be refused for its kind and not
  // by reading on until a limit.
  const struct {
    std::string path;
    ErrorCode code;
    std::string message;
  } cases[] = {
      {dir / "absent.gba", ErrorCode::NotFound, "cannot open " + dir / "absent.gba" + ": No such file or directory"},
      {dir.path(), ErrorCode::NotFound, "cannot read " + dir.path() + ": Is a directory"},
      {dir / "pipe.gba", ErrorCode::NotFound, "cannot read " + dir / "pipe.gba" + ": not a regular file"},
      {"/dev/zero", ErrorCode::NotFound, "cannot read /dev/zero: not a regular file"},
      {dir / "huge.gba", ErrorCode::TooLarge, dir / "huge.gba is larger than a cartridge holds: not a picture ROM"},
      {dir / "short.gba", ErrorCode::Undecodable,
       dir / "short.gba: the file is 100 bytes long, shorter than the 57344 bytes of viewer and tables: "
                            "not a picture ROM"},
  };
  for (const auto& c : cases) {
    const Result<RomFile> rom = ReadRomFile(c.path);
    ASSERT_FALSE(rom.ok()) << c.path;
    EXPECT_EQ(rom.code(), c.code) << c.path;
    EXPECT_EQ(rom.message(), c.message);
  }
}

TEST(RomReader, ThumbnailPrefixIsTheHeadOfEveryThumbnailStream) {
  const auto prefix = ThumbnailPrefix();
  ASSERT_EQ(prefix.size(), 611u);
  // 0xFF 0xDA is the JPEG marker that opens a scan. The prefix stops right after it, so a stored
  // thumbnail begins with the scan header's length.
  EXPECT_EQ(prefix[609], 0xFF);
  EXPECT_EQ(prefix[610], 0xDA);
  // The colour is free, but size and quality must be those of the thumbnails: the size stands in
  // the frame header and the quality sets the quantisation tables, and both come before the scan.
  Picture thumb = Picture::CreateTrueColor(kThumbnailWidth, kThumbnailHeight, Bgr{10, 200, 30});
  const Result<std::vector<uint8_t>> stream = EncodeJpeg(thumb, kThumbnailQuality);
  ASSERT_TRUE(stream.ok()) << stream.message();
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), stream->begin()));
}

}  // namespace
}  // namespace cartfolio
