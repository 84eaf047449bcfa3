// A headless Game Boy Advance (libmgba) running a ROM image for the viewer's
// tests and benchmark: keys in, frames run, the screen out as 15-bit pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/result.h"

namespace viewer_harness {

// KEYINPUT bit order, the same as mGBA's setKeys.
enum GbaKey : uint16_t {
  kKeyA = 1 << 0,
  kKeyB = 1 << 1,
  kKeySelect = 1 << 2,
  kKeyStart = 1 << 3,
  kKeyRight = 1 << 4,
  kKeyLeft = 1 << 5,
  kKeyUp = 1 << 6,
  kKeyDown = 1 << 7,
  kKeyR = 1 << 8,
  kKeyL = 1 << 9,
};

inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 160;
// The console's refresh rate, for turning frames into seconds.
inline constexpr double kFramesPerSecond = 59.7275;

// 240x160 pixels, 15 bits each: red in bits 0-4, green 5-9, blue 10-14.
using Screen = std::vector<uint16_t>;

class GbaEmulator {
 public:
  // Throws std::runtime_error when mGBA refuses the image.
  explicit GbaEmulator(std::vector<uint8_t> rom);
  ~GbaEmulator();
  GbaEmulator(const GbaEmulator&) = delete;
  GbaEmulator& operator=(const GbaEmulator&) = delete;

  void RunFrames(int frames, uint16_t keys = 0);
  // Holds the keys for a few frames (the viewer samples once a frame), then
  // lets go for one.
  void Press(uint16_t keys, int holdFrames = 3);
  void Type(const std::vector<uint16_t>& presses);

  Screen CurrentScreen() const;
  // A word of the console's memory as the CPU would read it.
  uint32_t ReadWord(uint32_t address) const;
  uint64_t Frame() const { return frame_; }

 private:
  struct Core;
  std::unique_ptr<Core> core_;
  std::vector<uint8_t> rom_;
  std::vector<uint32_t> video_;
  uint64_t frame_ = 0;
};

// Writes a screen as a PNG file (for looking at it).
cartfolio::Status SaveScreenPng(const Screen& screen, const std::string& path);
// The same with each pixel drawn scale x scale, for looking at small text.
cartfolio::Status SaveScreenPngScaled(const Screen& screen, const std::string& path, int scale);

}  // namespace viewer_harness
