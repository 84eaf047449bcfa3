// Dialog units to pixels. The window and its dialogs are laid out in the
// units of a 9-point Song-style font; one unit is 1.5 pixels across and
// down at 96 dpi. Qt scales logical pixels by the screen's device pixel
// ratio itself, so these stay in logical pixels.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

namespace cartfolio::app {

inline constexpr double kPixelsPerDialogUnit = 1.5;

constexpr int DluToPixels(int units) { return static_cast<int>(units * kPixelsPerDialogUnit + 0.5); }

inline QRect DluRect(int x, int y, int width, int height) {
  // Both corners are converted, so that neighbouring controls keep the gaps
  // the units give them.
  const int left = DluToPixels(x), top = DluToPixels(y);
  return QRect(left, top, DluToPixels(x + width) - left, DluToPixels(y + height) - top);
}

inline QSize DluSize(int width, int height) { return QSize(DluToPixels(width), DluToPixels(height)); }

// Places `widget` at a position given in dialog units.
inline void PlaceAt(QWidget& widget, int x, int y, int width, int height) {
  widget.setGeometry(DluRect(x, y, width, height));
}

}  // namespace cartfolio::app
