/*
 * Encodes a picture as PNG in memory through libpng, then hands the finished bytes over to replace
 * the target file. SavePng widens palette pictures to 24 bits and lists the rows top first;
 * EncodeRows drives libpng, whose callbacks append to the byte vector. An encoding error jumps
 * back into EncodeRows, so the file at the path is not touched.
 */
#include "convert/png_writer.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <vector>

#include "base/atomic_file.h"

namespace cartfolio {
namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  error->assign("PNG writer: ").append(message);
  // libpng's error handler must not return; this jump lands at the setjmp in EncodeRows, which
  // frees the structs and returns false.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// No C++ objects with destructors in the frame setjmp returns to.
bool EncodeRows(const Picture& picture, png_bytep* rows, std::vector<uint8_t>& out, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    error = "PNG writer: out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToBuffer, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()), static_cast<png_uint_32>(picture.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // PNG stores whole pixels per metre, and an inch is 0.0254 m: 300 dpi gives 11811.02, stored as
  // 11811.
  const auto perMetre = [](int dpi) { return static_cast<png_uint_32>(std::lround(dpi / 0.0254)); };
  png_set_pHYs(png, info, perMetre(picture.DpiX()), perMetre(picture.DpiY()), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  // The rows hold blue first, PNG red first; libpng swaps them while writing.
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Status SavePng(const Picture& source, const std::string& path) {
  if (!source.IsValid()) return MakeError("PNG writer: the picture is empty", ErrorCode::InvalidInput);
  Picture expanded;
  const Picture* picture = &source;
  if (!source.IsTrueColor()) {
    expanded = source;
    expanded.IncreaseBpp(24);
    picture = &expanded;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(picture->Height()));
  for (int y = 0; y < picture->Height(); ++y) {
    // libpng asks for non-const rows but only reads them when writing, so the source stays
    // unchanged.
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(picture->RowFromTop(y));
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!EncodeRows(*picture, rows.data(), bytes, error)) return MakeError(error);
  return ReplaceFileAtomically(path, bytes);
}

}  // namespace cartfolio
