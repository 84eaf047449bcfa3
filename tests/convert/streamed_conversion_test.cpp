// The streamed conversion must give exactly the picture of the ordinary one:
// every case below converts the same JPEG both ways and compares bytes.
#include "convert/streamed_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_picture.h"
#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "test_pictures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

// One conversion to run both ways. The test makes the source picture itself from width, height and
// grey, so a row needs no file.
struct Case {
  std::string name;
  int width, height;
  bool grey;
  PictureSettings settings;
  bool force = false;
  bool streams = true;  // whether the streamed way applies at all
};

// GoogleTest puts this into the test's name, so each name must be unique and hold only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Changes only the resize mode and the crop; whatever else a case needs is set on the returned
// copy.
PictureSettings With(ResizeMode mode, CropRect crop = kCropOff) {
  PictureSettings s;
  s.resizeMode = mode;
  s.cropRect = crop;
  return s;
}

std::vector<Case> Cases() {
  PictureSettings finished = With(ResizeMode::ScreenFill);
  finished.sharpen = 1;
  finished.gamma = 12;
  finished.brightness = 20;
  finished.contrast = 30;
  PictureSettings turned = With(ResizeMode::ScreenFit);
  turned.rotate = 1;
  // Nearest sampling is one of the cases the streamed way declines: its row below has streams set
  // to false, so an empty result is expected.
  PictureSettings nearest = With(ResizeMode::ScreenFit);
  nearest.samplingMode = SamplingMode::Nearest;
  return {
      {"stretch", 1001, 703, false, With(ResizeMode::ScreenStretch)},
      {"fit_wide", 1200, 500, false, With(ResizeMode::ScreenFit)},
      {"fit_tall", 500, 1201, false, With(ResizeMode::ScreenFit)},
      {"fill_wide", 1203, 601, false, With(ResizeMode::ScreenFill)},
      {"fill_tall", 601, 1203, false, With(ResizeMode::ScreenFill)},
      {"large_fit", 1500, 977, false, With(ResizeMode::LargeFit)},
      {"large_fill", 977, 1500, false, With(ResizeMode::LargeFill)},
      {"large_forced_to_screen", 1500, 977, false, With(ResizeMode::LargeFill), true},
      {"grey", 803, 611, true, With(ResizeMode::ScreenFill)},
      {"crop", 1024, 768, false, With(ResizeMode::ScreenFit, CropRect{17, 9, 201, 150})},
      {"crop_whole_grid", 1024, 768, false, With(ResizeMode::ScreenFill, kCropSwitchedOn)},
      {"crop_reversed", 1024, 768, false, With(ResizeMode::ScreenStretch, CropRect{200, 150, 20, 10})},
      {"crop_empty_keeps_whole", 1024, 768, false, With(ResizeMode::ScreenStretch, CropRect{30, 40, 30, 90})},
      {"crop_negative_edge", 1024, 768, false, With(ResizeMode::ScreenFit, CropRect{0, -5, 230, 140})},
      {"extreme_shrink", 5000, 300, false, With(ResizeMode::ScreenFit)},
      {"colour_steps", 900, 700, false, finished},
      // These take the ordinary way; the result is the same either way.
      {"turned", 700, 900, false, turned},
      {"turned_and_cropped", 1200, 1700, false, [] {
         // With() covers only mode and crop, so a lambda called on the spot adds the turn before
         // the settings go into the row.
         PictureSettings s = With(ResizeMode::LargeFill, CropRect{5, 17, 233, 150});
         s.rotate = 1;
         return s;
       }()},
      {"turned_large_fit", 1900, 1003, false, [] {
         PictureSettings s = With(ResizeMode::LargeFit);
         s.rotate = 1;
         return s;
       }()},
      {"nearest", 900, 700, false, nearest, false, false},
      {"enlarged", 200, 100, false, With(ResizeMode::ScreenStretch), false, false},
      {"keeps_size", 900, 700, false, With(static_cast<ResizeMode>(7)), false, false},
  };
}

class StreamedConversion : public ::testing::TestWithParam<Case> {};

