#include <gtest/gtest.h>

#include <vector>

#include "convert/picture.h"
#include "test_pictures.h"

namespace cartfolio {
namespace {

using fixtures::Gray;
using fixtures::MakeCoordinatePicture;
using fixtures::MakePicture;

TEST(IncreaseBpp, ExpandsThePaletteAndKeepsProperties) {
  Picture p = Picture::CreatePalette(2, 1, 8, {Bgr{1, 2, 3}, Bgr{4, 5, 6}});
  p.Row(0)[1] = 1;
  p.SetDpi(300, 150);
  ASSERT_TRUE(p.IncreaseBpp(24));
  EXPECT_EQ(p.Bpp(), 24);
  EXPECT_EQ(p.PixelColor(0, 0), (Bgr{1, 2, 3}));
  EXPECT_EQ(p.PixelColor(1, 0), (Bgr{4, 5, 6}));
  EXPECT_EQ(p.DpiX(), 300);
  EXPECT_FALSE(Picture().IncreaseBpp(24));
}

TEST(Crop, CutsRowsCountedFromTheTopAndRefusesEmptyRectangles) {
  struct Case {
    int l, t, r, b;
    bool ok;
    int w, h;
    int firstColumn, topRowFromTop;
  };
  const Case cases[] = {
      {4, 4, 4, 50, false, 100, 100, 0, 0},      // no column left: refused, unchanged
      {0, 7, 100, 7, false, 100, 100, 0, 0},     // no row left
      {10, 20, 30, 60, true, 20, 40, 10, 20},
      {30, 60, 10, 20, true, 20, 40, 10, 20},    // bounds the wrong way round are swapped
      {-5, -5, 500, 500, true, 100, 100, 0, 0},  // clamped to the picture
      {120, 0, 130, 10, false, 100, 100, 0, 0},  // wholly outside, empty after clamping
  };
  for (const Case& c : cases) {
    Picture p = MakeCoordinatePicture(100, 100);
    EXPECT_EQ(p.Crop(c.l, c.t, c.r, c.b), c.ok) << c.l << "," << c.t << "," << c.r << "," << c.b;
    ASSERT_EQ(p.Width(), c.w);
    ASSERT_EQ(p.Height(), c.h);
    // Top-left pixel of the result is source column firstColumn, row
    // topRowFromTop counted from the top, i.e. y = 99 - topRowFromTop.
    EXPECT_EQ(p.PixelColor(0, p.Height() - 1),
              (Bgr{static_cast<uint8_t>(c.firstColumn), static_cast<uint8_t>(99 - c.topRowFromTop), 7}));
  }
}

TEST(RotateRight, TurnsClockwise) {
  Picture p = MakeCoordinatePicture(3, 2);
  ASSERT_TRUE(p.RotateRight());
  ASSERT_EQ(p.Width(), 2);
  ASSERT_EQ(p.Height(), 3);
  // Result (c, r) from the top-left is source column r, row H-1-c from the
  // top; the source's bottom-left pixel becomes the result's top-left.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) {
      const int srcX = r, srcYFromTop = 1 - c;
      const Bgr expected{static_cast<uint8_t>(srcX), static_cast<uint8_t>(1 - srcYFromTop), 7};
      EXPECT_EQ(p.PixelColor(c, 2 - r), expected) << c << "," << r;
    }
  }
  EXPECT_FALSE(Picture().RotateRight());
}

