// Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and
// RLE8, bit fields, bottom-up and top-down. Also the bitmaps inside icons.
#include <algorithm>
#include <vector>

#include "convert/decode/decoders.h"

namespace cartfolio::decode {

namespace {

// Embedded JPEG and PNG (4 and 5) are known here only so that ParseHeader can refuse them with a
// message of their own rather than as an unknown compression.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                   kBiAlphaBitfields = 6;

// One colour's bit field in a 16- or 32-bit pixel. The constructor finds the lowest set bit
// (shift) and the distance from there to the highest (bits), so 0x03E0 gives shift 5 and bits 5. A
// zero mask has to return early, since the search for a set bit would never end; its channel then
// reads as 0.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(uint32_t m = 0) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    uint32_t v = mask >> shift;
    while (v != 0) {
      ++bits;
      v >>= 1;
    }
  }
  uint8_t Get(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    // Wide fields keep their top 8 bits. Narrower ones are scaled with rounding so that the
    // largest value reaches 255: in a 5-bit field, 31 becomes 255 and 16 becomes (16 * 255 + 15) /
    // 31 = 132.
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

// What ParseHeader learns from any of the header kinds, in one form for the decoders. Fields that
// a short header does not contain keep the defaults given here. Width and height are 64-bit so
// that negating the most negative 32-bit height cannot overflow.
struct DibHeader {
  uint32_t headerSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // of the colour image, positive
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  int dpiX = 0, dpiY = 0;
  uint32_t masks[3] = {0, 0, 0};
  size_t maskBytesAfterHeader = 0;  // BI_BITFIELDS masks that follow a 40-byte header
  bool core = false;                // 12-byte OS/2 1.x header: 3-byte palette entries
  // Set for a 64-byte header and for those of 16 to 39 bytes; it limits the compressions accepted
  // to none, RLE8 and RLE4.
  bool os2v2 = false;
};

// Reads and checks the header at `dib`, which starts after any file header. Every read is preceded
// by a size check, and a false return leaves `h` partly filled, with the reason in `error`. `code`
// may be null; it is touched only when a picture with positive sides is refused for its size.
bool ParseHeader(const uint8_t* dib, size_t size, bool inIcon, DibHeader& h, std::string& error,
                 ErrorCode* code = nullptr) {
  if (size < 4) {
    error = "truncated bitmap header";
    return false;
  }
  h.headerSize = Le32(dib);
  if (h.headerSize == 12) {
    if (size < 12) {
      error = "truncated bitmap header";
      return false;
    }
    h.core = true;
    h.width = Le16(dib + 4);
    h.height = Le16(dib + 6);
    h.bpp = Le16(dib + 10);
  } else if (h.headerSize >= 16 && h.headerSize <= 1024) {
    if (size < h.headerSize) {
      error = "truncated bitmap header";
      return false;
    }
    h.os2v2 = h.headerSize == 64 || (h.headerSize < 40);
    h.width = Le32s(dib + 4);
    h.height = Le32s(dib + 8);
    h.bpp = Le16(dib + 14);
    // A header may end early, so each field is read only if the header's own size covers it. With
    // 16 bytes, for instance, the bitmap counts as uncompressed, with no stated resolution and a
    // full colour table.
    if (h.headerSize >= 20) h.compression = Le32(dib + 16);
    if (h.headerSize >= 32) {
      h.dpiX = DpiFromPerMetre(Le32s(dib + 24));  // 0 for a missing or negative value
      h.dpiY = DpiFromPerMetre(Le32s(dib + 28));
    }
    if (h.headerSize >= 36) h.colorsUsed = Le32(dib + 32);
    // OS/2 headers use compression numbers 3 and 4 for other methods than Windows does, so this
    // must come before the bit field handling below.
    if (h.os2v2 && h.compression != kBiRgb && h.compression != kBiRle8 && h.compression != kBiRle4) {
      error = "OS/2 bitmap compression " + std::to_string(h.compression) + " is not supported";
      return false;
    }
    if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
      // Headers of 52 bytes or more hold the masks themselves. After a shorter one they follow as
      // extra bytes, which have to be counted because the colour table begins behind them. The
      // fourth mask of the 16-byte form is skipped but not read.
      if (h.headerSize >= 52) {
        h.masks[0] = Le32(dib + 40);
        h.masks[1] = Le32(dib + 44);
        h.masks[2] = Le32(dib + 48);
      } else {
        h.maskBytesAfterHeader = h.compression == kBiAlphaBitfields ? 16 : 12;
        if (size < h.headerSize + h.maskBytesAfterHeader) {
          error = "truncated bit masks";
          return false;
        }
        h.masks[0] = Le32(dib + h.headerSize);
        h.masks[1] = Le32(dib + h.headerSize + 4);
        h.masks[2] = Le32(dib + h.headerSize + 8);
      }
    }
  } else {
    error = "unsupported bitmap header size " + std::to_string(h.headerSize);
    return false;
  }

  if (h.height < 0) {
    h.topDown = true;
    h.height = -h.height;
  }
  if (inIcon) {
    if (h.topDown) {
      error = "top-down icon bitmap";
      return false;
    }
    // An icon's header counts the colour rows and the AND mask rows together: a 32 x 32 icon says
    // 64. Halving must precede the size check, which is about the real picture.
    h.height /= 2;
  }
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32) {
    error = "unsupported bit depth " + std::to_string(h.bpp);
    return false;
  }
  switch (h.compression) {
    case kBiRgb:
      break;
    case kBiRle8:
      if (h.bpp != 8) {
        error = "RLE8 compression needs 8 bits per pixel";
        return false;
      }
      break;
    case kBiRle4:
      if (h.bpp != 4) {
        error = "RLE4 compression needs 4 bits per pixel";
        return false;
      }
      break;
    case kBiBitfields:
    case kBiAlphaBitfields:
      if (h.bpp != 16 && h.bpp != 32) {
        error = "bit field compression needs 16 or 32 bits per pixel";
        return false;
      }
      break;
    case kBiJpeg:
    case kBiPng:
      error = "bitmaps with embedded JPEG or PNG data are not supported";
      return false;
    default:
      error = "unknown bitmap compression " + std::to_string(h.compression);
      return false;
  }
  if (inIcon && h.compression != kBiRgb && h.compression != kBiBitfields) {
    error = "compressed icon bitmap";
    return false;
  }
  if (SizeRefused(h.width, h.height, error)) {
    if (code != nullptr && h.width > 0 && h.height > 0) *code = ErrorCode::TooLarge;
    return false;
  }
  return true;
}

