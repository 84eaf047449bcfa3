// Our own decoders: BMP, ICO, TGA, PCX and WBMP, on hand-written files.
#include <gtest/gtest.h>

#include "convert/picture_loader.h"
#include "fixtures.h"

namespace cartfolio {
namespace {

using namespace fixtures;

// Widens 5 bits to 8 by repeating the top three bits below them, so that both ends are reached: 31
// gives 248 | 7 = 255, and 0 stays 0.
uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// The colour a pixel comes back as after a trip through 5 bits per channel. 200 becomes 200 >> 3 =
// 25, which widens to 200 | 6 = 206.
Bgr Quantize555(Bgr c) { return Bgr{Expand5(c.b >> 3u), Expand5(c.g >> 3u), Expand5(c.r >> 3u)}; }
// As Quantize555, but green keeps 6 bits and fills the low two from its own top two: 126 comes
// back as 124 | 1 = 125, where 5 bits would give 123.
Bgr Quantize565(Bgr c) {
  return Bgr{Expand5(c.b >> 3u), static_cast<uint8_t>(((c.g >> 2u) << 2) | (c.g >> 6u)), Expand5(c.r >> 3u)};
}

// Checks the first `colors` palette entries and each index, not the entries after them. A failed
// ASSERT returns from this helper only, so the calling test goes on.
void ExpectIndexPattern(const LoadResult& r, int w, int h, int bpp, int colors) {
  ASSERT_TRUE(r.ok()) << r.message();
  ASSERT_EQ(r.picture.Width(), w);
  ASSERT_EQ(r.picture.Height(), h);
  ASSERT_EQ(r.picture.Bpp(), bpp);
  const std::vector<Bgr> palette = PatternPalette(colors);
  for (int i = 0; i < colors; ++i) ASSERT_EQ(r.picture.Palette().at(i), palette[i]) << "entry " << i;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ASSERT_EQ(TopIndex(r.picture, x, y), PatternIndex(x, y, colors)) << x << "," << y;
  }
}

// --- BMP ----------------------------------------------------------------

TEST(Bmp, TrueColor24BottomUp) {
  const LoadResult r = Load(MakeBmp({}));
  EXPECT_EQ(r.format, PictureFormat::Bmp);
  ExpectTrueColorPattern(r, 5, 3);
  EXPECT_EQ(r.picture.DpiX(), 96);
  EXPECT_EQ(r.picture.DpiY(), 96);
  // Storage is bottom-up: row 0 is the bottom row.
  EXPECT_EQ(r.picture.PixelColor(0, 0), PatternColor(0, 2));
}

TEST(Bmp, TrueColor24TopDown) {
  BmpLayout s;
  // MakeBmp then writes a negative height and the top row first. The expected pattern is
  // unchanged, because the check reads rows from the top.
  s.topDown = true;
  s.width = 7;
  s.height = 4;
  ExpectTrueColorPattern(Load(MakeBmp(s)), 7, 4);
}

TEST(Bmp, ResolutionFromPelsPerMetre) {
  BmpLayout s;
  s.pelsPerMetre = 2835;
  EXPECT_EQ(Load(MakeBmp(s)).picture.DpiX(), 72);
  // 11811 pixels per metre times 0.0254 is 299.9994, so the loader must round and not cut off,
  // which would give 299. The 2835 above gives 72.009.
  s.pelsPerMetre = 11811;
  const LoadResult r = Load(MakeBmp(s));
  EXPECT_EQ(r.picture.DpiX(), 300);
  EXPECT_EQ(r.picture.DpiY(), 300);
}

TEST(Bmp, PalettePicturesStayPalette) {
  for (int bpp : {1, 4, 8}) {
    SCOPED_TRACE(bpp);
    BmpLayout s;
    s.bpp = bpp;
    // A width of 11 leaves padding at each depth: rows of 2, 6 and 11 bytes are filled up to 4, 8
    // and 12.
    s.width = 11;
    s.height = 5;
    ExpectIndexPattern(Load(MakeBmp(s)), 11, 5, bpp, 1 << bpp);
  }
}

TEST(Bmp, ShortColourTable) {
  BmpLayout s;
  s.bpp = 8;
  // The header announces 20 entries and only 20 are written, so the pixels start sooner than after
  // a full table of 256.
  s.paletteColors = 20;
  const LoadResult r = Load(MakeBmp(s));
  ExpectIndexPattern(r, 5, 3, 8, 20);
  EXPECT_EQ(r.picture.Palette().size(), 256u);  // padded, so every index is valid
}

TEST(Bmp, SixteenBitDefault555) {
  BmpLayout s;
  // No masks are given, so the loader has to assume 5 bits per channel with the top bit unused.
  s.bpp = 16;
  ExpectTrueColorPattern(Load(MakeBmp(s)), 5, 3, Quantize555);
}

TEST(Bmp, SixteenBit565Bitfields) {
  BmpLayout s;
  s.bpp = 16;
  s.compression = 3;
  // Red, green and blue. The green mask 0x07E0 is also what makes MakeBmp pack the pixels as
  // 5-6-5.
  s.masks[0] = 0xF800, s.masks[1] = 0x07E0, s.masks[2] = 0x001F;
  ExpectTrueColorPattern(Load(MakeBmp(s)), 5, 3, Quantize565);
}

TEST(Bmp, ThirtyTwoBitKeepsColoursIgnoresAlpha) {
  BmpLayout s;
  // MakeBmp puts 0x40 in the fourth byte of each pixel. Blending with it would lighten the
  // colours, so an exact match shows that it was ignored.
  s.bpp = 32;
  ExpectTrueColorPattern(Load(MakeBmp(s)), 5, 3);
}

TEST(Bmp, ThirtyTwoBitV5HeaderWithMasks) {
  BmpLayout s;
  s.bpp = 32;
  s.headerSize = 124;
  s.compression = 3;
  // Red sits in the lowest byte here, the reverse of the order without masks, so a loader that
  // skipped the masks would swap red and blue.
  s.masks[0] = 0x000000FF, s.masks[1] = 0x0000FF00, s.masks[2] = 0x00FF0000, s.masks[3] = 0xFF000000;
  ExpectTrueColorPattern(Load(MakeBmp(s)), 5, 3);
}

TEST(Bmp, Os2CoreHeader) {
  BmpLayout s;
  // This header has 16-bit sides and palette entries of three bytes instead of four; the 8-bit
  // picture below covers the latter.
  s.headerSize = 12;
  ExpectTrueColorPattern(Load(MakeBmp(s)), 5, 3);
  s.bpp = 8;
  ExpectIndexPattern(Load(MakeBmp(s)), 5, 3, 8, 256);
}

// Every index of the picture against `rows`, the top row first.
void ExpectTopIndices(const Picture& p, const std::vector<std::vector<uint8_t>>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      EXPECT_EQ(TopIndex(p, x, y), rows[y][x]) << x << "," << y;
    }
  }
}

