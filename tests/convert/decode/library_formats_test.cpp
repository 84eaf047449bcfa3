// The library-backed decoders: JPEG, PNG, TIFF, GIF and WMF, on files the
// libraries encode in the test.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "convert/jpeg_error.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"
#include "fixtures.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using namespace fixtures;

// --- JPEG ---------------------------------------------------------------

// A plain libjpeg decode of the file to RGB (or grey), top row first.
Bytes ReferenceDecode(const Bytes& file, int& components) {
  // Zeroed, so that jpeg_destroy_decompress in the failure branch finds no memory manager to free
  // if libjpeg fails before it has set one up.
  jpeg_decompress_struct c{};
  JpegErrorManager err;
  // Must come before jpeg_create_decompress, which already reports its own errors through c.err.
  c.err = UseJpegErrorManager(err);
  Bytes out;  // before setjmp, which a failure returns to
  // setjmp gives 0 on the first pass; an error inside libjpeg jumps back here with another value.
  // ADD_FAILURE is used because an ASSERT macro cannot stand in a function that returns a value.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&c);
    ADD_FAILURE() << "libjpeg refuses the file: " << err.message;
    components = 0;
    return {};
  }
  jpeg_create_decompress(&c);
  // libjpeg reads straight from this buffer without copying it, so `file` has to stay alive until
  // the decode ends.
  jpeg_mem_src(&c, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&c, TRUE);
  // The output colour space can be set once the header is read and before decompression starts.
  // libjpeg has no conversion from CMYK to RGB, so four-component files cannot go through this
  // function.
  c.out_color_space = c.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&c);
  // The output width, height and component count are settled by jpeg_start_decompress, so the
  // buffer is sized after it.
  components = c.output_components;
  out.resize(static_cast<size_t>(c.output_width) * c.output_height * c.output_components);
  // jpeg_read_scanlines moves output_scanline on by the rows it delivers, which both ends the loop
  // and places the next row. Rows are packed without padding: at 48 pixels of 3 components, row 2
  // starts at byte 2 * 48 * 3 = 288.
  while (c.output_scanline < c.output_height) {
    JSAMPROW row = out.data() + static_cast<size_t>(c.output_scanline) * c.output_width * c.output_components;
    jpeg_read_scanlines(&c, &row, 1);
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return out;
}

// Demands exact equality, not closeness: the loader must give the very samples libjpeg gives with
// its default settings. It serves grey and three-component files. The ASSERTs leave this function
// alone, so the calling test carries on after a failure.
void ExpectSameAsLibjpeg(const Bytes& file, const LoadResult& r) {
  ASSERT_TRUE(r.ok()) << r.message();
  int components = 0;
  const Bytes ref = ReferenceDecode(file, components);
  const int w = r.picture.Width(), h = r.picture.Height();
  ASSERT_EQ(ref.size(), static_cast<size_t>(w) * h * components);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = ref.data() + (static_cast<size_t>(y) * w + x) * components;
      // libjpeg delivers red, green, blue while Bgr is built from blue first, hence the reversed
      // indexes. A grey sample is tripled, because TopColor gives a colour even where the picture
      // holds palette indexes.
      const Bgr want = components == 1 ? Bgr{p[0], p[0], p[0]} : Bgr{p[2], p[1], p[0]};
      ASSERT_EQ(TopColor(r.picture, x, y), want) << x << "," << y;
    }
  }
}

// Every stepX-th pixel of every stepY-th row against the JPEG fixtures'
// source pattern: lossy coding keeps it within `tolerance`.
void ExpectNearSmooth(const Picture& p, int stepX, int stepY, int tolerance) {
  // Sampling starts at the top left corner. A 48 x 32 picture with steps 5 and 7 has columns 0 to
  // 45 and rows 0, 7, 14, 21 and 28 compared, 50 pixels in all.
  for (int y = 0; y < p.Height(); y += stepY) {
    for (int x = 0; x < p.Width(); x += stepX) {
      const Bgr got = TopColor(p, x, y), want = SmoothColor(x, y);
      EXPECT_NEAR(got.r, want.r, tolerance) << x << "," << y;
      EXPECT_NEAR(got.g, want.g, tolerance) << x << "," << y;
      EXPECT_NEAR(got.b, want.b, tolerance) << x << "," << y;
    }
  }
}