// Writes pixel (x, y) of file row y; rows in the file run bottom-up unless
// the header says top-down.
inline uint8_t* FileRow(Picture& p, const DibHeader& h, int64_t y) {
  // Picture::Row counts from the bottom as a bottom-up file does, so y needs no conversion in
  // either case.
  return h.topDown ? p.RowFromTop(static_cast<int>(y)) : p.Row(static_cast<int>(y));
}

// Runs the RLE commands with a cursor (x, y) in file rows. Pixels that a delta or an early end of
// line passes over are not written and keep what the new picture held. The cursor may leave the
// picture, because `put` drops what falls outside.
bool DecodeRle(const DibHeader& h, const uint8_t* data, size_t size, Picture& picture, std::string& error) {
  const int64_t w = h.width, height = h.height;
  const bool rle4 = h.compression == kBiRle4;
  int64_t x = 0, y = 0;
  size_t p = 0;
  auto put = [&](uint8_t index) {
    if (x < w && y < height) FileRow(picture, h, y)[x] = index;
    // The cursor advances even when the pixel was dropped, so that later commands still start from
    // the right column.
    ++x;
  };
  for (;;) {
    if (p + 2 > size) {
      if (y >= height) return true;  // every row is there; only the end mark is missing
      error = "truncated RLE data";
      return false;
    }
    const unsigned count = data[p], code = data[p + 1];
    p += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count && x < w; ++i) {
        // An RLE4 run alternates the two halves of its byte, the high one first: count 5 with code
        // 0x12 gives 1, 2, 1, 2, 1.
        put(rle4 ? static_cast<uint8_t>((i & 1) ? (code & 15) : (code >> 4)) : static_cast<uint8_t>(code));
      }
      continue;
    }
    if (code == 0) {  // end of line
      x = 0;
      ++y;
    } else if (code == 1) {  // end of bitmap
      return true;
    } else if (code == 2) {  // delta
      if (p + 2 > size) {
        error = "truncated RLE data";
        return false;
      }
      // A delta moves right and up the file's rows by unsigned bytes, so the cursor never goes
      // back to an earlier row.
      x += data[p];
      y += data[p + 1];
      p += 2;
    } else {  // absolute run of `code` pixels, padded to a 16-bit boundary
      const size_t bytes = rle4 ? (code + 1) / 2 : code;
      // The pixel bytes must all be there, but the padding may be missing at the end of the data,
      // hence the `min` below. Five RLE4 pixels take 3 bytes and are padded to 4; three RLE8
      // pixels likewise.
      const size_t padded = (bytes + 1) & ~size_t{1};
      if (p + bytes > size) {
        error = "truncated RLE data";
        return false;
      }
      for (unsigned i = 0; i < code; ++i) {
        const uint8_t b = data[p + (rle4 ? i / 2 : i)];
        put(rle4 ? static_cast<uint8_t>((i & 1) ? (b & 15) : (b >> 4)) : b);
      }
      p = std::min(size, p + padded);
    }
    if (y > height + 1) return true;  // everything else lies outside the picture
  }
}