TEST(Mirror, ExchangesColumnsOrRowsInTrueColourAndPalettePictures) {
  // Odd sizes: the middle column or row stays where it is.
  for (const bool palette : {false, true}) {
    Picture p = MakeCoordinatePicture(5, 3);
    if (palette) {
      p = Picture::CreatePalette(5, 3, 8, {});
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) p.Row(y)[x] = static_cast<uint8_t>(10 * y + x);
      }
    }
    auto at = [&](int x, int y) { return palette ? Bgr{} : Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7}; };
    auto indexAt = [](int x, int y) { return static_cast<uint8_t>(10 * y + x); };

    Picture h = p;
    ASSERT_TRUE(h.MirrorHorizontal());
    Picture v = p;
    ASSERT_TRUE(v.MirrorVertical());
    ASSERT_EQ(h.Width(), 5);
    ASSERT_EQ(v.Height(), 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (palette) {
          EXPECT_EQ(h.Row(y)[x], indexAt(4 - x, y)) << x << "," << y;
          EXPECT_EQ(v.Row(y)[x], indexAt(x, 2 - y)) << x << "," << y;
        } else {
          EXPECT_EQ(h.PixelColor(x, y), at(4 - x, y)) << x << "," << y;
          EXPECT_EQ(v.PixelColor(x, y), at(x, 2 - y)) << x << "," << y;
        }
      }
    }
  }
  EXPECT_FALSE(Picture().MirrorHorizontal());
  EXPECT_FALSE(Picture().MirrorVertical());
}

TEST(Resample, RefusesZeroSizesAndKeepsAnEqualSize) {
  for (SamplingMode mode : {SamplingMode::Bilinear, SamplingMode::Nearest, SamplingMode::BSpline}) {
    Picture p = MakeCoordinatePicture(10, 10);
    EXPECT_FALSE(p.Resample(0, 5, mode));
    EXPECT_FALSE(p.Resample(5, 0, mode));
    EXPECT_EQ(p.Width(), 10);
    const std::vector<uint8_t> before = p.Data();
    EXPECT_TRUE(p.Resample(10, 10, mode));
    EXPECT_EQ(p.Data(), before);
  }
}

TEST(Resample, FlatColourStaysExactInEveryMethod) {
  using enum SamplingMode;
  struct Case {
    int w, h, newW, newH;
    SamplingMode mode;
  };
  const Case cases[] = {
      {240, 160, 64, 40, Bilinear},   // area averaging, 3.75 x 4 source pixels per target pixel
      {100, 50, 240, 128, Bilinear},  // bilinear enlargement
      {300, 100, 240, 160, Bilinear}, // shrinks one way only: bilinear
      {97, 61, 240, 160, BSpline},
      {640, 480, 224, 160, BSpline},
      {640, 480, 224, 160, Nearest},
      {4000, 3, 7, 2, Bilinear},
  };
  for (const Case& c : cases) {
    Picture p = Picture::CreateTrueColor(c.w, c.h, Bgr{201, 13, 77});
    ASSERT_TRUE(p.Resample(c.newW, c.newH, c.mode));
    ASSERT_EQ(p.Width(), c.newW);
    ASSERT_EQ(p.Height(), c.newH);
    for (int y = 0; y < c.newH; ++y) {
      for (int x = 0; x < c.newW; ++x) {
        ASSERT_EQ(p.PixelColor(x, y), (Bgr{201, 13, 77})) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
      }
    }
  }
}

TEST(Resample, AreaAveragingWeighsPartlyCoveredPixels) {
  // 3x3 to 2x2: target (0, 0) covers [0, 1.5) x [0, 1.5) from the bottom-left:
  // weights 1, 0.5 across and up, area 2.25.
  Picture p = MakePicture(3, 3, [](int x, int y) { return Gray(x == 0 && y == 0 ? 90 : (x == 1 && y == 0 ? 180 : 0)); });
  ASSERT_TRUE(p.Resample(2, 2, SamplingMode::Bilinear));
  EXPECT_EQ(p.PixelColor(0, 0).g, static_cast<uint8_t>((90 * 1.0 + 180 * 0.5) / 2.25));  // 80
  // Target (1, 0) covers columns [1.5, 3): half of column 1 and all of column 2.
  EXPECT_EQ(p.PixelColor(1, 0).g, static_cast<uint8_t>((180 * 0.5) / 2.25));  // 40
  EXPECT_EQ(p.PixelColor(0, 1).g, 0);
}

