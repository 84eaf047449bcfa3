// The steps of ConvertPicture one by one, for the streamed conversion, which
// must reach exactly the same picture by another road.
#pragma once

#include <optional>

#include "convert/convert_picture.h"

namespace cartfolio {

// The crop of manual adjust on a w x h picture, as Picture::Crop takes it
// (top and bottom counted from the top row).
struct CropWindow {
  int left, top, right, bottom;
};
CropWindow CropWindowFor(int w, int h, const PictureSettings& settings);

// The size the resize step resamples a w x h picture to; none when the
// geometry keeps the size (or the size cannot be represented).
std::optional<TargetSize> ResampleSizeFor(int w, int h, const TargetFrame& frame);

// Fill's last step: the part sticking out of the frame is cut off equally on
// both sides. Nothing for the other geometries.
void CutToFrame(Picture& picture, const TargetFrame& frame);


}  // namespace cartfolio
