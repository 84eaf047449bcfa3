// gif_decode FILE...: reads each GIF whole with giflib's DGifSlurp, the
// least a GIF reader does, and throws it away. The floor a GIF's
// whole-process time is held against.
#include <gif_lib.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gif_decode FILE.gif...\n");
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[i], &error);
    if (gif == nullptr) {
      std::fprintf(stderr, "gif_decode: cannot open %s: %s\n", argv[i], GifErrorString(error));
      ++failures;
      continue;
    }
    if (DGifSlurp(gif) != GIF_OK) {
      std::fprintf(stderr, "gif_decode: giflib refuses %s: %s\n", argv[i], GifErrorString(gif->Error));
      ++failures;
    }
    DGifCloseFile(gif, &error);
  }
  return failures == 0 ? 0 : 1;
}