TEST(Resample, BilinearSamplesFromTheBottomLeftWithoutHalfPixelOffset) {
  // Columns 0 and 200, doubled in width: samples at x = 0, 0.5, 1, 1.5; the
  // last one clamps to column 1 on both sides.
  Picture p = MakePicture(2, 2, [](int x, int) { return Gray(x == 0 ? 0 : 200); });
  ASSERT_TRUE(p.Resample(4, 2, SamplingMode::Bilinear));
  const int expected[] = {0, 100, 200, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(p.PixelColor(x, 0).g, expected[x]) << x;
}

TEST(Resample, BilinearMixIsTheExactWeightedSumTruncated) {
  // Two pixels 0 and 40 spread over five: samples at 0, 0.4, 0.8, 1.2 and
  // 1.6, so 0, 16, 32 and then the clamped last pixel twice. 0.8 x 40 is 32
  // exactly; weights rounded to a few bits fall a hair short and give 31.
  const int expected[] = {0, 16, 32, 40, 40};
  Picture across = MakePicture(2, 1, [](int x, int) { return Gray(x == 0 ? 0 : 40); });
  ASSERT_TRUE(across.Resample(5, 1, SamplingMode::Bilinear));
  Picture up = MakePicture(1, 2, [](int, int y) { return Gray(y == 0 ? 0 : 40); });  // y from the bottom
  ASSERT_TRUE(up.Resample(1, 5, SamplingMode::Bilinear));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(across.PixelColor(i, 0).g, expected[i]) << "column " << i;
    EXPECT_EQ(up.PixelColor(0, i).g, expected[i]) << "row " << i << " from the bottom";
  }
}

TEST(Resample, NearestUsesTheBottomRowAndLeftColumnWhenShrinking) {
  Picture p = MakeCoordinatePicture(4, 4);
  ASSERT_TRUE(p.Resample(2, 2, SamplingMode::Nearest));
  EXPECT_EQ(p.PixelColor(0, 0), (Bgr{0, 0, 7}));
  EXPECT_EQ(p.PixelColor(1, 0), (Bgr{2, 0, 7}));
  EXPECT_EQ(p.PixelColor(0, 1), (Bgr{0, 2, 7}));
  EXPECT_EQ(p.PixelColor(1, 1), (Bgr{2, 2, 7}));
}

TEST(Resample, ModeSelection) {
  // A vertical stripe pattern tells area averaging (mean of the covered
  // columns) from bilinear (samples at x * 2 only).
  auto stripes = [] { return MakePicture(8, 8, [](int x, int) { return Gray(x % 2 == 0 ? 0 : 200); }); };
  Picture area = stripes();
  ASSERT_TRUE(area.Resample(4, 4, SamplingMode::Bilinear));
  EXPECT_EQ(area.PixelColor(1, 1).g, 100);
  Picture unknownMode = stripes();
  ASSERT_TRUE(unknownMode.Resample(4, 4, static_cast<SamplingMode>(9)));  // any other mode acts as Bilinear
  EXPECT_EQ(unknownMode.Data(), area.Data());
  Picture oneWay = stripes();  // narrower but not lower: bilinear, samples even columns
  ASSERT_TRUE(oneWay.Resample(4, 8, SamplingMode::Bilinear));
  EXPECT_EQ(oneWay.PixelColor(1, 1).g, 0);
}

TEST(Resample, BSplineStaysWithinTheColoursAtTheEdges) {
  // Black picture with a white right column: sampling near the left edge
  // repeats the edge pixels and brings in no colour from outside.
  Picture p = MakePicture(6, 6, [](int x, int) { return Gray(x == 5 ? 255 : 0); });
  ASSERT_TRUE(p.Resample(12, 12, SamplingMode::BSpline));
  EXPECT_EQ(p.PixelColor(0, 0).g, 0);
  EXPECT_GT(p.PixelColor(11, 5).g, 100);
  for (int x = 0; x < 12; ++x) EXPECT_LE(p.PixelColor(x, 3).g, 255);
}