// The two pixel checks complement each other: equality with libjpeg finds any departure in
// decoding, and nearness to the source pattern finds what that comparison could share with the
// loader, such as a wrong idea of which row is the top.
TEST(Jpeg, BaselineColour420) {
  JpegLayout s;
  s.width = 48;
  s.height = 32;
  const Bytes file = MakeJpeg(s);
  const LoadResult r = Load(file);
  EXPECT_EQ(r.format, PictureFormat::Jpeg);
  EXPECT_EQ(FormatName(r.format), "jpg");
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_TRUE(r.picture.IsTrueColor());
  EXPECT_EQ(r.picture.Width(), 48);
  EXPECT_EQ(r.picture.Height(), 32);
  ExpectSameAsLibjpeg(file, r);
  ExpectNearSmooth(r.picture, 5, 7, 12);  // top row at the top
  EXPECT_TRUE(r.jpeg.baseline);
  EXPECT_FALSE(r.jpeg.progressive);
  EXPECT_FALSE(r.jpeg.arithmetic);
  EXPECT_EQ(r.jpeg.precision, 8);
  EXPECT_EQ(r.jpeg.components, 3);
  EXPECT_EQ(r.jpeg.lumaH, 2);
  EXPECT_EQ(r.jpeg.lumaV, 2);
  EXPECT_TRUE(r.jpeg.chromaOneByOne);
  EXPECT_FALSE(r.jpeg.cmykOrAdobe);
  // The 72 comes from the fixture's JFIF density, and differs from the 96 that the Density test
  // expects where a file gives no resolution.
  EXPECT_EQ(r.picture.DpiX(), 72);
  EXPECT_EQ(r.picture.DpiY(), 72);
}

TEST(Jpeg, SamplingFactors) {
  // Chroma at full size, halved across, and halved down. The remaining common layout, halved both
  // ways, is the fixture's default and is covered by BaselineColour420.
  for (auto [h, v] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}}) {
    JpegLayout s;
    s.lumaH = h;
    s.lumaV = v;
    const Bytes file = MakeJpeg(s);
    const LoadResult r = Load(file);
    ExpectSameAsLibjpeg(file, r);
    EXPECT_EQ(r.jpeg.lumaH, h);
    EXPECT_EQ(r.jpeg.lumaV, v);
    EXPECT_TRUE(r.jpeg.baseline);
  }
}

// Either feature alone must clear the baseline flag. The progressive setting is switched off
// before the second file, so that arithmetic coding is tested in a sequential JPEG. A libjpeg
// built without arithmetic coding can neither make nor decode that file.
TEST(Jpeg, ProgressiveAndArithmetic) {
  JpegLayout s;
  s.progressive = true;
  Bytes file = MakeJpeg(s);
  LoadResult r = Load(file);
  ExpectSameAsLibjpeg(file, r);
  EXPECT_TRUE(r.jpeg.progressive);
  EXPECT_FALSE(r.jpeg.baseline);

  s.progressive = false;
  s.arithmetic = true;
  file = MakeJpeg(s);
  r = Load(file);
  ExpectSameAsLibjpeg(file, r);
  EXPECT_TRUE(r.jpeg.arithmetic);
  EXPECT_FALSE(r.jpeg.baseline);
}

