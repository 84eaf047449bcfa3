/*
 * Builds whole picture ROMs from small image files in a temporary folder and checks both the bytes
 * written and what is left on disk when a build stops. The fixture supplies a viewer, a list of
 * three entries and an output folder kept apart from the inputs, and Request turns them into a
 * build request that a test may alter. A finished ROM is read back with ReadRomImage and compared
 * with streams made separately from the same entries. The tests for cancelling and failing start
 * with an old file in place, which has to keep its bytes with nothing new beside it.
 */
#include "rom/album_build.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "convert/jpeg_encoder.h"
#include "rom/rom_layout.h"
#include "rom/rom_reader.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::FileNames;
using fixtures::ReadBytes;
using fixtures::TempDir;

// The three entries take different routes: a file stored as it is, one converted for the large
// frame, and one converted with the default resize mode at quality 60. Tests change them by index,
// so their order matters.
class AlbumBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteStandInViewer(viewer);
    fixtures::WriteJpeg(dir / "ok.jpg", 240, 160);
    fixtures::WritePng(dir / "wide.png", 400, 300);
    fixtures::WriteJpeg(dir / "big.jpg", 640, 480);
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);

    AlbumEntry unchanged{dir / "ok.jpg", true, {}};
    unchanged.settings.resizeMode = ResizeMode::LargeFit;  // ignored for a file stored as it is
    AlbumEntry large{dir / "wide.png", false, {}};
    large.settings.resizeMode = ResizeMode::LargeFit;
    AlbumEntry screen{dir / "big.jpg", false, {}};
    screen.settings.quality = 60;
    entries = {unchanged, large, screen};
  }

  // Copies entries as they stand at the call, so a later change to the fixture's list does not
  // reach a request already made.
  AlbumBuildRequest Request(const std::string& outputPath) {
    AlbumBuildRequest r;
    r.entries = entries;
    r.viewerPath = viewer;
    r.outputPath = outputPath;
    return r;
  }

  // Comes first because members are initialised in declaration order, and viewer and out are built
  // from it.
  TempDir dir;
  std::string viewer = dir / "main.bin";
  std::string out = dir / "out";
  std::vector<AlbumEntry> entries;
};

// Table offsets count from 0xC000, not from the start of the file: offset 0x2000 is file position
// 0xE000. The range must lie inside the image.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& image, size_t offset, size_t length) {
  return std::vector<uint8_t>(image.begin() + static_cast<ptrdiff_t>(0xC000 + offset),
                              image.begin() + static_cast<ptrdiff_t>(0xC000 + offset + length));
}

