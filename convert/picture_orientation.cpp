#include "convert/picture_orientation.h"

namespace cartfolio {

int KnownOrientation(int value) { return value >= 1 && value <= 8 ? value : kUprightOrientation; }

bool OrientationSwapsSides(int orientation) { return KnownOrientation(orientation) >= 5; }

bool TurnUpright(Picture& picture, int orientation) {
  if (!picture.IsValid()) return false;
  // The resolutions go with the sides.
  if (OrientationSwapsSides(orientation)) picture.SetDpi(picture.DpiY(), picture.DpiX());
  // Every orientation is at most one quarter turn clockwise followed by
  // mirrors; 8, a quarter turn anticlockwise, is the quarter turn and a
  // half turn (both mirrors).
  switch (KnownOrientation(orientation)) {
    case 2: return picture.MirrorHorizontal();
    case 3: return picture.MirrorHorizontal() && picture.MirrorVertical();
    case 4: return picture.MirrorVertical();
    case 5: return picture.RotateRight() && picture.MirrorHorizontal();
    case 6: return picture.RotateRight();
    case 7: return picture.RotateRight() && picture.MirrorVertical();
    case 8: return picture.RotateRight() && picture.MirrorHorizontal() && picture.MirrorVertical();
    default: return true;
  }
}

std::string_view OrientationWords(int orientation) {
  switch (KnownOrientation(orientation)) {
    case 2: return "mirrored left to right";
    case 3: return "turned 180°";
    case 4: return "mirrored top to bottom";
    case 5: return "turned 90° clockwise and mirrored left to right";
    case 6: return "turned 90° clockwise";
    case 7: return "turned 90° clockwise and mirrored top to bottom";
    case 8: return "turned 90° anticlockwise";
    default: return {};
  }
}

}  // namespace cartfolio