// The yardstick is the ordinary conversion of the same JPEG bytes, not of the source picture: JPEG
// is lossy, so the source's own pixels would match neither way.
TEST_P(StreamedConversion, GivesTheOrdinaryConversionToTheByte) {
  const Case& c = GetParam();
  Picture source = fixtures::MakePhotoLike(c.width, c.height);
  if (c.grey) {
    // The palette is handed over empty and filled in order, so index i stands for Gray(i).
    Picture grey = Picture::CreatePalette(c.width, c.height, 8, {});
    for (int i = 0; i < 256; ++i) grey.Palette().push_back(fixtures::Gray(i));
    for (int y = 0; y < c.height; ++y) {
      // Pixels are stored as blue, green, red, so 3 * x + 1 is the green byte: byte 7 for x = 2.
      // MakePhotoLike's green depends on y alone, which makes the grey picture a ramp from bottom
      // to top.
      for (int x = 0; x < c.width; ++x) grey.Row(y)[x] = source.Row(y)[3 * x + 1];
    }
    source = std::move(grey);
  }
  const Result<std::vector<uint8_t>> jpeg = EncodeJpeg(source, 88);
  ASSERT_TRUE(jpeg.ok()) << jpeg.message();

  LoadResult loaded = LoadPicture(jpeg->data(), jpeg->size());
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  // ConvertPicture works in place, so the loaded picture is moved out and itself becomes the
  // expected result.
  Picture expected = std::move(loaded.picture);
  ConvertPicture(expected, c.settings, c.force);

  // From memory and read from the file as it decodes: the same picture.
  fixtures::TempDir dir;
  fixtures::WriteBytes(dir / "picture.jpg", *jpeg);
  for (const std::optional<Picture>& streamed :
       {ConvertStreamed(jpeg->data(), jpeg->size(), c.settings, c.force),
        ConvertStreamedFile(dir / "picture.jpg", c.settings, c.force)}) {
    // Checked before any pixels: where the streamed way declines, the empty optional is the right
    // answer and there is nothing further to compare.
    ASSERT_EQ(streamed.has_value(), c.streams);
    if (!streamed) continue;
    EXPECT_EQ(streamed->Width(), expected.Width());
    EXPECT_EQ(streamed->Height(), expected.Height());
    EXPECT_EQ(streamed->Bpp(), expected.Bpp());
    EXPECT_EQ(streamed->DpiX(), expected.DpiX());
    // Compared inside EXPECT_TRUE so that a mismatch prints this short message and not two whole
    // pixel buffers.
    EXPECT_TRUE(streamed->Data() == expected.Data()) << "the pixels differ";
  }
  // The one decode of a picture joining the list: the same converted
  // picture, whichever way it takes.
  if (!c.force) {
    // The forced case is left out because only the settings are handed over here, while expected
    // was made with force set.
    OneDecodeWants wants;
    // The settings are asked for through a callback that is given the header, so the header is
    // checked at that moment as well as in the result.
    wants.convertWith = [&c](const PictureHeader& header) {
      EXPECT_EQ(header.width, c.width);
      return std::optional(c.settings);
    };
    wants.smallWidth = 30;
    wants.smallHeight = 20;
    const Result<OneDecode> once = DecodeOnce(dir / "picture.jpg", wants);
    ASSERT_TRUE(once.ok()) << once.message();
    // Required even where streams is false: DecodeOnce must deliver a converted picture for
    // settings that ConvertStreamed declines. The checks below dereference it, hence ASSERT.
    ASSERT_TRUE(once->converted.has_value());
    EXPECT_EQ(once->header.width, c.width);
    EXPECT_EQ(once->header.height, c.height);
    EXPECT_EQ(once->converted->Width(), expected.Width());
    EXPECT_EQ(once->converted->Bpp(), expected.Bpp());
    EXPECT_EQ(once->converted->DpiX(), expected.DpiX());
    EXPECT_TRUE(once->converted->Data() == expected.Data()) << "the pixels differ";
    EXPECT_FALSE(once->small.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, StreamedConversion, ::testing::ValuesIn(Cases()), CaseName);

TEST(StreamedConversionRefuses, WhatItCannotReadAndLeavesItToTheLoader) {
  const Result<std::vector<uint8_t>> jpeg = EncodeJpeg(fixtures::MakePhotoLike(640, 480), 80);
  ASSERT_TRUE(jpeg.ok());
  // Keeps the first half, so the data starts as a proper JPEG and runs out further in.
  std::vector<uint8_t> truncated(jpeg->begin(), jpeg->begin() + static_cast<ptrdiff_t>(jpeg->size() / 2));
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_FALSE(ConvertStreamed(truncated.data(), truncated.size(), PictureSettings{}, false));
  EXPECT_FALSE(ConvertStreamed(png, sizeof png, PictureSettings{}, false));
  // Two bytes are just a JPEG's start marker, with no header behind it.
  EXPECT_FALSE(ConvertStreamed(jpeg->data(), 2, PictureSettings{}, false));
}

}  // namespace
}  // namespace cartfolio
