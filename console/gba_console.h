// A Game Boy Advance in the emulator library (libmgba), for running the
// album's ROM on the desk: the window's console preview and the viewer's
// tests. libmgba is loaded when the first console starts, so that a
// machine without it still runs every other part of the program.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/result.h"

namespace cartfolio {

// KEYINPUT's bit order, which is also the emulator's.
enum ConsoleKey : uint16_t {
  kConsoleA = 1 << 0,
  kConsoleB = 1 << 1,
  kConsoleSelect = 1 << 2,
  kConsoleStart = 1 << 3,
  kConsoleRight = 1 << 4,
  kConsoleLeft = 1 << 5,
  kConsoleUp = 1 << 6,
  kConsoleDown = 1 << 7,
  kConsoleR = 1 << 8,
  kConsoleL = 1 << 9,
};

inline constexpr int kConsoleWidth = 240;
inline constexpr int kConsoleHeight = 160;
// 16.78 MHz over 280,896 cycles a frame.
inline constexpr double kConsoleFramesPerSecond = 59.7275;

class GbaConsole {
 public:
  // A console running `rom` from its reset. Fails with a message when
  // libmgba cannot be loaded or refuses the image.
  static Result<std::unique_ptr<GbaConsole>> Start(std::vector<uint8_t> rom);
  ~GbaConsole();
  GbaConsole(const GbaConsole&) = delete;
  GbaConsole& operator=(const GbaConsole&) = delete;

  // One frame with these keys held (ConsoleKey bits). Sound is made and
  // dropped: the preview is silent.
  void RunFrame(uint16_t keys);

  // The last frame, 240x160 pixels as 0x00BBGGRR (the top byte is not
  // cleared by the emulator: mask it); a 5-bit channel c shows as
  // (c << 3) | (c >> 2).
  std::span<const uint32_t> Video() const { return video_; }

  // A word of the console's memory as the CPU would read it.
  uint32_t ReadWord(uint32_t address) const;

 private:
  struct Core;
  GbaConsole();
  std::unique_ptr<Core> core_;
  std::vector<uint8_t> rom_;
  std::vector<uint32_t> video_;
};

}  // namespace cartfolio
