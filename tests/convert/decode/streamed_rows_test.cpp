// PNG and GIF through the streamed conversion: every kind of row must give
// exactly the picture that loading and converting gives.
#include <gtest/gtest.h>

#include <string>

#include "convert/convert_picture.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"
#include "tests/convert/decode/fixtures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::BmpLayout;
using fixtures::GifLayout;
using fixtures::PngLayout;

// Each case holds a finished PNG, GIF or BMP file and whether the streamed conversion should take
// it. Cases() makes all the files when gtest collects the parameters, so the test body needs no
// knowledge of formats. The body loads and converts the bytes the ordinary way, then streams them
// once from memory and once from a file on disk, and holds both results against that one expected
// picture. This is repeated for each resize mode.
struct Case {
  std::string name;
  fixtures::Bytes file;
  bool streams = true;
};

// The name becomes part of the test's own name, so it must be unique and free of hyphens, dots and
// spaces.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// With 517 pixels a row, depths 1 and 4 leave the last byte partly used, which puts the end of a
// packed row under test.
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
  PngLayout paletteTrns = Layout(3, 8);  // transparent entries laid over white
  paletteTrns.transparentIndex = 4;
  PngLayout rgbTrns = Layout(2, 16);
  rgbTrns.transparentColor = true;
  rgbTrns.transparent = fixtures::PatternColor(3, 2);
  GifLayout gif;
  gif.width = 501;
  gif.height = 377;
  gif.colors = 16;
  // The frame leaves a margin on all four sides: columns 33 to 432 of 501 and rows 21 to 320 of
  // 377 are covered, so some rows hold no frame pixels and the others need filling left and right.
  GifLayout framed = gif;  // a frame inside the screen, the rest filled
  framed.frameLeft = 33;
  framed.frameTop = 21;
  framed.frameWidth = 400;
  framed.frameHeight = 300;
  framed.transparentIndex = 3;
  GifLayout local = gif;
  local.localColorMap = true;
  local.colors = 4;
  local.frames = 2;
  GifLayout interlacedGif = gif;
  interlacedGif.interlaced = true;
  const auto png = [](const PngLayout& l) { return fixtures::MakePng(l); };
  // BMP rows are padded to a multiple of four bytes, and 509 pixels bring this in at several
  // depths: 1527 bytes become 1528 at 24 bits, 1018 become 1020 at 16 bits and 509 become 512 at 8
  // bits. At 32 bits there is no padding.
  const auto bmp = [](int bpp, bool topDown = false, int paletteColors = 0, uint32_t headerSize = 40) {
    BmpLayout l;
    l.width = 509;
    l.height = 331;
    l.bpp = bpp;
    l.topDown = topDown;
    l.paletteColors = paletteColors;
    l.headerSize = headerSize;
    // 3780 pixels per metre is 96 dpi (3780 x 0.0254 = 96.01), which gives the DpiX comparison a
    // real value to carry through.
    l.pelsPerMetre = 3780;
    return fixtures::MakeBmp(l);
  };
  BmpLayout fields;  // 16 bits as 5-6-5 through masks
  fields.width = 509;
  fields.height = 331;
  fields.bpp = 16;
  // Compression 3 tells a BMP reader to take the channels from the masks, so a pixel of 0xF800 is
  // pure red.
  fields.compression = 3;
  fields.masks[0] = 0xF800;
  fields.masks[1] = 0x07E0;
  fields.masks[2] = 0x001F;
  return {
      {"rgb8", png(Layout(2, 8))},        {"rgb16", png(Layout(2, 16))},        {"rgba8", png(Layout(6, 8))},
      {"grey1", png(Layout(0, 1))},       {"grey4", png(Layout(0, 4))},         {"grey16", png(Layout(0, 16))},
      {"grey_alpha", png(Layout(4, 8))},  {"palette1", png(twoColours)},        {"palette8", png(Layout(3, 8))},
      {"palette_short", png(fewColours)}, {"with_resolution", png(dense)},      {"interlaced", png(interlaced), false},
      {"rgba16", png(Layout(6, 16))},    {"palette_trns", png(paletteTrns)},   {"rgb_trns", png(rgbTrns)},
      {"gif", fixtures::MakeGif(gif)},    {"gif_framed", fixtures::MakeGif(framed)},
      {"gif_local_colours", fixtures::MakeGif(local)},
      {"gif_interlaced", fixtures::MakeGif(interlacedGif), false},
      {"bmp24", bmp(24)},                 {"bmp24_top_down", bmp(24, true)},    {"bmp32", bmp(32)},
      {"bmp16", bmp(16)},                 {"bmp16_masks", fixtures::MakeBmp(fields)},
      {"bmp8", bmp(8)},                   {"bmp8_short_palette", bmp(8, false, 7)},
      {"bmp4", bmp(4)},                   {"bmp1", bmp(1)},                     {"bmp_core_header", bmp(24, false, 0, 12)},
  };
}

class StreamedRows : public ::testing::TestWithParam<Case> {};

TEST_P(StreamedRows, GivesTheOrdinaryConversionToTheByte) {
  const Case& c = GetParam();
  // From memory and read from the file as it decodes: the same picture.
  fixtures::TempDir dir;
  const std::string path = dir / "picture";
  // The file is written once and serves both resize modes. Its name has no extension, so the
  // format can only be told from the bytes.
  fixtures::WriteBytes(path, c.file);
  for (const ResizeMode mode : {ResizeMode::ScreenFill, ResizeMode::LargeFit}) {
    PictureSettings settings;
    settings.resizeMode = mode;
    LoadResult loaded = LoadPicture(c.file.data(), c.file.size());
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    Picture expected = std::move(loaded.picture);
    // The expected picture is converted in place and depends on the mode, which is why loading
    // happens inside the loop.
    ConvertPicture(expected, settings, false);

    // Both conversions run before the first result is checked, and the list keeps them alive for
    // the whole loop.
    for (const std::optional<Picture>& streamed :
         {ConvertStreamed(c.file.data(), c.file.size(), settings, false), ConvertStreamedFile(path, settings, false)}) {
      // Memory and file must agree on whether the case streams at all. For the interlaced PNG and
      // GIF both must be empty, and no pixels are compared.
      ASSERT_EQ(streamed.has_value(), c.streams);
      if (!streamed) continue;
      EXPECT_EQ(streamed->Width(), expected.Width());
      EXPECT_EQ(streamed->Height(), expected.Height());
      EXPECT_EQ(streamed->DpiX(), expected.DpiX());
      EXPECT_TRUE(streamed->Data() == expected.Data()) << "the pixels differ";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamedRows, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace cartfolio
