// The built viewer ROM in a headless emulator: albums made by the album build
// from generated pictures, keys pressed, the screen read back and compared
// with libjpeg's decode of the very streams the image holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

extern "C" {
#include "font.h"
}
#include "rom/password_alphabet.h"
#include "rom/rom_layout.h"
#include "rom/rom_options.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"
#include "tests/support/viewer/album_fixture.h"
#include "tests/support/viewer/gba_emulator.h"
#include "tests/support/viewer/libjpeg_reference.h"

namespace viewer_test {
namespace {

using namespace viewer_harness;

// Where the grid puts thumbnail slot s (three by three).
constexpr int kGridX = 12, kGridY = 18, kPitchX = 76, kPitchY = 46;
constexpr int kThumbWidth = 64, kThumbHeight = 40;
constexpr uint16_t kBackground = 3 | 4 << 5 | 7 << 10;
constexpr uint16_t kHighlight = 31 | 26 << 5 | 6 << 10;

void SaveScreen(const Screen& screen, const std::string& name) {
  std::filesystem::create_directories(VIEWER_SCREENSHOT_DIR);
  // Only for looking at: a screenshot that cannot be written fails no test.
  static_cast<void>(SaveScreenPng(screen, std::string(VIEWER_SCREENSHOT_DIR) + "/" + name + ".png"));
  static_cast<void>(SaveScreenPngScaled(screen, std::string(VIEWER_SCREENSHOT_DIR) + "/" + name + "_x3.png", 3));
}

// Runs until the screen has not changed for a second: drawing is done. (A
// large picture decodes off screen for well under that.)
Screen Settle(GbaEmulator& gba, int maxFrames = 900) {
  constexpr int kStillFrames = 60;
  Screen last = gba.CurrentScreen();
  int still = 0;
  for (int i = 0; i < maxFrames && still < kStillFrames; i++) {
    gba.RunFrames(1);
    Screen now = gba.CurrentScreen();
    still = now == last ? still + 1 : 0;
    last = std::move(now);
  }
  return last;
}

// The emulated boot shows a blank screen for some frames before the viewer
// starts drawing.
Screen Boot(GbaEmulator& gba) {
  gba.RunFrames(20);
  return Settle(gba);
}

struct RegionDifference {
  int largest = 0;   // in 5-bit steps
  double mean = 0;
};

// Compares a screen area with a reference picture cut to 15-bit colour.
RegionDifference CompareRegion(const Screen& screen, int x0, int y0, const RgbImage& reference,
                               int refX = 0, int refY = 0, int w = -1, int h = -1) {
  if (w < 0) w = reference.width;
  if (h < 0) h = reference.height;
  RegionDifference d;
  double total = 0;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint16_t shown = screen[static_cast<size_t>(y0 + y) * kScreenWidth + x0 + x];
      const uint8_t* p = &reference.rgb[(static_cast<size_t>(refY + y) * reference.width + refX + x) * 3];
      for (int k = 0; k < 3; k++) {
        int diff = std::abs(((shown >> (5 * k)) & 31) - (p[k] >> 3));
        d.largest = std::max(d.largest, diff);
        total += diff;
      }
    }
  }
  d.mean = total / (3.0 * w * h);
  return d;
}

// A picture brought down to w x h by averaging, for each screen pixel, the
// source pixels whose centres fall inside it: what a fitted view should look
// like, whichever way the viewer gets there.
RgbImage AreaAverage(const RgbImage& source, int w, int h) {
  RgbImage out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (int y = 0; y < h; y++) {
    int y0 = y * source.height / h, y1 = std::max(y0 + 1, (y + 1) * source.height / h);
    for (int x = 0; x < w; x++) {
      int x0 = x * source.width / w, x1 = std::max(x0 + 1, (x + 1) * source.width / w);
      for (int k = 0; k < 3; k++) {
        int sum = 0;
        for (int sy = y0; sy < y1; sy++)
          for (int sx = x0; sx < x1; sx++)
            sum += source.rgb[(static_cast<size_t>(sy) * source.width + sx) * 3 + static_cast<size_t>(k)];
        out.rgb[(static_cast<size_t>(y) * w + x) * 3 + static_cast<size_t>(k)] =
            static_cast<uint8_t>(sum / ((y1 - y0) * (x1 - x0)));
      }
    }
  }
  return out;
}

