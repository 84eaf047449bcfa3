// Small pictures for the list: fitted into their box with the picture's
// proportions, averaged over the part of the picture each pixel covers,
// upright whatever the file's orientation, and the same whether made from
// a loaded picture, from a streamed decode or from a reduced JPEG decode.
#include "convert/small_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"
#include "test_pictures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

TEST(SmallPicture, FitsTheBoxKeepingProportions) {
  struct Case {
    int w, h, boxW, boxH, wantW, wantH;
  };
  for (const Case c : {Case{4000, 3000, 30, 20, 27, 20}, Case{3000, 4000, 30, 20, 15, 20},
                       Case{6000, 1000, 30, 20, 30, 5}, Case{240, 160, 30, 20, 30, 20},
                       Case{10, 8, 30, 20, 10, 8},  // never larger than the picture
                       Case{10000, 1, 30, 20, 30, 1}, Case{1, 10000, 30, 20, 1, 20}, Case{0, 10, 30, 20, 0, 0}}) {
    const SmallSize size = FitIntoBox(c.w, c.h, c.boxW, c.boxH);
    EXPECT_EQ(size.width, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.wantH) << c.w << "x" << c.h;
  }
}

// The colour of small pixel (x, y), y from the top.
Bgr At(const SmallPicture& small, int x, int y) {
  const uint8_t* p = small.rgb.data() + 3 * (static_cast<size_t>(y) * static_cast<size_t>(small.width) + x);
  return Bgr{p[2], p[1], p[0]};
}

TEST(SmallPicture, EachPixelAveragesThePartItCovers) {
  // Left half red, right half blue, with a one-pixel checker that averages
  // to mid grey in the bottom half.
  const Picture picture = fixtures::MakePicture(1200, 800, [](int x, int y) {
    if (y < 400) return ((x + y) % 2) != 0 ? Bgr{255, 255, 255} : Bgr{0, 0, 0};
    return x < 600 ? Bgr{0, 0, 255} : Bgr{255, 0, 0};
  });
  const SmallPicture small = SmallPictureOf(picture, 30, 20);
  ASSERT_EQ(small.width, 30);
  ASSERT_EQ(small.height, 20);
  EXPECT_EQ(At(small, 2, 2), (Bgr{0, 0, 255}));
  EXPECT_EQ(At(small, 27, 2), (Bgr{255, 0, 0}));
  const Bgr grey = At(small, 15, 17);
  EXPECT_NEAR(grey.g, 128, 20);
}

// How far apart two small pictures of the same size are, on average.
double MeanDifference(const SmallPicture& a, const SmallPicture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int{a.rgb[i]} - int{b.rgb[i]});
  return sum / static_cast<double>(a.rgb.size());
}

class SmallPictureOfFile : public ::testing::TestWithParam<int> {};

TEST_P(SmallPictureOfFile, IsUprightAndLooksLikeTheWholeDecode) {
  const int orientation = GetParam();
  fixtures::TempDir dir;
  // A photo with a dark corner at its top left as stored.
  const Picture stored = fixtures::MakePicture(1600, 1000, [](int x, int y) {
    return x < 400 && y >= 750 ? Bgr{20, 20, 20} : Bgr{static_cast<uint8_t>(x / 8), 200, static_cast<uint8_t>(y / 5)};
  });
  const Result<std::vector<uint8_t>> jpeg = EncodeJpeg(stored, 90);
  ASSERT_TRUE(jpeg.ok());
  const std::string path = dir / "photo.jpg";
  fixtures::WriteBytes(path, fixtures::WithExifOrientation(*jpeg, orientation));

  const LoadResult loaded = LoadPictureFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  const SmallPicture whole = SmallPictureOf(loaded.picture, 30, 20);
  const Result<SmallPicture> reduced = MakeSmallPicture(path, 30, 20);
  ASSERT_TRUE(reduced.ok()) << reduced.message();
  ASSERT_EQ(reduced->width, whole.width);
  ASSERT_EQ(reduced->height, whole.height);
  EXPECT_LT(MeanDifference(*reduced, whole), 6.0);
  // One decode for the list: the same small picture as the whole one.
  OneDecodeWants wants;
  wants.smallWidth = 30;
  wants.smallHeight = 20;
  const Result<OneDecode> once = DecodeOnce(path, wants);
  ASSERT_TRUE(once.ok()) << once.message();
  EXPECT_EQ(once->small.rgb, whole.rgb);
}

INSTANTIATE_TEST_SUITE_P(Orientations, SmallPictureOfFile, ::testing::Values(1, 3, 6, 8));

TEST(SmallPictureOfFile, OtherFormatsLoadAndDamageIsRefused) {
  fixtures::TempDir dir;
  fixtures::WritePng(dir / "p.png", 320, 200);
  const Result<SmallPicture> png = MakeSmallPicture(dir / "p.png", 30, 20);
  ASSERT_TRUE(png.ok()) << png.message();
  EXPECT_EQ(png->width, 30);
  EXPECT_EQ(png->height, 19);

  fixtures::WriteJpeg(dir / "whole.jpg", 640, 480);
  std::vector<uint8_t> bytes = fixtures::ReadBytes(dir / "whole.jpg");
  bytes.resize(bytes.size() / 3);
  fixtures::WriteBytes(dir / "cut.jpg", bytes);
  fixtures::WriteBytes(dir / "notes.txt", {'h', 'i', '\n'});
  for (const char* name : {"cut.jpg", "notes.txt", "missing.jpg"}) {
    EXPECT_FALSE(MakeSmallPicture(dir / name, 30, 20).ok()) << name;
  }
}

}  // namespace
}  // namespace cartfolio
