#include "convert/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cartfolio {
namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  error->assign("PNG writer: ").append(message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// No C++ objects with destructors in the frame setjmp returns to.
bool WriteRows(FILE* file, const Picture& picture, png_bytep* rows, std::string& error) {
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
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()), static_cast<png_uint_32>(picture.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto perMetre = [](int dpi) { return static_cast<png_uint_32>(std::lround(dpi / 0.0254)); };
  png_set_pHYs(png, info, perMetre(picture.DpiX()), perMetre(picture.DpiY()), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(const Picture& source, const std::string& path, std::string& error) {
  if (!source.IsValid()) {
    error = "PNG writer: the picture is empty";
    return false;
  }
  Picture picture = source;
  picture.IncreaseBpp(24);
  std::vector<png_bytep> rows(static_cast<size_t>(picture.Height()));
  for (int y = 0; y < picture.Height(); ++y) rows[static_cast<size_t>(y)] = picture.RowFromTop(y);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteRows(file, picture, rows.data(), error);
  if (std::fclose(file) != 0 && ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace cartfolio