// The fitted view of a large picture against the area average: resampling
// methods differ at edges, so the mean difference is what must stay small.
void ExpectFittedView(const Screen& screen, const RgbImage& large) {
  RegionDifference d = CompareRegion(screen, 0, 0, AreaAverage(large, 240, 160));
  std::printf("[ figures  ] fitted view: mean difference %.2f of 31, largest %d\n", d.mean, d.largest);
  EXPECT_LT(d.mean, 1.2);  // resampling differences; another picture is far above
}

int CountColor(const Screen& screen, int x0, int y0, int w, int h, uint16_t color) {
  int n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) n += screen[static_cast<size_t>(y) * kScreenWidth + x] == color;
  return n;
}

bool CursorOnSlot(const Screen& screen, int slot) {
  int x = kGridX + (slot % 3) * kPitchX - 3, y = kGridY + (slot / 3) * kPitchY - 3;
  return CountColor(screen, x, y, kThumbWidth + 6, 2, kHighlight) == 2 * (kThumbWidth + 6);
}

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kDim = 18 | 20 << 5 | 24 << 10;
constexpr uint16_t kAlert = 31 | 9 << 5 | 7 << 10;

int TextWidth(const std::string& text, int scale = 1) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * FONT_ADVANCE - 1) * scale;
}

// Pixels of the box from (x, y), as wide as the text and as tall as the
// font, that differ from the text's glyphs in `ink` on `paper`.
int TextMismatches(const Screen& screen, int x, int y, const std::string& text, uint16_t ink, uint16_t paper,
                   int scale = 1) {
  int wrong = 0;
  for (int row = 0; row < FONT_GLYPH_HEIGHT * scale; row++) {
    for (int column = 0; column < TextWidth(text, scale); column++) {
      int glyph = column / (FONT_ADVANCE * scale), within = column % (FONT_ADVANCE * scale) / scale;
      unsigned index = static_cast<unsigned char>(text[static_cast<size_t>(glyph)]) - FONT_FIRST_CHAR;
      bool lit = within < FONT_GLYPH_WIDTH && (font_glyphs[index][row / scale] & (0x10 >> within));
      wrong += screen[static_cast<size_t>(y + row) * kScreenWidth + x + column] != (lit ? ink : paper);
    }
  }
  return wrong;
}

void ExpectText(const Screen& screen, int x, int y, const std::string& text, uint16_t ink, uint16_t paper,
                int scale = 1) {
  EXPECT_EQ(TextMismatches(screen, x, y, text, ink, paper, scale), 0) << "\"" << text << "\" at " << x << "," << y;
}

constexpr uint16_t kPanel = 7 | 9 << 5 | 14 << 10;

struct Box {
  int x, y, w, h;
};

// Where a picture of width x height shows in its 64x40 cell: as large as
// fits with its own proportions, centred.
Box FittedInCell(int width, int height) {
  double scale = std::min(double(kThumbWidth) / width, double(kThumbHeight) / height);
  int w = std::max(1, static_cast<int>(std::lround(width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(height * scale)));
  return Box{(kThumbWidth - w) / 2, (kThumbHeight - h) / 2, w, h};
}

// The album stores each thumbnail squeezed to 64x40; the grid shows it
// brought back to its picture's proportions (an area average of the stored
// thumbnail), on the cell's panel colour.
void ExpectThumbnailShown(const Screen& screen, const std::vector<uint8_t>& rom, int index, int slot) {
  RgbImage stored = DecodeWithLibjpeg(ThumbnailStream(rom, index));
  RgbImage picture = DecodeWithLibjpeg(PictureStream(rom, index));
  Box box = FittedInCell(picture.width, picture.height);
  int cellX = kGridX + (slot % 3) * kPitchX, cellY = kGridY + (slot / 3) * kPitchY;
  bool squeezed = box.w != stored.width || box.h != stored.height;
  RegionDifference d = CompareRegion(screen, cellX + box.x, cellY + box.y,
                                     squeezed ? AreaAverage(stored, box.w, box.h) : stored);
  EXPECT_LE(d.largest, squeezed ? 2 : 1) << "thumbnail " << index;
  EXPECT_LT(d.mean, squeezed ? 0.5 : 0.2) << "thumbnail " << index;
  int margin = kThumbWidth * kThumbHeight - box.w * box.h;
  EXPECT_EQ(CountColor(screen, cellX, cellY, kThumbWidth, kThumbHeight, kPanel) -
                CountColor(screen, cellX + box.x, cellY + box.y, box.w, box.h, kPanel),
            margin) << "thumbnail " << index << " on its cell's background";
}

// An album with every kind of picture the build makes: 240x160 at quality 82,
// 432x288 in the large frame, a source JPEG stored unchanged (other
// sampling, restart markers), and enough small ones for a second page.
constexpr int kPictureCount = 11;

std::vector<uint8_t> BuildMixedAlbum(const cartfolio::RomOptions& options) {
  AlbumFixture album;
  album.AddConverted(MakeTestPicture(240, 160, 1), 0, 85);
  album.AddConverted(MakeTestPicture(432, 288, 2), 3, 85);
  JpegParams stored;
  stored.quality = 90;
  stored.lumaH = stored.lumaV = 1;
  stored.restartInterval = 5;
  album.AddStoredJpeg(MakeTestPicture(160, 112, 3), stored);
  for (int i = 3; i < kPictureCount; i++) album.AddConverted(MakeTestPicture(96, 64, 10 + i), 0, 60);
  return album.Build(VIEWER_MAIN_BIN, options);
}

cartfolio::RomOptions Titled(const std::string& title) {
  cartfolio::RomOptions options;
  options.title = title;
  options.passwordEnabled = false;
  return options;
}

class ViewerRom : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rom_ = new std::vector<uint8_t>(BuildMixedAlbum(Titled("TRIP 2026"))); }
  static void TearDownTestSuite() {
    delete rom_;
    rom_ = nullptr;
  }
  static std::vector<uint8_t>* rom_;
};
std::vector<uint8_t>* ViewerRom::rom_ = nullptr;