TEST_F(AlbumBuild, WritesEveryRowInListOrderAndNothingElse) {
  std::vector<std::string> reports;
  AlbumBuildRequest request = Request(out + "/album");
  // Returning true lets the build go on. The percent is the share of rows done before the report,
  // cut down to a whole number: 1 of 3 gives 33 and 2 of 3 gives 66.
  request.progress = [&](const BuildProgress& p) {
    reports.push_back(std::to_string(p.row) + "/" + std::to_string(p.rows) + " " + std::to_string(p.percent) +
                      "% " + (p.writing ? "writing" : p.path));
    return true;
  };
  const Result<BuiltAlbum> built = BuildAlbum(request);
  ASSERT_TRUE(built.ok()) << built.message();
  const BuiltAlbum& result = *built;

  EXPECT_EQ(result.outputPath, out + "/album.gba");
  EXPECT_EQ(FileNames(out), std::set<std::string>{"album.gba"});
  EXPECT_EQ(reports, (std::vector<std::string>{"0/3 0% " + entries[0].path, "1/3 33% " + entries[1].path,
                                               "2/3 66% " + entries[2].path, "3/3 100% writing"}));

  const auto image = ReadBytes(result.outputPath);
  const Result<RomContents> read = ReadRomImage(image);
  ASSERT_TRUE(read.ok()) << read.message();
  const RomContents& contents = *read;
  ASSERT_EQ(contents.pictures.size(), 3u);
  EXPECT_FALSE(contents.pictures[0].largeFrame);
  EXPECT_TRUE(contents.pictures[1].largeFrame);
  EXPECT_FALSE(contents.pictures[2].largeFrame);

  int64_t sum = 0;
  for (size_t i = 0; i < 3; ++i) {
    std::vector<uint8_t> picture;
    if (entries[i].storeUnchanged) {
      picture = ReadBytes(entries[i].path);
    } else {
      Result<std::vector<uint8_t>> made = MakePictureJpeg(entries[i].path, entries[i].settings);
      ASSERT_TRUE(made.ok()) << made.message();
      picture = std::move(*made);
    }
    const Result<std::vector<uint8_t>> madeThumbnail = MakeThumbnailJpeg(entries[i].path, entries[i].settings);
    ASSERT_TRUE(madeThumbnail.ok()) << madeThumbnail.message();
    const std::vector<uint8_t>& thumbnail = *madeThumbnail;
    const auto& info = contents.pictures[i];
    EXPECT_EQ(Slice(image, info.offset, info.length), picture) << "picture " << i;
    EXPECT_EQ(Slice(image, info.thumbnailOffset, info.thumbnailLength),
              std::vector<uint8_t>(thumbnail.begin() + 611, thumbnail.end()))
        << "thumbnail " << i;
    // A thumbnail goes in without its first 611 bytes, so a 5000-byte picture with a 1400-byte
    // thumbnail would count as 5789.
    EXPECT_EQ(result.romSizes[i], static_cast<int64_t>(picture.size() + thumbnail.size()) - 611);
    sum += result.romSizes[i];
  }
  // 57344 is 0xE000, the viewer area and both tables. The equality also rules out padding between
  // the streams or at the end.
  EXPECT_EQ(image.size(), static_cast<size_t>(57344 + sum));
  EXPECT_EQ(result.imageBytes, image.size());
}

// The two builds differ only in the output name, so equal bytes show that the name does not get
// into the image.
TEST_F(AlbumBuild, SameListTwiceGivesIdenticalBytes) {
  ASSERT_TRUE(BuildAlbum(Request(out + "/a.gba")).ok());
  ASSERT_TRUE(BuildAlbum(Request(out + "/b.gba")).ok());
  EXPECT_EQ(ReadBytes(out + "/a.gba"), ReadBytes(out + "/b.gba"));
}

TEST_F(AlbumBuild, CancelAtAnyPointLeavesTheFolderAsItWas) {
  const std::string target = out + "/album.gba";
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};
  fixtures::WriteBytes(target, previous);
  for (size_t stopAt = 0; stopAt <= entries.size(); ++stopAt) {  // the last report is the writing one
    AlbumBuildRequest request = Request(target);
    // Goes on while the row is below stopAt: 0 cancels at the first report, 2 at the third
    // picture's, and 3 at the report for writing.
    request.progress = [stopAt](const BuildProgress& p) { return p.row < stopAt; };
    const Result<BuiltAlbum> result = BuildAlbum(request);
    ASSERT_FALSE(result.ok()) << stopAt;
    EXPECT_EQ(result.code(), ErrorCode::Cancelled) << stopAt;
    EXPECT_EQ(FileNames(out), std::set<std::string>{"album.gba"}) << stopAt;
    EXPECT_EQ(ReadBytes(target), previous) << stopAt;
  }
}

TEST(RomOutputPath, AppendsGbaUnlessTheNameEndsInExactlyThat) {
  EXPECT_EQ(RomOutputPath("/roms/album"), "/roms/album.gba");
  EXPECT_EQ(RomOutputPath("/roms/album.gba"), "/roms/album.gba");
  EXPECT_EQ(RomOutputPath("/roms/album.GBA"), "/roms/album.GBA.gba");
}

