// Conversion speed against a bare decode of the same file, in one run.
//
// Sizing a picture (picture stream plus thumbnail stream, as the conversion
// queue does) should cost at most 1.3 times decoding the file with bare
// libjpeg-turbo; area-averaging 4000x3000 to 240x160 at most a quarter of it.
#include <cstddef>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/whole_file.h"
#include "bench/bare_jpeg_decode.h"
#include "bench/photo_like.h"
#include "bench/png_stream.h"
#include "convert/jpeg_encoder.h"
#include "convert/jpeg_error.h"
#include "convert/picture.h"
#include "convert/picture_loader.h"
#include "convert/png_writer.h"
#include "lists/picture_probe.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::Bgr;
using cartfolio::Picture;
using cartfolio::bench::PhotoLike;
using Clock = std::chrono::steady_clock;

// Best of several runs, in milliseconds: the least disturbed by the machine.
double BestMs(int runs, const std::function<void()>& work) {
  // Larger than any real time, so the first run always replaces it.
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

// The same for PNG: libpng row by row into one buffer.
void BarePngDecode(const std::vector<uint8_t>& file) {
  if (cartfolio::bench::StreamPngDecode(file.data(), file.size()) < 0) {
    std::printf("libpng refuses the benchmark's own file\n");
  }
}

// Prints one time and its ratio to the baseline: 250 ms against 200 ms gives 1.25 x decode. A goal
// of 0 means there is none, and no verdict is printed.
void Row(const char* what, double ms, double baseMs, double goal) {
  // Times under 10 ms get three decimals, as one would hide most of a short decode. Both formats
  // must take the same arguments in the same order.
  std::printf(ms < 10 ? "  %-46s %9.3f ms   %5.2f x decode" : "  %-46s %9.1f ms   %5.2f x decode", what, ms,
              ms / baseMs);
  // The verdict uses the unrounded ratio: 1.304 is shown as 1.30 and still misses a goal of 1.30.
  if (goal > 0) std::printf("   (goal <= %.2f: %s)", goal, ms / baseMs <= goal ? "met" : "MISSED");
  std::printf("\n");
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  auto bytes = cartfolio::ReadWholeFile(path, cartfolio::kMaxPictureFileBytes);
  // A failed read gives an empty buffer, which shows up as 0 bytes in the printed heading.
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

}  // namespace

int main() {
  const cartfolio::fixtures::TempDir dir;
  const std::string jpegPath = dir / "photo12mp.jpg";
  const std::string pngPath = dir / "photo8mp.png";
  std::string error;
  // Takes results of different types and keeps only the latest failure. A later success does not
  // clear it, so one bad run among many is still printed at the end.
  const auto note = [&error](const auto& result) {
    if (!result) error = result.message();
  };
  {
    std::printf("Generating a 4000x3000 photo-like JPEG and a 3464x2309 PNG...\n");
    // Lives only in this block, so the full-size picture is gone before anything is timed.
    Picture photo = PhotoLike(4000, 3000);
    const auto jpeg = cartfolio::EncodeJpeg(photo, 90);
    note(jpeg);
    if (jpeg) note(cartfolio::ReplaceFileAtomically(jpegPath, *jpeg));
    note(cartfolio::SavePng(PhotoLike(3464, 2309), pngPath));
  }
  const int runs = 5;
  cartfolio::PictureSettings settings;  // start defaults: fill 240x160, bilinear, quality 85

  // Read before the clock starts: the bare decode is timed on bytes in memory, while the
  // measurements that take a path are given only the file's name.
  const std::vector<uint8_t> jpegFile = ReadAll(jpegPath);
  const double decodeMs = BestMs(runs, [&] { cartfolio::bench::BareJpegDecode(jpegFile); });
  const double loadMs = BestMs(runs, [&] { cartfolio::LoadPictureFile(jpegPath); });
  const double pairMs = BestMs(runs, [&] { note(cartfolio::MakePictureAndThumbnailJpeg(jpegPath, settings)); });
  // The same two streams made by separate calls, to show beside the pair above what sharing one
  // load saves.
  const double twiceMs = BestMs(runs, [&] {
    note(cartfolio::MakePictureJpeg(jpegPath, settings));
    note(cartfolio::MakeThumbnailJpeg(jpegPath, settings));
  });
  Picture big = PhotoLike(4000, 3000);
  double areaMs = 1e300;
  for (int i = 0; i < runs; ++i) {
    // Each run resamples a fresh copy, made outside the timed call so that copying 12 million
    // pixels is not counted. That is why BestMs gets a single run here and the minimum is kept by
    // this loop.
    Picture copy = big;
    areaMs = std::min(areaMs, BestMs(1, [&] { copy.Resample(240, 160, cartfolio::SamplingMode::Bilinear); }));
  }

  std::printf("\n12-megapixel JPEG (%zu bytes):\n", jpegFile.size());
  std::printf("  %-46s %9.1f ms\n", "bare libjpeg-turbo streaming decode", decodeMs);
  Row("our loader (read the file, decode)", loadMs, decodeMs, 0);
  Row("sizing: one load, both streams", pairMs, decodeMs, 1.3);
  Row("sizing: picture and thumbnail converted twice", twiceMs, decodeMs, 0);
  // With a decode of 100 ms, averaging has to finish within 25 ms to meet this goal.
  Row("area averaging 4000x3000 to 240x160", areaMs, decodeMs, 0.25);

  const std::vector<uint8_t> pngFile = ReadAll(pngPath);
  // PNG gets a baseline of its own; its ratio below is against this time, not the JPEG decode.
  const double pngDecodeMs = BestMs(3, [&] { BarePngDecode(pngFile); });
  const double pngPairMs = BestMs(3, [&] { note(cartfolio::MakePictureAndThumbnailJpeg(pngPath, settings)); });
  std::printf("\n8-megapixel PNG (%zu bytes):\n", pngFile.size());
  std::printf("  %-46s %9.1f ms\n", "bare libpng streaming decode", pngDecodeMs);
  Row("sizing: one load, both streams", pngPairMs, pngDecodeMs, 1.3);

  // A picture added as it is ("OK!") is decoded once more by the viewer's
  // own decoder and by libjpeg (every coefficient, for its warnings) when
  // it is probed.
  const std::string screenPath = dir / "screen.jpg";
  {
    const auto jpeg = cartfolio::EncodeJpeg(PhotoLike(240, 160), 90);
    note(jpeg);
    if (jpeg) note(cartfolio::ReplaceFileAtomically(screenPath, *jpeg));
  }
  const std::vector<uint8_t> screenFile = ReadAll(screenPath);
  // A 240x160 picture has 38,400 pixels, about 312 times fewer than the large JPEG, so many more
  // runs are affordable and help find an undisturbed one.
  const int manyRuns = 50;
  const double screenDecodeMs = BestMs(manyRuns, [&] { cartfolio::bench::BareJpegDecode(screenFile); });
  const double checkMs = BestMs(manyRuns, [&] {
    // The second decoder runs only when the first accepts the file, so the time covers both only
    // if no refusal is noted.
    if (!cartfolio::ViewerDecodesStream(screenFile) ||
        !cartfolio::JpegDecodesWithoutWarning(screenFile.data(), screenFile.size())) {
      error = "the stream check refuses the benchmark's own 240x160 file";
    }
  });
  const double probeMs = BestMs(manyRuns, [&] { note(cartfolio::ProbePicture(screenPath)); });
  // Differs from the probe above only in the depth asked for, so the two rows can be compared
  // directly.
  const double headerProbeMs =
      BestMs(manyRuns, [&] { note(cartfolio::ProbePicture(screenPath, cartfolio::ProbeDepth::HeaderOnly)); });
  std::printf("\n240x160 JPEG stored as it is (%zu bytes):\n", screenFile.size());
  std::printf("  %-46s %9.3f ms\n", "bare libjpeg-turbo streaming decode", screenDecodeMs);
  Row("the OK! check (viewer's decoder, libjpeg)", checkMs, screenDecodeMs, 0);
  Row("probe as the window adds it (check included)", probeMs, screenDecodeMs, 0);
  Row("probe from the headers (check included)", headerProbeMs, screenDecodeMs, 0);
  // Failures and missed goals appear only in the text; the exit status stays 0.
  if (!error.empty()) std::printf("\nlast error: %s\n", error.c_str());
  return 0;
}