TEST(MainBin, FitsItsAreaWithAValidHeader) {
  std::vector<uint8_t> viewer = cartfolio::fixtures::ReadBytes(VIEWER_MAIN_BIN);
  ASSERT_GE(viewer.size(), 0xC0u);
  std::printf("[ figures  ] main.bin is %zu bytes\n", viewer.size());
  EXPECT_LE(viewer.size(), CARTFOLIO_PICTURE_TABLE_ROM_OFFSET);
  EXPECT_EQ(viewer[0xBD], cartfolio::HeaderComplement(viewer.data()));
  EXPECT_EQ(viewer[0xB2], 0x96);
  EXPECT_TRUE(std::isupper(viewer[0xAC])) << "game code starts with a letter";
  EXPECT_TRUE(std::all_of(viewer.begin() + 4, viewer.begin() + 0xA0, [](uint8_t b) { return b == 0; }))
      << "logo area";
}

TEST_F(ViewerRom, GridShowsTheFirstPageOfThumbnails) {
  GbaEmulator gba(*rom_);
  Screen screen = Boot(gba);
  SaveScreen(screen, "grid");
  for (int slot = 0; slot < 9; slot++) ExpectThumbnailShown(screen, *rom_, slot, slot);
  EXPECT_TRUE(CursorOnSlot(screen, 0));
  // The title and the page number are drawn in the top line.
  ExpectText(screen, 4, 4, "TRIP 2026", kWhite, kBackground);
  ExpectText(screen, 236 - TextWidth("Page 1/2"), 4, "Page 1/2", kDim, kBackground);

  gba.Press(kKeyR);  // next page: the two remaining pictures
  screen = Settle(gba);
  ExpectThumbnailShown(screen, *rom_, 9, 0);
  ExpectThumbnailShown(screen, *rom_, 10, 1);
  EXPECT_EQ(CountColor(screen, kGridX + 2 * kPitchX, kGridY, kThumbWidth, kThumbHeight, kBackground),
            kThumbWidth * kThumbHeight) << "no third picture on the last page";
}

struct TitleCase {
  const char* name;
  std::string typed;
  std::string shown;
};

class ViewerTitle : public ::testing::TestWithParam<TitleCase> {};

// The grid's top line shows the title as the album stores it, all of its
// 12 characters and its inner and leading spaces, letters one column apart.
TEST_P(ViewerTitle, ShowsTheTitleAsStored) {
  AlbumFixture album;
  album.AddConverted(MakeTestPicture(96, 64, 4), 0, 60);
  std::vector<uint8_t> rom = album.Build(VIEWER_MAIN_BIN, Titled(GetParam().typed));
  GbaEmulator gba(rom);
  Screen screen = Boot(gba);
  SaveScreen(screen, std::string("title_") + GetParam().name);
  ExpectText(screen, 4, 4, GetParam().shown, kWhite, kBackground);
}