TEST(Bmp, Rle8) {
  const Bytes rle = {
      4, 5, 0, 0,                    // bottom row: four of index 5, end of line
      0, 3, 1, 2, 3, 0, 1, 7, 0, 0,  // absolute 1 2 3 (padded), then one 7
      0, 2, 2, 0, 2, 9, 0, 1,        // delta two right, two of 9, end of bitmap
  };
  const LoadResult r = Load(MakeBmp({.width = 4, .height = 3, .bpp = 8, .compression = 1, .rleData = rle}));
  ASSERT_TRUE(r.ok()) << r.message();
  ASSERT_EQ(r.picture.Bpp(), 8);
  // The two pixels that the delta jumps over were never written and must read as index 0.
  ExpectTopIndices(r.picture, {{0, 0, 9, 9}, {1, 2, 3, 7}, {5, 5, 5, 5}});
}

TEST(Bmp, Rle4) {
  // The run of four alternates the two halves of 0x12, giving 1 2 1 2 in the bottom row. The
  // absolute run of three takes 3 4 5 from 0x34 0x50 and drops the last half byte; then comes one
  // 6.
  const LoadResult r = Load(MakeBmp({.width = 4, .height = 2, .bpp = 4, .compression = 2,
                                     .rleData = {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 1, 0x60, 0, 1}}));
  ASSERT_TRUE(r.ok()) << r.message();
  ASSERT_EQ(r.picture.Bpp(), 4);
  ExpectTopIndices(r.picture, {{3, 4, 5, 6}, {1, 2, 1, 2}});
}

