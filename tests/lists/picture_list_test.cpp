/*
 * Tests a picture's way from its file into a list row, and what the list then does with its rows.
 * The first part writes image files, probes them by decoding or from the headers alone, and checks
 * the size, the format, the settings a new row takes from the defaults, and whether a JPEG may be
 * stored as it is. The second part works on rows that need no file and follows them by id through
 * moves, removals, reorders, restores and late measurements. Ids tie the two together: a
 * measurement is accepted only for a row still in the list with the settings it was measured with.
 */
#include "lists/picture_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "convert/picture_loader.h"
#include "front/list_columns.h"
#include "front/words.h"
#include "lists/picture_probe.h"
#include "lists/size_figures.h"

#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::JpegOptions;
using fixtures::TempDir;

// The status column reads "OK!" for a picture that is stored as it is and "进行转换" for one that will
// be converted. Size alone can decide it: 224x160 and 64x48 pass, while 241 wide, 240 high and a
// height of 150 do not. So can the coding: progressive, arithmetic and four-component files are
// converted even at screen size, and so are the unusual sampling factors 4x1 for luma and 2 across
// for chroma.
TEST(PictureListStatus, OnlyJpegsTheViewerShowsAsTheyAreAreStoredUnchanged) {
  TempDir dir;
  // Each variant departs from the fixture's default JPEG in one respect, so a changed status can
  // be put down to that respect.
  JpegOptions progressive;
  progressive.progressive = true;
  JpegOptions arithmetic;
  arithmetic.arithmetic = true;
  JpegOptions grey;
  grey.components = 1;
  // The sampling factors go down to 1 along with the component count, as there is no chroma left
  // to be sampled more coarsely than luma.
  grey.lumaH = grey.lumaV = 1;
  JpegOptions full;  // 4:4:4
  full.lumaH = full.lumaV = 1;
  JpegOptions wideLuma;
  wideLuma.lumaH = 2;
  wideLuma.lumaV = 1;
  JpegOptions cmyk;
  cmyk.components = 4;
  cmyk.lumaH = cmyk.lumaV = 1;
  JpegOptions chroma2x1;
  chroma2x1.chromaH = 2;
  JpegOptions luma4x1;
  luma4x1.lumaH = 4;
  luma4x1.lumaV = 1;
  const struct {
    const char* name;
    int w, h;
    std::optional<JpegOptions> jpeg;  // nullopt: PNG
    const char* format;
    const char* status;
  } cases[] = {
      {"screen.jpg", 240, 160, JpegOptions{}, "jpg", "OK!"},
      {"narrow.jpg", 224, 160, JpegOptions{}, "jpg", "OK!"},
      {"small.jpg", 64, 48, JpegOptions{}, "jpg", "OK!"},
      {"grey.jpg", 240, 160, grey, "jpg", "OK!"},
      {"full.jpg", 240, 160, full, "jpg", "OK!"},
      {"wide-luma.jpg", 240, 160, wideLuma, "jpg", "OK!"},
      {"odd-height.jpg", 240, 150, JpegOptions{}, "jpg", "进行转换"},
      {"too-wide.jpg", 241, 160, JpegOptions{}, "jpg", "进行转换"},
      {"tall.jpg", 160, 240, JpegOptions{}, "jpg", "进行转换"},
      {"progressive.jpg", 240, 160, progressive, "jpg", "进行转换"},
      {"arithmetic.jpg", 240, 160, arithmetic, "jpg", "进行转换"},
      {"cmyk.jpg", 240, 160, cmyk, "jpg", "进行转换"},
      {"chroma-2x1.jpg", 240, 160, chroma2x1, "jpg", "进行转换"},
      {"luma-4x1.jpg", 240, 160, luma4x1, "jpg", "进行转换"},
      {"screen.png", 240, 160, std::nullopt, "png", "进行转换"},
  };
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    if (c.jpeg) {
      fixtures::WriteJpeg(path, c.w, c.h, *c.jpeg);
    } else {
      fixtures::WritePng(path, c.w, c.h);
    }
    const Result<PictureProbe> probe = ProbePicture(path);
    ASSERT_TRUE(probe.ok()) << c.name << ": " << probe.message();
    const PictureEntry row = NewEntry(path, *probe, DefaultSettings{});
    EXPECT_EQ(ColumnText(row, Column::Format, SourceWords()), c.format) << c.name;
    EXPECT_EQ(ColumnText(row, Column::StoreStatus, SourceWords()), c.status) << c.name;
  }
}