TEST(Filter, Sharpen) {
  const int kernel[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
  // Flat picture, edges included: the outside reads as the bottom-left pixel.
  Picture flat = Picture::CreateTrueColor(5, 4, Gray(77));
  ASSERT_TRUE(flat.Filter(kernel, 3, 7, 0));
  EXPECT_EQ(flat.Data(), Picture::CreateTrueColor(5, 4, Gray(77)).Data());

  // Grey 100 with a white bottom-left pixel: the middle of the top row sees
  // five grey neighbours and three outside ones that read as white.
  Picture corner = MakePicture(5, 5, [](int x, int y) { return Gray(x == 0 && y == 0 ? 255 : 100); });
  ASSERT_TRUE(corner.Filter(kernel, 3, 7, 0));
  EXPECT_EQ(corner.PixelColor(2, 4).g, 33);

  // A single white pixel on black: 15 * 255 / 7 clamps to 255, its
  // neighbours -255 / 7 clamp to 0.
  Picture dot = MakePicture(5, 5, [](int x, int y) { return Gray(x == 2 && y == 2 ? 255 : 0); });
  ASSERT_TRUE(dot.Filter(kernel, 3, 7, 0));
  EXPECT_EQ(dot.PixelColor(2, 2).g, 255);
  EXPECT_EQ(dot.PixelColor(1, 1).g, 0);
  EXPECT_EQ(dot.PixelColor(3, 2).g, 0);
}

TEST(ColourOperations, ChannelValues) {
  struct Case {
    const char* what;
    int brightness, contrast;  // Light arguments, or -1 for gamma
    float gamma;
    int in, out;
  };
  const Case cases[] = {
      {"gamma 10", -1, 0, 1.4f, 16, 35},          {"gamma 10", -1, 0, 1.4f, 128, 155},
      {"gamma 10", -1, 0, 1.4f, 192, 208},        {"gamma keeps black", -1, 0, 1.4f, 0, 0},
      {"brightness 10", 25, 0, 0, 100, 125},      {"brightness 10", 25, 0, 0, 240, 255},
      {"contrast 20", 0, 20, 0, 64, 51},          {"contrast 20", 0, 20, 0, 200, 214},
      {"contrast 20", 0, 20, 0, 0, 0},            {"both 8", 20, 8, 0, 100, 117},
      {"both 99", 252, 99, 0, 0, 125},            {"both 99", 252, 99, 0, 64, 252},
      {"neutral", 0, 0, 0, 173, 173},
  };
  for (const Case& c : cases) {
    Picture p = Picture::CreateTrueColor(1, 1, Gray(c.in));
    if (c.brightness < 0) {
      ASSERT_TRUE(p.Gamma(c.gamma));
    } else {
      ASSERT_TRUE(p.Light(c.brightness, c.contrast));
    }
    EXPECT_EQ(p.PixelColor(0, 0).r, c.out) << c.what << " on " << c.in;
  }
}

TEST(Operations, AnEmptyPictureIsRefused) {
  Picture empty;
  const int kernel[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(empty.Crop(0, 0, 1, 1));
  EXPECT_FALSE(empty.Resample(10, 10, SamplingMode::Bilinear));
  EXPECT_FALSE(empty.Filter(kernel, 3, 1, 0));
  EXPECT_FALSE(empty.Light(10, 10));
  EXPECT_FALSE(empty.Gamma(1.4f));
  EXPECT_FALSE(Picture::CreateTrueColor(40000, 10).IsValid());
  EXPECT_FALSE(Picture::CreateTrueColor(20000, 20000).IsValid());
}

}  // namespace
}  // namespace cartfolio
