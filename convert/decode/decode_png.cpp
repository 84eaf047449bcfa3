// PNG with libpng. Palette pictures stay palette pictures, grey ones become
// an 8-bit grey palette, everything else 24-bit BGR. Transparency (an alpha
// channel, a tRNS colour, tRNS alphas of palette entries) is laid over white:
// palette entries are blended with white, grey pixels stay grey, colour
// pixels are blended as they are read.
//
// libpng reports errors by calling our error function, which longjmps back
// into DecodePng; objects with destructors are all declared before setjmp.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <utility>
#include <vector>

#include "convert/decode/decoders.h"
#include "convert/decode/over_white.h"

namespace cartfolio::decode {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct PngSource {
  StreamSource from;
  size_t pos;
  char message[256];
};

void ErrorFn(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(src->message, sizeof src->message, "%s", message != nullptr ? message : "error");
  png_longjmp(png, 1);
}

void WarningFn(png_structp, png_const_charp) {}

void ReadFn(png_structp png, png_bytep out, size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (ReadSource(src->from, src->pos, out, length) != length) png_error(png, "truncated PNG data");
}

struct ReadGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadGuard() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

struct PngState {
  PngSource source{};
  ReadGuard guard;
  std::vector<png_bytep> rows;
  std::vector<Bgr> palette;
  // Rows as libpng gives them when they carry an alpha (grey and alpha, or
  // BGRA): one row at a time, or the whole picture when it is interlaced.
  std::vector<uint8_t> withAlpha;
  // The streamed decode: rows go to the sink instead of into a picture.
  RowSink* sink = nullptr;
  std::vector<uint8_t> row, bgr, indices;
};

// A row of grey and alpha pairs as grey levels laid over white.
void GreyOverWhite(const uint8_t* pairs, int w, uint8_t* grey) {
  for (int x = 0; x < w; ++x, pairs += 2) grey[x] = OverWhite(pairs[0], pairs[1]);
}

// A row as libpng gives it (`channels` bytes a pixel) in the picture's own
// form: one index byte a pixel for `bpp` 8 or less, BGR for 24.
void FinishRow(const uint8_t* row, int channels, int w, uint8_t* out) {
  if (channels == 2) GreyOverWhite(row, w, out);
  else if (channels == 4) RowOverWhite(row, w, false, false, out);
  else std::copy(row, row + static_cast<size_t>(w) * static_cast<size_t>(channels), out);
}

// One decoded row as 24-bit BGR, the way Picture::IncreaseBpp widens it.
const uint8_t* RowAsBgr(PngState& state, int bpp, int channels, int w) {
  if (channels == 4) {
    RowOverWhite(state.row.data(), w, false, false, state.bgr.data());
    return state.bgr.data();
  }
  if (bpp == 24) return state.row.data();
  const uint8_t* indices = state.row.data();
  if (channels == 2) {
    GreyOverWhite(state.row.data(), w, state.indices.data());
    indices = state.indices.data();
  }
  WidenIndices(indices, w, state.palette, state.bgr.data());
  return state.bgr.data();
}

// Holds only trivially destructible locals: a longjmp out of libpng lands in
// its setjmp and skips nothing that needs destroying.
[[gnu::noinline]] Verdict DecodeWithLibpng(PngState& state, Attempt& result) {
  png_structp png = state.guard.png;
  png_infop info = state.guard.info;
  PngSource& source = state.source;

  if (setjmp(png_jmpbuf(png))) {
    result.error = source.message[0] != '\0' ? source.message : "corrupt PNG data";
    return Verdict::Failed;
  }

  png_set_read_fn(png, &source, ReadFn);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  if (SizeRefused(width, height, result)) return Verdict::Failed;
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  png_bytep transAlpha = nullptr;
  int transCount = 0;
  png_color_16p transColor = nullptr;
  const bool hasTrns = png_get_tRNS(png, info, &transAlpha, &transCount, &transColor) != 0;
  std::vector<Bgr>& palette = state.palette;

  int bpp = 24;
  int channels = 3;  // bytes a pixel of the rows libpng gives
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &plte, &count) == 0 || count <= 0) png_error(png, "missing palette");
    palette.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) palette[i] = Bgr{plte[i].blue, plte[i].green, plte[i].red};
    if (hasTrns && transAlpha != nullptr) {
      for (int i = 0; i < transCount && i < count; ++i) palette[i] = OverWhite(palette[i], transAlpha[i]);
    }
    // Packed indices become one byte each; CreatePalette pads the palette to
    // 2^bpp entries, so every index stays in range.
    bpp = bitDepth == 1 ? 1 : bitDepth <= 4 ? 4 : 8;
    channels = 1;
    if (bitDepth < 8) png_set_packing(png);
  } else if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    palette = GrayRamp();
    bpp = 8;
    channels = 1;
    if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns && colorType == PNG_COLOR_TYPE_GRAY) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || hasTrns) channels = 2;
  } else {
    if (hasTrns && colorType == PNG_COLOR_TYPE_RGB) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns) channels = 4;
    png_set_bgr(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(channels);
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected PNG row layout");

  if (state.sink != nullptr) {
    // Interlaced rows come in passes: only a whole picture holds them.
    if (interlace != PNG_INTERLACE_NONE || !state.sink->Start(w, h)) return Verdict::NotThisFormat;
    state.row.resize(rowBytes);
    state.bgr.resize(3 * static_cast<size_t>(w));
    state.indices.resize(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
      png_read_row(png, state.row.data(), nullptr);
      state.sink->Row(y, RowAsBgr(state, bpp, channels, w));
    }
    png_read_end(png, nullptr);
    result.picture = Picture::CreateTrueColor(1, 1);  // carries the resolution only
  } else {
    result.picture =
        bpp == 24 ? Picture::CreateTrueColor(w, h) : Picture::CreatePalette(w, h, bpp, std::move(palette));
    if (!result.picture.IsValid()) png_error(png, "cannot create the picture");
    Picture& picture = result.picture;
    const bool direct = channels == 1 || channels == 3;
    if (direct || interlace != PNG_INTERLACE_NONE) {
      // Straight into the picture, or (with an alpha) the whole picture
      // first: an interlaced row is complete only after the last pass.
      if (!direct) state.withAlpha.resize(rowBytes * static_cast<size_t>(h));
      state.rows.resize(static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) {
        state.rows[y] = direct ? picture.RowFromTop(y) : state.withAlpha.data() + rowBytes * static_cast<size_t>(y);
      }
      png_read_image(png, state.rows.data());
      if (!direct) {
        for (int y = 0; y < h; ++y) FinishRow(state.rows[y], channels, w, picture.RowFromTop(y));
      }
    } else {
      state.withAlpha.resize(rowBytes);
      for (int y = 0; y < h; ++y) {
        png_read_row(png, state.withAlpha.data(), nullptr);
        FinishRow(state.withAlpha.data(), channels, w, picture.RowFromTop(y));
      }
    }
    png_read_end(png, nullptr);
  }

  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
    ApplyDpi(result.picture, DpiFromPerMetre(resX), DpiFromPerMetre(resY));
  }
  return Verdict::Decoded;
}

}  // namespace

