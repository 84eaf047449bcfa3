// A deterministic picture with the statistics of a photograph, for the
// benchmarks: smooth gradients and a soft texture under per-pixel noise, so
// that JPEG and PNG spend about as much on it as on a real photo of its size
// (a flat or synthetic picture would compress far better and decode faster).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

#include "convert/picture.h"

namespace cartfolio::bench {

// Different seeds give different noise and a shifted texture: pictures of
// the same size that still differ in every block, as a folder of photos does.
inline Picture PhotoLike(int w, int h, uint32_t seed = 42) {
  Picture p = Picture::CreateTrueColor(w, h);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  const int phase = static_cast<int>(seed % 40);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      const int r = 255 * x / w + noise(rng), g = 255 * y / h + noise(rng);
      const int b = 128 + ((x / 7 + y / 5 + phase) % 40) - 20 + noise(rng);
      row[3 * x] = static_cast<uint8_t>(std::clamp(b, 0, 255));
      row[3 * x + 1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
      row[3 * x + 2] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    }
  }
  return p;
}

}  // namespace cartfolio::bench