TEST(Bmp, RleCutShortIsRefused) {
  // The data stops after a count byte with no value behind it. The format must still be reported
  // as BMP, since the header was recognised before the pixels failed.
  const LoadResult r =
      Load(MakeBmp({.width = 4, .height = 3, .bpp = 8, .compression = 1, .rleData = {4, 5, 0, 0, 4}}));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Bmp);
  EXPECT_NE(r.message().find("RLE"), std::string::npos) << r.message();
}

TEST(Bmp, LargestSideAllowedAndOneMore) {
  BmpLayout s;
  // 32767 is the longest side the loader accepts. The picture is one row high, so the refusal at
  // 32768 comes from the side and not from the area.
  s.width = 32767;
  s.height = 1;
  s.bpp = 8;
  EXPECT_TRUE(Load(MakeBmp(s)).ok());
  s.width = 32768;
  const LoadResult r = Load(MakeBmp(s));
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("too large"), std::string::npos) << r.message();
}

TEST(Bmp, UnsupportedCompressionIsNamed) {
  Bytes b = MakeBmp({});
  // Offset 30 is the compression field: 14 bytes of file header and 16 into the info header.
  SetLe32(b, 30, 4);  // BI_JPEG
  const LoadResult r = Load(b);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("not supported"), std::string::npos) << r.message();
}

// --- ICO ----------------------------------------------------------------

TEST(Ico, BitmapIcon) {
  const LoadResult r = Load(MakeIco({{32, 32, 32, MakeIconDib(32, 32, 32)}}));
  EXPECT_EQ(r.format, PictureFormat::Ico);
  // The format value is set, yet FormatName has no name of its own for it.
  EXPECT_EQ(FormatName(r.format), "unknown");
  ExpectTrueColorPattern(r, 32, 32);
}

TEST(Ico, TakesTheLargestImage) {
  // The largest image stands in the middle, so taking the first or the last entry would fail, and
  // its unequal sides would show swapped dimensions.
  const LoadResult r = Load(MakeIco({{16, 16, 8, MakeIconDib(16, 16, 8)},
                                     {48, 40, 24, MakeIconDib(48, 40, 24)},
                                     {32, 32, 4, MakeIconDib(32, 32, 4)}}));
  ExpectTrueColorPattern(r, 48, 40);
}

TEST(Ico, PaletteIconStaysPalette) {
  ExpectIndexPattern(Load(MakeIco({{16, 16, 4, MakeIconDib(16, 16, 4)}})), 16, 16, 4, 16);
}

TEST(Ico, PngInside) {
  PngLayout png;
  png.width = 64;
  png.height = 64;
  // The PNG is the larger entry and must win over the bitmap. The result is still reported as ICO,
  // not as PNG.
  const LoadResult r = Load(MakeIco({{16, 16, 8, MakeIconDib(16, 16, 8)}, {64, 64, 32, MakePng(png)}}));
  EXPECT_EQ(r.format, PictureFormat::Ico);
  ExpectTrueColorPattern(r, 64, 64);
}