// Pixels of kBytes (2 or 4) little-endian bytes, split by their bit masks.
template <int kBytes>
void MaskedRow(const uint8_t* src, uint8_t* dst, int64_t w, const Channel* channels) {
  for (int64_t x = 0; x < w; ++x, src += kBytes, dst += 3) {
    const uint32_t v = kBytes == 2 ? Le16(src) : Le32(src);
    // The channels come in the header's order of red, green, blue, while the picture stores blue
    // first.
    dst[0] = channels[2].Get(v);
    dst[1] = channels[1].Get(v);
    dst[2] = channels[0].Get(v);
  }
}

// `channels` is null for 32-bit pixels stored as plain BGRX.
void DecodeRow(const DibHeader& h, const uint8_t* src, uint8_t* dst, const Channel* channels) {
  const int64_t w = h.width;
  switch (h.bpp) {
    case 1:
    case 4:
      UnpackIndices(src, h.bpp, w, dst);
      break;
    case 8:
      std::copy(src, src + w, dst);
      break;
    case 24:
      std::copy(src, src + 3 * w, dst);
      break;
    case 16:
      MaskedRow<2>(src, dst, w, channels);
      break;
    case 32:
      if (channels != nullptr) {
        MaskedRow<4>(src, dst, w, channels);
      } else {  // BGRX: keep the colour, drop the fourth byte
        for (int64_t x = 0; x < w; ++x, dst += 3, src += 4) {
          dst[0] = src[0];
          dst[1] = src[1];
          dst[2] = src[2];
        }
      }
      break;
  }
}

}  // namespace

namespace {

// An icon's transparency, one alpha a pixel from the bottom row: the alpha
// bytes of 32-bit pixels, or (when there are none, or all are 0, which
// Windows takes for an icon without them) the AND mask, whose set bits are
// transparent.
std::vector<uint8_t> IconAlpha(const DibHeader& h, const uint8_t* data, uint64_t stride, bool alphaBytes) {
  const size_t w = static_cast<size_t>(h.width), height = static_cast<size_t>(h.height);
  std::vector<uint8_t> alpha(w * height, 255);
  bool anyAlpha = false;
  if (alphaBytes) {
    for (size_t y = 0; y < height; ++y) {
      // Row y of the file is row y from the bottom, as ParseHeader refuses top-down icons.
      const uint8_t* row = data + y * stride;
      for (size_t x = 0; x < w; ++x) {
        alpha[y * w + x] = row[4 * x + 3];
        anyAlpha = anyAlpha || row[4 * x + 3] != 0;
      }
    }
  }
  if (anyAlpha) return alpha;
  // The mask follows the colour rows directly; DecodeDibTo has already checked that both fit in
  // the data. Its rows are padded to 4 bytes like those of a 1-bit bitmap, so a width of 48 takes
  // 8 bytes.
  const uint8_t* mask = data + stride * height;
  const size_t maskStride = (w + 31) / 32 * 4;
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of the second byte. Each alpha is
      // overwritten here, including the zeros copied from the pixels above.
      const bool transparent = ((mask[y * maskStride + x / 8] >> (7 - x % 8)) & 1) != 0;
      alpha[y * w + x] = transparent ? 0 : 255;
    }
  }
  return alpha;
}

