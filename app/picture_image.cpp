#include "app/picture_image.h"

#include <algorithm>

namespace cartfolio::app {

QImage ToImage(const Picture& picture, int maxWidth, int maxHeight) {
  if (!picture.IsValid()) return {};
  const int width = std::min(picture.Width(), maxWidth);
  const int height = std::min(picture.Height(), maxHeight);
  QImage image(width, height, QImage::Format_RGB888);
  const std::vector<Bgr>& palette = picture.Palette();
  for (int y = 0; y < height; ++y) {
    // The picture keeps its rows from the bottom up.
    const uint8_t* from = picture.RowFromTop(y);
    uint8_t* to = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      Bgr c;
      if (picture.IsTrueColor()) {
        c = Bgr{from[3 * x], from[3 * x + 1], from[3 * x + 2]};
      } else if (const size_t index = from[x]; index < palette.size()) {
        c = palette[index];
      }
      to[3 * x] = c.r;
      to[3 * x + 1] = c.g;
      to[3 * x + 2] = c.b;
    }
  }
  return image;
}

}  // namespace cartfolio::app
