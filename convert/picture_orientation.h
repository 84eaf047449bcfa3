// The eight orientations a camera records, numbered as EXIF's Orientation
// and TIFF's orientation tag number them, and turning a picture upright.
#pragma once

#include <string_view>

#include "convert/picture.h"

namespace cartfolio {

// 1: the stored picture is upright. 2 to 8: it has to be mirrored, turned or
// both to be seen as the camera meant it.
inline constexpr int kUprightOrientation = 1;

// The value when it is one of the eight; 1 otherwise, since a value no
// camera writes says nothing we could follow.
int KnownOrientation(int value);
// Whether turning upright exchanges width and height (5 to 8).
bool OrientationSwapsSides(int orientation);
// Mirrors and turns the stored picture so that it is upright; false when the
// picture is empty. Values that are not one of the eight leave it as it is.
bool TurnUpright(Picture& picture, int orientation);
// What turning upright does to the stored picture, in words ("turned 90°
// clockwise"); empty for 1 and unknown values.
std::string_view OrientationWords(int orientation);

}  // namespace cartfolio