// A screen-sized baseline JPEG whose stream is damaged in a way libjpeg
// mends or passes over: the viewer would say "Picture data damaged", so it
// is converted like any other picture, whichever way it was probed.
TEST(PictureListStatus, DamagedStreamsThatLibjpegReadsAreConverted) {
  TempDir dir;
  fixtures::WriteJpeg(dir / "screen.jpg", 240, 160);
  // Both damaged files are made from these bytes, which are also the first case, so the damage is
  // the only difference between the three.
  const std::vector<uint8_t> screen = fixtures::ReadBytes(dir / "screen.jpg");
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool storeUnchanged;
  } cases[] = {
      {"screen.jpg", screen, true},
      {"no-chroma-dc-table.jpg", fixtures::WithoutChromaDcTable(screen), false},
      {"coded-data-twice.jpg", fixtures::WithCodedDataTwice(screen), false},
  };
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    fixtures::WriteBytes(path, c.bytes);
    // A probe that reads only the headers has to notice this damage too, or the same file would be
    // stored or converted depending on how it was added.
    for (const ProbeDepth depth : {ProbeDepth::Decode, ProbeDepth::HeaderOnly}) {
      const Result<PictureProbe> probe = ProbePicture(path, depth);
      ASSERT_TRUE(probe.ok()) << c.name << ": " << probe.message();
      EXPECT_EQ(probe->storeUnchanged, c.storeUnchanged) << c.name;
      // The damaged files still probe successfully with their real size; damage that can be mended
      // changes the store status and does not refuse the picture.
      EXPECT_EQ(probe->width, 240) << c.name;
    }
  }
}

TEST(PictureListAdd, FillsTheColumnsAndTheSettingsFromTheDefaults) {
  TempDir dir;
  fixtures::WritePng(dir / "portrait.png", 100, 300);
  // The rotate default is left alone; its built-in value of 1 is what turns this portrait further
  // down.
  DefaultSettings defaults;
  defaults.quality = 70;
  defaults.gamma = 4;
  defaults.sharpen = 1;
  defaults.resizeMode = ResizeMode::ScreenFit;
  const Result<PictureProbe> probe = ProbePicture(dir / "portrait.png");
  ASSERT_TRUE(probe.ok()) << probe.message();
  PictureList list;
  ASSERT_TRUE(list.Append(NewEntry(dir / "portrait.png", *probe, defaults)));

  // Reads the row afresh at each call, through the same function that fills the window's columns.
  const auto text = [&list](Column c) { return ColumnText(list.at(0), c, SourceWords()); };
  EXPECT_EQ(text(Column::Path), dir / "portrait.png");
  EXPECT_EQ(text(Column::FileSize), std::to_string(fixtures::ReadBytes(dir / "portrait.png").size()));
  EXPECT_EQ(text(Column::SourceSize), "100x300");
  EXPECT_EQ(text(Column::Target), "240x80");  // turned: 300x100 fitted
  // A new row has no ROM size until a measurement is applied to it.
  EXPECT_EQ(text(Column::RomSize), "-");
  const PictureSettings& s = list.at(0).settings;
  EXPECT_EQ(s.quality, 70u);
  EXPECT_EQ(s.gamma, 4u);
  EXPECT_EQ(s.sharpen, 1);
  EXPECT_EQ(s.rotate, 1);
  // There is no default for cropping, so a new row starts with it off.
  EXPECT_EQ(s.cropRect, kCropOff);
}

