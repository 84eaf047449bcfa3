/*
 * Builds small picture files in memory and checks what the loader makes of them against the same
 * formulas. The pattern functions depend only on their arguments, so a Make function can write a
 * pixel and an Expect function recompute it with no shared state. Pattern rows count from the top,
 * and each writer turns that into its own file order. BMP, ICO, TGA, PCX and WBMP are put together
 * byte by byte; JPEG, PNG, TIFF and GIF go through their libraries. JPEG uses the smooth picture
 * instead of the pattern.
 */
#include "fixtures.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "convert/jpeg_error.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::fixtures {

// Blue follows the column, green the row and red both, so a swapped channel, a flip or a shifted
// row shows up. Values wrap at 256: column 7 gives blue 10 + 259 = 269, stored as 13.
Bgr PatternColor(int x, int yTop) {
  return Bgr{static_cast<uint8_t>(10 + 37 * x), static_cast<uint8_t>(20 + 53 * yTop),
             static_cast<uint8_t>(200 - 17 * (x + yTop))};
}

// Diagonals cycle through transparent, half and opaque, starting with 0 at the top left corner.
uint8_t PatternAlpha(int x, int yTop) {
  return static_cast<uint8_t>((x + yTop) % 3 == 0 ? 0 : (x + yTop) % 3 == 1 ? 128 : 255);
}

// Blends over 255 and rounds to the nearest. 10 at alpha 128 gives (1280 + 32385) / 255 = 132.02,
// hence 132; alpha 0 gives 255 and alpha 255 gives the colour itself.
uint8_t ExpectedOverWhite(uint8_t c, uint8_t alpha) {
  return static_cast<uint8_t>(std::lround((c * alpha + 255.0 * (255 - alpha)) / 255.0));
}

Bgr ExpectedOverWhite(Bgr c, uint8_t alpha) {
  return Bgr{ExpectedOverWhite(c.b, alpha), ExpectedOverWhite(c.g, alpha), ExpectedOverWhite(c.r, alpha)};
}

void ExpectPatternOverWhite(const LoadResult& r, int w, int h) {
  ASSERT_TRUE(r.ok()) << r.message();
  ASSERT_EQ(r.picture.Width(), w);
  ASSERT_EQ(r.picture.Height(), h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(TopColor(r.picture, x, y), ExpectedOverWhite(PatternColor(x, y), PatternAlpha(x, y)))
          << "at " << x << "," << y << " alpha " << int{PatternAlpha(x, y)};
    }
  }
}

// Each row starts three further on than the one above. With 2 colours this is a checkerboard, with
// 16 the second row starts at 3.
uint8_t PatternIndex(int x, int yTop, int colors) { return static_cast<uint8_t>((x + 3 * yTop) % colors); }

// Entry i does not depend on n, so a short palette is the beginning of a longer one; the TGA and
// GIF writers build on that. The factors are odd, so the 256 wrapped values of a channel are all
// different.
std::vector<Bgr> PatternPalette(int n) {
  std::vector<Bgr> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    p[i] = Bgr{static_cast<uint8_t>(i * 29 + 7), static_cast<uint8_t>(i * 71 + 3), static_cast<uint8_t>(255 - i * 13)};
  }
  return p;
}

// PixelColor counts rows from the bottom: in a picture of height 3, top row 0 is its row 2.
Bgr TopColor(const Picture& p, int x, int yTop) { return p.PixelColor(x, p.Height() - 1 - yTop); }
uint8_t TopIndex(const Picture& p, int x, int yTop) { return p.RowFromTop(yTop)[x]; }

void ExpectTrueColorPattern(const LoadResult& r, int w, int h, Bgr (*quantize)(Bgr)) {
  ASSERT_TRUE(r.ok()) << r.message();
  ASSERT_EQ(r.picture.Width(), w);
  ASSERT_EQ(r.picture.Height(), h);
  ASSERT_TRUE(r.picture.IsTrueColor());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A null quantize asks for exact colours. Otherwise the expected colour first loses the same
      // bits as the file format does.
      const Bgr want = quantize != nullptr ? quantize(PatternColor(x, y)) : PatternColor(x, y);
      ASSERT_EQ(TopColor(r.picture, x, y), want) << "at " << x << "," << y;
    }
  }
}

