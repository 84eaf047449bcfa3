// heif_decode FILE...: decodes the primary image of each HEIC or AVIF file
// with bare libheif, as heif-convert does before it writes a file, and
// throws the pixels away. The floor a HEIF file's whole-process time is
// held against, as djpeg is for a JPEG (heif-convert's PNG writing would
// be a floor too easy to beat).
#include <libheif/heif.h>

#include <cstdio>

namespace {

bool Decode(const char* path) {
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  bool ok = heif_context_read_from_file(context, path, nullptr).code == heif_error_Ok &&
            heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok;
  if (ok) {
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    ok = heif_decode_image(handle, &image, heif_colorspace_RGB,
                           alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
             .code == heif_error_Ok;
  }
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: heif_decode FILE.heic...\n");
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    if (!Decode(argv[i])) {
      std::fprintf(stderr, "heif_decode: libheif refuses %s\n", argv[i]);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
