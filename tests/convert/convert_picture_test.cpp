#include <gtest/gtest.h>

#include "convert/convert_picture.h"
#include "test_pictures.h"

namespace cartfolio {
namespace {

using fixtures::Gray;
using fixtures::MakeCoordinatePicture;
using fixtures::MakePicture;

PictureSettings Settings(int resizeMode) {
  PictureSettings s;
  s.resizeMode = static_cast<ResizeMode>(resizeMode);
  return s;
}

TEST(ConvertPicture, FrameGeometry) {
  struct Case {
    int w, h, mode, rotate;
    bool force;
    int outW, outH;
  };
  const Case cases[] = {
      {640, 480, 0, 0, false, 240, 160}, {640, 480, 1, 0, false, 224, 160}, {640, 480, 2, 0, false, 240, 160},
      {640, 480, 4, 0, false, 384, 288}, {640, 480, 5, 0, false, 432, 288}, {800, 400, 1, 0, false, 240, 128},
      {800, 400, 2, 0, false, 240, 160}, {480, 320, 2, 0, false, 240, 160}, {100, 50, 1, 0, false, 240, 128},
      {480, 640, 1, 1, false, 224, 160},  // turned before the geometry is chosen
      {480, 640, 1, 0, false, 128, 160},
      {640, 480, 4, 0, true, 224, 160},   // the preview's screen frame
      {640, 480, 5, 0, true, 240, 160},
      {640, 480, 3, 0, false, 432, 288},
      {640, 480, 6, 0, false, 640, 480},  // unknown modes keep the size
      {640, 480, -1, 0, false, 640, 480},
      {4000, 10, 1, 0, false, 240, 16},   // a side of 0 is raised to the smallest step
  };
  for (const Case& c : cases) {
    Picture p = Picture::CreateTrueColor(c.w, c.h, Gray(50));
    PictureSettings s = Settings(c.mode);
    s.rotate = c.rotate;
    ConvertPicture(p, s, c.force);
    EXPECT_EQ(p.Width(), c.outW) << c.w << "x" << c.h << " mode " << c.mode;
    EXPECT_EQ(p.Height(), c.outH) << c.w << "x" << c.h << " mode " << c.mode;
    EXPECT_EQ(p.Bpp(), 24);
  }
}

TEST(ConvertPicture, FillCutsTheOddExcessAtTheRight) {
  // 241 x 160 needs no resampling in fill mode; one column too many is cut,
  // and it is the last one.
  Picture p = MakeCoordinatePicture(241, 160);
  ConvertPicture(p, Settings(2), false);
  ASSERT_EQ(p.Width(), 240);
  EXPECT_EQ(p.PixelColor(0, 0).b, 0);
  EXPECT_EQ(p.PixelColor(239, 0).b, 239);
}

TEST(ConvertPicture, FillCutsEquallyTopAndBottom) {
  // 240 x 180 keeps rows 10 to 169 counted from the top: the bottom 10 rows go.
  Picture p = MakeCoordinatePicture(240, 180);
  ConvertPicture(p, Settings(2), false);
  ASSERT_EQ(p.Height(), 160);
  EXPECT_EQ(p.PixelColor(0, 0).g, 10);
  EXPECT_EQ(p.PixelColor(0, 159).g, 169);
}

TEST(ConvertPicture, CropUsesTheCropFrame) {
  struct Case {
    int w, h;
    CropRect crop;
    int mode;
    int outW, outH;
  };
  const Case cases[] = {
      {1000, 1000, {0, 0, 120, 160}, 6, 500, 1000},  // mode 6: no resize, shows the cut
      {1000, 1000, {0, 0, 120, 160}, 1, 80, 160},    // fitted by the size of the crop
      {480, 320, kCropSwitchedOn, 6, 478, 318},      // switched on: last 1/240 and 1/160 go
      {480, 320, kCropOff, 6, 480, 320},             // -1: nothing cropped
      {480, 320, {0, 0, 242, 162}, 6, 480, 320},     // past the grid reaches the edge
      {100, 100, {3, 0, 4, 160}, 6, 100, 100},       // covers no whole column: refused
  };
  for (const Case& c : cases) {
    Picture p = Picture::CreateTrueColor(c.w, c.h, Gray(9));
    PictureSettings s = Settings(c.mode);
    s.cropRect = c.crop;
    ConvertPicture(p, s, false);
    EXPECT_EQ(p.Width(), c.outW) << c.crop.left << "," << c.crop.top << "," << c.crop.right << "," << c.crop.bottom;
    EXPECT_EQ(p.Height(), c.outH);
  }
}

TEST(ConvertPicture, CropKeepsTheRightPartBeforeTurning) {
  // Left half of a picture whose left half is dark and right half bright.
  Picture p = MakePicture(480, 320, [](int x, int) { return Gray(x < 240 ? 20 : 220); });
  PictureSettings s = Settings(6);
  s.cropRect = {0, 0, 120, 160};
  s.rotate = 1;
  ConvertPicture(p, s, false);
  ASSERT_EQ(p.Width(), 320);
  ASSERT_EQ(p.Height(), 240);
  EXPECT_EQ(p.PixelColor(100, 100).g, 20);
}

TEST(ConvertPicture, ColourStepsRunOnlyWhenSet) {
  struct Case {
    uint32_t brightness, contrast, gamma;
    int sharpen;
    int out;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 100}, {10, 0, 0, 0, 125}, {0, 20, 0, 0, 94}, {0, 0, 10, 0, 130},
      {0, 0, 0, 1, 100},  // flat area keeps its colour
      {10, 0, 10, 0, 153},  // brightness first, then gamma: 125 -> 153
  };
  for (const Case& c : cases) {
    Picture p = Picture::CreateTrueColor(240, 160, Gray(100));
    PictureSettings s = Settings(0);
    s.brightness = c.brightness;
    s.contrast = c.contrast;
    s.gamma = c.gamma;
    s.sharpen = c.sharpen;
    ConvertPicture(p, s, false);
    EXPECT_EQ(p.PixelColor(50, 50).g, c.out) << c.brightness << "/" << c.contrast << "/" << c.gamma;
  }
}

TEST(ConvertPicture, PalettePicturesBecomeTrueColour) {
  Picture p = Picture::CreatePalette(300, 200, 8, {Bgr{10, 20, 30}});
  ConvertPicture(p, Settings(0), false);
  EXPECT_EQ(p.Bpp(), 24);
  EXPECT_EQ(p.PixelColor(10, 10), (Bgr{10, 20, 30}));
}

TEST(ConvertPicture, AnEmptyPictureIsLeftAlone) {
  Picture p;
  ConvertPicture(p, Settings(1), false);
  EXPECT_FALSE(p.IsValid());
}

TEST(FitSize, RaisesEachSideToTheStep) {
  EXPECT_EQ(FitSize(320, 240, 240, 160).width, 224);
  EXPECT_EQ(FitSize(640, 200, 240, 160).height, 80);
  EXPECT_EQ(FitSize(480, 320, 240, 160).width, 240);  // exactly 3:2 takes the "otherwise" branch
  EXPECT_EQ(FitSize(480, 320, 240, 160).height, 160);
}

TEST(ShownTargetSize, LargeModesShowNineFifthsRaisedToTheStep) {
  struct Case {
    int width, height;
    ResizeMode mode;
    TargetSize shown;
  };
  const Case cases[] = {
      {240, 160, ResizeMode::ScreenFill, {240, 160}},
      {224, 150, ResizeMode::ScreenFit, {224, 160}},   // 150 is raised, even in the screen frame
      {240, 160, ResizeMode::LargeStretch, {432, 288}},
      {224, 160, ResizeMode::LargeFit, {416, 288}},    // 403.2 truncated to 403, raised to 416
      {240, 90, ResizeMode::LargeFill, {432, 176}},    // 162 raised to 176
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownTargetSize(c.width, c.height, c.mode), c.shown) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace cartfolio