// Overwrites bytes that already exist, low byte first; at() throws if the place lies past the end
// instead of growing the buffer.
void SetLe16(Bytes& b, size_t at, unsigned v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
void SetLe32(Bytes& b, size_t at, uint32_t v) {
  SetLe16(b, at, v & 0xFFFF);
  SetLe16(b, at + 2, v >> 16);
}

namespace {

// Red goes to bits 10 to 14, green to 5 to 9 and blue to 0 to 4. Red 200, green 20, blue 10 become
// 25, 2 and 1, packed as 0x6441.
unsigned Pack555(Bgr c) { return ((c.r >> 3u) << 10) | ((c.g >> 3u) << 5) | (c.b >> 3u); }
// Green has six bits, which moves red up by one. The same colour packs as 25, 5 and 1, giving
// 0xC8A1.
unsigned Pack565(Bgr c) { return ((c.r >> 3u) << 11) | ((c.g >> 2u) << 5) | (c.b >> 3u); }

// Packs one row of indices at `bits` per pixel, most significant bits first.
Bytes PackIndices(const std::vector<uint8_t>& indices, int bits) {
  Bytes out((indices.size() * bits + 7) / 8, 0);
  for (size_t x = 0; x < indices.size(); ++x) {
    const size_t bit = x * bits;
    // At 4 bits, pixel 0 is shifted by 4 into the high half and pixel 1 by 0 into the low half.
    // The depth must divide 8 and each index must fit it, or bits would run into a neighbour.
    out[bit / 8] = static_cast<uint8_t>(out[bit / 8] | (indices[x] << (8 - bits - bit % 8)));
  }
  return out;
}

void PadTo(Bytes& b, size_t multiple) {
  while (b.size() % multiple != 0) b.push_back(0);
}

}  // namespace

// --- BMP ----------------------------------------------------------------

Bytes MakeBmp(const BmpLayout& s) {
  const bool palette = s.bpp <= 8;
  // A colour count of 0 stands for the full table, 1 << bpp entries; above 8 bits there is none.
  const int colors = palette ? (s.paletteColors != 0 ? s.paletteColors : 1 << s.bpp) : 0;
  Bytes header;
  PutLe32(header, s.headerSize);
  // The 12 byte header ends after the depth, so compression, resolution and colour count have no
  // place in it.
  if (s.headerSize == 12) {
    PutLe16(header, static_cast<unsigned>(s.width));
    PutLe16(header, static_cast<unsigned>(s.height));
    PutLe16(header, 1);
    PutLe16(header, static_cast<unsigned>(s.bpp));
  } else {
    PutLe32(header, static_cast<uint32_t>(s.width));
    // A negative height marks rows stored from the top; the cast keeps its bit pattern, so -4 is
    // written as 0xFFFFFFFC.
    PutLe32(header, static_cast<uint32_t>(s.topDown ? -s.height : s.height));
    PutLe16(header, 1);
    PutLe16(header, static_cast<unsigned>(s.bpp));
    PutLe32(header, s.compression);
    PutLe32(header, 0);  // image size
    PutLe32(header, static_cast<uint32_t>(s.pelsPerMetre));
    PutLe32(header, static_cast<uint32_t>(s.pelsPerMetre));
    PutLe32(header, s.paletteColors != 0 ? static_cast<uint32_t>(s.paletteColors) : 0);
    PutLe32(header, 0);
    // Larger headers contain the four masks right behind the first 40 bytes and are filled with
    // zeros to their stated size, which must be at least 56 to hold them. A 40 byte header is
    // instead followed by three masks.
    if (s.headerSize > 40) {
      for (uint32_t m : s.masks) PutLe32(header, m);
      header.resize(s.headerSize, 0);
    } else if (s.compression == 3) {
      for (int i = 0; i < 3; ++i) PutLe32(header, s.masks[i]);
    }
  }
  if (palette) {
    for (const Bgr& c : PatternPalette(colors)) {
      header.push_back(c.b);
      header.push_back(c.g);
      header.push_back(c.r);
      if (s.headerSize != 12) header.push_back(0);
    }
  }

  Bytes pixels;
  if (s.compression == 1 || s.compression == 2) {
    // Taken as given, with no check against width and height, so that tests can pass data that is
    // cut short.
    pixels = s.rleData;
  } else {
    for (int i = 0; i < s.height; ++i) {
      // Without topDown the bottom row comes first: at height 3, file row 0 is pattern row 2.
      const int yTop = s.topDown ? i : s.height - 1 - i;
      Bytes row;
      if (palette) {
        std::vector<uint8_t> idx;
        for (int x = 0; x < s.width; ++x) idx.push_back(PatternIndex(x, yTop, colors));
        row = PackIndices(idx, s.bpp);
      } else {
        for (int x = 0; x < s.width; ++x) {
          const Bgr c = PatternColor(x, yTop);
          if (s.bpp == 24) {
            row.insert(row.end(), {c.b, c.g, c.r});
          } else if (s.bpp == 16) {
            // The green mask alone decides on 5-6-5; with other masks, or none, the pixel is
            // packed as 5-5-5.
            PutLe16(row, s.compression == 3 && s.masks[1] == 0x07E0 ? Pack565(c) : Pack555(c));
          } else if (s.compression == 3) {  // 32 with masks: fields of R, G, B at the masks
            uint32_t v = 0;
            const uint8_t ch[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
              // Finds the lowest set bit of the mask, where the channel's 8 bits begin: 0x00FF0000
              // gives 16. The first three masks must not be 0, or no bit would be found.
              int shift = 0;
              while (((s.masks[k] >> shift) & 1) == 0) ++shift;
              v |= static_cast<uint32_t>(ch[k]) << shift;
            }
            // Puts 0x40 into the alpha field if there is one, so that a loader which applied it
            // would give visibly different colours.
            v |= s.masks[3] & 0x40404040u;
            PutLe32(row, v);
          } else {
            row.insert(row.end(), {c.b, c.g, c.r, 0x40});
          }
        }
      }
      // BMP rows fill whole groups of four bytes: five 24-bit pixels take 15 bytes and get one
      // more.
      PadTo(row, 4);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
  }

  Bytes file = {'B', 'M'};
  PutLe32(file, static_cast<uint32_t>(14 + header.size() + pixels.size()));
  PutLe32(file, 0);
  // Where the pixels begin: after the file header of 14 bytes, the info header, and any masks and
  // palette.
  PutLe32(file, static_cast<uint32_t>(14 + header.size()));
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

Bytes MakeIconDib(int width, int height, int bpp, IconTransparency transparency) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bpp = bpp;
  Bytes bmp = MakeBmp(layout);
  // An image in an icon starts at the info header, so the file header goes.
  Bytes dib(bmp.begin() + 14, bmp.end());
  // Icon bitmaps state the height of the colour rows and the mask rows together, so 32 is written
  // as 64.
  SetLe32(dib, 8, static_cast<uint32_t>(2 * height));
  if (bpp == 32) {  // the fourth byte of each pixel is its alpha
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < width; ++x) {
        // 40 header bytes, then 4 bytes per pixel, which need no row padding; 3 reaches the alpha
        // byte. Rows are stored from the bottom, hence the flipped row in the pattern calls.
        const size_t at = 40 + (static_cast<size_t>(row) * width + x) * 4 + 3;
        dib[at] = transparency == IconTransparency::Alpha ? PatternAlpha(x, height - 1 - row)
                  : transparency == IconTransparency::UnfilledAlpha ? 0 : 255;
      }
    }
  }
  // Mask rows have one bit per pixel and round up to 32 bits: 4 bytes at width 16, 8 bytes at
  // width 48.
  const size_t maskRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t maskStart = dib.size();
  dib.insert(dib.end(), maskRow * static_cast<size_t>(height), 0);
  // With Alpha the mask stays all 0, so the transparency can only come from the fourth bytes. For
  // UnfilledAlpha the mask is the only source.
  if (transparency != IconTransparency::Opaque && transparency != IconTransparency::Alpha) {
    for (int row = 0; row < height; ++row) {  // set bits where PatternAlpha is 0
      for (int x = 0; x < width; ++x) {
        // A set bit means transparent, and the leftmost pixel has the highest bit: x = 10 sets
        // 0x20 in the second byte.
        if (PatternAlpha(x, height - 1 - row) == 0) dib[maskStart + row * maskRow + x / 8] |= 0x80 >> (x % 8);
      }
    }
  }
  return dib;
}