INSTANTIATE_TEST_SUITE_P(Titles, ViewerTitle,
                         ::testing::Values(TitleCase{"twelve_characters", "WW  JAPAN 26", "WW  JAPAN 26"},
                                           TitleCase{"leading_spaces", "  TOKYO", "  TOKYO"},
                                           TitleCase{"cut_at_twelve", "MOUNTAINS AND LAKES", "MOUNTAINS AN"}),
                         cartfolio::fixtures::CaseName());

// The grid's page, read from its "Page n/N" label; 0 when none matches.
int PageShown(const Screen& screen, int pages) {
  for (int page = 1; page <= pages; page++) {
    std::string label = "Page " + std::to_string(page) + "/" + std::to_string(pages);
    if (TextMismatches(screen, 236 - TextWidth(label), 4, label, kDim, kBackground) == 0) return page;
  }
  return 0;
}

// A large album: L/R wrap around its pages and repeat while held.
TEST(ViewerPaging, LAndRWrapAndRepeatWhileHeld) {
  constexpr int kPictures = 60, kPages = 7;
  AlbumFixture album;
  JpegParams stored;
  stored.quality = 50;
  for (int i = 0; i < kPictures; i++) album.AddStoredJpeg(MakeTestPicture(32, 32, 100 + i), stored);
  std::vector<uint8_t> rom = album.Build(VIEWER_MAIN_BIN, Titled("MANY"));
  GbaEmulator gba(rom);
  Screen screen = Boot(gba);
  ASSERT_EQ(PageShown(screen, kPages), 1);

  gba.Press(kKeyL);  // from the first page to the last
  screen = Settle(gba);
  EXPECT_EQ(PageShown(screen, kPages), kPages);
  EXPECT_TRUE(CursorOnSlot(screen, 0)) << "the cursor keeps its slot";
  gba.Press(kKeyR);  // and on to the first again
  EXPECT_EQ(PageShown(Settle(gba), kPages), 1);

  gba.RunFrames(60, kKeyR);  // held for a second
  int page = PageShown(Settle(gba), kPages);
  std::printf("[ figures  ] R held for a second: page 1 to page %d\n", page);
  EXPECT_GE(page, 4) << "several pages turned";
}

// A red disc filling a square on white: round when drawn with the square's
// proportions, an ellipse when squeezed.
RgbImage MakeDisc(int size) {
  RgbImage disc{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3, 255)};
  double r = size / 2.0;
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      if ((x + 0.5 - r) * (x + 0.5 - r) + (y + 0.5 - r) * (y + 0.5 - r) > r * r) continue;
      uint8_t* p = &disc.rgb[(static_cast<size_t>(y) * size + x) * 3];
      p[0] = 220, p[1] = 30, p[2] = 30;
    }
  }
  return disc;
}

// Pixels along a line through the cell's centre that are red (the disc).
int RedRun(const Screen& screen, int x0, int y0, int dx, int dy, int steps) {
  int n = 0;
  for (int i = 0; i < steps; i++) {
    uint16_t c = screen[static_cast<size_t>(y0 + i * dy) * kScreenWidth + x0 + i * dx];
    n += (c & 31) > 20 && ((c >> 5) & 31) < 12;
  }
  return n;
}

// Thumbnails of odd shapes keep their pictures' proportions inside their
// cells: a round picture, a strip four times taller than wide, a wide band
// and a 336x288 picture of the large frame.
TEST(ViewerGrid, ThumbnailsKeepTheirPicturesProportions) {
  AlbumFixture album;
  album.AddConverted(MakeDisc(160), 1, 85);
  album.AddConverted(MakePhotoLikePicture(64, 160, 21), 1, 85);
  album.AddConverted(MakePhotoLikePicture(240, 80, 22), 1, 85);
  album.AddConverted(MakePhotoLikePicture(336, 288, 23), 4, 85);
  std::vector<uint8_t> rom = album.Build(VIEWER_MAIN_BIN, Titled("SHAPES"));
  const int sizes[][2] = {{160, 160}, {64, 160}, {240, 80}, {336, 288}};
  for (int i = 0; i < 4; i++) {
    RgbImage picture = DecodeWithLibjpeg(PictureStream(rom, i));
    ASSERT_EQ(picture.width, sizes[i][0]) << "picture " << i << " converted to another size";
    ASSERT_EQ(picture.height, sizes[i][1]) << "picture " << i << " converted to another size";
  }

  GbaEmulator gba(rom);
  Screen screen = Boot(gba);
  SaveScreen(screen, "viewer_grid_shapes");
  for (int i = 0; i < 4; i++) ExpectThumbnailShown(screen, rom, i, i);
  // The disc is as wide as it is tall (the cell is 64x40: squeezed, it was
  // 64 wide and 40 tall).
  int across = RedRun(screen, kGridX, kGridY + kThumbHeight / 2, 1, 0, kThumbWidth);
  int down = RedRun(screen, kGridX + kThumbWidth / 2, kGridY, 0, 1, kThumbHeight);
  EXPECT_NEAR(across, down, 2);
  EXPECT_GE(down, 36);
}