// Fitted sizes go up to the next multiple of 16. In mode 1, 320x240 scales to about 213x160 and
// becomes 224x160; 640x200 scales to 240x75 and becomes 240x80. With rotate on, 480x640 is fitted
// as 640x480 and gives 224x160 as well; with rotate off it scales to 120x160 and becomes 128x160.
// Modes 0, 2 and 5 give their full area whatever the picture's shape, and mode 7 keeps the
// picture's own size.
TEST(PictureListAdd, TargetColumnFollowsTheDefaultMode) {
  const struct {
    int mode, rotate, w, h;
    const char* target;
  } cases[] = {
      {2, 1, 640, 480, "240x160"}, {0, 1, 50, 50, "240x160"},   {1, 1, 320, 240, "224x160"},
      {1, 1, 640, 200, "240x80"},  {1, 1, 480, 640, "224x160"}, {1, 0, 480, 640, "128x160"},
      {4, 1, 640, 480, "384x288"}, {5, 1, 10, 10, "432x288"},   {7, 1, 300, 200, "300x200"},
  };
  for (const auto& c : cases) {
    DefaultSettings d;
    // A cast lets the table reach mode 7, which lies outside the 0 to 5 that a list file may hold.
    d.resizeMode = static_cast<ResizeMode>(c.mode);
    d.rotate = c.rotate;
    // The probe is filled in by hand: NewEntry works from the probe's numbers, so the path "p"
    // need not name a file.
    PictureProbe probe;
    probe.width = c.w;
    probe.height = c.h;
    EXPECT_EQ(ColumnText(NewEntry("p", probe, d), Column::Target, SourceWords()), c.target)
        << c.mode << " " << c.w << "x" << c.h;
  }
}

// Both conditions have to hold: the default asks for turning and the height is greater than the
// width. A square picture of 150x150 therefore stays as it is.
TEST(PictureListAdd, RotateOnlyPortraitPicturesAndOnlyWhenTheDefaultSaysSo) {
  const struct {
    int defaultRotate, w, h, rotate;
  } cases[] = {{1, 100, 200, 1}, {0, 100, 200, 0}, {1, 200, 100, 0}, {1, 150, 150, 0}};
  for (const auto& c : cases) {
    DefaultSettings d;
    d.rotate = c.defaultRotate;
    EXPECT_EQ(SettingsForNewPicture(d, static_cast<uint32_t>(c.w), static_cast<uint32_t>(c.h)).rotate, c.rotate);
  }
}

// The reasons have to stay apart: a missing file is NotFound, a file without a readable picture is
// Undecodable and a folder is Unreadable.
TEST(PictureListAdd, FilesThatDoNotLoadAreRefusedWithTheirReason) {
  TempDir dir;
  fixtures::WriteBytes(dir / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08});
  fixtures::WriteBytes(dir / "empty.png", {});
  const struct {
    std::string path;
    ErrorCode code;
    const char* says;
  } cases[] = {
      {dir / "absent.png", ErrorCode::NotFound, "No such file"},
      {dir / "broken.jpg", ErrorCode::Undecodable, ""},
      {dir / "empty.png", ErrorCode::Undecodable, ""},
      {dir.path(), ErrorCode::Unreadable, "folder"},
  };
  for (const auto& c : cases) {
    const Result<PictureProbe> probe = ProbePicture(c.path);
    ASSERT_FALSE(probe.ok()) << c.path;
    EXPECT_EQ(probe.code(), c.code) << c.path;
    EXPECT_NE(probe.message(), "") << c.path;
    EXPECT_NE(probe.message().find(c.says), std::string::npos) << probe.message();
  }
}