// --- ICO ----------------------------------------------------------------

Bytes MakeIco(const std::vector<IcoImage>& images) {
  Bytes file;
  PutLe16(file, 0);
  PutLe16(file, 1);
  PutLe16(file, static_cast<unsigned>(images.size()));
  // The images follow the 6 byte header and 16 bytes per entry, so with two images the first
  // begins at 38.
  size_t offset = 6 + 16 * images.size();
  for (const IcoImage& im : images) {
    // One byte cannot hold 256, so the format writes that size as 0.
    file.push_back(static_cast<uint8_t>(im.width >= 256 ? 0 : im.width));
    file.push_back(static_cast<uint8_t>(im.height >= 256 ? 0 : im.height));
    file.push_back(0);
    file.push_back(0);
    PutLe16(file, 1);
    PutLe16(file, static_cast<unsigned>(im.bpp));
    PutLe32(file, static_cast<uint32_t>(im.data.size()));
    PutLe32(file, static_cast<uint32_t>(offset));
    offset += im.data.size();
  }
  for (const IcoImage& im : images) file.insert(file.end(), im.data.begin(), im.data.end());
  return file;
}

// --- TGA ----------------------------------------------------------------

Bytes MakeTga(const TgaLayout& s) {
  const bool mapped = s.imageType == 1 || s.imageType == 9;
  const bool gray = s.imageType == 3 || s.imageType == 11;
  // The run-length types are the plain ones plus 8: 9, 10 and 11 for 1, 2 and 3.
  const bool rle = s.imageType >= 9;
  const int mapLength = mapped ? (s.mapLength != 0 ? s.mapLength : 16) : 0;
  Bytes file;
  file.push_back(static_cast<uint8_t>(s.id.size()));
  file.push_back(mapped ? 1 : 0);
  file.push_back(static_cast<uint8_t>(s.imageType));
  PutLe16(file, mapped ? static_cast<unsigned>(s.mapFirst) : 0);
  PutLe16(file, static_cast<unsigned>(mapLength));
  file.push_back(static_cast<uint8_t>(mapped ? s.mapBits : 0));
  PutLe16(file, 0);
  PutLe16(file, 0);
  PutLe16(file, static_cast<unsigned>(s.width));
  PutLe16(file, static_cast<unsigned>(s.height));
  file.push_back(static_cast<uint8_t>(s.bits));
  const int alphaBits = s.bits == 32 ? 8 : s.bits == 16 ? 1 : 0;
  // The low bits state how many alpha bits a pixel has; 0x20 says that the top row comes first and
  // 0x10 that rows run from the right.
  file.push_back(static_cast<uint8_t>(alphaBits | (s.topDown ? 0x20 : 0) | (s.rightToLeft ? 0x10 : 0)));
  file.insert(file.end(), s.id.begin(), s.id.end());
  const std::vector<Bgr> full = PatternPalette(256);
  for (int i = 0; i < mapLength; ++i) {
    // Entries are picked by their final index, so a pixel value means the same entry of the full
    // palette whatever mapFirst is. mapFirst + mapLength must not pass 256.
    const Bgr c = full[s.mapFirst + i];
    if (s.mapBits == 24 || s.mapBits == 32) {
      file.insert(file.end(), {c.b, c.g, c.r});
      if (s.mapBits == 32) file.push_back(0xFF);
    } else {
      PutLe16(file, Pack555(c) | 0x8000);
    }
  }

  // The pixel stream in file order.
  std::vector<Bytes> stream;
  for (int r = 0; r < s.height; ++r) {
    // Walks the pixels as the file stores them and asks which pattern position each one shows, so
    // all four orientations decode to the same picture.
    const int yTop = s.topDown ? r : s.height - 1 - r;
    for (int c = 0; c < s.width; ++c) {
      const int x = s.rightToLeft ? s.width - 1 - c : c;
      Bytes px;
      if (mapped) {
        px.push_back(static_cast<uint8_t>(s.mapFirst + PatternIndex(x, yTop, mapLength)));
      } else if (gray) {
        px.push_back(PatternColor(x, yTop).g);
      } else {
        const Bgr col = PatternColor(x, yTop);
        const uint8_t a = s.patternAlpha ? PatternAlpha(x, yTop) : 255;
        if (s.bits == 24) px = {col.b, col.g, col.r};
        else if (s.bits == 32) px = {col.b, col.g, col.r, a};
        else PutLe16(px, Pack555(col) | (s.bits == 16 && a >= 128 ? 0x8000u : 0u));
      }
      stream.push_back(px);
    }
  }
  if (!rle) {
    for (const Bytes& px : stream) file.insert(file.end(), px.begin(), px.end());
  } else {
    // Packets across row ends; every third pixel a run packet (of one or of
    // its repeats), the others in literal packets.
    size_t i = 0;
    // For 15 pixels with no repeats, pixel 0 is a run of one, pixels 1 and 2 a literal packet,
    // pixel 3 a run again. At width 5 the literal packet of pixels 4 and 5 crosses a row end.
    while (i < stream.size()) {
      if (i % 3 == 0) {
        size_t n = 1;
        while (i + n < stream.size() && n < 128 && stream[i + n] == stream[i]) ++n;
        // The top bit marks a run and the rest is the count less one, so 128 pixels are the most
        // one packet holds.
        file.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
        file.insert(file.end(), stream[i].begin(), stream[i].end());
        i += n;
      } else {
        size_t n = 1;
        while (i + n < stream.size() && n < 128 && (i + n) % 3 != 0) ++n;
        // A literal packet has the top bit clear and stops before the next index divisible by
        // three, where a run packet is due.
        file.push_back(static_cast<uint8_t>(n - 1));
        for (size_t k = 0; k < n; ++k) file.insert(file.end(), stream[i + k].begin(), stream[i + k].end());
        i += n;
      }
    }
  }
  if (s.attributeType >= 0) {
    // A TGA 2.0 extension area (495 bytes, the attributes type last) and the footer.
    const size_t extension = file.size();
    file.resize(extension + 495, 0);
    // The area starts with its own size.
    SetLe16(file, extension, 495);
    file[extension + 494] = static_cast<uint8_t>(s.attributeType);
    // The footer is 26 bytes at the very end: the extension's offset, a developer area offset of 0
    // for none, and an 18 byte signature whose last byte is the string's terminating zero.
    PutLe32(file, static_cast<uint32_t>(extension));
    PutLe32(file, 0);
    const char footer[18] = "TRUEVISION-XFILE.";
    file.insert(file.end(), footer, footer + 18);
  }
  return file;
}

