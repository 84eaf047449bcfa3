// What hostile files cost cartfolio-cli: each file is made here, and
// `probe` and `sizes` run on it as whole processes; the processor time
// (the helper programs' included) and the peak memory (the largest of the
// process and its helpers) are printed beside the goals: at most 512 MB
// (10^6 bytes) for any input, and at most 5 s of processor time for any
// input under 10 MB. Besides bombs of every format it runs HEIC and AVIF
// grids of 100 megapixels and a file whose coded picture is far larger
// than it declares, streams that are no picture at all (/dev/zero,
// /dev/urandom, a pipe fed as `yes` feeds it), progressive JPEGs whose
// coefficients alone take 600 MB and more, and lossless WebPs of one
// colour, a few dozen bytes for up to 100 megapixels, whose decoding takes
// 7 to 8 bytes a pixel.
//
// Usage: hostile_budget [CARTFOLIO_CLI]   (default: cartfolio-cli beside this program)
#include <gif_lib.h>
#include <malloc.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include "base/helper_process.h"
#include "bench/hostile_heif.h"
#include "convert/jpeg_error.h"
#include "tests/support/metafile_fixtures.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::fixtures::Bytes;
using cartfolio::fixtures::HostileWmf;
using cartfolio::fixtures::MakeHostileWmf;

constexpr int kSide = 10000;  // 100 megapixels, the largest picture taken

// A progressive grey JPEG of side x side whose first scan (the DC of every
// block) is repeated until the file holds `scans` scans.
Bytes ManyScanJpeg(int side, int scans) {
  jpeg_compress_struct c{};
  cartfolio::JpegErrorManager err;
  c.err = cartfolio::UseJpegErrorManager(err);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(static_cast<size_t>(side), 128);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = c.image_height = static_cast<JDIMENSION>(side);
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  const Bytes plain(out, out + size);
  jpeg_destroy_compress(&c);
  free(out);
  // The first scan runs from its SOS marker to the next marker that is
  // neither a stuffed byte nor a restart.
  const auto marker = [&](size_t i) {
    return plain[i] == 0xFF && plain[i + 1] != 0 && (plain[i + 1] < 0xD0 || plain[i + 1] > 0xD7);
  };
  int have = 0;
  size_t start = 0, end = 0;
  for (size_t i = 0; i + 1 < plain.size(); ++i) {
    if (plain[i] == 0xFF && plain[i + 1] == 0xDA) {
      if (have++ == 0) start = i;
    } else if (have == 1 && end == 0 && marker(i)) {
      end = i;
    }
  }
  const auto at = [&](size_t i) { return plain.begin() + static_cast<std::ptrdiff_t>(i); };
  Bytes file(plain.begin(), at(end));
  for (int i = have; i < scans; ++i) file.insert(file.end(), at(start), at(end));
  file.insert(file.end(), at(end), plain.end());
  return file;
}

// A progressive JPEG of w x h: CMYK (four components at full size), or
// YCbCr sampled 4:4:4 or 4:2:0. Libjpeg keeps every coefficient of such a
// file while it decodes it: 800, 600 and 300 MB at 100 megapixels.
enum class Progressive { Cmyk, Full, Half };

Bytes ProgressiveJpeg(int w, int h, Progressive kind) {
  jpeg_compress_struct c{};
  cartfolio::JpegErrorManager err;
  c.err = cartfolio::UseJpegErrorManager(err);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int components = kind == Progressive::Cmyk ? 4 : 3;
  std::vector<uint8_t> row(static_cast<size_t>(w) * static_cast<size_t>(components));
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = kind == Progressive::Cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  if (kind == Progressive::Full) {
    for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  }
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    const unsigned y = c.next_scanline;
    // Broad bands of colour: a few megabytes of file, as such bombs are.
    for (size_t x = 0; x < row.size(); ++x) {
      row[x] = static_cast<uint8_t>((x / static_cast<size_t>(components) / 500 + y / 500) * 23 + x % components * 60);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  const Bytes file(out, out + size);
  jpeg_destroy_compress(&c);
  free(out);
  return file;
}

void WriteBlackPng(const std::string& path, bool interlaced) {
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(kSide) * 3, 0);
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  for (int p = 0; p < passes; ++p) {
    for (int y = 0; y < kSide; ++y) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteBlackGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(gif, kSide, kSide, 1, 0, map);
  EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(kSide), 0);
  for (int y = 0; y < kSide; ++y) EGifPutLine(gif, line.data(), kSide);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
}

// One strip of the whole picture, deflated: a 300 MB strip from 300 KB.
void WriteBlackTiff(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kSide);
  std::vector<uint8_t> row(static_cast<size_t>(kSide) * 3, 0);
  for (int y = 0; y < kSide; ++y) TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  TIFFClose(t);
}

