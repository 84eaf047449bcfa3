// Pictures of the core as the window draws them.
#pragma once

#include <QImage>
#include <QSize>

#include "convert/picture.h"

namespace cartfolio::app {

// The top-left `maxWidth` x `maxHeight` pixels of `picture` (all of it when
// smaller) as a 24-bit image; palette pictures through their palette. A
// null image for a picture without pixels.
QImage ToImage(const Picture& picture, int maxWidth, int maxHeight);
inline QImage ToImage(const Picture& picture) { return ToImage(picture, picture.Width(), picture.Height()); }

// The whole of `picture` drawn at `width` x `height` (its aspect ratio is
// the caller's choice), each pixel the mean of up to 4 x 4 source pixels
// spread evenly over the area it covers: a view for the screen, not a
// resampling for the album, and a small part of the work of averaging every
// pixel of a photo of many million. A null image for a picture without
// pixels or a size without any.
QImage SampledImage(const Picture& picture, int width, int height);

// The size of a `width` x `height` picture fitted into `box` with its
// aspect ratio kept, at least 1 x 1; a picture that fits already keeps its
// size.
QSize FittedSize(int width, int height, QSize box);

}  // namespace cartfolio::app