// Every scan of a progressive JPEG is a pass over its components' blocks:
// ten thousand of them took most of a minute. Past 256 scans, or past 32
// passes over a picture large enough for them to cost, the file is refused.
struct ScanCountCase {
  const char* name;
  int side;       // a square picture, sampled 1x1 (4:4:4) when large
  int scans;      // the first scan (the DC of every component) repeated up to this count
  const char* refusal;  // nullptr: it loads
};
// The small picture may have 250 scans although that is far beyond 32 passes, so the pass limit
// must depend on size. For the large one, the counts in the names fit a plain file of ten scans
// worth about five passes: 24 scans are 14 repeats plus 5, or 19 passes, and 40 scans are 30 plus
// 5, or 35.
const ScanCountCase kScanCounts[] = {
    {"scans_250_of_a_small_picture_load", 16, 250, nullptr},
    {"scans_300_of_a_small_picture_are_refused", 16, 300, "too many scans in a progressive JPEG (more than 256)"},
    // The standard scans pass over the picture about five times.
    {"passes_19_over_a_large_picture_load", 1024, 24, nullptr},
    {"passes_35_over_a_large_picture_are_refused", 1024, 40,
     "too many scans in a progressive JPEG (more than 32 passes over the picture)"},
};

class JpegScanLimit : public ::testing::TestWithParam<ScanCountCase> {};

TEST_P(JpegScanLimit, ProgressiveScansAreCounted) {
  const ScanCountCase& c = GetParam();
  JpegLayout s;
  s.progressive = true;
  s.width = s.height = c.side;
  // With 1x1 sampling all components have equally many blocks, so each repeat of the first scan,
  // which holds every component, costs one full pass over the picture.
  if (c.side > 16) s.lumaH = s.lumaV = 1;
  const Bytes plain = MakeJpeg(s);
  // Counts start-of-scan markers, the byte pair FF DA. Inside coded picture data an FF byte is
  // followed by 00 or a restart marker, so the pair does not turn up there by chance.
  const auto scansIn = [](const Bytes& b) {
    int n = 0;
    for (size_t i = 0; i + 1 < b.size(); ++i) n += b[i] == 0xFF && b[i + 1] == 0xDA;
    return n;
  };
  // The helper takes the number of extra copies, not the total: a plain file of 10 scans wanted
  // with 24 gets 14 more. A case must therefore ask for at least as many scans as the plain file
  // has.
  const Bytes file = WithRepeatedFirstScan(plain, c.scans - scansIn(plain));
  // Confirms the file really has the intended count; without it a case meant to load could pass on
  // a file that never came near the limit.
  ASSERT_EQ(scansIn(file), c.scans);
  const LoadResult r = Load(file);
  EXPECT_EQ(r.ok(), c.refusal == nullptr) << r.message();
  if (c.refusal != nullptr) {
    EXPECT_EQ(r.format, PictureFormat::Jpeg);
    // The whole message is compared, so the table's wording leaves out the "JPEG: " prefix added
    // here.
    EXPECT_EQ(r.message(), std::string("JPEG: ") + c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegScanLimit, ::testing::ValuesIn(kScanCounts), CaseName());

TEST(Jpeg, GreyBecomesGreyPalette) {
  JpegLayout s;
  s.components = 1;
  const Bytes file = MakeJpeg(s);
  const LoadResult r = Load(file);
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.picture.Bpp(), 8);
  EXPECT_TRUE(r.picture.IsGrayPalette());
  EXPECT_EQ(r.jpeg.components, 1);
  ExpectSameAsLibjpeg(file, r);
}

// The result is held against the source pattern, since libjpeg offers no RGB output for four
// components to compare with. Full-size sampling keeps chroma loss out of the tolerance of 10.
TEST(Jpeg, AdobeCmykAndYcck) {
  for (bool ycck : {false, true}) {
    SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
    JpegLayout s;
    s.components = 4;
    s.ycck = ycck;
    s.lumaH = s.lumaV = 1;
    const LoadResult r = Load(MakeJpeg(s));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_TRUE(r.picture.IsTrueColor());
    EXPECT_TRUE(r.jpeg.cmykOrAdobe);
    EXPECT_EQ(r.jpeg.components, 4);
    ExpectNearSmooth(r.picture, 3, 3, 10);
  }
}

// 118 dots a centimetre are 118 * 2.54 = 299.72 dots an inch, which must round to 300 and not be
// cut to 299.
TEST(Jpeg, Density) {
  JpegLayout s;
  s.densityUnit = 2;  // dots per centimetre
  s.densityX = s.densityY = 118;
  EXPECT_EQ(Load(MakeJpeg(s)).picture.DpiX(), 300);
  s.densityUnit = 1;
  s.densityX = 150;
  s.densityY = 200;
  LoadResult r = Load(MakeJpeg(s));
  EXPECT_EQ(r.picture.DpiX(), 150);
  EXPECT_EQ(r.picture.DpiY(), 200);
  // The densities 150 and 200 are still in the file here, but without a unit they give a ratio
  // alone, so the default of 96 applies, as it does below with no JFIF segment at all.
  s.densityUnit = 0;  // an aspect ratio only
  EXPECT_EQ(Load(MakeJpeg(s)).picture.DpiX(), 96);
  s.writeJfif = false;
  r = Load(MakeJpeg(s));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.picture.DpiX(), 96);
}

