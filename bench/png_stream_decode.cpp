// png_stream_decode FILE...: decodes each PNG with bare libpng, row by row,
// and throws the rows away. The floor a PNG's whole-process time is held
// against, as djpeg is for a JPEG.
#include <cstdio>

#include "bench/png_stream.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_stream_decode FILE.png...\n");
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "rb");
    if (file == nullptr) {
      std::fprintf(stderr, "png_stream_decode: cannot open %s\n", argv[i]);
      ++failures;
      continue;
    }
    if (cartfolio::bench::StreamPngDecode(file) < 0) {
      std::fprintf(stderr, "png_stream_decode: libpng refuses %s\n", argv[i]);
      ++failures;
    }
    std::fclose(file);
  }
  return failures == 0 ? 0 : 1;
}
