// Photos recorded turned or mirrored (EXIF orientation, as phones write it)
// load upright: one upright picture is stored in each orientation, and every
// way of reading the file gives that upright picture or stands aside for the
// way that does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "convert/convert_picture.h"
#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "convert/picture_orientation.h"
#include "convert/streamed_conversion.h"
#include "test_pictures.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

// The upright picture: four quarters of different colours, so that every
// mirror and turn shows. Quarters of whole 16x16 blocks keep JPEG's error
// small, in either storage orientation, on every pixel but those next to
// the dividing lines, where the decoder blends the colour across.
constexpr int kWidth = 480, kHeight = 320;

Bgr QuarterColor(int x, int yTop, int w, int h) {
  const bool right = x >= w / 2, bottom = yTop >= h / 2;
  if (!right && !bottom) return Bgr{40, 40, 200};   // top left: red
  if (right && !bottom) return Bgr{60, 180, 40};    // top right: green
  if (!right && bottom) return Bgr{200, 60, 50};    // bottom left: blue
  return Bgr{230, 230, 230};                        // bottom right: white
}

// The upright picture as a file recording `orientation` stores it.
Picture StoredPicture(int orientation, bool grey) {
  const bool swapped = orientation >= 5 && orientation <= 8;
  const int storedW = swapped ? kHeight : kWidth, storedH = swapped ? kWidth : kHeight;
  Picture stored = Picture::CreateTrueColor(storedW, storedH);
  for (int yTop = 0; yTop < kHeight; ++yTop) {
    for (int x = 0; x < kWidth; ++x) {
      const fixtures::StoredPixel at = fixtures::StoredPosition(orientation, x, yTop, kWidth, kHeight);
      const Bgr c = QuarterColor(x, yTop, kWidth, kHeight);
      uint8_t* px = stored.RowFromTop(at.yTop) + 3 * static_cast<size_t>(at.x);
      px[0] = c.b;
      px[1] = c.g;
      px[2] = c.r;
    }
  }
  if (!grey) return stored;
  Picture palette = Picture::CreatePalette(storedW, storedH, 8, {});
  for (int i = 0; i < 256; ++i) palette.Palette()[i] = fixtures::Gray(i);
  for (int y = 0; y < storedH; ++y) {
    for (int x = 0; x < storedW; ++x) palette.Row(y)[x] = stored.Row(y)[3 * x + 1];
  }
  return palette;
}

bool NextToTheDividingLines(int x, int yTop) {
  return std::abs(2 * x + 1 - kWidth) <= 4 || std::abs(2 * yTop + 1 - kHeight) <= 4;
}

bool Near(Bgr a, Bgr b) {
  constexpr int kJpegError = 12;
  return std::abs(a.b - b.b) <= kJpegError && std::abs(a.g - b.g) <= kJpegError &&
         std::abs(a.r - b.r) <= kJpegError;
}

struct Case {
  std::string name;
  int recorded;       // the value in the Exif block; 0: no Exif block
  int applied;        // the orientation the loader should follow
  bool bigEndian = false;
  bool grey = false;
};

const Case kCases[] = {
    {"no_exif", 0, 1},
    {"upright", 1, 1},
    {"mirrored_left_right", 2, 2},
    {"turned_180", 3, 3},
    {"mirrored_top_bottom", 4, 4},
    {"transposed", 5, 5},
    {"turned_clockwise", 6, 6},
    {"transversed", 7, 7},
    {"turned_anticlockwise", 8, 8},
    {"turned_clockwise_big_endian", 6, 6, true},
    {"transversed_big_endian", 7, 7, true},
    {"turned_clockwise_grey", 6, 6, false, true},
    {"turned_180_grey", 3, 3, false, true},
    {"unknown_value_left_as_stored", 9, 1},
};

class ExifOrientation : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    const Result<std::vector<uint8_t>> plain = EncodeJpeg(StoredPicture(c.applied, c.grey), 95);
    ASSERT_TRUE(plain.ok()) << plain.message();
    jpeg = c.recorded == 0 ? *plain : fixtures::WithExifOrientation(*plain, c.recorded, c.bigEndian);
    path = dir / "photo.jpg";
    fixtures::WriteBytes(path, jpeg);
  }

  fixtures::TempDir dir;
  std::vector<uint8_t> jpeg;
  std::string path;
};