// Cameras write the resolution into the Exif block and often no JFIF
// segment, or one without units: the Exif block's is taken then, as the
// picture is loaded whole and as it streams; JFIF's units win over it.
TEST(Jpeg, DensityFromTheExifBlockWhenJfifGivesNone) {
  JpegLayout big;
  big.width = 640;  // shrunk by the streamed conversion
  big.height = 480;
  big.densityUnit = 0;
  const Bytes plain = MakeJpeg(big);
  JpegLayout withUnits = big;
  withUnits.densityUnit = 1;
  withUnits.densityX = withUnits.densityY = 150;
  // The last number passed to WithExifResolutionOnly is the Exif unit: 1 for none, 2 for inches, 3
  // for centimetres. In the second row 118 a centimetre becomes 299.72 and rounds to 300; in the
  // third, the numbers lack a unit and the default of 96 stands.
  const struct {
    const char* name;
    Bytes bytes;
    int dpiX, dpiY;
  } cases[] = {
      {"exif inches, little-endian", WithExifResolutionOnly(plain, 300, 240, 2), 300, 240},
      {"exif centimetres, big-endian", WithExifResolutionOnly(plain, 118, 118, 3, true), 300, 300},
      {"exif without a unit", WithExifResolutionOnly(plain, 300, 300, 1), 96, 96},
      {"jfif without units, then exif", WithExifOrientation(plain, 1), 96, 96},
      {"jfif units win over exif", WithExifResolutionOnly(MakeJpeg(withUnits), 300, 300, 2), 300, 300},
  };
  for (const auto& c : cases) {
    const LoadResult r = Load(c.bytes);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.message();
    EXPECT_EQ(r.picture.DpiX(), c.dpiX) << c.name;
    EXPECT_EQ(r.picture.DpiY(), c.dpiY) << c.name;
    PictureSettings settings;
    settings.resizeMode = ResizeMode::ScreenStretch;
    const std::optional<Picture> streamed = ConvertStreamed(c.bytes.data(), c.bytes.size(), settings, false);
    // An empty result would mean that no streamed picture was made, leaving nothing to compare, so
    // the test stops here before reading through the optional.
    ASSERT_TRUE(streamed.has_value()) << c.name;
    EXPECT_EQ(streamed->DpiX(), c.dpiX) << c.name;
  }
}

TEST(Jpeg, TrailingBytesAfterTheImageAreFine) {
  Bytes file = MakeJpeg({});
  file.insert(file.end(), 100, 0x55);
  EXPECT_TRUE(Load(file).ok());
}

// --- PNG ----------------------------------------------------------------

TEST(Png, RgbAndRgba) {
  PngLayout s;
  s.width = 9;
  s.height = 6;
  LoadResult r = Load(MakePng(s));
  EXPECT_EQ(r.format, PictureFormat::Png);
  EXPECT_EQ(FormatName(r.format), "png");
  ExpectTrueColorPattern(r, 9, 6);
  // The fixture writes no pHYs chunk while pixelsPerMetre is 0, so this is the default resolution.
  EXPECT_EQ(r.picture.DpiX(), 96);

  // Laid over white by their alpha, whichever way they are read.
  s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (int depth : {8, 16}) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth << " interlaced " << interlaced);
      s.bitDepth = depth;
      s.interlaced = interlaced;
      ExpectPatternOverWhite(Load(MakePng(s)), 9, 6);
    }
  }
  // The bit depth is still 16 from the loop's last round, so this final check covers 16-bit RGB
  // without alpha, brought down to the 8-bit pattern.
  s.interlaced = false;
  s.colorType = PNG_COLOR_TYPE_RGB;
  ExpectTrueColorPattern(Load(MakePng(s)), 9, 6);
}

