// Which keyboard key presses which of the console's buttons in the
// preview: the mapping most emulators ship (arrows, X = A, Z = B, A = L,
// S = R, Enter = START, Backspace = SELECT), changed by the user and kept
// in the program's settings.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace cartfolio::app {

struct ConsoleButton {
  uint16_t bit;       // the console's key bit
  const char* name;   // as printed on the console
  const char* settingsKey;
};

// The ten buttons, in the order the window lists them.
const std::array<ConsoleButton, 10>& ConsoleButtons();

class ConsoleKeyMap {
 public:
  // The default mapping.
  ConsoleKeyMap();

  // The mapping kept in the settings, the default for any button without one.
  static ConsoleKeyMap stored();
  void store() const;

  // The key (a Qt::Key) of the button at `index` in ConsoleButtons().
  int key(size_t index) const { return keys_[index]; }
  void setKey(size_t index, int qtKey) { keys_[index] = qtKey; }

  // The console's key bits this keyboard key presses; 0 for none.
  uint16_t buttonsOf(int qtKey) const;

  // "↑: Up ..." then "A: X  B: Z ..." on a second line, for the window.
  QString description() const;

  bool operator==(const ConsoleKeyMap&) const = default;

 private:
  std::array<int, 10> keys_;
};

}  // namespace cartfolio::app