// Probing by header is the quicker way in, so for intact files it has to give the same five
// answers as decoding. For a JPEG cut in half the two part: decoding refuses it, while the header
// probe lets it into the list and the failure comes up when the row is measured.
TEST(PictureListAdd, HeaderProbesAgreeWithDecodingProbesAndLeaveDamageToTheConversion) {
  TempDir dir;
  fixtures::WriteJpeg(dir / "photo.jpg", 320, 200);
  fixtures::WritePng(dir / "drawing.png", 130, 170);
  // Headers past the first 256 KB: an APP segment of 300 KB in front of them.
  std::vector<uint8_t> jpeg = fixtures::ReadBytes(dir / "photo.jpg");
  // The first two bytes of a JPEG mark its start and have to stay in front; the padding goes
  // between them and the rest.
  std::vector<uint8_t> padded(jpeg.begin(), jpeg.begin() + 2);
  // Five segments are needed because a segment's length is a 16-bit number and cannot describe 300
  // KB at once.
  for (int k = 0; k < 5; ++k) {
    const std::vector<uint8_t> app = {0xFF, 0xE5, 0xEA, 0x60};  // 60000 bytes of segment
    padded.insert(padded.end(), app.begin(), app.end());
    // The length of a segment counts its own two bytes, so 59998 bytes of filling follow it.
    padded.insert(padded.end(), 60000 - 2, uint8_t{'x'});
  }
  padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
  fixtures::WriteBytes(dir / "padded.jpg", padded);
  for (const char* name : {"palette.bmp", "transparent.gif"}) {
    // The macro has to be a string literal, since it is joined to the folder name by placing the
    // two side by side.
    fixtures::WriteBytes(dir / name, fixtures::ReadBytes(std::string(CARTFOLIO_SOURCE_DIR "/examples/") + name));
  }
  for (const char* name : {"photo.jpg", "drawing.png", "padded.jpg", "palette.bmp", "transparent.gif"}) {
    const Result<PictureProbe> decoded = ProbePicture(dir / name, ProbeDepth::Decode);
    const Result<PictureProbe> header = ProbePicture(dir / name, ProbeDepth::HeaderOnly);
    ASSERT_TRUE(decoded.ok() && header.ok()) << name << decoded.message() << header.message();
    EXPECT_EQ(header->width, decoded->width) << name;
    EXPECT_EQ(header->height, decoded->height) << name;
    EXPECT_EQ(header->format, decoded->format) << name;
    EXPECT_EQ(header->fileSize, decoded->fileSize) << name;
    EXPECT_EQ(header->storeUnchanged, decoded->storeUnchanged) << name;
  }
  // Damage past the headers: only decoding finds it, and so does measuring.
  jpeg.resize(jpeg.size() / 2);
  fixtures::WriteBytes(dir / "cut.jpg", jpeg);
  EXPECT_FALSE(ProbePicture(dir / "cut.jpg", ProbeDepth::Decode).ok());
  const Result<PictureProbe> header = ProbePicture(dir / "cut.jpg", ProbeDepth::HeaderOnly);
  ASSERT_TRUE(header.ok()) << header.message();
  EXPECT_FALSE(MeasurePicture(NewEntry(dir / "cut.jpg", *header, DefaultSettings{})).ok());
}