TEST_F(ViewerRom, PictureViewShowsEachKindOfPicture) {
  GbaEmulator gba(*rom_);
  Boot(gba);
  gba.Press(kKeyA);
  Screen screen = Settle(gba);
  SaveScreen(screen, "picture");
  RegionDifference d = CompareRegion(screen, 0, 0, DecodeWithLibjpeg(PictureStream(*rom_, 0)));
  EXPECT_LE(d.largest, 1);
  EXPECT_LT(d.mean, 0.1);

  // Next: the large picture, fitted to the whole screen.
  ASSERT_TRUE(PictureIsLarge(*rom_, 1));
  RgbImage large = DecodeWithLibjpeg(PictureStream(*rom_, 1));
  ASSERT_EQ(large.width, 432);
  gba.Press(kKeyRight);
  screen = Settle(gba);
  SaveScreen(screen, "large_fitted");
  ExpectFittedView(screen, large);

  // Next: the stored source JPEG (1x1 sampling, restarts), centred on black.
  gba.Press(kKeyRight);
  screen = Settle(gba);
  RgbImage stored = DecodeWithLibjpeg(PictureStream(*rom_, 2));
  ASSERT_EQ(stored.width, 160);
  d = CompareRegion(screen, 40, 24, stored);
  EXPECT_LE(d.largest, 1);
  EXPECT_EQ(CountColor(screen, 0, 0, 240, 24, 0), 240 * 24) << "black above the picture";
  EXPECT_EQ(CountColor(screen, 0, 0, 40, 160, 0), 40 * 160) << "black left of the picture";

  // L goes back one; B returns to the grid with the cursor on the picture shown.
  gba.Press(kKeyL);
  Settle(gba);  // keys pressed while a picture decodes are not seen
  gba.Press(kKeyRight);
  Settle(gba);
  gba.Press(kKeyB);
  screen = Settle(gba);
  EXPECT_TRUE(CursorOnSlot(screen, 2));
}

// Where the picture view puts "n/N": white on the panel colour, in a box
// ending 4 pixels from the top-right corner.
int CounterMismatches(const Screen& screen, const std::string& label) {
  return TextMismatches(screen, 236 - 3 - TextWidth(label), 6, label, kWhite, kPanel);
}

// Opening a picture and stepping on show "n/N" over the picture for about a
// second; then the picture is whole again.
TEST_F(ViewerRom, PictureViewShowsWhereItIsForAMoment) {
  GbaEmulator gba(*rom_);
  Boot(gba);
  gba.Press(kKeyA);
  gba.RunFrames(20);
  Screen screen = gba.CurrentScreen();
  SaveScreen(screen, "viewer_picture_counter");
  EXPECT_EQ(CounterMismatches(screen, "1/11"), 0) << "the counter is up";
  gba.RunFrames(60);
  screen = gba.CurrentScreen();
  EXPECT_GT(CounterMismatches(screen, "1/11"), 0) << "the counter is gone";
  RegionDifference d = CompareRegion(screen, 0, 0, DecodeWithLibjpeg(PictureStream(*rom_, 0)));
  EXPECT_LE(d.largest, 1) << "the picture whole again";

  gba.Press(kKeyLeft);  // wraps to the last picture
  gba.RunFrames(20);
  EXPECT_EQ(CounterMismatches(gba.CurrentScreen(), "11/11"), 0);
  gba.RunFrames(70);
  EXPECT_GT(CounterMismatches(gba.CurrentScreen(), "11/11"), 0);
}

// How the frames between two settled screens looked, row by row (the
// counter's top-right corner left out): frames showing rows of the old
// screen beside rows of the new one, and frames with rows of neither (a
// half-drawn picture, a blank screen).
struct Passage {
  int mixed = 0;
  int other = 0;
  int frames = 0;
};

