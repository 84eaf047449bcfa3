/*
 * Pins the byte layout of a picture ROM by composing images from made-up streams and reading fixed
 * positions back. The viewer has the area below 0xC000, the picture table stands at 0xC000 and the
 * thumbnail table at 0xD000; from 0xE000 the pictures follow, then the thumbnails without their
 * first 611 bytes. FakePicture supplies the streams, Compose builds the image, and PictureWord and
 * ThumbnailWord read the tables. Further tests cover the title and password fields and the limits
 * at which input is refused.
 */
#include "rom/rom_layout.h"

#include <gtest/gtest.h>

#include <optional>

#include "convert/jpeg_encoder.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::StandInViewer;

// Reads four bytes, lowest first. Those that are shifted are widened to uint32_t beforehand,
// because a byte promoted to int and shifted by 24 could reach the sign bit.
uint32_t Word(const std::vector<uint8_t>& image, size_t romOffset) {
  return image[romOffset] | (uint32_t{image[romOffset + 1]} << 8) | (uint32_t{image[romOffset + 2]} << 16) |
         (uint32_t{image[romOffset + 3]} << 24);
}
// Word i tells where picture i starts, counted from 0xC000, with bit 31 set for a large frame. The
// word after the last picture tells where the pictures end, and word 1023 holds their number.
uint32_t PictureWord(const std::vector<uint8_t>& image, size_t i) { return Word(image, 0xC000 + 4 * i); }
uint32_t ThumbnailWord(const std::vector<uint8_t>& image, size_t i) { return Word(image, 0xD000 + 4 * i); }

// A stream of `length` bytes whose content tells streams apart; thumbnails
// carry the scan header bytes at 611 as real ones do.
RomPicture FakePicture(size_t pictureBytes, size_t thumbnailBytes, bool large, uint8_t seed = 1) {
  // thumbnailBytes must be at least 613, since bytes 611 and 612 are written by index after the
  // fill. With seed 1 a picture begins 1, 4, 7 and with seed 2 it begins 2, 5, 8.
  RomPicture p;
  p.picture.resize(pictureBytes);
  for (size_t i = 0; i < pictureBytes; ++i) p.picture[i] = static_cast<uint8_t>(seed + i * 3);
  p.thumbnail.resize(thumbnailBytes);
  for (size_t i = 0; i < thumbnailBytes; ++i) p.thumbnail[i] = static_cast<uint8_t>(seed * 5 + i);
  p.thumbnail[611] = 0x00;
  p.thumbnail[612] = 0x0C;
  p.largeFrame = large;
  return p;
}

std::vector<uint8_t> Compose(const std::vector<uint8_t>& viewer, const RomOptions& options,
                             const std::vector<RomPicture>& pictures) {
  // The check below is EXPECT and not ASSERT because a fatal assertion needs a function that
  // returns void.
  Result<std::vector<uint8_t>> image = ComposeRomImage(viewer, options, pictures);
  EXPECT_TRUE(image.ok()) << image.message();
  return image.ok() ? std::move(*image) : std::vector<uint8_t>{};
}

