// libjpeg's error handling, the same for every user of the library here:
// the encoder, the decoder, and the test and benchmark code that makes or
// reads JPEG streams with libjpeg directly.
//
// libjpeg reports a fatal error by calling error_exit, which must not
// return. Ours keeps the library's message and longjmps to the setjmp of
// the function that drives libjpeg:
//
//   JpegErrorManager err;
//   cinfo.err = UseJpegErrorManager(err);
//   if (setjmp(err.jump)) {
//     jpeg_destroy_...(&cinfo);
//     ... err.message says what went wrong ...
//   }
//
// The longjmp skips destructors, so the frame holding that setjmp declares
// every object with a destructor before it, and the frames in between are
// libjpeg's own. Warnings are dropped instead of being printed on stderr.
#pragma once

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace cartfolio {

struct JpegErrorManager {
  jpeg_error_mgr pub;  // first, so that libjpeg's pointer to it is one to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// The error_exit of JpegErrorManager; also for an emit_message that treats
// some warnings as fatal.
[[noreturn]] inline void JpegErrorExit(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

inline void JpegDropMessage(j_common_ptr) {}

// Sets up `manager` with libjpeg's defaults and ours; the result goes into
// the compressor's or decompressor's `err` before it is created.
inline jpeg_error_mgr* UseJpegErrorManager(JpegErrorManager& manager) {
  jpeg_error_mgr* pub = jpeg_std_error(&manager.pub);
  pub->error_exit = JpegErrorExit;
  pub->output_message = JpegDropMessage;
  manager.message[0] = '\0';
  return pub;
}

}  // namespace cartfolio
