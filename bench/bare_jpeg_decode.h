// The floor the benchmarks compare with: a bare libjpeg-turbo decode.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "convert/jpeg_error.h"

namespace cartfolio::bench {

// What any program pays at least: libjpeg-turbo decoding the file to BGR
// row by row into one reused row buffer, as djpeg does. Nothing holds the
// whole picture, so a loader that keeps one shows what that costs instead of
// hiding it in the baseline.
inline void BareJpegDecode(const std::vector<uint8_t>& file) {
  jpeg_decompress_struct cinfo{};
  cartfolio::JpegErrorManager err;
  cinfo.err = cartfolio::UseJpegErrorManager(err);
  std::vector<uint8_t> row;  // before setjmp, which a failure returns to
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::printf("libjpeg refuses the benchmark's own file: %s\n", err.message);
    return;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), file.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  row.resize(static_cast<size_t>(cinfo.output_width) * 3);
  JSAMPROW rowPointer = row.data();
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, &rowPointer, 1);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

}  // namespace cartfolio::bench