// Neither side is a multiple of the 8 x 8 interlacing block, so the passes differ in size: the
// first takes columns 0, 8 and 16, the second just 4 and 12.
TEST(Png, Interlaced) {
  PngLayout s;
  s.width = 17;
  s.height = 13;
  s.interlaced = true;
  ExpectTrueColorPattern(Load(MakePng(s)), 17, 13);
}

// Transparency is expected in the palette and not in the pixels: indexes stay as stored, and entry
// 3 itself becomes white.
TEST(Png, PaletteKeptWithItsTransparentEntryWhite) {
  PngLayout s;
  s.colorType = PNG_COLOR_TYPE_PALETTE;
  s.width = 10;
  s.height = 4;
  s.transparentIndex = 3;
  const LoadResult r = Load(MakePng(s));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.picture.Bpp(), 8);
  const std::vector<Bgr> palette = PatternPalette(16);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int index = PatternIndex(x, y, 16);
      EXPECT_EQ(TopIndex(r.picture, x, y), index);
      EXPECT_EQ(TopColor(r.picture, x, y), index == 3 ? kWhite : palette[index]);
    }
  }
}

// Two-bit pixels are widened to 4 bits, as the picture is expected at 1 or 4 here. Eleven pixels
// do not fill whole bytes at any of these depths, so the padded end of a row is exercised too.
TEST(Png, PackedPalettes) {
  for (int depth : {1, 2, 4}) {
    SCOPED_TRACE(depth);
    PngLayout s;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    s.bitDepth = depth;
    s.paletteColors = 1 << depth;
    s.width = 11;
    s.height = 3;
    const LoadResult r = Load(MakePng(s));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.picture.Bpp(), depth == 1 ? 1 : 4);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 11; ++x) {
        EXPECT_EQ(TopColor(r.picture, x, y), PatternPalette(1 << depth)[PatternIndex(x, y, 1 << depth)]);
      }
    }
  }
}

TEST(Png, GreyBecomesGreyPalette) {
  for (int depth : {8, 16}) {
    for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA}) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth << " type " << type);
      PngLayout s;
      s.colorType = type;
      s.bitDepth = depth;
      const LoadResult r = Load(MakePng(s));
      ASSERT_TRUE(r.ok()) << r.message();
      EXPECT_EQ(r.picture.Bpp(), 8);
      EXPECT_TRUE(r.picture.IsGrayPalette());
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
          // Grey and alpha: the grey laid over white, still grey.
          const uint8_t g = PatternColor(x, y).g;
          // In a grey palette the index is the level itself, so TopIndex can be compared with a
          // grey value. Level 100 at alpha 128, for example, gives (100 * 128 + 255 * 127) / 255,
          // which rounds to 177.
          EXPECT_EQ(TopIndex(r.picture, x, y), type == PNG_COLOR_TYPE_GRAY ? g : ExpectedOverWhite(g, PatternAlpha(x, y)));
        }
      }
    }
  }
  PngLayout s;
  s.colorType = PNG_COLOR_TYPE_GRAY;
  s.bitDepth = 1;
  const LoadResult r = Load(MakePng(s));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_TRUE(r.picture.IsGrayPalette());
  for (int y = 0; y < 3; ++y) {
    // One-bit grey is spread over the full range: 0 stays 0 and 1 becomes 255.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(TopIndex(r.picture, x, y), PatternIndex(x, y, 2) * 255);
  }
}

