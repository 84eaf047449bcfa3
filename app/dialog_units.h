// Dialog units to pixels. The window and its dialogs were first laid out in
// the units of a 9-point Song-style font: one unit is 1.5 pixels across
// and down at 96 dpi. The layouts take a few of its sizes (the window's first
// size, the least widths of some buttons) in these units. Qt scales logical
// pixels by the screen's device pixel ratio itself, so these stay in
// logical pixels.
#pragma once

#include <QSize>

namespace cartfolio::app {

inline constexpr double kPixelsPerDialogUnit = 1.5;

constexpr int DluToPixels(int units) { return static_cast<int>(units * kPixelsPerDialogUnit + 0.5); }

inline QSize DluSize(int width, int height) { return QSize(DluToPixels(width), DluToPixels(height)); }

}  // namespace cartfolio::app
