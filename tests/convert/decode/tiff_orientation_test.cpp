// TIFF's orientation tag: every one of the eight is turned upright at load,
// in strips and in tiles, and the headers report the upright size.
#include <gtest/gtest.h>

#include <string>

#include "convert/picture_loader.h"
#include "fixtures.h"
#include "tests/support/case_names.h"

namespace cartfolio {
namespace {

using namespace fixtures;

struct Case {
  std::string name;
  int orientation;
  bool tiled;
};

std::vector<Case> Cases() {
  const char* names[] = {"", "top_left", "top_right", "bottom_right", "bottom_left",
                         "left_top", "right_top", "right_bottom", "left_bottom"};
  std::vector<Case> cases;
  for (int o = 1; o <= 8; ++o) {
    cases.push_back({std::string(names[o]) + "_strips", o, false});
    cases.push_back({std::string(names[o]) + "_tiles", o, true});
  }
  return cases;
}

class TiffOrientation : public ::testing::TestWithParam<Case> {};

TEST_P(TiffOrientation, LoadsUprightWithTheUprightSize) {
  const Case& c = GetParam();
  // Not square and not whole tiles, so that exchanged sides and a tile's
  // edge both show.
  TiffLayout layout;
  layout.width = 37;
  layout.height = 21;
  layout.rowsPerStrip = 4;
  layout.tiled = c.tiled;
  layout.orientation = c.orientation;
  const Bytes file = MakeTiff(layout);

  const LoadResult loaded = Load(file);
  ExpectTrueColorPattern(loaded, 37, 21);
  EXPECT_EQ(loaded.orientation, c.orientation);

  const Result<PictureHeader> header = ReadPictureHeader(file.data(), file.size());
  ASSERT_TRUE(header.ok()) << header.message();
  EXPECT_EQ(header->width, 37);
  EXPECT_EQ(header->height, 21);
  EXPECT_EQ(header->orientation, c.orientation);
}

INSTANTIATE_TEST_SUITE_P(Orientations, TiffOrientation, ::testing::ValuesIn(Cases()), CaseName());

}  // namespace
}  // namespace cartfolio