// Pixels of the tRNS colour turn white, the others keep their colour.
TEST(Png, TransparentColoursTurnWhite) {
  // Taken from a pixel of the pattern itself, so at least that pixel has to turn white.
  const Bgr hidden = PatternColor(2, 1);
  for (int type : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY}) {
    for (int depth : {8, 16}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " depth " << depth);
      PngLayout s;
      s.colorType = type;
      s.bitDepth = depth;
      s.transparentColor = true;
      s.transparent = hidden;
      const LoadResult r = Load(MakePng(s));
      ASSERT_TRUE(r.ok()) << r.message();
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
          const Bgr c = PatternColor(x, y);
          // Grey files store the green channel alone, so any pixel with the same green counts as
          // transparent, whatever its red and blue in the pattern.
          const bool transparent = type == PNG_COLOR_TYPE_GRAY ? c.g == hidden.g : c == hidden;
          const Bgr stored = type == PNG_COLOR_TYPE_GRAY ? Bgr{c.g, c.g, c.g} : c;
          EXPECT_EQ(TopColor(r.picture, x, y), transparent ? kWhite : stored) << x << "," << y;
        }
      }
    }
  }
}

// Pixels per metre times 0.0254: 2835 gives 72.009 and 11811 gives 299.9994, so the result must be
// rounded and not cut.
TEST(Png, Resolution) {
  PngLayout s;
  s.pixelsPerMetre = 2835;
  EXPECT_EQ(Load(MakePng(s)).picture.DpiX(), 72);
  s.pixelsPerMetre = 11811;
  EXPECT_EQ(Load(MakePng(s)).picture.DpiY(), 300);
}

// --- TIFF ---------------------------------------------------------------

TEST(Tiff, StripsAndCompression) {
  // All four are lossless, so the pattern must return exactly. With 37 rows in strips of 5, the
  // last strip is a short one of 2 rows.
  for (int compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS}) {
    SCOPED_TRACE(compression);
    TiffLayout s;
    s.width = 23;
    s.height = 37;
    s.rowsPerStrip = 5;
    s.compression = compression;
    const LoadResult r = Load(MakeTiff(s));
    EXPECT_EQ(r.format, PictureFormat::Tiff);
    EXPECT_EQ(FormatName(r.format), "tif");
    ExpectTrueColorPattern(r, 23, 37);
    EXPECT_TRUE(r.picture.IsTrueColor());
  }
}

TEST(Tiff, OneStripAndTiles) {
  TiffLayout s;
  s.width = 40;
  s.height = 35;
  s.rowsPerStrip = 35;
  ExpectTrueColorPattern(Load(MakeTiff(s)), 40, 35);
  // TIFF tile sides are multiples of 16, which 40 and 35 are not, so tiles at the right and bottom
  // edges hold padding that must not reach the picture.
  s.tiled = true;
  ExpectTrueColorPattern(Load(MakeTiff(s)), 40, 35);
}

TEST(Tiff, BottomUpOrientation) {
  TiffLayout s;
  s.width = 6;
  s.height = 9;
  // The first stored row is now the bottom one, so a loader that ignored the tag would return the
  // pattern upside down.
  s.orientation = ORIENTATION_BOTLEFT;
  ExpectTrueColorPattern(Load(MakeTiff(s)), 6, 9);
}

TEST(Tiff, GreyPaletteAndAlpha) {
  TiffLayout s;
  s.samples = 1;
  LoadResult r = Load(MakeTiff(s));
  ASSERT_TRUE(r.ok()) << r.message();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint8_t g = PatternColor(x, y).g;
      EXPECT_EQ(TopColor(r.picture, x, y), (Bgr{g, g, g}));
    }
  }
  s.samples = 3;
  s.palette = true;
  r = Load(MakeTiff(s));
  ASSERT_TRUE(r.ok()) << r.message();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(TopColor(r.picture, x, y), PatternPalette(256)[PatternIndex(x, y, 256)]);
  }
  s.palette = false;
  s.samples = 4;  // laid over white by its alpha, associated or not
  ExpectPatternOverWhite(Load(MakeTiff(s)), 5, 3);
  // These colours are already multiplied by alpha, so blending must not multiply again. Level 100
  // at alpha 128 is stored as 50, and adding 255 - 128 = 127 of white gives 177, the same as for
  // separate alpha.
  s.associatedAlpha = true;
  ExpectPatternOverWhite(Load(MakeTiff(s)), 5, 3);
}

