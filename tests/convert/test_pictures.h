// Small pictures for the conversion tests.
#pragma once

#include <cstdint>
#include <functional>

#include "convert/picture.h"

namespace cartfolio::fixtures {

// A true-colour picture whose pixel (x, y), y from the bottom, is f(x, y).
inline Picture MakePicture(int w, int h, const std::function<Bgr(int, int)>& f) {
  Picture p = Picture::CreateTrueColor(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < w; ++x) {
      const Bgr c = f(x, y);
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
  return p;
}

inline Bgr Gray(int v) {
  const auto g = static_cast<uint8_t>(v);
  return Bgr{g, g, g};
}

// Every pixel distinct enough to tell positions apart (for pictures up to 256x256).
inline Picture MakeCoordinatePicture(int w, int h) {
  return MakePicture(w, h, [](int x, int y) { return Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7}; });
}

// A smooth, textured picture that looks a little like a photo.
inline Picture MakePhotoLike(int w, int h) {
  return MakePicture(w, h, [w, h](int x, int y) {
    const int r = 255 * x / w;
    const int g = 255 * y / h;
    const int b = 128 + ((x * 7 + y * 13) % 64) - 32;
    return Bgr{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
  });
}

}  // namespace cartfolio::fixtures