// --- PCX ----------------------------------------------------------------

Bytes MakePcx(const PcxLayout& s) {
  Bytes file(128, 0);
  file[0] = 0x0A;
  file[1] = static_cast<uint8_t>(s.version);
  file[2] = s.rle ? 1 : 0;
  file[3] = static_cast<uint8_t>(s.bits);
  // The header gives the window's last column and row, not its size, and its first corner stays 0,
  // 0.
  SetLe16(file, 8, static_cast<unsigned>(s.width - 1));
  SetLe16(file, 10, static_cast<unsigned>(s.height - 1));
  SetLe16(file, 12, 72);
  SetLe16(file, 14, 72);
  const std::vector<Bgr> header = PatternPalette(16);
  for (int i = 0; i < 16; ++i) {
    file[16 + 3 * i] = header[i].r;
    file[17 + 3 * i] = header[i].g;
    file[18 + 3 * i] = header[i].b;
  }
  file[65] = static_cast<uint8_t>(s.planes);
  size_t bytesPerLine = (static_cast<size_t>(s.width) * s.bits + 7) / 8;
  // Lines are kept at an even number of bytes per plane: 33 pixels of 8 bits take 34.
  bytesPerLine += bytesPerLine & 1;
  SetLe16(file, 66, static_cast<unsigned>(bytesPerLine));
  SetLe16(file, 68, 1);

  // Stays 0 for true colour, which uses no indices; this also avoids shifting by 32 when there are
  // four planes of 8 bits.
  const int colors = s.bits * s.planes >= 24 ? 0 : 1 << (s.bits * s.planes);
  for (int y = 0; y < s.height; ++y) {
    Bytes line;
    for (int plane = 0; plane < s.planes; ++plane) {
      Bytes part;
      if (s.bits == 8 && s.planes >= 3) {
        for (int x = 0; x < s.width; ++x) {
          const Bgr c = PatternColor(x, y);
          // Each line holds a full plane of red, then green, then blue. A fourth plane gets a
          // constant that should not show in the picture.
          part.push_back(plane == 0 ? c.r : plane == 1 ? c.g : plane == 2 ? c.b : 0x77);
        }
      } else {
        std::vector<uint8_t> idx;
        for (int x = 0; x < s.width; ++x) {
          const uint8_t index = PatternIndex(x, y, colors);
          // With several planes, plane k carries bit k of the index: 5 puts 1, 0, 1, 0 into planes
          // 0 to 3.
          idx.push_back(s.planes == 1 ? index : static_cast<uint8_t>((index >> plane) & 1));
        }
        part = PackIndices(idx, s.bits);
      }
      part.resize(bytesPerLine, 0);
      line.insert(line.end(), part.begin(), part.end());
    }
    if (!s.rle) {
      file.insert(file.end(), line.begin(), line.end());
      continue;
    }
    // Runs may pass from one plane into the next, but stop at the end of the line because each
    // line is encoded by itself.
    for (size_t i = 0; i < line.size();) {
      size_t n = 1;
      while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
      // Bytes from 0xC0 up would be read as a count, so even a single one needs a count in front:
      // 0xC5 is written as 0xC1 0xC5. Six bits are left for the count, hence the limit of 63.
      if (n > 1 || line[i] >= 0xC0) {
        file.push_back(static_cast<uint8_t>(0xC0 | n));
      }
      file.push_back(line[i]);
      i += n;
    }
  }
  // The 256 colour palette does not fit the header and goes at the end, behind a marker byte.
  if (s.bits == 8 && s.planes == 1) {
    file.push_back(0x0C);
    for (const Bgr& c : PatternPalette(256)) file.insert(file.end(), {c.r, c.g, c.b});
  }
  return file;
}

