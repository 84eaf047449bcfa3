// TIFF with libtiff's RGBA reader, from memory, the first page, as 24-bit BGR.
// An alpha channel (associated or not) lays the picture over white: the
// reader gives colours multiplied by their alpha either way.
// Errors and warnings go to per-file handlers that keep the first error
// message; nothing is printed.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "convert/decode/decoders.h"
#include "convert/decode/over_white.h"
#include "convert/decode/tiff_library.h"

namespace cartfolio::decode {

namespace {

struct TiffSource {
  const uint8_t* data;
  toff_t size;
  toff_t pos;
  char message[256];
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t length) {
  auto* src = static_cast<TiffSource*>(handle);
  if (length <= 0 || src->pos >= src->size) return 0;
  const toff_t n = std::min<toff_t>(static_cast<toff_t>(length), src->size - src->pos);
  std::memcpy(buffer, src->data + src->pos, static_cast<size_t>(n));
  src->pos += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* src = static_cast<TiffSource*>(handle);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = src->pos;
  else if (whence == SEEK_END) base = src->size;
  else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
  const toff_t target = base + offset;  // libtiff passes offsets as unsigned
  if (target < base && whence == SEEK_SET) return static_cast<toff_t>(-1);
  src->pos = target;
  return target;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }

int MapProc(thandle_t handle, void** base, toff_t* size) {
  auto* src = static_cast<TiffSource*>(handle);
  *base = const_cast<uint8_t*>(src->data);
  *size = src->size;
  return 1;
}
void UnmapProc(thandle_t, void*, toff_t) {}

int ErrorHandler(TIFF*, void* userData, const char* module, const char* format, va_list args) {
  auto* src = static_cast<TiffSource*>(userData);
  if (src->message[0] == '\0') {
    char text[200];
    std::vsnprintf(text, sizeof text, format, args);
    if (module != nullptr && module[0] != '\0') {
      std::snprintf(src->message, sizeof src->message, "%s: %s", module, text);
    } else {
      std::snprintf(src->message, sizeof src->message, "%s", text);
    }
  }
  return 1;  // handled: the global handlers (which print) are not called
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  TIFF* tif = nullptr;
  TIFFOpenOptions* options = nullptr;
  ~TiffCloser() {
    if (tif != nullptr) Tiff().close(tif);
    if (options != nullptr) Tiff().openOptionsFree(options);
  }
};

struct RgbaGuard {
  TIFFRGBAImage* image = nullptr;
  ~RgbaGuard() {
    if (image != nullptr) Tiff().rgbaImageEnd(image);
  }
};

void CopyRow(const uint32_t* src, uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, dst += 3) {
    const uint32_t p = src[x];
    const unsigned a = TIFFGetA(p);
    dst[0] = PremultipliedOverWhite(TIFFGetB(p), a);
    dst[1] = PremultipliedOverWhite(TIFFGetG(p), a);
    dst[2] = PremultipliedOverWhite(TIFFGetR(p), a);
  }
}

int ResolutionDpi(float value, uint16_t unit) {
  if (unit == RESUNIT_CENTIMETER) return DpiFromPerCentimetre(value);
  if (unit == RESUNIT_INCH) return DpiFromPerInch(value);
  return 0;
}

}  // namespace

bool MayStartTiff(const uint8_t* head, size_t size) {
  if (size < 4) return false;
  // Classic TIFF (42) and BigTIFF (43), in either byte order.
  const bool little = head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
  const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
  return little || big;
}

Verdict DecodeTiff(const uint8_t* data, size_t size, Attempt& result) {
  if (!MayStartTiff(data, size)) return Verdict::NotThisFormat;

  TiffSource source{data, static_cast<toff_t>(size), 0, {0}};
  auto fail = [&](const char* fallback) {
    result.error = source.message[0] != '\0' ? source.message : fallback;
    return Verdict::Failed;
  };

  const TiffLibrary& tiff = Tiff();
  if (!tiff.error.empty()) {
    result.error = tiff.error;
    return Verdict::Failed;
  }
  TiffCloser closer;
  closer.options = tiff.openOptionsAlloc();
  if (closer.options == nullptr) return fail("cannot create the TIFF reader");
  tiff.setErrorHandler(closer.options, ErrorHandler, &source);
  tiff.setWarningHandler(closer.options, WarningHandler, &source);
  tiff.setMaxSingleMemAlloc(closer.options, tmsize_t{256} << 20);
  closer.tif = tiff.clientOpen("memory", "r", &source, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                 MapProc, UnmapProc, closer.options);
  if (closer.tif == nullptr) return fail("cannot read the TIFF header");
  TIFF* tif = closer.tif;

  uint32_t width = 0, height = 0;
  if (!tiff.getField(tif, TIFFTAG_IMAGEWIDTH, &width) || !tiff.getField(tif, TIFFTAG_IMAGELENGTH, &height)) {
    return fail("the picture's size is missing");
  }
  if (SizeRefused(width, height, result)) return Verdict::Failed;
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  // TIFFRGBAImageBegin asks TIFFRGBAImageOK first and leaves its reason in
  // `message`.
  char message[1024] = {0};
  TIFFRGBAImage image;
  std::memset(&image, 0, sizeof image);
  if (!tiff.rgbaImageBegin(&image, tif, 1, message)) {
    result.error = message[0] != '\0' ? message : "unsupported TIFF layout";
    result.code = ErrorCode::Unsupported;
    return Verdict::Failed;
  }
  RgbaGuard rgbaGuard{&image};

  result.picture = Picture::CreateTrueColor(w, h);
  if (!result.picture.IsValid()) return fail("cannot create the picture");
  Picture& picture = result.picture;

  // The rows as stored: asking for the file's own orientation makes the
  // RGBA reader flip nothing. It could flip, but not turn a quarter (for 5
  // to 8 it only flips); the loader turns the picture upright for every
  // orientation alike.
  image.req_orientation = image.orientation;
  result.orientation = image.orientation;

  // Bands of whole strips or tiles, top to bottom, so that a strip is
  // decoded once and the band buffer stays small.
  uint32_t band = 0;
  if (tiff.isTiled(tif)) {
    tiff.getField(tif, TIFFTAG_TILELENGTH, &band);
  } else {
    tiff.getFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
  }
  const uint32_t maxBandRows = std::max<uint32_t>(1, static_cast<uint32_t>((size_t{64} << 20) / (4 * width)));
  band = std::clamp<uint32_t>(band, 1, std::min<uint32_t>(height, maxBandRows));
  std::vector<uint32_t> raster(static_cast<size_t>(width) * band);
  for (uint32_t row = 0; row < height; row += band) {
    const uint32_t rows = std::min(band, height - row);
    image.row_offset = static_cast<int>(row);
    image.col_offset = 0;
    if (!tiff.rgbaImageGet(&image, raster.data(), width, rows)) return fail("corrupt TIFF image data");
    for (uint32_t r = 0; r < rows; ++r) {
      CopyRow(raster.data() + static_cast<size_t>(r) * width, picture.RowFromTop(static_cast<int>(row + r)), w);
    }
  }

  float resX = 0, resY = 0;
  uint16_t unit = RESUNIT_INCH;
  tiff.getFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  const int dpiX = tiff.getField(tif, TIFFTAG_XRESOLUTION, &resX) ? ResolutionDpi(resX, unit) : 0;
  const int dpiY = tiff.getField(tif, TIFFTAG_YRESOLUTION, &resY) ? ResolutionDpi(resY, unit) : 0;
  ApplyDpi(picture, dpiX, dpiY);
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
