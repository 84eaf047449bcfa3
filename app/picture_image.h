// Pictures of the core as the window draws them.
#pragma once

#include <QImage>

#include "convert/picture.h"

namespace cartfolio::app {

// The top-left `maxWidth` x `maxHeight` pixels of `picture` (all of it when
// smaller) as a 24-bit image; palette pictures through their palette. A
// null image for a picture without pixels.
QImage ToImage(const Picture& picture, int maxWidth, int maxHeight);
inline QImage ToImage(const Picture& picture) { return ToImage(picture, picture.Width(), picture.Height()); }

}  // namespace cartfolio::app