TEST(Tiff, Resolution) {
  TiffLayout s;
  s.resolution = 300;
  EXPECT_EQ(Load(MakeTiff(s)).picture.DpiX(), 300);
  // 118.11 * 2.54 is 299.9994, which rounds to 300. The same number stays in the file for the last
  // check, where the missing unit makes it meaningless and 96 is used.
  s.resolution = 118.11f;
  s.resolutionUnit = RESUNIT_CENTIMETER;
  EXPECT_EQ(Load(MakeTiff(s)).picture.DpiY(), 300);
  s.resolutionUnit = RESUNIT_NONE;
  EXPECT_EQ(Load(MakeTiff(s)).picture.DpiY(), 96);
}

// --- GIF ----------------------------------------------------------------

TEST(Gif, PaletteKept) {
  GifLayout s;
  s.width = 9;
  s.height = 7;
  const LoadResult r = Load(MakeGif(s));
  EXPECT_EQ(r.format, PictureFormat::Gif);
  EXPECT_EQ(FormatName(r.format), "gif");
  ASSERT_TRUE(r.ok()) << r.message();
  // Eight colours need 3 bits, and the next depth the picture uses is 4.
  EXPECT_EQ(r.picture.Bpp(), 4);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(TopIndex(r.picture, x, y), PatternIndex(x, y, 8));
      EXPECT_EQ(TopColor(r.picture, x, y), PatternPalette(8)[PatternIndex(x, y, 8)]);
    }
  }
}

TEST(Gif, DepthFollowsTheColourTable) {
  for (auto [colors, bpp] : {std::pair{2, 1}, std::pair{16, 4}, std::pair{32, 8}, std::pair{256, 8}}) {
    GifLayout s;
    s.colors = colors;
    const LoadResult r = Load(MakeGif(s));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.picture.Bpp(), bpp) << colors;
  }
}

TEST(Gif, TransparentIndexTurnsWhite) {
  GifLayout s;
  s.transparentIndex = 2;
  const LoadResult r = Load(MakeGif(s));
  ASSERT_TRUE(r.ok()) << r.message();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const int index = PatternIndex(x, y, 8);
      EXPECT_EQ(TopColor(r.picture, x, y), index == 2 ? kWhite : PatternPalette(8)[index]) << x << "," << y;
    }
  }
  // An index past the colour table is white too, not the table's black
  // padding: here the screen around a smaller frame.
  s.transparentIndex = 7;
  // Index 7 now lies past a table of 4 colours. The frame covers columns 1 to 4 of 6, leaving
  // columns 0 and 5 to show the bare screen.
  s.colors = 4;
  s.width = 6;
  s.frameLeft = 1;
  s.frameWidth = 4;
  s.frameHeight = 3;
  const LoadResult past = Load(MakeGif(s));
  ASSERT_TRUE(past.ok()) << past.message();
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(TopColor(past.picture, 0, y), kWhite);
    EXPECT_EQ(TopColor(past.picture, 5, y), kWhite);
  }
}

// GIF stores 19 interlaced rows in four passes: 0, 8, 16; then 4, 12; then 2, 6, 10, 14, 18; then
// the nine odd ones. A height that is no multiple of 8 makes the passes end unevenly.
TEST(Gif, Interlaced) {
  GifLayout s;
  s.width = 7;
  s.height = 19;
  s.interlaced = true;
  const LoadResult r = Load(MakeGif(s));
  ASSERT_TRUE(r.ok()) << r.message();
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 7; ++x) ASSERT_EQ(TopIndex(r.picture, x, y), PatternIndex(x, y, 8)) << x << "," << y;
  }
}