// Transparent icon pixels are laid over white: the alpha of 32-bit pixels,
// else the AND mask (also under 32-bit pixels whose alpha is all 0).
TEST(Ico, TransparencyOverWhite) {
  struct Case {
    int bpp;
    IconTransparency transparency;
  };
  for (const Case c : {Case{32, IconTransparency::Alpha}, Case{32, IconTransparency::UnfilledAlpha},
                       Case{24, IconTransparency::Mask}, Case{8, IconTransparency::Mask},
                       Case{4, IconTransparency::Mask}}) {
    SCOPED_TRACE(::testing::Message() << c.bpp << " bits, case " << static_cast<int>(c.transparency));
    const LoadResult r = Load(MakeIco({{16, 16, c.bpp, MakeIconDib(16, 16, c.bpp, c.transparency)}}));
    ASSERT_TRUE(r.ok()) << r.message();
    // Even the 4 and 8 bit icons must come back as true colour here, whereas
    // PaletteIconStaysPalette expects indices.
    ASSERT_TRUE(r.picture.IsTrueColor());
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const Bgr stored = c.bpp > 8 ? PatternColor(x, y) : PatternPalette(1 << c.bpp)[PatternIndex(x, y, 1 << c.bpp)];
        const uint8_t a = PatternAlpha(x, y);
        // The mask has one bit per pixel, so alphas 128 and 255 both count as opaque there and
        // only 0 turns white. With real alpha, 128 gives a blend.
        const Bgr want = c.transparency == IconTransparency::Alpha ? ExpectedOverWhite(stored, a)
                         : a == 0                                   ? kWhite
                                                                    : stored;
        ASSERT_EQ(TopColor(r.picture, x, y), want) << x << "," << y;
      }
    }
  }
  // A PNG inside an icon keeps the PNG decoder's transparency.
  PngLayout png;
  png.width = png.height = 20;
  png.colorType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
  ExpectPatternOverWhite(Load(MakeIco({{20, 20, 32, MakePng(png)}})), 20, 20);
}

TEST(Ico, MissingMaskIsRefused) {
  Bytes dib = MakeIconDib(16, 16, 24);
  // A 16 pixel wide mask has 4 bytes per row, 64 in all. Cutting 10 leaves the colour pixels whole
  // and the mask short.
  dib.resize(dib.size() - 10);
  const LoadResult r = Load(MakeIco({{16, 16, 24, dib}}));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Ico);
}

// --- TGA ----------------------------------------------------------------

TEST(Tga, TrueColorTypes) {
  // Type 2 is plain true colour, type 10 the same in run-length packets.
  for (int type : {2, 10}) {
    for (int bits : {15, 16, 24, 32}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " bits " << bits);
      TgaLayout s;
      s.imageType = type;
      s.bits = bits;
      s.width = 9;
      s.height = 4;
      const LoadResult r = Load(MakeTga(s));
      EXPECT_EQ(r.format, PictureFormat::Tga);
      // With 15 and 16 bits the file holds 5 bits per channel; 24 and 32 bits must match exactly.
      ExpectTrueColorPattern(r, 9, 4, bits <= 16 ? Quantize555 : nullptr);
    }
  }
}

// An alpha channel lays the picture over white, as the header's attribute
// bits and a TGA 2.0 extension area say; an alpha all 0 is taken for none.
TEST(Tga, AlphaOverWhite) {
  enum class Want { Straight, Premultiplied, Opaque, AlphaBitOnly };
  struct Case {
    const char* name;
    int bits;
    int attributeType;  // -1: no extension area
    Want want;
  };
  const Case cases[] = {
      {"32-bit", 32, -1, Want::Straight},
      {"32-bit, extension: straight", 32, 3, Want::Straight},
      {"32-bit, extension: premultiplied", 32, 4, Want::Premultiplied},
      {"32-bit, extension: no alpha", 32, 0, Want::Opaque},
      {"32-bit, extension: undefined alpha", 32, 2, Want::Opaque},
      {"16-bit, alpha bit", 16, -1, Want::AlphaBitOnly},
  };
  for (const Case& c : cases) {
    for (int type : {2, 10}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", type " << type);
      TgaLayout s;
      s.imageType = type;
      s.bits = c.bits;
      s.width = 7;
      s.height = 4;
      s.patternAlpha = true;
      s.attributeType = c.attributeType;
      const LoadResult r = Load(MakeTga(s));
      ASSERT_TRUE(r.ok()) << r.message();
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 7; ++x) {
          const Bgr stored = c.bits == 16 ? Quantize555(PatternColor(x, y)) : PatternColor(x, y);
          const uint8_t a = PatternAlpha(x, y);
          // Starts as the Opaque answer; each case below replaces it if it applies.
          Bgr want = stored;
          if (c.want == Want::Straight) want = ExpectedOverWhite(stored, a);
          // The single bit is set for alphas of 128 and more, so of the pattern's 0, 128 and 255
          // only 0 is transparent.
          if (c.want == Want::AlphaBitOnly && a < 128) want = kWhite;
          if (c.want == Want::Premultiplied) {
            // Premultiplied colours only gain the white that alpha leaves over. The pattern's
            // colours are not scaled down by alpha, so sums can pass 255 and are capped: with
            // alpha 128, 10 gives 137, but 200 gives 327, hence 255.
            auto over = [a](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + 255 - a)); };
            want = Bgr{over(stored.b), over(stored.g), over(stored.r)};
          }
          ASSERT_EQ(TopColor(r.picture, x, y), want) << x << "," << y;
        }
      }
    }
  }
  // Every alpha 0: the writer never filled it; the colours stand.
  TgaLayout unfilled;
  unfilled.bits = 32;
  Bytes file = MakeTga(unfilled);
  // The first alpha byte lies 3 bytes into the first pixel, after the 18 byte header. That holds
  // only for an uncompressed file without an id text.
  for (size_t at = 18 + 3; at < file.size(); at += 4) file[at] = 0;
  ExpectTrueColorPattern(Load(file), 5, 3);
}

