// preview_speed JPEG: how fast the settings panel's previews follow an
// edit, on one photo, as ratios to a bare libjpeg-turbo decode of the same
// file in the same run (the floor any preview of a new picture pays).
//
//   showing another picture   the decode, the shape, the finish (nothing kept)
//   a colour value or sharpen the kept shape finished again
//   the quality               the kept finished picture encoded and decoded again
//   a mode or the rotation    the kept source shaped again
//
// Every preview ends with the picture as the console shows it: the JPEG
// stream at the row's quality, decoded, in the screen's colours.
// Goals: 1.3x, 0.2x and 0.5x. Each figure is the best of several runs.
#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/memory_reuse.h"
#include "app/preview_cache.h"
#include "bench/bare_jpeg_decode.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::PictureSettings;
using cartfolio::app::PreviewCache;

double BestMs(int runs, const std::function<void()>& work) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s JPEG (a 12-megapixel photo: build/bin/make_bench_pictures DIR 1)\n", argv[0]);
    return 2;
  }
  // As the program does.
  cartfolio::app::KeepFreedMemoryForReuse();
  const std::string path = argv[1];
  const std::vector<uint8_t> file = cartfolio::fixtures::ReadBytes(path);
  const int runs = 5;
  const double decode = BestMs(runs, [&] { cartfolio::bench::BareJpegDecode(file); });

  PreviewCache cache;
  PictureSettings settings;
  const double select = BestMs(runs, [&] {
    cache.clear();
    if (!cache.make(path, settings).loaded) std::printf("the preview failed\n");
  });

  struct Edit {
    const char* name;
    std::function<void(PictureSettings&, int)> change;
    double goal;
  };
  const Edit edits[] = {
      {"gamma", [](PictureSettings& s, int k) { s.gamma = static_cast<uint32_t>(10 + k % 2); }, 0.2},
      {"brightness", [](PictureSettings& s, int k) { s.brightness = static_cast<uint32_t>(10 + k % 2); }, 0.2},
      {"contrast", [](PictureSettings& s, int k) { s.contrast = static_cast<uint32_t>(10 + k % 2); }, 0.2},
      {"sharpen", [](PictureSettings& s, int k) { s.sharpen = k % 2; }, 0.2},
      {"quality", [](PictureSettings& s, int k) { s.quality = static_cast<uint32_t>(k % 2 ? 5 : 95); }, 0.2},
      {"resize mode", [](PictureSettings& s, int k) {
         s.resizeMode = k % 2 ? cartfolio::ResizeMode::ScreenFit : cartfolio::ResizeMode::LargeFill;
       }, 0.5},
      {"sampling mode", [](PictureSettings& s, int k) {
         s.samplingMode = k % 2 ? cartfolio::SamplingMode::Nearest : cartfolio::SamplingMode::Bilinear;
       }, 0.5},
      {"rotation", [](PictureSettings& s, int k) { s.rotate = k % 2; }, 0.5},
  };

  std::printf("%-34s %10s %8s %6s\n", "", "ms", "ratio", "goal");
  std::printf("%-34s %10.1f %8s %6s\n", "bare libjpeg-turbo decode", decode, "1.00", "");
  bool met = select <= 1.3 * decode;
  std::printf("%-34s %10.1f %8.2f %6.1f\n", "showing another picture", select, select / decode, 1.3);
  for (const Edit& e : edits) {
    PictureSettings s = settings;
    cache.clear();
    (void)cache.make(path, s);
    int k = 0;
    const double ms = BestMs(runs, [&] {
      e.change(s, ++k);
      (void)cache.make(path, s);
    });
    met = met && ms <= e.goal * decode;
    std::printf("%-34s %10.1f %8.2f %6.1f\n", (std::string("a change of ") + e.name).c_str(), ms, ms / decode, e.goal);
  }
  std::printf("goals: %s\n", met ? "met" : "NOT met");
  return 0;
}