bool RowEquals(const Screen& a, const Screen& b, int y) {
  int width = y < 20 ? 180 : kScreenWidth;
  auto row = [y](const Screen& s) { return s.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth; };
  return std::equal(row(a), row(a) + width, row(b));
}

Passage Watch(GbaEmulator& gba, uint16_t keys) {
  Screen before = gba.CurrentScreen();
  std::vector<Screen> frames;
  for (int i = 0; i < 4; i++) {
    gba.RunFrames(1, i < 3 ? keys : 0);
    frames.push_back(gba.CurrentScreen());
  }
  for (int i = 0; i < 60; i++) {
    gba.RunFrames(1);
    frames.push_back(gba.CurrentScreen());
  }
  Screen after = Settle(gba);
  Passage passage;
  for (const Screen& frame : frames) {
    bool oldRow = false, newRow = false, otherRow = false;
    for (int y = 0; y < kScreenHeight; y++) {
      bool isOld = RowEquals(frame, before, y), isNew = RowEquals(frame, after, y);
      oldRow |= isOld && !isNew;
      newRow |= isNew && !isOld;
      otherRow |= !isOld && !isNew;
    }
    passage.mixed += oldRow && newRow;
    passage.other += otherRow;
    passage.frames++;
  }
  return passage;
}

// A new picture replaces the old one at once: every frame shows one or the
// other whole, never the new one drawing over the old, nor a blank screen
// (the copy starts in a vertical blank and outruns the display).
TEST_F(ViewerRom, NextPictureReplacesTheOldOneAtOnce) {
  GbaEmulator gba(*rom_);
  Boot(gba);
  gba.Press(kKeyA);
  Settle(gba);
  const char* steps[] = {"240x160 to the fitted 432x288", "fitted 432x288 to 160x112 on black",
                         "160x112 to 96x64"};
  for (const char* step : steps) {
    Passage passage = Watch(gba, kKeyRight);
    EXPECT_EQ(passage.mixed, 0) << step;
    EXPECT_EQ(passage.other, 0) << step;
  }
}

TEST_F(ViewerRom, SelectShowsTheLargePictureFullSizeAndTheDpadPans) {
  GbaEmulator gba(*rom_);
  Boot(gba);
  gba.Press(kKeyRight);
  gba.Press(kKeyA);
  Settle(gba);
  RgbImage large = DecodeWithLibjpeg(PictureStream(*rom_, 1));

  gba.Press(kKeySelect);  // full size, starting in the middle
  Screen screen = Settle(gba);
  SaveScreen(screen, "large_full_size");
  EXPECT_LE(CompareRegion(screen, 0, 0, large, 96, 64, 240, 160).largest, 1);

  gba.RunFrames(60, kKeyRight | kKeyDown);  // pan to the bottom-right corner
  screen = Settle(gba);
  EXPECT_LE(CompareRegion(screen, 0, 0, large, 192, 128, 240, 160).largest, 1);
  gba.RunFrames(10, kKeyLeft);  // 4 pixels a frame
  screen = Settle(gba);
  RegionDifference moved = CompareRegion(screen, 0, 0, large, 192 - 40, 128, 240, 160);
  EXPECT_LE(moved.largest, 1);

  gba.Press(kKeySelect);  // back to fitted
  screen = Settle(gba);
  ExpectFittedView(screen, large);
}

TEST_F(ViewerRom, SlideshowAdvancesUntilAKeyIsPressed) {
  GbaEmulator gba(*rom_);
  Boot(gba);
  gba.Press(kKeyA);
  Settle(gba);
  gba.Press(kKeyStart);
  gba.RunFrames(240);
  Screen screen = Settle(gba);
  ExpectFittedView(screen, DecodeWithLibjpeg(PictureStream(*rom_, 1)));  // the next picture
  gba.Press(kKeyA);  // stops the show
  gba.RunFrames(400);
  Screen later = gba.CurrentScreen();
  EXPECT_EQ(later, screen);
}

