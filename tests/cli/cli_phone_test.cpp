// Phone and web pictures (WebP, HEIC, AVIF) and transparent pictures, run
// through cartfolio-cli as the user runs it.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "convert/picture_loader.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/phone_fixtures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::Cli;
using fixtures::CliRun;
using fixtures::PhonePicture;
using fixtures::TempDir;

// Runs the program on generated pictures and judges it by its messages or by the file it writes.
// The fixture stores one 480x320 picture as WebP, HEIC and AVIF for the probe, list and build
// tests. The transparency test instead writes its PNG and GIF straight through libpng and giflib,
// so that the colour hidden under the transparent pixels is known, then converts them and loads
// the results to compare pixels.
class CliPhonePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    PhonePicture p;
    p.width = 480;
    p.height = 320;
    fixtures::WriteBytes(webp, fixtures::MakeWebp(p));
    fixtures::WriteBytes(heic, fixtures::MakeHeif(p));
    fixtures::WriteBytes(avif, fixtures::MakeHeif(p, true));
  }
  TempDir dir;
  // These paths are built from dir, and members are initialised in the order of declaration, so
  // dir has to stay above them.
  std::string webp = dir / "web.webp", heic = dir / "phone.heic", avif = dir / "phone.avif";
};

TEST_F(CliPhonePictures, ProbeNamesFormatAndSize) {
  const CliRun run = Cli(dir, {"probe", webp, heic, avif});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const auto& [path, name] : {std::pair{webp, "webp"}, std::pair{heic, "heic"}, std::pair{avif, "avif"}}) {
    const size_t line = run.out.find(path + "\t" + name + "\t");
    ASSERT_NE(line, std::string::npos) << run.out;
    // The search starts at this picture's own row, so an earlier row cannot satisfy it. The byte
    // count between format and size is left unchecked, which is why the row is matched in two
    // pieces.
    EXPECT_NE(run.out.find("\t480x320\tloads", line), std::string::npos) << run.out;
  }
}

// Never stored as they are: a build converts every one of them.
TEST_F(CliPhonePictures, ListAndBuildConvertThem) {
  const std::string list = dir / "album.sld";
  CliRun run = Cli(dir, {"save-list", "-o", list, webp, heic, avif});
  ASSERT_EQ(run.code, 0) << run.err;
  fixtures::WriteStandInViewer(dir / "main.bin");
  // The build gets the pictures only through the saved list, so the three formats have to pass
  // both save-list and the reading of the list.
  run = Cli(dir, {"build", "-o", dir / "album.gba", "--viewer", dir / "main.bin", "--list", list});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("3 pictures (0 stored as is, 3 converted)"), std::string::npos) << run.err;
}

// A HEIC that heif-enc makes of a JPEG whose Exif orientation is 6 keeps
// the pixels as stored and the orientation: it comes out upright.
TEST_F(CliPhonePictures, ExifOrientationOfAHeicIsApplied) {
  PhonePicture p;
  p.width = 320;
  p.height = 480;
  p.storedFor = 6;
  p.exifOrientation = 6;
  const std::string turned = dir / "portrait.heic";
  fixtures::WriteBytes(turned, fixtures::MakeHeif(p));
  const CliRun run = Cli(dir, {"probe", turned});
  ASSERT_EQ(run.code, 0) << run.err;
  // Orientation 6 calls for a quarter turn, which swaps the sides. Seeing 320x480, the size set
  // above, therefore shows that the turn was applied; unturned pixels would be reported as
  // 480x320.
  EXPECT_NE(run.out.find("\t320x480\tloads\torientation 6"), std::string::npos) << run.out;
}

// --- transparency ---------------------------------------------------------

constexpr int kW = 240, kH = 160;

// Blue on the left half; the right half transparent over red.
void WriteRedUnderTransparentPng(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT macros return from the function they stand in, so this helper has to return void.
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kW * 4);
  for (int x = 0; x < kW; ++x) {
    // Pixel 119 is the last opaque blue one (0, 0, 255, 255); pixel 120, at byte 480, is red with
    // alpha 0 (255, 0, 0, 0). A converter that merely drops the alpha would show that red.
    const bool left = x < kW / 2;
    row[4 * x] = left ? 0 : 255;
    row[4 * x + 1] = 0;
    row[4 * x + 2] = left ? 255 : 0;
    row[4 * x + 3] = left ? 255 : 0;
  }
  for (int y = 0; y < kH; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// The same as a GIF whose transparent index is red.
void WriteRedTransparentIndexGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[2] = {{0, 0, 255}, {255, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  // Has to come before the screen descriptor, as the version is written with the header;
  // transparency needs GIF89a.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, kW, kH, 1, 0, map);
  GraphicsControlBlock gcb{};
  // Index 1 is the red entry of the colour map. Index 0, the blue, stays opaque.
  gcb.TransparentColor = 1;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  // A graphics control block applies to the image that follows it, so it is written before the
  // image descriptor.
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
  EGifPutImageDesc(gif, 0, 0, kW, kH, false, nullptr);
  std::vector<GifPixelType> line(kW);
  for (int x = 0; x < kW; ++x) line[x] = x < kW / 2 ? 0 : 1;
  for (int y = 0; y < kH; ++y) EGifPutLine(gif, line.data(), kW);
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the map given to the screen descriptor, so this one is still the
  // caller's to free.
  GifFreeMapObject(map);
}

TEST(CliTransparency, HiddenRedComesOutWhite) {
  const TempDir dir;
  const std::string png = dir / "badge.png", gif = dir / "sticker.gif";
  WriteRedUnderTransparentPng(png);
  WriteRedTransparentIndexGif(gif);
  for (const std::string& source : {png, gif}) {
    SCOPED_TRACE(source);
    // A PNG output keeps colours exact, so the pixels can be compared for equality; JPEG could
    // shift them slightly. Both sources use this path, so each result is loaded before the next
    // run replaces it.
    const std::string out = dir / "out.png";
    const CliRun run = Cli(dir, {"convert", source, out, "--resize-mode", "0"});
    ASSERT_EQ(run.code, 0) << run.err;
    const LoadResult converted = LoadPictureFile(out);
    ASSERT_TRUE(converted.ok()) << converted.message();
    // Stops before the pixel checks, whose columns 10 and 230 are meant for a picture 240 wide.
    ASSERT_EQ(converted.picture.Width(), kW);
    // Away from the edge between the halves, which the resampler blends.
    for (int y = 0; y < kH; y += 7) {
      // Bgr lists blue first, so 255, 0, 0 is blue here, not red.
      EXPECT_EQ(converted.picture.PixelColor(10, y), (Bgr{255, 0, 0})) << "blue at the left";
      EXPECT_EQ(converted.picture.PixelColor(kW - 10, y), (Bgr{255, 255, 255})) << "white, not red, at the right";
    }
  }
}

}  // namespace
}  // namespace cartfolio