TEST(Tga, Orientations) {
  for (bool topDown : {false, true}) {
    for (bool rightToLeft : {false, true}) {
      SCOPED_TRACE(::testing::Message() << topDown << rightToLeft);
      TgaLayout s;
      s.topDown = topDown;
      s.rightToLeft = rightToLeft;
      s.imageType = 10;
      // The nine id bytes lie between header and pixels, so a loader that ignored the id length
      // would start reading too early.
      s.id = "cartfolio";
      ExpectTrueColorPattern(Load(MakeTga(s)), 5, 3);
    }
  }
}

TEST(Tga, ColourMapped) {
  for (int type : {1, 9}) {
    for (int mapBits : {16, 24, 32}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " map bits " << mapBits);
      TgaLayout s;
      s.imageType = type;
      s.bits = 8;
      // The file stores only entries 4 to 11, and pixels use those numbers. The loader has to
      // place the first stored entry at index 4, not 0.
      s.mapFirst = 4;
      s.mapLength = 8;
      s.mapBits = mapBits;
      const LoadResult r = Load(MakeTga(s));
      ASSERT_TRUE(r.ok()) << r.message();
      ASSERT_EQ(r.picture.Bpp(), 8);
      const std::vector<Bgr> full = PatternPalette(256);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
          const int index = 4 + PatternIndex(x, y, 8);
          EXPECT_EQ(TopIndex(r.picture, x, y), index);
          EXPECT_EQ(TopColor(r.picture, x, y), mapBits == 16 ? Quantize555(full[index]) : full[index]);
        }
      }
    }
  }
}

TEST(Tga, GreyBecomesGreyPalette) {
  for (int type : {3, 11}) {
    TgaLayout s;
    s.imageType = type;
    s.bits = 8;
    const LoadResult r = Load(MakeTga(s));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_TRUE(r.picture.IsGrayPalette());
    for (int y = 0; y < 3; ++y) {
      // With a grey palette the index is the grey level itself, and MakeTga stores the pattern's
      // green channel as grey.
      for (int x = 0; x < 5; ++x) EXPECT_EQ(TopIndex(r.picture, x, y), PatternColor(x, y).g);
    }
  }
}

TEST(Tga, InconsistentHeadersAreNotTga) {
  // TGA has no signature at its start, so the loader must judge by whether the header fields
  // agree. Each case spoils one byte of a good header.
  Bytes b = MakeTga({});
  b[1] = 1;  // a colour map announced with no map fields
  EXPECT_FALSE(Load(b).ok());
  b = MakeTga({});
  b[16] = 12;  // bits per pixel
  EXPECT_FALSE(Load(b).ok());
  b = MakeTga({});
  b[2] = 4;  // image type
  EXPECT_EQ(Load(b).message(), "unrecognised picture format");
}