// A picture fitted into the large frame with its own shape (not 3:2) keeps
// that shape on screen, centred between black bars.
TEST(ViewerFitting, KeepsTheAspectRatio) {
  AlbumFixture album;
  album.AddConverted(MakePhotoLikePicture(400, 300, 6), 4, 85);
  std::vector<uint8_t> rom = album.Build(VIEWER_MAIN_BIN, Titled("SHAPES"));
  RgbImage large = DecodeWithLibjpeg(PictureStream(rom, 0));
  ASSERT_GT(large.width, 240);
  ASSERT_LT(large.width * 2, large.height * 3) << "narrower than 3:2";
  int w = large.width * 160 / large.height, x = (240 - w) / 2;

  GbaEmulator gba(rom);
  Boot(gba);
  gba.Press(kKeyA);
  Screen screen = Settle(gba);
  SaveScreen(screen, "fitted_4_3");
  EXPECT_EQ(CountColor(screen, 0, 0, x, 160, 0), x * 160) << "black bar on the left";
  EXPECT_EQ(CountColor(screen, x + w, 0, 240 - x - w, 160, 0), (240 - x - w) * 160) << "and on the right";
  RegionDifference d = CompareRegion(screen, x, 0, AreaAverage(large, w, 160));
  EXPECT_LT(d.mean, 1.2);
}

// Moves the keypad cursor from one character to another, then types it.
// The keypad holds the characters in the order of their password codes.
void TypeOnKeypad(GbaEmulator& gba, int& cursor, char c) {
  int target = cartfolio_password_code(c) - 1;
  while (cursor % 6 != target % 6) {
    gba.Press(kKeyRight);
    cursor = cursor / 6 * 6 + (cursor % 6 + 1) % 6;
  }
  while (cursor / 6 != target / 6) {
    gba.Press(kKeyDown);
    cursor = (cursor / 6 + 1) % 6 * 6 + cursor % 6;
  }
  gba.Press(kKeyA);
}

TEST(ViewerPassword, RefusesAWrongCodeAndAdmitsTheRightOne) {
  cartfolio::RomOptions options = Titled("SECRET");
  options.passwordEnabled = true;
  options.password = "B7Z";
  AlbumFixture album;
  album.AddConverted(MakeTestPicture(96, 64, 4), 0, 60);
  std::vector<uint8_t> rom = album.Build(VIEWER_MAIN_BIN, options);

  GbaEmulator gba(rom);
  Screen keypad = Boot(gba);
  SaveScreen(keypad, "keypad");
  // The hint line, with room between it and the keypad's last row (ending
  // at 143) and between it and the screen's bottom edge.
  const std::string hint = "A type  B erase  START enter";
  ExpectText(keypad, (240 - TextWidth(hint)) / 2, 147, hint, kDim, kBackground);
  EXPECT_EQ(CountColor(keypad, 0, 143, 240, 4, kBackground), 240 * 4) << "above the hint";
  EXPECT_EQ(CountColor(keypad, 0, 156, 240, 4, kBackground), 240 * 4) << "below the hint";

  // Each character typed shows for a moment, then as a dot.
  const std::string dot(1, FONT_DOT_CHAR);
  const auto entryShows = [&](const std::string& text) {
    return TextMismatches(gba.CurrentScreen(), (240 - TextWidth(text)) / 2, 28, text, kWhite, 0) == 0;
  };
  int cursor = 0;
  TypeOnKeypad(gba, cursor, 'B');
  EXPECT_TRUE(entryShows("B"));
  gba.RunFrames(60);
  EXPECT_TRUE(entryShows(dot));
  TypeOnKeypad(gba, cursor, '7');
  EXPECT_TRUE(entryShows(dot + "7"));
  SaveScreen(gba.CurrentScreen(), "viewer_keypad_typed");
  gba.RunFrames(60);
  EXPECT_TRUE(entryShows(dot + dot));
  SaveScreen(gba.CurrentScreen(), "viewer_keypad_dots");
  gba.Press(kKeyStart);
  gba.RunFrames(10);
  Screen refusal = gba.CurrentScreen();
  SaveScreen(refusal, "keypad_wrong_code");
  // With its descenders: the g and the p go below the line.
  ExpectText(refusal, (240 - TextWidth("Wrong password")) / 2, 28, "Wrong password", kAlert, 0);
  gba.RunFrames(100);  // the refusal stays up for a moment
  Screen after = Settle(gba);
  SaveScreen(after, "keypad_after_wrong_code");
  // Back to an empty entry; only the cursor has moved (to '7').
  EXPECT_EQ(CountColor(after, 61, 25, 118, 13, 0), 118 * 13) << "entry is empty again";

  TypeOnKeypad(gba, cursor, 'B');
  TypeOnKeypad(gba, cursor, '7');
  TypeOnKeypad(gba, cursor, 'Z');
  gba.Press(kKeyStart);
  Screen grid = Settle(gba);
  ExpectThumbnailShown(grid, rom, 0, 0);
}

