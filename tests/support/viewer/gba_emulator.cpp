/*
 * Runs a ROM image in the emulated console a frame at a time, feeding it key masks and counting
 * the frames run. Screens are copied out as 15-bit pixels, and the two savers widen those back to
 * 8-bit channels for a PNG.
 */
#include "tests/support/viewer/gba_emulator.h"

#include "tests/support/viewer/rgb_png.h"

#include <stdexcept>

namespace viewer_harness {

GbaEmulator::GbaEmulator(std::vector<uint8_t> rom) {
  auto console = cartfolio::GbaConsole::Start(std::move(rom));
  if (!console) throw std::runtime_error(console.message());
  console_ = std::move(*console);
}

GbaEmulator::~GbaEmulator() = default;

void GbaEmulator::RunFrames(int frames, uint16_t keys) {
  for (int i = 0; i < frames; i++) {
    console_->RunFrame(keys);
    frame_++;
  }
}

void GbaEmulator::Press(uint16_t keys, int holdFrames) {
  RunFrames(holdFrames, keys);
  // The frame without keys lets the program see a release, so typing the same key twice can count
  // as two presses; with the default hold each press takes 4 frames.
  RunFrames(1, 0);
}

void GbaEmulator::Type(const std::vector<uint16_t>& presses) {
  for (uint16_t keys : presses) Press(keys);
}

Screen GbaEmulator::CurrentScreen() const {
  const auto video = console_->Video();
  Screen screen(video.size());
  for (size_t i = 0; i < video.size(); i++) {
    // 0x00BBGGRR with the 5-bit channel c shown as (c << 3) | (c >> 2).
    uint32_t p = video[i];
    // The top 5 bits of each byte give back the exact channel: 19 is shown as 156, and 156 >> 3 is
    // 19.
    screen[i] = static_cast<uint16_t>((p & 0xFF) >> 3 | ((p >> 8) & 0xFF) >> 3 << 5 |
                                      ((p >> 16) & 0xFF) >> 3 << 10);
  }
  return screen;
}

cartfolio::Status SaveScreenPng(const Screen& screen, const std::string& path) {
  RgbImage image{kScreenWidth, kScreenHeight, std::vector<uint8_t>(screen.size() * 3)};
  for (size_t i = 0; i < screen.size(); i++) {
    for (int k = 0; k < 3; k++) {
      int v = (screen[i] >> (5 * k)) & 31;
      image.rgb[i * 3 + static_cast<size_t>(k)] = static_cast<uint8_t>(v << 3 | v >> 2);
    }
  }
  return SaveRgbPng(image, path);
}

cartfolio::Status SaveScreenPngScaled(const Screen& screen, const std::string& path, int scale) {
  const int w = kScreenWidth * scale, h = kScreenHeight * scale;
  RgbImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // Integer division repeats source pixels: at scale 3, output columns 3 to 5 read source
      // column 1.
      uint16_t pixel = screen[static_cast<size_t>(y / scale) * kScreenWidth + x / scale];
      for (int k = 0; k < 3; k++) {
        int v = (pixel >> (5 * k)) & 31;
        image.rgb[(static_cast<size_t>(y) * w + x) * 3 + static_cast<size_t>(k)] = static_cast<uint8_t>(v << 3 | v >> 2);
      }
    }
  }
  return SaveRgbPng(image, path);
}

}  // namespace viewer_harness
