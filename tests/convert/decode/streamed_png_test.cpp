// PNG through the streamed conversion: every kind of PNG row must give
// exactly the picture that loading and converting gives.
#include <gtest/gtest.h>

#include <string>

#include "convert/convert_picture.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"
#include "tests/convert/decode/fixtures.h"

namespace cartfolio {
namespace {

using fixtures::PngLayout;

// A case pairs a PNG layout with the answer expected of the streamed conversion. Cases() builds
// the list, gtest runs the test body once per entry, and the body makes the file, converts it
// along both paths and compares the results. Where streams is false, the ordinary path must still
// load the file, but ConvertStreamed has to return nothing.
struct Case {
  std::string name;
  PngLayout layout;
  bool streams = true;
};

// gtest accepts only letters, digits and underscores here, and each name must be unique within the
// suite.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// The odd width makes packed rows end inside a byte: 517 pixels fill 64 bytes and 5 bits at depth
// 1, so 65 bytes, and 259 bytes at depth 4.
PngLayout Layout(int colorType, int bitDepth) {
  PngLayout l;
  l.width = 517;
  l.height = 389;
  l.colorType = colorType;
  l.bitDepth = bitDepth;
  return l;
}

std::vector<Case> Cases() {
  PngLayout dense = Layout(2, 8);
  dense.pixelsPerMetre = 11811;  // 300 dpi, which the encoder writes into the JFIF header
  PngLayout fewColours = Layout(3, 4);
  fewColours.paletteColors = 5;  // indices past the palette read as black
  PngLayout twoColours = Layout(3, 1);
  twoColours.paletteColors = 2;
  PngLayout interlaced = Layout(2, 8);
  interlaced.interlaced = true;
  return {
      {"rgb8", Layout(2, 8)},          {"rgb16", Layout(2, 16)},       {"rgba8", Layout(6, 8)},
      {"grey1", Layout(0, 1)},         {"grey4", Layout(0, 4)},        {"grey16", Layout(0, 16)},
      {"grey_alpha", Layout(4, 8)},    {"palette1", twoColours},     {"palette8", Layout(3, 8)},
      {"palette_short", fewColours},   {"with_resolution", dense},     {"interlaced", interlaced, false},
  };
}

class StreamedPng : public ::testing::TestWithParam<Case> {};

TEST_P(StreamedPng, GivesTheOrdinaryConversionToTheByte) {
  const Case& c = GetParam();
  const fixtures::Bytes png = fixtures::MakePng(c.layout);
  for (const ResizeMode mode : {ResizeMode::ScreenFill, ResizeMode::LargeFit}) {
    PictureSettings settings;
    settings.resizeMode = mode;
    LoadResult loaded = LoadPicture(png.data(), png.size());
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    Picture expected = std::move(loaded.picture);
    // This changes the picture in place, so each resize mode starts from a freshly loaded one.
    ConvertPicture(expected, settings, false);

    const std::optional<Picture> streamed = ConvertStreamed(png.data(), png.size(), settings, false);
    // An empty result is the pass for a case that must not stream; the next line then skips the
    // comparison, which would dereference it.
    ASSERT_EQ(streamed.has_value(), c.streams);
    if (!streamed) continue;
    EXPECT_EQ(streamed->Width(), expected.Width());
    EXPECT_EQ(streamed->Height(), expected.Height());
    EXPECT_EQ(streamed->DpiX(), expected.DpiX());
    EXPECT_TRUE(streamed->Data() == expected.Data()) << "the pixels differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamedPng, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace cartfolio