// --- WBMP ---------------------------------------------------------------

namespace {
// Writes 7 bits per byte, highest group first, with the top bit set on all but the last. The
// groups come out lowest first, so they are collected and then written backwards: 200 gives 0x81
// 0x48. Five groups are enough for 32 bits, and 0 still yields one byte.
void PutUintVar(Bytes& b, uint32_t v) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) b.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
  b.push_back(groups[0]);
}
}  // namespace

Bytes MakeWbmp(int width, int height) {
  Bytes file = {0, 0};
  PutUintVar(file, static_cast<uint32_t>(width));
  PutUintVar(file, static_cast<uint32_t>(height));
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> idx;
    for (int x = 0; x < width; ++x) idx.push_back(PatternIndex(x, y, 2));
    // Rows end at the next whole byte, with no further padding: 10 pixels take 2 bytes.
    Bytes row = PackIndices(idx, 1);
    file.insert(file.end(), row.begin(), row.end());
  }
  return file;
}

// --- JPEG ---------------------------------------------------------------

Bgr SmoothColor(int x, int yTop) {
  return Bgr{128, static_cast<uint8_t>(std::min(255, yTop * 8)), static_cast<uint8_t>(std::min(255, x * 6))};
}

Bytes MakeJpeg(const JpegLayout& s) {
  jpeg_compress_struct c{};
  JpegErrorManager err;
  c.err = UseJpegErrorManager(err);
  // Starts as null so that libjpeg allocates the buffer itself, and so that free is harmless if
  // encoding fails before that.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  std::vector<uint8_t> row;  // before setjmp, which a failure returns to
  // Encoder errors jump back to here with a non-zero value. The clean-up then runs and the failure
  // leaves as an exception.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    free(out);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + err.message);
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = static_cast<JDIMENSION>(s.width);
  c.image_height = static_cast<JDIMENSION>(s.height);
  c.input_components = s.components;
  c.in_color_space = s.components == 1 ? JCS_GRAYSCALE : s.components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  // Has to follow jpeg_set_defaults, which picks a colour space of its own, and precede the
  // sampling factors, since choosing a colour space fills in comp_info again.
  if (s.components == 4 && s.ycck) jpeg_set_colorspace(&c, JCS_YCCK);
  jpeg_set_quality(&c, s.quality, TRUE);
  if (s.components >= 3) {
    c.comp_info[0].h_samp_factor = s.lumaH;
    c.comp_info[0].v_samp_factor = s.lumaV;
  }
  // The scan script is made from the components and colour space, so those must be settled by now.
  if (s.progressive) jpeg_simple_progression(&c);
  c.arith_code = s.arithmetic ? TRUE : FALSE;
  c.write_JFIF_header = s.writeJfif ? TRUE : FALSE;
  c.density_unit = static_cast<UINT8>(s.densityUnit);
  c.X_density = static_cast<UINT16>(s.densityX);
  c.Y_density = static_cast<UINT16>(s.densityY);
  jpeg_start_compress(&c, TRUE);
  row.resize(static_cast<size_t>(s.width) * s.components);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < s.width; ++x) {
      const Bgr col = SmoothColor(x, y);
      uint8_t* p = row.data() + static_cast<size_t>(x) * s.components;
      if (s.components == 1) {
        p[0] = col.g;
      } else if (s.components == 3) {
        p[0] = col.r, p[1] = col.g, p[2] = col.b;
      } else {  // Adobe-style inverted CMYK of the colour: C=R, M=G, Y=B, K=255 (no black)
        p[0] = col.r, p[1] = col.g, p[2] = col.b, p[3] = 255;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The buffer and its size are final only after jpeg_finish_compress. The bytes are copied before
  // the buffer is freed.
  Bytes file(out, out + outSize);
  jpeg_destroy_compress(&c);
  free(out);
  return file;
}

Bytes WithRepeatedFirstScan(const Bytes& jpeg, int copies) {
  // The first scan (the DC coefficients, whose decode does not depend on
  // what came before) runs from its SOS marker to the next marker that is
  // neither a stuffed byte nor a restart.
  size_t start = 0;
  while (start + 1 < jpeg.size() && !(jpeg[start] == 0xFF && jpeg[start + 1] == 0xDA)) ++start;
  // Skips the SOS marker itself, which would otherwise end the search at once.
  size_t end = start + 2;
  while (end + 1 < jpeg.size() &&
         !(jpeg[end] == 0xFF && jpeg[end + 1] != 0x00 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7))) {
    ++end;
  }
  // Keeps everything up to the end of the first scan, so with the copies added the result holds
  // that scan copies + 1 times. The input must contain an SOS marker.
  Bytes file(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  for (int i = 0; i < copies; ++i) {
    file.insert(file.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(start),
                jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  }
  file.insert(file.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(end), jpeg.end());
  return file;
}

// --- PNG ----------------------------------------------------------------

namespace {
void PngWrite(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Nothing to flush, since PngWrite appends at once. It is still passed, because libpng would use
// its own stdio flush in place of a null one.
void PngFlush(png_structp) {}
}  // namespace

Bytes MakePng(const PngLayout& s) {
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, where the writer is released before the exception
  // is thrown.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &file, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.bitDepth,
               s.colorType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  std::vector<png_byte> alpha;
  if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
    for (const Bgr& c : PatternPalette(s.paletteColors)) plte.push_back(png_color{c.r, c.g, c.b});
    png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
    if (s.transparentIndex >= 0) {
      // The list covers entries 0 up to the transparent one, and later entries count as opaque:
      // index 3 gives 255, 255, 255, 0.
      alpha.assign(static_cast<size_t>(s.transparentIndex) + 1, 255);
      alpha[s.transparentIndex] = 0;
      png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
  } else if (s.transparentColor) {
    png_color_16 t{};
    // 16-bit samples are written below as the same byte twice, so the key colour must be scaled
    // the same way to match: 200 * 257 is 0xC8C8.
    const unsigned k = s.bitDepth == 16 ? 257 : 1;
    if (s.colorType == PNG_COLOR_TYPE_GRAY) {
      // Green stands for grey here because the grey samples below are taken from green too.
      t.gray = static_cast<png_uint_16>(s.transparent.g * k);
    } else {
      t.red = static_cast<png_uint_16>(s.transparent.r * k);
      t.green = static_cast<png_uint_16>(s.transparent.g * k);
      t.blue = static_cast<png_uint_16>(s.transparent.b * k);
    }
    png_set_tRNS(png, info, nullptr, 0, &t);
  }
  if (s.pixelsPerMetre != 0) png_set_pHYs(png, info, s.pixelsPerMetre, s.pixelsPerMetre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  // Lets the rows below hold one byte per sample at any small depth; libpng packs them into bits.
  if (s.bitDepth < 8) png_set_packing(png);

  const int sampleBytes = s.bitDepth == 16 ? 2 : 1;
  // All rows are kept, since png_write_image may go through the picture several times when it is
  // interlaced.
  std::vector<Bytes> rows(static_cast<size_t>(s.height));
  for (int y = 0; y < s.height; ++y) {
    Bytes& row = rows[y];
    for (int x = 0; x < s.width; ++x) {
      const Bgr c = PatternColor(x, y);
      const uint8_t a = PatternAlpha(x, y);
      std::vector<uint8_t> samples;
      switch (s.colorType) {
        case PNG_COLOR_TYPE_PALETTE: samples = {PatternIndex(x, y, s.paletteColors)}; break;
        case PNG_COLOR_TYPE_GRAY:
          // Below 8 bits the sample is a pattern index used as a grey level, as the green channel
          // would not fit.
          samples = {s.bitDepth < 8 ? PatternIndex(x, y, 1 << s.bitDepth) : c.g};
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: samples = {c.g, a}; break;
        case PNG_COLOR_TYPE_RGB: samples = {c.r, c.g, c.b}; break;
        default: samples = {c.r, c.g, c.b, a}; break;
      }
      for (uint8_t v : samples) {
        row.push_back(v);
        if (sampleBytes == 2) row.push_back(v);  // v * 257: scales back to v exactly
      }
    }
  }
  std::vector<png_bytep> pointers;
  // Taken only after every row is filled, because a growing row can move its bytes and leave the
  // pointer stale.
  for (Bytes& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

// --- TIFF ---------------------------------------------------------------

namespace {
// A growing buffer with a position, handed to libtiff as its file handle. The callbacks below
// share it.
struct MemFile {
  Bytes data;
  toff_t pos = 0;
};
tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemFile*>(h);
  // A position past the end leaves nothing to read, and near the end fewer bytes than asked for
  // are returned.
  const toff_t avail = f->pos < f->data.size() ? f->data.size() - f->pos : 0;
  const toff_t k = std::min<toff_t>(avail, static_cast<toff_t>(n));
  std::memcpy(buf, f->data.data() + f->pos, k);
  f->pos += k;
  return static_cast<tmsize_t>(k);
}
tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemFile*>(h);
  // Writing past the end grows the buffer; any gap left by an earlier seek is filled with zeros.
  if (f->pos + n > f->data.size()) f->data.resize(f->pos + n);
  std::memcpy(f->data.data() + f->pos, buf, static_cast<size_t>(n));
  f->pos += n;
  return n;
}
toff_t MemSeek(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemFile*>(h);
  if (whence == SEEK_SET) f->pos = off;
  else if (whence == SEEK_CUR) f->pos += off;
  else f->pos = f->data.size() + off;
  return f->pos;
}
// Frees nothing: the MemFile belongs to MakeTiff, which still needs its data after closing.
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return static_cast<MemFile*>(h)->data.size(); }
// 0 tells libtiff that the file cannot be mapped, so it uses the read callback.
int MemMap(thandle_t, void**, toff_t*) { return 0; }
void MemUnmap(thandle_t, void*, toff_t) {}
}  // namespace

Bytes MakeTiff(const TiffLayout& s) {
  MemFile mem;
  TIFF* tif = TIFFClientOpen("fixture", "w", &mem, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap);
  if (tif == nullptr) throw std::runtime_error("TIFFClientOpen failed");
  const int samples = s.palette ? 1 : s.samples;
  // The picture is stored so that, turned upright as the orientation asks,
  // it shows the pattern at s.width x s.height.
  const bool sidesSwapped = s.orientation >= 5 && s.orientation <= 8;
  // Orientations 5 to 8 include a quarter turn, so a 5 x 3 picture is stored as 3 x 5.
  const int storedW = sidesSwapped ? s.height : s.width, storedH = sidesSwapped ? s.width : s.height;
  // The reverse of StoredPosition: for each stored cell, the upright pixel that belongs there. The
  // writer goes through cells in stored order and needs this direction.
  std::vector<StoredPixel> uprightOf(static_cast<size_t>(storedW) * storedH);
  for (int yTop = 0; yTop < s.height; ++yTop) {
    for (int x = 0; x < s.width; ++x) {
      const StoredPixel at = StoredPosition(s.orientation, x, yTop, s.width, s.height);
      uprightOf[static_cast<size_t>(at.yTop) * storedW + at.x] = {x, yTop};
    }
  }
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(storedW));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(storedH));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, s.compression);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, s.orientation);
  std::vector<uint16_t> red(256), green(256), blue(256);
  if (s.palette) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    const std::vector<Bgr> pal = PatternPalette(256);
    for (int i = 0; i < 256; ++i) {
      // TIFF colour maps have 16 bits per entry; times 257 spreads 0 to 255 over the full range,
      // with 255 giving 65535.
      red[i] = static_cast<uint16_t>(pal[i].r * 257);
      green[i] = static_cast<uint16_t>(pal[i].g * 257);
      blue[i] = static_cast<uint16_t>(pal[i].b * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  }
  if (samples == 4) {
    // Says whether the fourth sample is an alpha already multiplied into the colours or one kept
    // apart. It must agree with what storedRow writes.
    const uint16_t extra[1] = {static_cast<uint16_t>(s.associatedAlpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (s.resolution > 0) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, s.resolution);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, s.resolution);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, s.resolutionUnit);
  }
  // Builds one row in stored order, for strips and tiles alike, looking up the upright pixel for
  // each cell.
  auto storedRow = [&](int r) {
    Bytes row;
    for (int storedX = 0; storedX < storedW; ++storedX) {
      const auto [x, yTop] = uprightOf[static_cast<size_t>(r) * storedW + storedX];
      const Bgr c = PatternColor(x, yTop);
      if (s.palette) row.push_back(PatternIndex(x, yTop, 256));
      else if (samples == 1) row.push_back(c.g);
      else if (samples == 4 && s.associatedAlpha) {
        const unsigned a = PatternAlpha(x, yTop);
        // Multiplies alpha in, rounding to the nearest: 200 at alpha 128 gives 25727 / 255, hence
        // 100.
        for (unsigned v : {c.r, c.g, c.b}) row.push_back(static_cast<uint8_t>((v * a + 127) / 255));
      } else {
        row.insert(row.end(), {c.r, c.g, c.b});
      }
      if (samples == 4) row.push_back(PatternAlpha(x, yTop));
    }
    return row;
  };
  if (s.tiled) {
    // TIFF wants tile sides in multiples of 16, so this is the smallest tile and even small
    // pictures can need several.
    const int tw = 16, th = 16;
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, tw);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, th);
    const size_t px = static_cast<size_t>(samples);
    Bytes tile(static_cast<size_t>(tw) * th * px);
    for (int ty = 0; ty < storedH; ty += th) {
      for (int tx = 0; tx < storedW; tx += tw) {
        // The buffer is used again for each tile. Clearing it keeps the last tile's pixels out of
        // the part of an edge tile beyond the picture: at width 20 the second tile has only 4 real
        // columns.
        std::fill(tile.begin(), tile.end(), 0);
        for (int r = 0; r < th && ty + r < storedH; ++r) {
          const Bytes row = storedRow(ty + r);
          for (int c = 0; c < tw && tx + c < storedW; ++c) {
            std::memcpy(&tile[(static_cast<size_t>(r) * tw + c) * px], &row[static_cast<size_t>(tx + c) * px], px);
          }
        }
        TIFFWriteTile(tif, tile.data(), static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), 0, 0);
      }
    }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, s.rowsPerStrip);
    for (int r = 0; r < storedH; ++r) {
      Bytes row = storedRow(r);
      TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(r), 0);
    }
  }
  // Closing writes what is still buffered and the directory, so the data is complete only after
  // this.
  TIFFClose(tif);
  return mem.data;
}