TEST_P(ExifOrientation, LoadsTheUprightPicture) {
  const Case& c = GetParam();
  for (const LoadResult& loaded : {LoadPicture(jpeg.data(), jpeg.size()), LoadPictureFile(path)}) {
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded.orientation, c.applied);
    EXPECT_EQ(loaded.jpeg.orientation, c.applied);
    const Picture& p = loaded.picture;
    ASSERT_EQ(p.Width(), kWidth);
    ASSERT_EQ(p.Height(), kHeight);
    int wrong = 0;
    for (int yTop = 0; yTop < kHeight; ++yTop) {
      for (int x = 0; x < kWidth; ++x) {
        if (NextToTheDividingLines(x, yTop)) continue;
        Bgr want = QuarterColor(x, yTop, kWidth, kHeight);
        if (c.grey) want = fixtures::Gray(want.g);
        if (!Near(p.PixelColor(x, kHeight - 1 - yTop), want) && ++wrong <= 3) {
          ADD_FAILURE() << "pixel " << x << "," << yTop << " from the top";
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_P(ExifOrientation, HeadersGiveTheUprightSize) {
  const Case& c = GetParam();
  const std::optional<PictureHeader> header = ReadHeadersOnly(jpeg.data(), jpeg.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width, kWidth);
  EXPECT_EQ(header->height, kHeight);
  EXPECT_EQ(header->orientation, c.applied);
  EXPECT_EQ(header->jpeg.orientation, c.applied);
}

TEST_P(ExifOrientation, StreamingStandsAsideForATurnedPictureAndTheBytesAreTheOrdinaryOnes) {
  const Case& c = GetParam();
  const bool streams = c.applied == 1;
  PictureSettings settings;
  settings.resizeMode = ResizeMode::ScreenFit;

  EXPECT_EQ(ConvertStreamed(jpeg.data(), jpeg.size(), settings, false).has_value(), streams);
  EXPECT_EQ(ConvertStreamedFile(path, settings, false).has_value(), streams);
  const std::optional<StreamedSize> decoded = DecodeStreamedFile(path);
  ASSERT_EQ(decoded.has_value(), streams);
  if (decoded) {
    EXPECT_EQ(decoded->width, kWidth);
    EXPECT_EQ(decoded->height, kHeight);
  }

  LoadResult loaded = LoadPicture(jpeg.data(), jpeg.size());
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  Picture ordinary = std::move(loaded.picture);
  ConvertPicture(ordinary, settings, false);
  ordinary.IncreaseBpp(24);
  const Result<std::vector<uint8_t>> expected = EncodeJpeg(ordinary, EncoderQuality(settings.quality));
  const Result<std::vector<uint8_t>> made = MakePictureJpeg(path, settings);
  ASSERT_TRUE(expected.ok() && made.ok());
  EXPECT_TRUE(*made == *expected) << "the converted picture differs from the ordinary conversion";
}

INSTANTIATE_TEST_SUITE_P(Files, ExifOrientation, ::testing::ValuesIn(kCases), fixtures::CaseName());

// What the issue was about: a phone's photo, stored landscape and recorded
// as turned, and a plain portrait file of the same scene must come out of
// the settings for new pictures facing the same way.
TEST(ExifOrientationInAnAlbum, APhoneShotAndAPlainPortraitFaceTheSameWay) {
  // The scene is portrait: the upright picture turned a quarter.
  Picture scene = StoredPicture(1, false);
  ASSERT_TRUE(scene.RotateRight());
  const Result<std::vector<uint8_t>> plain = EncodeJpeg(scene, 95);
  Picture sensor = scene;  // what the phone's sensor stores: the scene a quarter anticlockwise
  ASSERT_TRUE(sensor.RotateRight() && sensor.RotateRight() && sensor.RotateRight());
  const Result<std::vector<uint8_t>> phoneStored = EncodeJpeg(sensor, 95);
  ASSERT_TRUE(plain.ok() && phoneStored.ok());
  const std::vector<uint8_t> phone = fixtures::WithExifOrientation(*phoneStored, 6);

  auto convert = [](const std::vector<uint8_t>& file) {
    LoadResult loaded = LoadPicture(file.data(), file.size());
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    Picture p = std::move(loaded.picture);
    const PictureSettings settings =
        SettingsForNewPicture(DefaultSettings{}, static_cast<uint32_t>(p.Width()), static_cast<uint32_t>(p.Height()));
    ConvertPicture(p, settings, false);
    return p;
  };
  const Picture fromPlain = convert(*plain);
  const Picture fromPhone = convert(phone);
  ASSERT_EQ(fromPhone.Width(), fromPlain.Width());
  ASSERT_EQ(fromPhone.Height(), fromPlain.Height());
  // Compared at the middle of each quarter, away from the blurred edges.
  const int w = fromPlain.Width(), h = fromPlain.Height();
  for (const auto& [x, y] : {std::pair{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}}) {
    EXPECT_TRUE(Near(fromPhone.PixelColor(x, y), fromPlain.PixelColor(x, y))) << x << "," << y;
  }
}

TEST(TurnUpright, TheResolutionsGoWithTheSides) {
  for (const auto& [orientation, dpiX, dpiY] : {std::tuple{3, 300, 150}, {6, 150, 300}, {8, 150, 300}, {9, 300, 150}}) {
    Picture p = fixtures::MakeCoordinatePicture(4, 2);
    p.SetDpi(300, 150);
    ASSERT_TRUE(TurnUpright(p, orientation));
    EXPECT_EQ(p.DpiX(), dpiX) << orientation;
    EXPECT_EQ(p.DpiY(), dpiY) << orientation;
  }
  Picture empty;
  EXPECT_FALSE(TurnUpright(empty, 6));
}

}  // namespace
}  // namespace cartfolio