// Decoding probes read JPEG, PNG and GIF row by row, as the conversion
// streams them: damaged files are refused exactly when the loader refuses
// them, and what loads gives the loader's size.
TEST(PictureListAdd, DecodingProbesRefuseWhatTheLoaderRefuses) {
  // The loader serves as the reference: no result is written down for a damaged file, only that
  // both ways of reading agree on it. Three pictures with six variants each give 18 files.
  fixtures::TempDir dir;
  int damaged = 0;
  for (const char* name : {"photo.jpg", "drawing.png", "transparent.gif"}) {
    const std::vector<uint8_t> whole = fixtures::ReadBytes(std::string(CARTFOLIO_SOURCE_DIR "/examples/") + name);
    std::vector<std::vector<uint8_t>> variants;
    // The cuts go from a quarter of the file to a single missing byte, which a decoder may or may
    // not notice.
    for (const size_t keep : {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4, whole.size() - 1}) {
      variants.emplace_back(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(keep));
    }
    for (const size_t at : {whole.size() / 3, whole.size() / 2}) {
      variants.push_back(whole);
      // XOR with a value other than zero changes each byte it touches, so these 16 bytes surely
      // differ from the original; the second condition keeps the loop inside a very short file.
      for (size_t k = at; k < at + 16 && k < whole.size(); ++k) variants.back()[k] ^= 0x5A;
    }
    for (size_t v = 0; v < variants.size(); ++v) {
      // The number goes in front of the name, so the extension stays as it was.
      const std::string path = dir / (std::to_string(v) + name);
      fixtures::WriteBytes(path, variants[v]);
      const LoadResult loaded = LoadPictureFile(path);
      const Result<PictureProbe> probe = ProbePicture(path, ProbeDepth::Decode);
      EXPECT_EQ(probe.ok(), loaded.ok()) << path;
      // Counted by the loader's verdict, since a decoder may read some variants without complaint.
      if (!loaded.ok()) ++damaged;
      if (probe.ok() && loaded.ok()) {
        EXPECT_EQ(probe->width, static_cast<int>(loaded.picture.Width())) << path;
        EXPECT_EQ(probe->height, static_cast<int>(loaded.picture.Height())) << path;
        EXPECT_EQ(probe->format, loaded.format) << path;
      }
    }
  }
  // Without this the test would also pass if both readers accepted all 18 files.
  EXPECT_GT(damaged, 3);  // the cases do reach refusals
}

// A photo recorded turned or mirrored is measured upright by both kinds of
// probe, and never stored unchanged: the viewer would show it as stored.
struct TurnedPhotoCase {
  const char* name;
  // The Exif orientation, 1 to 8. Values 5 to 8 exchange width and height, the others keep them.
  int orientation;
  // The size the JPEG itself holds, before the orientation is applied.
  int storedW, storedH;
  int uprightW, uprightH;
  // True for orientation 1 alone; even a photo that ends up at 240x160 is converted if it has to
  // be turned or mirrored to get there.
  bool storeUnchanged;
  int rotate;  // the new row's setting under the defaults: portraits are turned
};

// Orientation 6 appears twice on purpose. A stored 160x240 comes upright as 240x160 and needs no
// turning, while a stored 240x160 comes upright as 160x240, a portrait, so the new row gets rotate
// 1.
const TurnedPhotoCase kTurnedPhotoCases[] = {
    {"upright_screen", 1, 240, 160, 240, 160, true, 0},
    {"mirrored_screen", 2, 240, 160, 240, 160, false, 0},
    {"turned_180_screen", 3, 240, 160, 240, 160, false, 0},
    {"mirrored_top_bottom_screen", 4, 240, 160, 240, 160, false, 0},
    {"transposed_portrait", 5, 160, 240, 240, 160, false, 0},
    {"turned_clockwise_portrait", 6, 160, 240, 240, 160, false, 0},
    {"turned_clockwise_screen", 6, 240, 160, 160, 240, false, 1},
    {"transversed_screen", 7, 240, 160, 160, 240, false, 1},
    {"turned_anticlockwise_portrait", 8, 160, 240, 240, 160, false, 0},
};

class ProbeOfATurnedPhoto : public ::testing::TestWithParam<TurnedPhotoCase> {};