// Run-length TGA: 128 pixels from every four bytes.
Bytes RleTga() {
  Bytes b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0,
             static_cast<uint8_t>(kSide & 0xFF), static_cast<uint8_t>(kSide >> 8),
             static_cast<uint8_t>(kSide & 0xFF), static_cast<uint8_t>(kSide >> 8), 24, 0x20};
  const size_t packets = size_t{kSide} * kSide / 128;
  for (size_t i = 0; i < packets; ++i) b.insert(b.end(), {0xFF, 0x10, 0x20, 0x30});
  return b;
}

// A lossless WebP of one colour (blue, `alpha` its opacity) declaring w x
// h: libwebp codes such a picture in a few bytes whatever its size, so a
// small one's header is given the large size.
Bytes SolidWebp(int w, int h, uint8_t alpha) {
  const std::vector<uint8_t> bgra = [&] {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) pixels.insert(pixels.end(), {200, 80, 40, alpha});
    return pixels;
  }();
  uint8_t* out = nullptr;
  const size_t size = WebPEncodeLosslessBGRA(bgra.data(), 16, 16, 16 * 4, &out);
  Bytes file(out, out + size);
  WebPFree(out);
  if (file.size() < 25 || std::memcmp(file.data() + 12, "VP8L", 4) != 0) return {};
  // The VP8L header after its signature byte: 14 bits of width - 1, 14 of
  // height - 1, then the alpha bit and the version.
  const uint32_t bits = (static_cast<uint32_t>(w) - 1) | ((static_cast<uint32_t>(h) - 1) << 14) |
                        (uint32_t{file[24] & 0xF0u} << 24);
  for (int k = 0; k < 4; ++k) file[21 + static_cast<size_t>(k)] = static_cast<uint8_t>(bits >> (8 * k));
  return file;
}

// An animation of two frames, each the whole canvas.
Bytes AnimatedWebp(const Bytes& frameFile) {
  WebPMux* mux = WebPMuxNew();
  WebPMuxFrameInfo frame{};
  frame.bitstream = {frameFile.data(), frameFile.size()};
  frame.duration = 100;
  frame.id = WEBP_CHUNK_ANMF;
  frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
  frame.blend_method = WEBP_MUX_BLEND;
  const WebPMuxAnimParams animation{0xFFFFFFFFu, 0};
  WebPData out;
  WebPDataInit(&out);
  Bytes file;
  if (WebPMuxPushFrame(mux, &frame, 1) == WEBP_MUX_OK && WebPMuxPushFrame(mux, &frame, 1) == WEBP_MUX_OK &&
      WebPMuxSetAnimationParams(mux, &animation) == WEBP_MUX_OK && WebPMuxAssemble(mux, &out) == WEBP_MUX_OK) {
    file.assign(out.bytes, out.bytes + out.size);
  }
  WebPDataClear(&out);
  WebPMuxDelete(mux);
  return file;
}

struct Cost {
  double cpuSeconds = 0;
  double peakMegabytes = 0;  // 10^6 bytes
  int exitCode = -1;
};

// What the child's standard input is: nothing, or a pipe fed with `y\n`
// lines until the reader goes, as `yes | cartfolio-cli probe /dev/stdin`.
enum class Input { None, Yes };

// Feeds the pipe's write end with lines of "y" in a process of its own,
// which ends when the reader has gone (it keeps no read end itself).
pid_t StartYes(const int pipeFds[2]) {
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    signal(SIGPIPE, SIG_DFL);
    std::string lines;
    for (int i = 0; i < 1 << 15; ++i) lines += "y\n";
    while (write(pipeFds[1], lines.data(), lines.size()) > 0) {
    }
    _exit(0);
  }
  return pid;
}