// --- GIF ----------------------------------------------------------------

namespace {
int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}
// Takes entries of the pattern palette from `shift` on, wrapping at 256. giflib makes a map only
// for a power of two colours.
ColorMapObject* MakeMap(int colors, int shift) {
  std::vector<GifColorType> entries(static_cast<size_t>(colors));
  const std::vector<Bgr> pal = PatternPalette(256);
  for (int i = 0; i < colors; ++i) {
    const Bgr c = pal[(i + shift) % 256];
    entries[i] = GifColorType{c.r, c.g, c.b};
  }
  return GifMakeMapObject(colors, entries.data());
}
}  // namespace

Bytes MakeGif(const GifLayout& s) {
  Bytes file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, GifWrite, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen failed");
  // Selects GIF89a, the version that has the control extension used for transparency.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = MakeMap(s.colors, 0);
  // The local map starts at entry 100, so the same index has another colour in each map and using
  // the wrong one shows.
  ColorMapObject* local = s.localColorMap ? MakeMap(s.colors, 100) : nullptr;
  EGifPutScreenDesc(gif, s.width, s.height, 8, 0, global);
  // A frame size of 0 stands for the whole screen.
  const int fw = s.frameWidth != 0 ? s.frameWidth : s.width;
  const int fh = s.frameHeight != 0 ? s.frameHeight : s.height;
  for (int frame = 0; frame < s.frames; ++frame) {
    // The extension applies only to the image right after it, so it is written again before each
    // frame.
    if (s.transparentIndex >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
      gcb.TransparentColor = s.transparentIndex;
      GifByteType ext[4];
      const size_t len = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    }
    EGifPutImageDesc(gif, s.frameLeft, s.frameTop, fw, fh, s.interlaced, frame == 0 ? local : nullptr);
    std::vector<int> order;
    if (s.interlaced) {
      // The four passes of an interlaced GIF. Nine rows are sent as 0 8, then 4, then 2 6, then 1
      // 3 5 7; giflib writes lines in the order given and does not sort them.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p) {
        for (int r = start[p]; r < fh; r += step[p]) order.push_back(r);
      }
    } else {
      for (int r = 0; r < fh; ++r) order.push_back(r);
    }
    for (int r : order) {
      std::vector<GifPixelType> line(static_cast<size_t>(fw));
      for (int x = 0; x < fw; ++x) {
        // The first frame shows the part of the pattern that lies under it on the screen. Later
        // frames are all index 1, so decoding the wrong frame would be noticed.
        line[x] = frame == 0 ? PatternIndex(s.frameLeft + x, s.frameTop + r, s.colors) : 1;
      }
      EGifPutLine(gif, line.data(), fw);
    }
  }
  // Closing writes the trailer, so `file` is complete only now. The maps made here are released
  // separately, as giflib works with copies of its own.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(global);
  if (local != nullptr) GifFreeMapObject(local);
  return file;
}

}  // namespace cartfolio::fixtures
