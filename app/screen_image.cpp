/*
 * Paints a picture, channel by channel through a lookup table, onto a black image of the screen's
 * size. StoredScreenImage first takes the picture through the encoder and the decoder, then hands
 * the outcome to ScreenImage.
 */
#include "app/screen_image.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/picture_image.h"
#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "convert/picture_settings.h"

namespace cartfolio::app {

QImage ScreenImage(const Picture& decoded) {
  QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB888);
  screen.fill(Qt::black);
  const QImage picture = ToImage(decoded, kScreenWidth, kScreenHeight);
  if (picture.isNull()) return screen;
  // Built at the first call and kept. A channel of 100 is 12 in five bits and is lit as 99; 255
  // stays 255.
  static const std::array<uint8_t, 256> kLit = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = ScreenChannel(static_cast<uint8_t>(c));
    return table;
  }();
  // Halves round down: a picture 101 wide starts at column 69, with 70 black columns to its right.
  const int left = (kScreenWidth - picture.width()) / 2;
  const int top = (kScreenHeight - picture.height()) / 2;
  const size_t bytes = static_cast<size_t>(picture.width()) * 3;
  for (int y = 0; y < picture.height(); ++y) {
    const uint8_t* from = picture.constScanLine(y);
    uint8_t* to = screen.scanLine(top + y) + static_cast<size_t>(left) * 3;
    for (size_t i = 0; i < bytes; ++i) to[i] = kLit[from[i]];
  }
  return screen;
}

QImage StoredScreenImage(const Picture& converted, uint32_t quality) {
  const Result<std::vector<uint8_t>> stream = EncodeJpeg(converted, EncoderQuality(quality));
  if (!stream) return ScreenImage(converted);
  const LoadResult decoded = LoadPicture(stream->data(), stream->size());
  // A stream that does not decode also falls back to the converted picture.
  return ScreenImage(decoded.ok() ? decoded.picture : converted);
}

}  // namespace cartfolio::app