Cost RunCli(const std::string& cli, const std::vector<std::string>& args, Input input) {
  std::vector<std::string> words{cli};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  pid_t feeder = -1;
  if (input == Input::Yes && pipe(pipeFds) == 0) feeder = StartYes(pipeFds);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(pipeFds[0] >= 0 ? pipeFds[0] : null, 0);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    dup2(null, 1);
    dup2(null, 2);
    execv(cli.c_str(), argv.data());
    _exit(127);
  }
  if (pipeFds[0] >= 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
  }
  int status = 0;
  // The child's own use together with that of the helpers it waited for.
  rusage own{};
  wait4(pid, &status, 0, &own);
  if (feeder > 0) waitpid(feeder, nullptr, 0);
  Cost c;
  c.cpuSeconds = static_cast<double>(own.ru_utime.tv_sec + own.ru_stime.tv_sec) +
                 static_cast<double>(own.ru_utime.tv_usec + own.ru_stime.tv_usec) / 1e6;
  c.peakMegabytes = static_cast<double>(own.ru_maxrss) * 1024 / 1e6;
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: %s [CARTFOLIO_CLI]   (default: cartfolio-cli beside this program)\n", argv[0]);
    return 2;
  }
  const std::string cli = argc > 1 ? argv[1] : cartfolio::PathBesideProgram("cartfolio-cli");
  cartfolio::fixtures::TempDir dir;
  struct File {
    std::string name;
    std::string path;
    Input input = Input::None;
  };
  std::vector<File> files;
  auto add = [&](const std::string& name, const Bytes& bytes) {
    cartfolio::fixtures::WriteBytes(dir / name, bytes);
    files.push_back({name, dir / name});
  };
  std::fprintf(stderr, "making the files...\n");
  // Streams of no picture format: refused after their first bytes.
  files.push_back({"/dev/zero", "/dev/zero"});
  files.push_back({"/dev/urandom", "/dev/urandom"});
  files.push_back({"yes | (stdin)", "/dev/stdin", Input::Yes});
  // Small files whose coefficients alone pass the memory a decode may take.
  add("progressive-cmyk-10000x10000.jpg", ProgressiveJpeg(10000, 10000, Progressive::Cmyk));
  add("progressive-444-9999x10000.jpg", ProgressiveJpeg(9999, 10000, Progressive::Full));
  add("progressive-420-10000x10000.jpg", ProgressiveJpeg(10000, 10000, Progressive::Half));
  add("bitmap-header-0.wmf", MakeHostileWmf(HostileWmf::BitmapHeaderSize, 0));
  add("pen-30000.wmf", MakeHostileWmf(HostileWmf::PenWidth, 30000, 100));
  add("font-32767.wmf", MakeHostileWmf(HostileWmf::FontHeight, -32767, 10));
  add("scans-255-8000x8000.jpg", ManyScanJpeg(8000, 255));
  add("scans-1000-1000x1000.jpg", ManyScanJpeg(1000, 1000));
  WriteBlackPng(dir / "black-100mp.png", false);
  files.push_back({"black-100mp.png", dir / "black-100mp.png"});
  WriteBlackPng(dir / "black-100mp-interlaced.png", true);
  files.push_back({"black-100mp-interlaced.png", dir / "black-100mp-interlaced.png"});
  WriteBlackGif(dir / "black-100mp.gif");
  files.push_back({"black-100mp.gif", dir / "black-100mp.gif"});
  WriteBlackTiff(dir / "black-100mp-one-strip.tif");
  files.push_back({"black-100mp-one-strip.tif", dir / "black-100mp-one-strip.tif"});
  add("rle-100mp.tga", RleTga());
  for (const auto& heif : cartfolio::bench::MakeHostileHeifs()) add(heif.name, heif.bytes);
  // The largest a WebP's sides give within 100 megapixels, and 60 megapixels.
  add("solid-100mp-lossless.webp", SolidWebp(16383, 6100, 255));
  add("solid-100mp-lossless-alpha.webp", SolidWebp(16383, 6100, 128));
  add("solid-100mp-animated.webp", AnimatedWebp(SolidWebp(16383, 6100, 128)));
  add("solid-60mp-lossless.webp", SolidWebp(12000, 5000, 255));
  add("solid-60mp-lossless-alpha.webp", SolidWebp(12000, 5000, 128));

  // What this program holds when it starts a run counts in the run's peak
  // (Linux keeps the largest resident size across the fork and the exec):
  // the memory the files were made in goes back first.
  malloc_trim(0);
  constexpr double kMostMegabytes = 512;
  constexpr double kMostSeconds = 5;
  constexpr double kSmallFileMegabytes = 10;
  std::printf("goals: at most %.0f MB for any input; at most %.0f s of processor time for an input under %.0f MB\n\n",
              kMostMegabytes, kMostSeconds, kSmallFileMegabytes);
  std::printf("%-34s %9s %-6s %7s %8s %5s  %s\n", "file", "MB", "verb", "cpu s", "peak MB", "exit", "goals");
  for (const File& f : files) {
    struct stat st {};
    const bool regular = stat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const double fileMegabytes = regular ? static_cast<double>(st.st_size) / 1e6 : -1;
    char sizeText[32] = "stream";
    if (regular) std::snprintf(sizeText, sizeof sizeText, "%.2f", fileMegabytes);
    for (const char* verb : {"probe", "sizes"}) {
      const Cost c = RunCli(cli, {verb, f.path}, f.input);
      // A stream has no size: it is held to the time goal, as anything
      // small enough to be a picture would be.
      const bool timeGoal = !regular || fileMegabytes < kSmallFileMegabytes;
      const bool met = c.peakMegabytes <= kMostMegabytes && (!timeGoal || c.cpuSeconds <= kMostSeconds);
      std::printf("%-34s %9s %-6s %7.2f %8.1f %5d  %s\n", f.name.c_str(), sizeText, verb, c.cpuSeconds,
                  c.peakMegabytes, c.exitCode, met ? "met" : "MISSED");
      std::fflush(stdout);
    }
  }
  return 0;
}
