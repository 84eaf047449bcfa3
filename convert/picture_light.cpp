// Brightness, contrast and gamma: per-channel lookup tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "convert/picture.h"

namespace cartfolio {
void Picture::MapChannels(const std::array<uint8_t, 256>& table) {
  if (bpp_ == 24) {
    for (auto& v : data_) v = table[v];
  } else {
    for (auto& c : palette_) c = Bgr{table[c.b], table[c.g], table[c.r]};
  }
}

bool Picture::Light(int brightness, int contrast) {
  if (!IsValid()) return false;
  // The factor is a float made with a float constant; the per-value formula
  // runs in double. Pictures must match byte for byte between builds, so the
  // precision is part of the result.
  const float k = static_cast<float>(static_cast<int64_t>(contrast) + 100) * 0.01f;
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double r = std::trunc(static_cast<double>(v - 128) * static_cast<double>(k) + brightness + 128);
    table[static_cast<size_t>(v)] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
  }
  MapChannels(table);
  return true;
}

bool Picture::Gamma(float gamma) {
  if (!IsValid() || !(gamma > 0.0f)) return false;
  const double p = 1.0 / static_cast<double>(gamma);
  const double k = std::pow(255.0, p) * (1.0 / 255.0);
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double r = std::trunc(std::pow(static_cast<double>(v), p) * (1.0 / k));
    table[static_cast<size_t>(v)] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
  }
  MapChannels(table);
  return true;
}

}  // namespace cartfolio