TEST_F(AlbumBuild, FailureLeavesTheOutputFolderAsItWas) {
  const std::string target = out + "/album.gba";
  const std::vector<uint8_t> previous = {'o', 'l', 'd', ' ', 'r', 'o', 'm'};
  fixtures::WriteBytes(target, previous);
  fixtures::WriteStandInViewer(dir / "huge.bin", CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + 1);
  // The PNG signature is whole, but the first chunk breaks off inside its type, so the file looks
  // like a PNG and cannot be decoded.
  fixtures::WriteBytes(dir / "corrupt.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'});
  // A file once stored as it is, now far larger than a cartridge (sparse).
  {
    const int fd = ::open((dir / "giant.jpg").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 40 << 20), 0);
    ::close(fd);
  }

  // The password message counts bytes from one: the hyphen in AB-C has offset 2 and is reported at
  // byte 3.
  const struct {
    const char* what;
    std::function<void(AlbumBuildRequest&, std::vector<AlbumEntry>&)> change;
    std::string mentions;
  } cases[] = {
      {"viewer missing", [&](auto& r, auto&) { r.viewerPath = dir / "absent.bin"; }, dir / "absent.bin not found!"},
      {"viewer too long", [&](auto& r, auto&) { r.viewerPath = dir / "huge.bin"; }, "49152"},
      {"picture gone", [&](auto&, auto& e) { e[1].path = dir / "gone.png"; }, dir / "gone.png"},
      {"picture corrupt", [&](auto&, auto& e) { e[2].path = dir / "corrupt.png"; }, dir / "corrupt.png"},
      {"unchanged file too large", [&](auto&, auto& e) { e[0].path = dir / "giant.jpg"; }, dir / "giant.jpg"},
      {"password with a symbol",
       [&](auto& r, auto&) {
         r.options.passwordEnabled = true;
         r.options.password = "AB-C";
       },
       "\"-\" at byte 3"},
  };
  for (const auto& c : cases) {
    // A case may edit the fixture's own list, so it is put back afterwards; otherwise one missing
    // picture would also fail the cases that follow. The request copied the list before the edit,
    // which is why its entries are assigned again.
    const std::vector<AlbumEntry> saved = entries;
    AlbumBuildRequest request = Request(target);
    c.change(request, entries);
    request.entries = entries;
    const Result<BuiltAlbum> result = BuildAlbum(request);
    entries = saved;
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_NE(result.message().find(c.mentions), std::string::npos) << c.what << ": " << result.message();
    EXPECT_EQ(FileNames(out), std::set<std::string>{"album.gba"}) << c.what;
    EXPECT_EQ(ReadBytes(target), previous) << c.what;
  }
}

TEST_F(AlbumBuild, UnwritableFolderIsSaidBeforeAnyPictureIsMade) {
  AlbumBuildRequest request = Request(dir / "no-such-folder/album");
  // Counts progress reports. Staying at zero shows that the folder was tried before the first
  // picture was announced.
  int pictures = 0;
  request.progress = [&pictures](const BuildProgress&) {
    ++pictures;
    return true;
  };
  const Result<BuiltAlbum> result = BuildAlbum(request);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.message().find("no-such-folder"), std::string::npos) << result.message();
  EXPECT_EQ(pictures, 0);
  EXPECT_FALSE(fixtures::FileExists(dir / "no-such-folder"));
}

TEST_F(AlbumBuild, EveryPictureThatCannotBeUsedIsNamedWithItsReason) {
  fixtures::WriteBytes(dir / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  entries[0].path = dir / "gone.jpg";
  entries[2].path = dir / "text.png";
  entries.push_back(AlbumEntry{dir.path(), false, {}});  // a folder
  const Result<BuiltAlbum> result = BuildAlbum(Request(out + "/album.gba"));
  ASSERT_FALSE(result.ok());
  // Pictures are numbered from one. The second entry is usable and not listed, so checking goes on
  // past the first failure. The / binds tighter than +, so each path is joined before the text
  // goes in front.
  for (const std::string& named : {"picture 1 (" + dir / "gone.jpg", "picture 3 (" + dir / "text.png",
                                   "picture 4 (" + dir.path() + ")", std::string("3 pictures cannot be used")}) {
    EXPECT_NE(result.message().find(named), std::string::npos) << named << "\n" << result.message();
  }
  // The message lists all the failures, while the error's file is the first of them.
  EXPECT_EQ(result.error().file, dir / "gone.jpg");
  EXPECT_TRUE(FileNames(out).empty());
}

}  // namespace
}  // namespace cartfolio
