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
#include "rom/gba_hardware.h"

namespace cartfolio {

// The console's buttons as the emulator's key mask holds them.
enum ConsoleKey : uint16_t {
  kConsoleA = CARTFOLIO_KEY_A,
  kConsoleB = CARTFOLIO_KEY_B,
  kConsoleSelect = CARTFOLIO_KEY_SELECT,
  kConsoleStart = CARTFOLIO_KEY_START,
  kConsoleRight = CARTFOLIO_KEY_RIGHT,
  kConsoleLeft = CARTFOLIO_KEY_LEFT,
  kConsoleUp = CARTFOLIO_KEY_UP,
  kConsoleDown = CARTFOLIO_KEY_DOWN,
  kConsoleR = CARTFOLIO_KEY_R,
  kConsoleL = CARTFOLIO_KEY_L,
};

inline constexpr int kConsoleWidth = CARTFOLIO_SCREEN_WIDTH;
inline constexpr int kConsoleHeight = CARTFOLIO_SCREEN_HEIGHT;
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