TEST(Gif, FirstFrameOnTheScreen) {
  GifLayout s;
  s.width = 10;
  s.height = 8;
  s.frameLeft = 2;
  s.frameTop = 3;
  s.frameWidth = 5;
  s.frameHeight = 4;
  s.frames = 2;
  s.transparentIndex = 6;
  const LoadResult r = Load(MakeGif(s));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.picture.Width(), 10);
  EXPECT_EQ(r.picture.Height(), 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The frame spans columns 2 to 6 and rows 3 to 6. The pattern is counted from the screen's
      // corner, not the frame's, so a misplaced frame shows up as wrong indexes.
      const bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
      EXPECT_EQ(TopIndex(r.picture, x, y), inside ? PatternIndex(x, y, 8) : 6) << x << "," << y;
      if (!inside) {
        EXPECT_EQ(TopColor(r.picture, x, y), kWhite) << "the screen shows through at " << x << "," << y;
      }
    }
  }
}

TEST(Gif, LocalColourTable) {
  GifLayout s;
  s.localColorMap = true;
  const LoadResult r = Load(MakeGif(s));
  ASSERT_TRUE(r.ok()) << r.message();
  // The expected colour is entry 100 of the larger pattern palette, which shows that the frame's
  // own table was used in place of the screen's.
  EXPECT_EQ(r.picture.Palette()[0], PatternPalette(256)[100]);
}

// --- WMF ----------------------------------------------------------------

TEST(Wmf, PlaceableMetafileIsRendered) {
  const LoadResult r = Load(MakeWmf(1000, 500));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, PictureFormat::Wmf);
  EXPECT_EQ(FormatName(r.format), "wmf");
  EXPECT_TRUE(r.picture.IsTrueColor());
  // One inch by half an inch at 96 dpi.
  EXPECT_NEAR(r.picture.Width(), 96, 2);
  EXPECT_NEAR(r.picture.Height(), 48, 2);
  const int h = r.picture.Height();
  EXPECT_EQ(TopColor(r.picture, 10, h / 2), (Bgr{0, 0, 255}));         // the red rectangle
  EXPECT_EQ(TopColor(r.picture, 80, h / 2), (Bgr{255, 255, 255}));     // the white ground
}

TEST(Wmf, TextNeedsAFontAndGetsOne) {
  const LoadResult r = Load(MakeWmf(1000, 500, true, true));
  ASSERT_TRUE(r.ok()) << r.message();
  int dark = 0;
  for (int y = 0; y < r.picture.Height(); ++y) {
    for (int x = 55; x < r.picture.Width(); ++x) {
      const Bgr c = TopColor(r.picture, x, y);
      // All three channels must be dark, so neither the red rectangle nor the pale edges of
      // smoothed letters are counted.
      if (c.r < 128 && c.g < 128 && c.b < 128) ++dark;
    }
  }
  EXPECT_GT(dark, 20);  // the letters
}

TEST(Wmf, StandardMetafile) {
  // Without the placeable header the file states no units per inch, so no exact size is expected.
  const LoadResult r = Load(MakeWmf(1000, 500, false));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, PictureFormat::Wmf);
  EXPECT_GT(r.picture.Width(), 0);
}

TEST(Wmf, HugeMetafileIsRenderedSmaller) {
  // At the 1000 units an inch implied by the first test, this would be 30 inches, or 2880 pixels
  // at 96 dpi; it must be scaled down to 2048 at most on the longer side.
  const LoadResult r = Load(MakeWmf(30000, 20000));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_LE(std::max(r.picture.Width(), r.picture.Height()), 2048);
}

TEST(Wmf, EnhancedMetafileIsRefusedClearly) {
  const Bytes emf = MakeEmfHeader();
  const LoadResult r = Load(emf);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Wmf);
  EXPECT_NE(r.message().find("EMF"), std::string::npos) << r.message();
  EXPECT_NE(r.message().find("not supported"), std::string::npos) << r.message();
  // Unsupported, as opposed to the Undecodable of a damaged or too costly file, tells callers that
  // the kind of file was recognised but is not handled.
  EXPECT_EQ(r.code(), ErrorCode::Unsupported);
}

}  // namespace
}  // namespace cartfolio