namespace {

Verdict RunPng(const StreamSource& from, Attempt& result, RowSink* sink) {
  if (!SourceStartsWith(from, kSignature, 8)) return Verdict::NotThisFormat;

  PngState state;
  state.sink = sink;
  state.source.from = from;
  state.source.pos = 0;
  // libpng is told the signature was checked: the reading goes on behind it.
  uint8_t signature[8];
  ReadSource(from, state.source.pos, signature, 8);
  state.guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.source, ErrorFn, WarningFn);
  if (state.guard.png != nullptr) state.guard.info = png_create_info_struct(state.guard.png);
  if (state.guard.png == nullptr || state.guard.info == nullptr) {
    result.error = "cannot create the PNG reader";
    return Verdict::Failed;
  }
  return DecodeWithLibpng(state, result);
}

}  // namespace

bool ReadPngSize(const uint8_t* data, size_t size, int& width, int& height) {
  // The IHDR chunk comes first, right after the signature.
  static constexpr uint8_t kIhdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (size < 24 || !std::equal(kSignature, kSignature + 8, data) || !std::equal(kIhdr, kIhdr + 8, data + 8)) {
    return false;
  }
  const auto be32 = [](const uint8_t* p) {
    return static_cast<int64_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
  };
  const int64_t w = be32(data + 16), h = be32(data + 20);
  if (!Picture::SizeAllowed(w, h)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool MayStartPng(const uint8_t* head, size_t size) { return size >= 8 && std::equal(kSignature, kSignature + 8, head); }

Verdict DecodePng(const uint8_t* data, size_t size, Attempt& result) {
  return RunPng(StreamSource{data, size, nullptr}, result, nullptr);
}

bool StreamPng(const StreamSource& source, RowSink& sink, Picture& resolutionOf) {
  Attempt attempt;
  if (RunPng(source, attempt, &sink) != Verdict::Decoded) return false;
  resolutionOf.SetDpi(attempt.picture.DpiX(), attempt.picture.DpiY());
  return true;
}

}  // namespace cartfolio::decode