// The decode of a DIB; with `sink`, uncompressed rows go there widened to
// 24 bits instead of into `picture`, which then only carries the resolution.
// In an icon, `iconAlpha` receives its transparency (IconAlpha).
bool DecodeDibTo(const uint8_t* dib, size_t dibSize, size_t pixelOffset, bool inIcon, Picture& picture,
                 std::string& error, RowSink* sink, ErrorCode* code = nullptr,
                 std::vector<uint8_t>* iconAlpha = nullptr) {
  DibHeader h;
  if (!ParseHeader(dib, dibSize, inIcon, h, error, code)) return false;

  // The colour table.
  const size_t entryBytes = h.core ? 3 : 4;
  const size_t paletteStart = h.headerSize + h.maskBytesAfterHeader;
  size_t paletteEntries = 0;  // entries stored in the file
  if (h.bpp <= 8) {
    // A count of 0 means a full table, for example 16 entries at 4 bits.
    paletteEntries = h.colorsUsed != 0 ? h.colorsUsed : (size_t{1} << h.bpp);
  } else if (!h.core) {
    paletteEntries = h.colorsUsed;  // an optional table for display; skipped
  }
  // The count comes straight from the file; the limit keeps the sizes computed from it small.
  if (paletteEntries > 65536) {
    error = "bad colour count";
    return false;
  }
  const size_t paletteEnd = paletteStart + paletteEntries * entryBytes;
  std::vector<Bgr> palette;
  if (h.bpp <= 8) {
    // Entries beyond what the bit depth can address are not loaded, yet they still count in
    // paletteEnd. With 300 entries at 8 bits, 256 are loaded and the pixels are expected after all
    // 300.
    const size_t used = std::min(paletteEntries, size_t{1} << h.bpp);
    if (paletteStart + used * entryBytes > dibSize) {
      error = "truncated colour table";
      return false;
    }
    palette.resize(used);
    for (size_t i = 0; i < used; ++i) {
      const uint8_t* e = dib + paletteStart + i * entryBytes;
      palette[i] = Bgr{e[0], e[1], e[2]};
    }
  }

  // The pixels: where the file header says, unless that points into the
  // headers; else right after the colour table.
  size_t pixels = paletteEnd;
  if (pixelOffset != 0) {
    if (pixelOffset < paletteStart) {
      error = "pixel data offset points into the header";
      return false;
    }
    pixels = pixelOffset;
  }
  if (pixels > dibSize) {
    error = "pixel data offset beyond the end of the file";
    return false;
  }
  const uint8_t* data = dib + pixels;
  const size_t dataSize = dibSize - pixels;

  const bool rle = h.compression == kBiRle4 || h.compression == kBiRle8;
  // Rows are padded to 4 bytes, but the last may lack its padding. At 24 bits a width of 5 has a
  // stride of 16 and a last row of 15 bytes. In an icon the mask comes after the colour rows, so
  // there every row counts in full.
  const uint64_t stride = ((static_cast<uint64_t>(h.width) * h.bpp + 31) / 32) * 4;
  const uint64_t lastRow = (static_cast<uint64_t>(h.width) * h.bpp + 7) / 8;
  if (!rle) {
    uint64_t need = stride * static_cast<uint64_t>(h.height - 1) + lastRow;
    if (inIcon) {
      const uint64_t maskStride = ((static_cast<uint64_t>(h.width) + 31) / 32) * 4;
      need = stride * static_cast<uint64_t>(h.height) + maskStride * static_cast<uint64_t>(h.height);
    }
    if (need > dataSize) {
      error = "truncated pixel data";
      return false;
    }
  } else if (dataSize < 2) {
    error = "truncated RLE data";
    return false;
  }

  const int w = static_cast<int>(h.width), height = static_cast<int>(h.height);
  // Compressed rows jump about the picture: only a whole picture holds them.
  if (sink != nullptr && (rle || !sink->Start(w, height))) return false;
  if (sink != nullptr) {
    // The rows go to the sink; this single pixel exists only to carry the resolution that ApplyDpi
    // sets at the end.
    picture = Picture::CreateTrueColor(1, 1);
  } else if (h.bpp <= 8) {
    // The palette may be moved away here because the row loop below needs it only when there is a
    // sink.
    picture = Picture::CreatePalette(w, height, h.bpp, std::move(palette));
  } else {
    picture = Picture::CreateTrueColor(w, height);
  }
  if (!picture.IsValid()) {
    error = "cannot create the picture";
    return false;
  }

  if (rle) {
    if (!DecodeRle(h, data, dataSize, picture, error)) return false;
  } else {
    // 16-bit pixels without masks are 5-5-5. 32-bit ones without masks, or
    // with the usual 8-8-8 masks, are BGRX and need no masking.
    Channel channels[3];
    const Channel* useChannels = nullptr;
    uint32_t r = h.masks[0], g = h.masks[1], b = h.masks[2];
    const bool noMasks = r == 0 && g == 0 && b == 0;
    // These defaults also serve a 16-bit bitmap that declares bit fields but gives three zero
    // masks.
    if (h.bpp == 16 && noMasks) r = 0x7C00, g = 0x03E0, b = 0x001F;
    const bool plainBgrx = h.bpp == 32 && (noMasks || (r == 0xFF0000 && g == 0xFF00 && b == 0xFF));
    if ((h.bpp == 16 || h.bpp == 32) && !plainBgrx) {
      channels[0] = Channel(r);
      channels[1] = Channel(g);
      channels[2] = Channel(b);
      useChannels = channels;
    }
    if (sink != nullptr) {
      // One row at a time, in the file's order, widened as IncreaseBpp does.
      std::vector<uint8_t> row(static_cast<size_t>(w) * (h.bpp <= 8 ? 1 : 3));
      std::vector<uint8_t> bgr(3 * static_cast<size_t>(w));
      for (int64_t y = 0; y < h.height; ++y) {
        DecodeRow(h, data + static_cast<size_t>(y) * stride, row.data(), useChannels);
        const uint8_t* out = row.data();
        if (h.bpp <= 8) {
          WidenIndices(row.data(), w, palette, bgr.data());
          out = bgr.data();
        }
        // The sink counts rows from the top. A bottom-up file of 3 rows therefore delivers rows 2,
        // 1, 0 in that order.
        sink->Row(static_cast<int>(h.topDown ? y : h.height - 1 - y), out);
      }
    } else {
      for (int64_t y = 0; y < h.height; ++y) {
        DecodeRow(h, data + static_cast<size_t>(y) * stride, FileRow(picture, h, y), useChannels);
      }
      // Only plain BGRX pixels have a fourth byte to take as alpha; 32-bit pixels with other masks
      // rely on the AND mask. Icons always come through this uncompressed branch, since
      // ParseHeader refuses RLE in them.
      if (inIcon && iconAlpha != nullptr) *iconAlpha = IconAlpha(h, data, stride, h.bpp == 32 && plainBgrx);
    }
  }
  ApplyDpi(picture, h.dpiX, h.dpiY);
  return true;
}

}  // namespace