#ifdef CARTFOLIO_CLI
// The whole user path: cartfolio-cli builds the ROM from picture files with
// a title and a password, and the viewer opens it with that password.
TEST(CliBuiltAlbum, OpensWithItsPasswordAndShowsItsPictures) {
  cartfolio::fixtures::TempDir folder;
  ASSERT_TRUE(SaveRgbPng(MakePhotoLikePicture(320, 200, 8), folder / "a.png").ok());
  ASSERT_TRUE(SaveRgbPng(MakeTestPicture(240, 160, 9), folder / "b.png").ok());
  std::string command = std::string("'") + CARTFOLIO_CLI + "' build -o '" + (folder / "out.gba") +
                        "' --viewer '" + VIEWER_MAIN_BIN + "' --title 'CLI TEST' --password K9 '" +
                        (folder / "a.png") + "' '" + (folder / "b.png") + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<uint8_t> rom = cartfolio::fixtures::ReadBytes(folder / "out.gba");

  GbaEmulator gba(rom);
  Boot(gba);
  int cursor = 0;
  TypeOnKeypad(gba, cursor, 'K');
  TypeOnKeypad(gba, cursor, '9');
  gba.Press(kKeyStart);
  Screen grid = Settle(gba);
  SaveScreen(grid, "cli_grid");
  ExpectThumbnailShown(grid, rom, 0, 0);
  ExpectThumbnailShown(grid, rom, 1, 1);
}
#endif

struct DamageCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> damage;
  bool opensGrid;  // the grid still comes up
};

class DamagedAlbum : public ViewerRom, public ::testing::WithParamInterface<DamageCase> {};

// Whatever the tables say, the viewer shows a message or a placeholder and
// keeps answering keys.
TEST_P(DamagedAlbum, ShowsAMessageAndKeepsWorking) {
  std::vector<uint8_t> rom = *rom_;
  GetParam().damage(rom);
  GbaEmulator gba(rom);
  Screen screen = Boot(gba);
  if (!GetParam().opensGrid) {
    SaveScreen(screen, std::string("damaged_") + GetParam().name);
    EXPECT_GT(CountColor(screen, 0, 60, 240, 40, 0x7FFF), 50) << "a message line";
    EXPECT_EQ(CountColor(screen, 0, 0, 240, 60, kBackground), 240 * 60);
    return;
  }
  EXPECT_TRUE(CursorOnSlot(screen, 0));
  gba.Press(kKeyA);  // picture 0, damaged in some cases
  screen = Settle(gba);
  SaveScreen(screen, std::string("damaged_") + GetParam().name);
  gba.Press(kKeyB);
  screen = Settle(gba);
  EXPECT_TRUE(CursorOnSlot(screen, 0)) << "back on the grid";
  ExpectThumbnailShown(screen, *rom_, 4, 4);  // an untouched picture
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedAlbum,
    ::testing::Values(
        DamageCase{"count_over_999", [](std::vector<uint8_t>& r) { WriteWord(r, 0xCFFC, 5000); }, false},
        DamageCase{"no_pictures", [](std::vector<uint8_t>& r) { WriteWord(r, 0xCFFC, 0); }, false},
        DamageCase{"picture_offset_outside_rom",
                   [](std::vector<uint8_t>& r) { WriteWord(r, 0xC000, 0x7FFFFF00); }, true},
        DamageCase{"picture_beyond_image_end",
                   [](std::vector<uint8_t>& r) {
                     WriteWord(r, 0xC000, 0x01000000);
                     WriteWord(r, 0xC004, 0x01008000);
                   },
                   true},
        DamageCase{"picture_end_before_start",
                   [](std::vector<uint8_t>& r) { WriteWord(r, 0xC004, 0x2000); }, true},
        DamageCase{"picture_truncated",
                   [](std::vector<uint8_t>& r) { WriteWord(r, 0xC004, ReadWord(r, 0xC000) + 3000); }, true},
        DamageCase{"picture_scrambled",
                   [](std::vector<uint8_t>& r) {
                     for (size_t i = 0xE000 + 700; i < 0xE000 + 4000; i += 7) r[i] ^= 0x5A;
                   },
                   true},
        DamageCase{"thumbnail_offsets_wild",
                   [](std::vector<uint8_t>& r) {
                     WriteWord(r, 0xD000, 0xFFFFFFF0);
                     WriteWord(r, 0xD004, 0x10);
                   },
                   true}),
    cartfolio::fixtures::CaseName());

}  // namespace
}  // namespace viewer_test