TEST(RomLayout, OneLargePictureGivesTheDocumentedWordsAndLength) {
  const auto viewer = StandInViewer(4096);
  const std::vector<RomPicture> pictures = {FakePicture(30000, 1400, true)};
  const auto image = Compose(viewer, RomOptions{}, pictures);

  // The picture starts at 0x2000 and ends at 0x2000 + 30000 = 0x9530, where the thumbnail begins.
  // The thumbnail's 1400 - 611 = 789 bytes end at 0x9845, and 0xC000 + 0x9845 is 88133.
  ASSERT_EQ(image.size(), 88133u);
  EXPECT_EQ(PictureWord(image, 0), 0x80002000u);
  EXPECT_EQ(PictureWord(image, 1), 0x9530u);
  EXPECT_EQ(PictureWord(image, 1023), 1u);
  EXPECT_EQ(ThumbnailWord(image, 0), 0x9530u);
  EXPECT_EQ(ThumbnailWord(image, 1), 0x9845u);
  EXPECT_EQ(image.size(), 0xC000 + ThumbnailWord(image, 1));

  // Viewer, zeros up to the tables, the picture whole, the thumbnail from 611 on.
  EXPECT_TRUE(std::equal(viewer.begin() + 0xC0, viewer.end(), image.begin() + 0xC0));
  EXPECT_TRUE(std::all_of(image.begin() + 4096, image.begin() + 0xC000, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::equal(pictures[0].picture.begin(), pictures[0].picture.end(), image.begin() + 0xE000));
  EXPECT_TRUE(std::equal(pictures[0].thumbnail.begin() + 611, pictures[0].thumbnail.end(), image.begin() + 0x15530));
}

TEST(RomLayout, UnchangedPictureCarriesNoLargeMark) {
  const auto image = Compose(StandInViewer(), RomOptions{}, {FakePicture(30000, 1400, false)});
  EXPECT_EQ(PictureWord(image, 0), 0x00002000u);
}

TEST(RomLayout, SeveralPicturesFollowEachOtherInListOrder) {
  const std::vector<RomPicture> pictures = {FakePicture(1000, 700, false, 1), FakePicture(2000, 650, true, 2),
                                            FakePicture(3000, 800, false, 3)};
  const auto image = Compose(StandInViewer(), RomOptions{}, pictures);
  // Thumbnails of 700, 650 and 800 bytes leave 89, 39 and 189 after the cut. Word 3 of the picture
  // table equals word 0 of the thumbnail table, since the thumbnails begin where the pictures end;
  // the large mark in word 1 is no part of its offset.
  EXPECT_EQ(PictureWord(image, 0), 0x2000u);
  EXPECT_EQ(PictureWord(image, 1), 0x80000000u | (0x2000u + 1000));
  EXPECT_EQ(PictureWord(image, 2), 0x2000u + 3000);
  EXPECT_EQ(PictureWord(image, 3), 0x2000u + 6000);
  EXPECT_EQ(ThumbnailWord(image, 0), 0x2000u + 6000);
  EXPECT_EQ(ThumbnailWord(image, 1), 0x2000u + 6000 + 89);
  EXPECT_EQ(ThumbnailWord(image, 2), 0x2000u + 6000 + 89 + 39);
  EXPECT_EQ(ThumbnailWord(image, 3), 0x2000u + 6000 + 89 + 39 + 189);
  EXPECT_EQ(PictureWord(image, 1023), 3u);
  EXPECT_EQ(image.size(), 0xC000 + ThumbnailWord(image, 3));
  EXPECT_EQ(image[0xC000 + 0x2000 + 1000], pictures[1].picture[0]);
}

TEST(RomLayout, EmptyAlbumIsTheFixedPartAlone) {
  // With no pictures, word 0 of each table is already the closing one, so both give 0x2000, the
  // end of the tables.
  const auto image = Compose(StandInViewer(), RomOptions{}, {});
  EXPECT_EQ(image.size(), 0xE000u);
  EXPECT_EQ(PictureWord(image, 0), 0x2000u);
  EXPECT_EQ(ThumbnailWord(image, 0), 0x2000u);
}

// expectedField has to be twelve characters long, as the test reads one for each byte from 0xA0.
struct TitleCase {
  const char* name;
  const char* title;
  const char* expectedField;  // '.' where the viewer's own byte stays
};

class RomTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(RomTitle, NonSpaceCharactersReplaceTheViewersTitleBytes) {
  const auto viewer = StandInViewer();
  RomOptions options;
  options.title = GetParam().title;
  const auto image = Compose(viewer, options, {});
  const std::string expected = GetParam().expectedField;
  for (size_t k = 0; k < 12; ++k) {
    const uint8_t want = expected[k] == '.' ? viewer[0xA0 + k] : static_cast<uint8_t>(expected[k]);
    EXPECT_EQ(image[0xA0 + k], want) << "title byte " << k;
  }
  // The game code after the title is the viewer's.
  EXPECT_EQ(image[0xAC], viewer[0xAC]);
  // The console's header check holds after the title changed.
  unsigned sum = 0;
  // The range takes in the complement byte at 0xBD, which has to bring the whole sum plus 0x19 to
  // a multiple of 256.
  for (size_t a = 0xA0; a <= 0xBD; ++a) sum += image[a];
  EXPECT_EQ((sum + 0x19) & 0xFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomTitle,
    ::testing::Values(TitleCase{"space_keeps_the_viewers_byte", "AB CD", "AB.CD......."},
                      TitleCase{"empty", "", "............"},
                      TitleCase{"shorter_than_the_field", "PICTURES", "PICTURES...."},
                      TitleCase{"fills_the_field", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
                      TitleCase{"longer_than_the_field", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"}),
    fixtures::CaseName());

// Letters become 1 to 26 and digits 27 to 36, which leaves 0 for an unused place: AZ09 gives 1,
// 26, 27, 36 and eight zeros.
struct PasswordCase {
  const char* name;
  bool enabled;
  const char* password;
  std::vector<uint8_t> codes;  // the twelve bytes at 4040
};

class RomPassword : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(RomPassword, CodesGoIntoThePictureTableOnlyWhenEnabled) {
  RomOptions options;
  options.passwordEnabled = GetParam().enabled;
  options.password = GetParam().password;
  const auto image = Compose(StandInViewer(), options, {FakePicture(100, 700, false)});
  // 0xCFC8 is 0xC000 + 4040, inside the picture table, after the offsets at its start and before
  // the count in its last word.
  const std::vector<uint8_t> stored(image.begin() + 0xCFC8, image.begin() + 0xCFD4);
  EXPECT_EQ(stored, GetParam().codes);
  EXPECT_EQ(PictureWord(image, 1023), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomPassword,
    ::testing::Values(
        PasswordCase{"alphabet_ends", true, "AZ09", {1, 26, 27, 36, 0, 0, 0, 0, 0, 0, 0, 0}},
        PasswordCase{"nine_letters", true, "CARTFOLIO", {3, 1, 18, 20, 6, 15, 12, 9, 15, 0, 0, 0}},
        PasswordCase{"twelve_characters", true, "ABCDEFGHIJ12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 28, 29}},
        PasswordCase{"disabled", false, "SECRET", std::vector<uint8_t>(12, 0)},
        PasswordCase{"enabled_but_empty", true, "", std::vector<uint8_t>(12, 0)}),
    fixtures::CaseName());

TEST(RomLayout, ViewerOfTheWholeAreaIsFollowedDirectlyByTheTable) {
  const auto viewer = StandInViewer(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET);
  const auto image = Compose(viewer, RomOptions{}, {FakePicture(100, 700, false)});
  EXPECT_EQ(image[0xBFFF], viewer[0xBFFF]);
  EXPECT_EQ(PictureWord(image, 0), 0x2000u);
}

TEST(RomLayout, RefusesWhatTheLayoutCannotHold) {
  struct Case {
    const char* what;
    ErrorCode code;
    std::vector<uint8_t> viewer;
    std::vector<RomPicture> pictures;
    RomOptions options;
  };
  RomOptions badPassword;
  badPassword.passwordEnabled = true;
  badPassword.password = "AB-C";
  std::vector<Case> cases;
  cases.push_back(
      {"viewer one byte too long", ErrorCode::TooLarge, StandInViewer(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + 1), {}, {}});
  cases.push_back({"thumbnail no longer than its prefix", ErrorCode::InvalidInput, StandInViewer(),
                   {FakePicture(100, 700, false)}, {}});
  // Cut afterwards, because FakePicture itself writes bytes 611 and 612. At 611 bytes nothing is
  // left to store once the prefix is taken off.
  cases.back().pictures[0].thumbnail.resize(611);
  // 1000 pictures of 10 bytes, each with 9 thumbnail bytes, come to 19000, far below the size
  // limit, so this case rests on the count alone.
  cases.push_back({"1000 pictures", ErrorCode::TooLarge, StandInViewer(),
                   std::vector<RomPicture>(1000, FakePicture(10, 620, false)), {}});
  // The picture alone fills the cartridge to its last byte, and the 89 thumbnail bytes go over.
  cases.push_back({"more than 32 MiB", ErrorCode::TooLarge, StandInViewer(),
                   {FakePicture(CARTFOLIO_MAX_ROM_IMAGE_BYTES - 0xE000, 700, false)}, {}});
  cases.push_back({"enabled password with a symbol", ErrorCode::InvalidInput, StandInViewer(),
                   {FakePicture(100, 700, false)}, badPassword});
  for (const auto& c : cases) {
    const Result<std::vector<uint8_t>> image = ComposeRomImage(c.viewer, c.options, c.pictures);
    ASSERT_FALSE(image.ok()) << c.what;
    EXPECT_NE(image.message(), "") << c.what;
    EXPECT_EQ(image.code(), c.code) << c.what;
  }
}

TEST(RomLayout, LargestImageThatFitsIsAccepted) {
  // 0xE000 fixed bytes + picture + (700 - 611) thumbnail bytes = exactly 32 MiB.
  const std::vector<RomPicture> pictures = {FakePicture(CARTFOLIO_MAX_ROM_IMAGE_BYTES - 0xE000 - 89, 700, false)};
  EXPECT_EQ(Compose(StandInViewer(), RomOptions{}, pictures).size(), CARTFOLIO_MAX_ROM_IMAGE_BYTES);
}

// The build and `sizes` both stop at the picture this names.
TEST(RomLayout, TheFirstPicturePastTheCartridgeIsTheOneThatMakesTheImageLonger) {
  // What the fixed part leaves for pictures and thumbnails. In the last case two halves use it up,
  // so index 2 is the first to go over although it adds a single byte.
  const int64_t room = static_cast<int64_t>(CARTFOLIO_MAX_ROM_IMAGE_BYTES - kRomFixedBytes);
  const struct {
    const char* what;
    std::vector<int64_t> sizes;
    std::optional<size_t> past;
  } cases[] = {
      {"no pictures", {}, std::nullopt},
      {"exactly the cartridge", {room - 10, 10}, std::nullopt},
      {"one byte over with the last", {room - 10, 11}, 1},
      {"the first alone too long", {room + 1, 1}, 0},
      {"past and then small ones", {room / 2, room / 2, 1, 1}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstPicturePastTheCartridge(c.sizes), c.past) << c.what;
}

}  // namespace
}  // namespace cartfolio
