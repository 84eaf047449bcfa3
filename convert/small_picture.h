// Small pictures of a picture file, a few dozen pixels across, as a list
// shows one at the start of each row: upright, as the camera meant it, and
// cheap to make, since only a sparse grid of the source's pixels is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "convert/picture.h"

namespace cartfolio {

struct SmallPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, three bytes a pixel: red, green, blue
  bool empty() const { return width == 0 || height == 0; }
};

struct SmallSize {
  int width = 0, height = 0;
};
// A w x h picture fitted into the box with its proportions kept, at least
// one pixel a side and never larger than the picture itself.
SmallSize FitIntoBox(int width, int height, int boxWidth, int boxHeight);

// Averages a picture's 24-bit rows (BGR, in any order) into a small picture
// as they arrive. Only a grid of about eight by eight source pixels for
// each small pixel is read: a picture a few dozen pixels wide shows nothing
// finer, and a 12-megapixel photo then costs a fraction of a millisecond.
class SmallPictureSampler {
 public:
  SmallPictureSampler(int boxWidth, int boxHeight) : boxWidth_(boxWidth), boxHeight_(boxHeight) {}

  void Start(int width, int height);
  // Whether row `fromTop` is one the grid reads; the others may be skipped.
  bool Wants(int fromTop) const { return fromTop % stepY_ == stepY_ / 2; }
  void Row(int fromTop, const uint8_t* bgr);
  SmallPicture Finish() const;

 private:
  int boxWidth_, boxHeight_;
  int width_ = 0, height_ = 0;
  SmallSize size_;
  int stepY_ = 1;
  std::vector<int> columns_;    // the source columns read
  std::vector<int> targetX_;    // the small column each of them falls in
  std::vector<uint32_t> sums_;  // per small pixel: blue, green, red, count
};

// A small picture of a picture held in memory (as loaded: upright).
SmallPicture SmallPictureOf(const Picture& picture, int boxWidth, int boxHeight);

// A small picture of the file at `path`, upright. A JPEG is decoded at an
// eighth of its size (or a quarter, a half, when it is small), which
// libjpeg does for a fraction of a full decode; other formats are loaded
// whole. An error when the file does not load.
Result<SmallPicture> MakeSmallPicture(const std::string& path, int boxWidth, int boxHeight);
// The same from a file's bytes in memory.
Result<SmallPicture> MakeSmallPicture(std::span<const uint8_t> file, int boxWidth, int boxHeight);

}  // namespace cartfolio
