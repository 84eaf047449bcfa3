// The console (libmgba) running a ROM image for the viewer's tests and
// benchmark, as the window's preview runs it: keys in, frames run, the
// screen out as 15-bit pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "console/gba_console.h"

namespace viewer_harness {

enum GbaKey : uint16_t {
  kKeyA = cartfolio::kConsoleA,
  kKeyB = cartfolio::kConsoleB,
  kKeySelect = cartfolio::kConsoleSelect,
  kKeyStart = cartfolio::kConsoleStart,
  kKeyRight = cartfolio::kConsoleRight,
  kKeyLeft = cartfolio::kConsoleLeft,
  kKeyUp = cartfolio::kConsoleUp,
  kKeyDown = cartfolio::kConsoleDown,
  kKeyR = cartfolio::kConsoleR,
  kKeyL = cartfolio::kConsoleL,
};

inline constexpr int kScreenWidth = cartfolio::kConsoleWidth;
inline constexpr int kScreenHeight = cartfolio::kConsoleHeight;
// The console's refresh rate, for turning frames into seconds.
inline constexpr double kFramesPerSecond = cartfolio::kConsoleFramesPerSecond;

// 240x160 pixels, 15 bits each: red in bits 0-4, green 5-9, blue 10-14.
using Screen = std::vector<uint16_t>;

class GbaEmulator {
 public:
  // Throws std::runtime_error when the console cannot start the image.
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
  uint32_t ReadWord(uint32_t address) const { return console_->ReadWord(address); }
  uint64_t Frame() const { return frame_; }

 private:
  std::unique_ptr<cartfolio::GbaConsole> console_;
  uint64_t frame_ = 0;
};

// Writes a screen as a PNG file (for looking at it).
cartfolio::Status SaveScreenPng(const Screen& screen, const std::string& path);
// The same with each pixel drawn scale x scale, for looking at small text.
cartfolio::Status SaveScreenPngScaled(const Screen& screen, const std::string& path, int scale);

}  // namespace viewer_harness
