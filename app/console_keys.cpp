/*
 * Ties keyboard keys to console buttons through parallel arrays matched by index: the fixed button
 * table and each map's ten key codes. Loading lays the saved keys over the defaults, storing
 * writes them back, and lookup and description walk both arrays together. The shared order
 * therefore has to stay the same in each.
 */
#include "app/console_keys.h"

#include <QKeySequence>
#include <QSettings>
#include <QStringList>

#include "console/gba_console.h"

namespace cartfolio::app {

namespace {

// In the order of ConsoleButtons(): index 4 is A here, so X presses A.
constexpr std::array<int, 10> kDefaultKeys = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,     Qt::Key_Right,
                                              Qt::Key_X,      Qt::Key_Z,      Qt::Key_A,        Qt::Key_S,
                                              Qt::Key_Return, Qt::Key_Backspace};

// Only for display, as the native text can differ by platform; the settings hold the number.
QString KeyName(int qtKey) { return QKeySequence(qtKey).toString(QKeySequence::NativeText); }

}  // namespace

// The directions must stay the first four entries, because description() breaks its line at index
// 4.
const std::array<ConsoleButton, 10>& ConsoleButtons() {
  static const std::array<ConsoleButton, 10> kButtons = {{
      {kConsoleUp, "↑", "console/keys/up"},
      {kConsoleDown, "↓", "console/keys/down"},
      {kConsoleLeft, "←", "console/keys/left"},
      {kConsoleRight, "→", "console/keys/right"},
      {kConsoleA, "A", "console/keys/a"},
      {kConsoleB, "B", "console/keys/b"},
      {kConsoleL, "L", "console/keys/l"},
      {kConsoleR, "R", "console/keys/r"},
      {kConsoleStart, "START", "console/keys/start"},
      {kConsoleSelect, "SELECT", "console/keys/select"},
  }};
  return kButtons;
}

ConsoleKeyMap::ConsoleKeyMap() : keys_(kDefaultKeys) {}

ConsoleKeyMap ConsoleKeyMap::stored() {
  ConsoleKeyMap map;
  const QSettings settings;
  for (size_t i = 0; i < map.keys_.size(); ++i) {
    bool ok = false;
    const int key = settings.value(QString::fromLatin1(ConsoleButtons()[i].settingsKey)).toInt(&ok);
    // A missing or non-numeric value clears ok, and zero or less is no key; either way the default
    // stays.
    if (ok && key > 0) map.keys_[i] = key;
  }
  return map;
}

void ConsoleKeyMap::store() const {
  QSettings settings;
  for (size_t i = 0; i < keys_.size(); ++i) {
    settings.setValue(QString::fromLatin1(ConsoleButtons()[i].settingsKey), keys_[i]);
  }
}

uint16_t ConsoleKeyMap::buttonsOf(int qtKey) const {
  // Enter on the keypad is the same key to a person as Return.
  if (qtKey == Qt::Key_Enter) qtKey = Qt::Key_Return;
  // Bits are gathered over all ten rows, so a key set for both A and B presses both.
  uint16_t bits = 0;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == qtKey) bits = static_cast<uint16_t>(bits | ConsoleButtons()[i].bit);
  }
  return bits;
}

QString ConsoleKeyMap::description() const {
  // The pad on one line, the buttons on the next.
  QStringList pad, buttons;
  for (size_t i = 0; i < keys_.size(); ++i) {
    (i < 4 ? pad : buttons) << QStringLiteral("%1: %2").arg(QString::fromUtf8(ConsoleButtons()[i].name),
                                                             KeyName(keys_[i]));
  }
  return pad.join(QStringLiteral("    ")) + QLatin1Char('\n') + buttons.join(QStringLiteral("    "));
}

}  // namespace cartfolio::app