// Decodes a bitmap without its 14-byte file header. `pixelOffset` counts from the start of the
// DIB, and 0 means that the pixels follow the colour table.
bool DecodeDib(const uint8_t* dib, size_t dibSize, size_t pixelOffset, bool inIcon, Attempt& result) {
  return DecodeDibTo(dib, dibSize, pixelOffset, inIcon, result.picture, result.error, nullptr, &result.code);
}

// An icon's bitmap has no file header to say where its pixels are, so the offset is 0.
bool DecodeIconDib(const uint8_t* dib, size_t dibSize, std::vector<uint8_t>& alpha, Attempt& result) {
  return DecodeDibTo(dib, dibSize, 0, true, result.picture, result.error, nullptr, &result.code, &alpha);
}

bool MayStartBmp(const uint8_t* head, size_t size) { return size >= 2 && head[0] == 'B' && head[1] == 'M'; }

// Once the two signature bytes match, any problem is reported as Failed with an error, no longer
// as NotThisFormat. The least size is the 14-byte file header plus the smallest bitmap header, 12
// bytes.
Verdict DecodeBmp(const uint8_t* data, size_t size, Attempt& result) {
  if (!MayStartBmp(data, size)) return Verdict::NotThisFormat;
  if (size < 14 + 12) {
    result.error = "truncated file header";
    return Verdict::Failed;
  }
  const uint32_t offBits = Le32(data + 10);
  if (offBits > size) {
    result.error = "pixel data offset beyond the end of the file";
    return Verdict::Failed;
  }
  // The file counts the offset from its own start, the DIB decoder from after the file header: 54
  // becomes 40. A value below 14 cannot be a real position and is treated as not given.
  const size_t pixelOffset = offBits >= 14 ? offBits - 14 : 0;
  if (!DecodeDib(data + 14, size - 14, pixelOffset, false, result)) {
    return Verdict::Failed;
  }
  return Verdict::Decoded;
}

// A false return covers both a faulty file and one that cannot be streamed, such as an RLE bitmap
// or one the sink refuses; the error text is dropped. On success `resolutionOf` is a 1 x 1 picture
// with the file's resolution.
bool StreamBmp(const uint8_t* data, size_t size, RowSink& sink, Picture& resolutionOf) {
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offBits = Le32(data + 10);
  if (offBits > size) return false;
  const size_t pixelOffset = offBits >= 14 ? offBits - 14 : 0;
  std::string error;
  return DecodeDibTo(data + 14, size - 14, pixelOffset, false, resolutionOf, error, &sink);
}

// Checks the header alone, so a size can be given for a file whose colour table or pixels turn out
// to be truncated. Width and height are left untouched on failure.
bool ReadBmpSize(const uint8_t* data, size_t size, int& width, int& height) {
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  DibHeader h;
  std::string error;
  if (!ParseHeader(data + 14, size - 14, false, h, error)) return false;
  width = static_cast<int>(h.width);
  height = static_cast<int>(h.height);
  return true;
}

}  // namespace cartfolio::decode