TEST_P(ProbeOfATurnedPhoto, GivesTheUprightSizeAndConvertsIt) {
  const TurnedPhotoCase& c = GetParam();
  TempDir dir;
  fixtures::WriteJpeg(dir / "plain.jpg", c.storedW, c.storedH);
  const std::string path = dir / "photo.jpg";
  // The orientation is added to the bytes of a finished JPEG, so the stored picture is the same
  // with and without it.
  fixtures::WriteBytes(path, fixtures::WithExifOrientation(fixtures::ReadBytes(dir / "plain.jpg"), c.orientation));
  for (const ProbeDepth depth : {ProbeDepth::Decode, ProbeDepth::HeaderOnly}) {
    const Result<PictureProbe> probe = ProbePicture(path, depth);
    ASSERT_TRUE(probe.ok()) << probe.message();
    EXPECT_EQ(probe->width, c.uprightW);
    EXPECT_EQ(probe->height, c.uprightH);
    EXPECT_EQ(probe->storeUnchanged, c.storeUnchanged);
    // The choice to turn has to rest on the upright size; with the stored size the two cases of
    // orientation 6 would come out the wrong way round.
    EXPECT_EQ(NewEntry(path, *probe, DefaultSettings{}).settings.rotate, c.rotate);
  }
  const LoadResult loaded = LoadPictureFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  // Asks the store question once more with what a full load gives, so that the probes and the
  // loader cannot drift apart.
  EXPECT_EQ(StoresUnchanged(loaded.format, loaded.jpeg, static_cast<uint32_t>(loaded.picture.Width()),
                            static_cast<uint32_t>(loaded.picture.Height()), fixtures::ReadBytes(path)),
            c.storeUnchanged);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ProbeOfATurnedPhoto, ::testing::ValuesIn(kTurnedPhotoCases),
                         fixtures::CaseName());

// A list of rows told apart by their quality setting.
class ListOfFive : public ::testing::Test {
 protected:
  void SetUp() override {
    // After this ids[k] belongs to the row with quality 10 * (k + 1), which the tests use to name
    // rows.
    for (uint32_t q = 10; q <= 50; q += 10) ids.push_back(*list.Append(Row(q)));
  }
  // The path names no file on disk; these tests only move rows about and never measure one.
  static PictureEntry Row(uint32_t quality) {
    PictureEntry e;
    e.path = std::to_string(quality);  // the quality names the row; GCC 12 warns wrongly on "p" + ... + ".png"
    e.path += ".png";
    e.settings.quality = quality;
    return e;
  }
  // Gives the order of the rows in a form that can be compared at a glance.
  std::vector<uint32_t> Qualities() const {
    std::vector<uint32_t> q;
    for (const PictureEntry& e : list.entries()) q.push_back(e.settings.quality);
    return q;
  }
  PictureList list;
  std::vector<RowId> ids;
};

TEST_F(ListOfFive, EveryRowHasItsOwnIdThatFollowsItThroughEdits) {
  EXPECT_EQ(std::set<RowId>(ids.begin(), ids.end()).size(), 5u);
  // Traced by quality: the move gives 20, 30, 40, 50, 10; removing index 1 takes out 30, whose id
  // is ids[2]; the new row then goes in front as 99.
  list.Move(0, 4);
  list.Remove(1);
  const RowId inserted = *list.Insert(0, Row(99));
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{99, 20, 40, 50, 10}));
  EXPECT_EQ(list.IndexOf(ids[0]), 4u);
  EXPECT_EQ(list.IndexOf(ids[2]), std::nullopt);
  EXPECT_EQ(list.IndexOf(inserted), 0u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), inserted), 0);  // ids are never reused
}

