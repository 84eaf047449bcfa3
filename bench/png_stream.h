// The least any program pays to read a PNG: libpng decoding row by row into
// one reused row buffer, with the transforms a normal reader asks for
// (palette, grey and 16-bit samples to 8-bit RGB, alpha dropped). Nothing
// holds the whole picture, so a comparison against it shows what keeping
// one costs.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace cartfolio::bench {

namespace png_stream_detail {

struct Memory {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};

inline void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* m = static_cast<Memory*>(png_get_io_ptr(png));
  if (length > m->size - m->pos) png_error(png, "file ends early");
  std::copy(m->data + m->pos, m->data + m->pos + length, out);
  m->pos += length;
}

// Everything that changes after setjmp lives here, outside the frame that
// calls it, so that a longjmp back leaves nothing indeterminate.
struct State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> row;
  long long pixels = 0;
};

inline bool DecodeRows(State& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_info(s.png, s.info);
  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_strip_alpha(s.png);
  png_set_gray_to_rgb(s.png);
  const int passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  s.row.resize(png_get_rowbytes(s.png, s.info));
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(s.png, s.row.data(), nullptr);
  }
  png_read_end(s.png, nullptr);
  s.pixels = static_cast<long long>(width) * height;
  return true;
}

template <typename SetSource>
long long Decode(SetSource setSource) {
  State s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (s.png == nullptr) return -1;
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) {
    png_destroy_read_struct(&s.png, nullptr, nullptr);
    return -1;
  }
  setSource(s.png);
  const bool ok = DecodeRows(s);
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  return ok ? s.pixels : -1;
}

}  // namespace png_stream_detail

// Pixels decoded, or -1 when libpng refuses the file.
inline long long StreamPngDecode(std::FILE* file) {
  return png_stream_detail::Decode([file](png_structp png) { png_init_io(png, file); });
}

inline long long StreamPngDecode(const uint8_t* data, size_t size) {
  png_stream_detail::Memory memory{data, size, 0};
  return png_stream_detail::Decode(
      [&memory](png_structp png) { png_set_read_fn(png, &memory, png_stream_detail::ReadFromMemory); });
}

}  // namespace cartfolio::bench