// --- PCX ----------------------------------------------------------------

TEST(Pcx, TwentyFourBit) {
  for (bool rle : {true, false}) {
    PcxLayout s;
    s.bits = 8;
    s.planes = 3;
    s.rle = rle;
    // Seven bytes per plane are padded to eight, so the loader must skip one byte after each plane
    // of each line.
    s.width = 7;
    const LoadResult r = Load(MakePcx(s));
    EXPECT_EQ(r.format, PictureFormat::Pcx);
    ExpectTrueColorPattern(r, 7, 3);
  }
  PcxLayout s;
  // MakePcx fills the fourth plane with 0x77, which must leave the colours alone.
  s.planes = 4;  // with a fourth (alpha) plane
  ExpectTrueColorPattern(Load(MakePcx(s)), 5, 3);
}

TEST(Pcx, EightBitWithPalette) {
  PcxLayout s;
  s.width = 33;
  s.height = 9;
  ExpectIndexPattern(Load(MakePcx(s)), 33, 9, 8, 256);
}

TEST(Pcx, EightBitWithoutPaletteIsRefused) {
  Bytes b = MakePcx({});
  // Removes the whole trailing palette: one marker byte and 256 entries of 3 bytes, 769 in all.
  b.resize(b.size() - 769);
  const LoadResult r = Load(b);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Pcx);
}

TEST(Pcx, FewColours) {
  struct Case {
    int bits, planes, bpp, colors;
  };
  // Depth and planes multiply to the bits of an index. The four-colour forms, 2x1 and 1x2, are
  // expected back at 4 bits per pixel.
  for (const Case c : {Case{1, 1, 1, 2}, Case{1, 4, 4, 16}, Case{4, 1, 4, 16}, Case{2, 1, 4, 4}, Case{1, 2, 4, 4}}) {
    SCOPED_TRACE(::testing::Message() << c.bits << "x" << c.planes);
    PcxLayout s;
    s.bits = c.bits;
    s.planes = c.planes;
    s.width = 13;
    s.height = 4;
    ExpectIndexPattern(Load(MakePcx(s)), 13, 4, c.bpp, c.colors);
  }
}

TEST(Pcx, Version3UsesTheEgaPalette) {
  PcxLayout s;
  // MakePcx writes the pattern palette into the header whatever the version. Its entry 1 would be
  // 36, 74, 242, so the values below show that the header's palette was passed over.
  s.bits = 4;
  s.version = 3;
  const LoadResult r = Load(MakePcx(s));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.picture.Palette()[1], (Bgr{170, 0, 0}));  // blue
  EXPECT_EQ(r.picture.Palette()[14], (Bgr{85, 255, 255}));  // yellow
}

// --- WBMP ---------------------------------------------------------------

TEST(Wbmp, OneBitBlackAndWhite) {
  // 200 needs more than 7 bits and is written as 0x81 0x48, that is 1 * 128 + 72.
  const LoadResult r = Load(MakeWbmp(200, 3));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, PictureFormat::Wbmp);
  EXPECT_EQ(FormatName(r.format), "unknown");
  EXPECT_EQ(r.picture.Width(), 200);  // a two-byte width
  EXPECT_EQ(r.picture.Bpp(), 1);
  EXPECT_EQ(r.picture.Palette()[0], (Bgr{0, 0, 0}));
  EXPECT_EQ(r.picture.Palette()[1], (Bgr{255, 255, 255}));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(TopIndex(r.picture, x, y), PatternIndex(x, y, 2));
  }
}

TEST(Wbmp, TrailingBytesAreNotWbmp) {
  Bytes b = MakeWbmp(10, 3);
  // The exact length is part of how WBMP is recognised: 4 header bytes and 3 rows of 2 bytes make
  // 10, and an eleventh must be refused.
  b.push_back(0);
  EXPECT_FALSE(Load(b).ok());
}

}  // namespace
}  // namespace cartfolio