TEST_F(ListOfFive, MovesCarryTheWholeRow) {
  const struct {
    size_t from, to;
    std::vector<uint32_t> after;
  } cases[] = {
      {3, 2, {10, 20, 40, 30, 50}}, {1, 2, {10, 30, 20, 40, 50}}, {0, 4, {20, 30, 40, 50, 10}},
      {4, 0, {50, 10, 20, 30, 40}}, {2, 2, {10, 20, 30, 40, 50}},
  };
  for (const auto& c : cases) {
    // Each case starts again from the order 10 to 50, since a move changes the list for good.
    PictureList copy = list;
    // after[to] is the quality the moved row already has, such as 40 for the move from 3 to 2, so
    // its settings keep their values.
    copy.SetSettings(c.from, Row(c.after[c.to]).settings);  // the mark travels too
    // The second index is the row's place in the finished list. Moving 1 to 2 gives 10, 30, 20,
    // 40, 50: the row ends up at index 2, not in front of the row that was there.
    copy.Move(c.from, c.to);
    std::vector<uint32_t> q;
    for (const PictureEntry& e : copy.entries()) q.push_back(e.settings.quality);
    EXPECT_EQ(q, c.after) << c.from << " to " << c.to;
    // No row has been measured here, so the first one is next whichever row was moved.
    EXPECT_EQ(copy.NextToMeasure(), 0u);
  }
}

TEST_F(ListOfFive, AReorderTakesOnlyEveryRowOnce) {
  list.SetSettings(1, Row(20).settings);  // a row waiting to be measured keeps waiting
  ASSERT_TRUE(list.Reorder({ids[4], ids[1], ids[3], ids[0], ids[2]}));
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{50, 20, 40, 10, 30}));
  EXPECT_EQ(list.Order(), (std::vector<RowId>{ids[4], ids[1], ids[3], ids[0], ids[2]}));
  EXPECT_EQ(list.NextToMeasure(), 0u);
  const std::vector<RowId> before = list.Order();
  // A check of the length catches three of these. The row given twice and the unknown id come with
  // the right number of ids, so the ids themselves have to be compared too.
  const struct {
    const char* what;
    std::vector<RowId> order;
  } refused[] = {
      {"a row left out", {ids[0], ids[1], ids[2], ids[3]}},
      {"a row twice", {ids[0], ids[1], ids[2], ids[3], ids[3]}},
      {"an id not in the list", {ids[0], ids[1], ids[2], ids[3], ids[4] + 100}},
      {"a row more", {ids[0], ids[1], ids[2], ids[3], ids[4], ids[0]}},
      {"nothing", {}},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(list.Reorder(r.order)) << r.what;
    // A refusal must leave nothing half done: the order has to be exactly what it was before the
    // call.
    EXPECT_EQ(list.Order(), before) << r.what;
  }
}

