/*
 * Converts the tests' RGB images into the project's Picture, row by row from the top with red and
 * blue swapped, and saves the result through the project's PNG writer.
 */
#include "tests/support/viewer/rgb_png.h"

#include "convert/png_writer.h"

namespace viewer_harness {

cartfolio::Picture ToPicture(const RgbImage& image) {
  cartfolio::Picture picture = cartfolio::Picture::CreateTrueColor(image.width, image.height);
  for (int y = 0; y < image.height; y++) {
    uint8_t* row = picture.RowFromTop(y);
    for (int x = 0; x < image.width; x++) {
      // Source rows are packed without padding, so the pixel's offset needs no row stride beyond
      // width * 3.
      const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
      row[3 * x] = p[2];  // Picture rows are BGR
      row[3 * x + 1] = p[1];
      row[3 * x + 2] = p[0];
    }
  }
  return picture;
}

cartfolio::Status SaveRgbPng(const RgbImage& image, const std::string& path) {
  return cartfolio::SavePng(ToPicture(image), path);
}

}  // namespace viewer_harness