// With the last row selected, a new picture is simply appended at 5. With no selection in a list
// that has rows it goes in at 0, in front of them all.
TEST_F(ListOfFive, InsertionGoesAfterTheSelectedRowUnlessItIsTheLast) {
  const struct {
    std::optional<size_t> selected;
    bool inserting;
    size_t index;
  } cases[] = {{4, false, 5}, {0, true, 1}, {2, true, 3}, {std::nullopt, true, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(InsertsAfterSelection(list, c.selected), c.inserting);
    EXPECT_EQ(InsertionIndex(list, c.selected, InsertsAfterSelection(list, c.selected)), c.index);
  }
  // An empty list has no row to insert before or after, so adding counts as appending.
  EXPECT_FALSE(InsertsAfterSelection(PictureList{}, std::nullopt));
}

TEST_F(ListOfFive, MeasurementsLandByIdAndOnlyWhileTheSettingsHold) {
  // A copy taken before the move, as a measuring thread would hold it: the id and the settings,
  // but no index.
  const PictureEntry second = list.at(1);
  list.Move(1, 3);
  // The row now stands at index 3, and the result has to find it there and not at the old index 1.
  EXPECT_TRUE(list.ApplyMeasurement(second.id, second.settings, int64_t{1234}));
  EXPECT_EQ(list.at(3).sizeState, SizeState::Measured);
  EXPECT_EQ(list.at(3).romSize, 1234);
  EXPECT_EQ(ColumnText(list.at(3), Column::RomSize, SourceWords()), "1234");

  // A result for settings the row no longer has, or for a row that is gone, is dropped.
  PictureSettings edited = list.at(0).settings;
  const PictureSettings before = edited;
  edited.gamma = 9;
  list.SetSettings(0, edited);
  // The size was worked out for gamma 0 and the row has 9 by now, so accepting it would show a
  // wrong size.
  EXPECT_FALSE(list.ApplyMeasurement(list.at(0).id, before, int64_t{99}));
  EXPECT_EQ(list.at(0).sizeState, SizeState::NotMeasured);
  const RowId gone = list.at(4).id;
  list.Remove(4);
  EXPECT_FALSE(list.ApplyMeasurement(gone, list.at(0).settings, int64_t{99}));

  // A failed measurement counts as a result and is applied; the column then says that the picture
  // cannot be read.
  EXPECT_TRUE(list.ApplyMeasurement(list.at(0).id, edited, MakeError("gone", ErrorCode::Undecodable)));
  EXPECT_EQ(ColumnText(list.at(0), Column::RomSize, SourceWords()), "无法读取");
  // The failed row is not offered again. The order is now 10, 30, 40, 20, and the 30 at index 1 is
  // the first row without a result.
  EXPECT_EQ(list.NextToMeasure(), 1u);
}

TEST_F(ListOfFive, ARowPutBackKeepsItsIdSettingsAndSize) {
  ASSERT_TRUE(list.ApplyMeasurement(ids[2], list.at(2).settings, int64_t{777}));
  // Kept as a copy, because the row itself leaves the list in the next step.
  const PictureEntry removed = list.at(2);
  list.Remove(2);
  // Four rows are left, so index 5 is refused, and the same row can still be put back at a valid
  // index afterwards.
  EXPECT_FALSE(list.PutBack(5, removed));  // past the end
  ASSERT_TRUE(list.PutBack(2, removed));
  EXPECT_EQ(list.IndexOf(ids[2]), 2u);
  EXPECT_EQ(list.at(2).romSize, 777);
  EXPECT_EQ(list.at(2).sizeState, SizeState::Measured);
  EXPECT_FALSE(list.PutBack(0, removed));  // in the list already
  PictureEntry stranger = removed;
  // An id the list never gave out could later be handed to a new row, so such an entry is turned
  // away.
  stranger.id = 1000;  // never given out by this list
  EXPECT_FALSE(list.PutBack(0, stranger));
  EXPECT_EQ(list.size(), 5u);

  // Copied out before Clear, since the entries belong to the list.
  const std::vector<PictureEntry> before(list.entries().begin(), list.entries().end());
  list.Clear();
  EXPECT_FALSE(list.Restore({before[0], before[0]}));  // one id twice
  ASSERT_TRUE(list.Restore(before));
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{10, 20, 30, 40, 50}));
  EXPECT_EQ(list.at(4).id, ids[4]);
  // Restoring old ids must not set the numbering back, or a late result could land on the wrong
  // row.
  EXPECT_NE(*list.Append(Row(60)), ids[4]);  // new rows still get new ids
}

TEST(PictureListLimit, HoldsAt999Rows) {
  PictureList list;
  // Entries without a path or size are enough here, as the list does not look at the file.
  for (size_t i = 0; i < kMaxListRows; ++i) ASSERT_TRUE(list.Append(PictureEntry{}));
  EXPECT_TRUE(list.full());
  // A full list refuses an insertion at any place, the front included, and keeps its size.
  EXPECT_FALSE(list.Insert(0, PictureEntry{}));
  EXPECT_EQ(list.size(), 999u);

  // Unlike Insert, Replace does not refuse too many rows: it takes 999 of the 1200 and leaves out
  // the rest.
  list.Replace(std::vector<PictureEntry>(1200));
  EXPECT_EQ(list.size(), 999u);
  std::set<RowId> distinct;
  for (const PictureEntry& e : list.entries()) distinct.insert(e.id);
  // The entries all came in with the same default id, so Replace has to give each row a new one.
  EXPECT_EQ(distinct.size(), 999u);
}

}  // namespace
}  // namespace cartfolio
