#include "lists/list_file.h"

#include <gtest/gtest.h>

#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using testing::TempDir;

std::string ReadText(const std::string& path) {
  const auto bytes = testing::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  testing::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(TakeToken, SplitsAtTheFirstSeparatorThatIsNotASecondByte) {
  const struct {
    std::string text;
    char separator;
    std::string token, rest;
  } cases[] = {
      {"a|b|c", '|', "a", "b|c"},
      {"abc", '|', "abc", ""},
      {"", '|', "", ""},
      {"|x", '|', "", "x"},
      {"\x83\x7C|x", '|', "\x83\x7C", "x"},  // GBK character with the trail byte 0x7C
      {"\x83\x7C\n", '\n', "\x83\x7C", ""},
      {"12\r\nrest", '\n', "12\r", "rest"},
  };
  for (const auto& c : cases) {
    std::string_view text = c.text;
    EXPECT_EQ(TakeToken(text, c.separator), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(ReadNumber, ReadsALeadingDecimalInteger) {
  const struct {
    const char* field;
    int32_t value;
  } cases[] = {
      {"85", 85},         {"-1", -1},           {"  7x", 7},           {"12\r", 12}, {"", 0},
      {"abc", 0},         {"+3", 3},            {"-", 0},              {"\t-42|", -42},
      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.field), c.value) << c.field;
}

TEST(ListFilePath, AppendsSldUnlessTheNameEndsInExactlyThat) {
  EXPECT_EQ(ListFilePath("/a/list"), "/a/list.sld");
  EXPECT_EQ(ListFilePath("/a/list.sld"), "/a/list.sld");
  EXPECT_EQ(ListFilePath("/a/list.SLD"), "/a/list.SLD.sld");
}

class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WritePng(beach, 320, 200);
    testing::WritePng(tower, 100, 300);
    testing::WritePng(chinese, 64, 64);
  }

  // Three pictures with different settings; the third's path holds a
  // character whose GBK second byte is "|".
  PictureList ThreePictures() {
    PictureList list;
    EXPECT_TRUE(list.AddPicture(beach, DefaultSettings{}).added);
    EXPECT_TRUE(list.AddPicture(tower, DefaultSettings{}).added);
    EXPECT_TRUE(list.AddPicture(chinese, DefaultSettings{}).added);
    PictureSettings s = list.Settings(1);
    s.gamma = 10;
    s.brightness = 5;
    s.quality = 70;
    s.samplingMode = 1;
    s.sharpen = 1;
    s.cropRect = CropRect{-1, 0, 239, 159};
    list.SetSettings(1, s);
    s = list.Settings(2);
    s.resizeMode = 4;
    s.contrast = 99;
    s.cropRect = CropRect{10, 20, 200, 150};
    list.SetSettings(2, s);
    list.SetText(2, kColumnTarget, "432x288");
    return list;
  }

  // Everything one load fills in, so a test can unpack what it needs.
  struct Loaded {
    PictureList list;
    DefaultSettings defaults;
    RomOptions options;
    LoadReport report;
    std::string error;
    bool ok = false;
  };
  Loaded Load(const std::string& path, PictureList start = {}) {
    Loaded l{std::move(start), {}, {}, {}, {}, false};
    l.ok = LoadPictureList(path, l.list, l.defaults, l.options, l.report, l.error);
    return l;
  }

  TempDir dir;
  std::string beach = dir / "beach.png";
  std::string tower = dir / "tower.png";
  std::string chinese = dir / "相册億.png";
};

TEST_F(ListFile, SavedTextHasTheHeaderAndOneLinePerPicture) {
  const PictureList list = ThreePictures();
  DefaultSettings defaults;
  defaults.quality = 80;
  std::string error;
  ASSERT_TRUE(SavePictureList(dir / "a.sld", list, defaults, "PICTURES", error)) << error;
  const std::string expected = "3\n0\n0\n0\n80\n0\n2\nPICTURES\n1\n0\n" + beach +
                               "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + tower +
                               "|10|5|0|70|1|2|1|-1|0|239|159|240x160|1\n" + dir.path() +
                               "/\xCF\xE0\xB2\xE1\x83\x7C.png|0|0|99|85|0|4|0|10|20|200|150|432x288|0\n";
  EXPECT_EQ(ReadText(dir / "a.sld"), expected);
}

TEST_F(ListFile, RoundTripGivesBackRowsSettingsDefaultsAndTitle) {
  const PictureList saved = ThreePictures();
  DefaultSettings savedDefaults;
  savedDefaults.resizeMode = 5;
  savedDefaults.samplingMode = 2;
  savedDefaults.quality = 60;
  savedDefaults.gamma = 3;
  savedDefaults.brightness = 4;
  savedDefaults.contrast = 5;
  savedDefaults.rotate = 0;
  savedDefaults.sharpen = 1;
  std::string error;
  ASSERT_TRUE(SavePictureList(dir / "a.sld", saved, savedDefaults, "MY ALBUM", error)) << error;

  PictureList loaded;
  DefaultSettings defaults;
  RomOptions options;
  LoadReport report;
  ASSERT_TRUE(LoadPictureList(dir / "a.sld", loaded, defaults, options, report, error)) << error;
  EXPECT_EQ(defaults, savedDefaults);
  EXPECT_EQ(options.title, "MY ALBUM");
  EXPECT_EQ(report.added, 3u);
  EXPECT_EQ(report.statusText, "准备中.  3 幅图片需要转换");
  ASSERT_EQ(loaded.RowCount(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(loaded.Text(r, kColumnPath), saved.Text(r, kColumnPath));
    EXPECT_EQ(loaded.Text(r, kColumnTarget), saved.Text(r, kColumnTarget));
    EXPECT_EQ(loaded.Settings(r), saved.Settings(r)) << "row " << r;
    EXPECT_EQ(loaded.Text(r, kColumnRomSize), "-");
  }
}

TEST_F(ListFile, CrLfLinesReadTheSameNumbers) {
  std::string error;
  ASSERT_TRUE(SavePictureList(dir / "a.sld", ThreePictures(), DefaultSettings{}, "PICTURES", error)) << error;
  std::string crlf;
  for (char c : ReadText(dir / "a.sld")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  WriteText(dir / "crlf.sld", crlf);
  PictureList a, b;
  DefaultSettings da, db;
  RomOptions oa, ob;
  LoadReport report;
  ASSERT_TRUE(LoadPictureList(dir / "a.sld", a, da, oa, report, error));
  ASSERT_TRUE(LoadPictureList(dir / "crlf.sld", b, db, ob, report, error));
  EXPECT_EQ(da, db);
  ASSERT_EQ(b.RowCount(), 3u);
  for (size_t r = 0; r < 3; ++r) EXPECT_EQ(a.Settings(r), b.Settings(r));
  // The CR of the title line does not reach the cartridge header.
  EXPECT_EQ(ob.title, "PICTURES ");
}

TEST_F(ListFile, MissingPictureIsSkippedAndLaterSettingsLandOnTheRightRows) {
  WriteText(dir / "a.sld", "3\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n" + beach +
                               "|1|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + dir / "gone.png" +
                               "|2|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + tower +
                               "|3|0|0|85|0|2|0|-1|0|0|0|240x160|0\n");
  auto [list, defaults, options, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(list.RowCount(), 2u);
  EXPECT_EQ(list.Text(1, kColumnPath), tower);
  EXPECT_EQ(list.Settings(0).gamma, 1u);
  EXPECT_EQ(list.Settings(1).gamma, 3u);
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].first, dir / "gone.png");
}

TEST_F(ListFile, HeaderWithNoPicturesStillSetsDefaultsAndTitle) {
  WriteText(dir / "a.sld", "0\n7\n8\n9\n50\n1\n3\nEMPTY\n0\n1\n" + beach + "|1|0|0|85|0|2|0|-1|0|0|0|240x160|0\n");
  auto [list, defaults, options, report, error, ok] = Load(dir / "a.sld", ThreePictures());
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(list.RowCount(), 0u);
  EXPECT_EQ(options.title, "EMPTY");
  DefaultSettings expected;
  expected.gamma = 7;
  expected.brightness = 8;
  expected.contrast = 9;
  expected.quality = 50;
  expected.samplingMode = 1;
  expected.resizeMode = 3;
  expected.rotate = 0;
  expected.sharpen = 1;
  EXPECT_EQ(defaults, expected);
}

TEST_F(ListFile, PicturesAddedFromTheFileTakeItsHeaderDefaults) {
  // A short line: the fields it lacks keep what the header's defaults gave.
  WriteText(dir / "a.sld", "1\n0\n0\n0\n40\n0\n1\nT\n1\n0\n" + tower + "|5|6\n");
  auto [list, defaults, options, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(list.RowCount(), 1u);
  EXPECT_EQ(list.Settings(0).gamma, 5u);
  EXPECT_EQ(list.Settings(0).brightness, 6u);
  EXPECT_EQ(list.Settings(0).quality, 40u);
  EXPECT_EQ(list.Settings(0).rotate, 1);      // portrait, header rotate 1
  EXPECT_EQ(list.Text(0, kColumnTarget), "240x80");  // fitted after the turn
}

TEST_F(ListFile, LoadStopsAt999Rows) {
  std::string text = "1200\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
  for (int k = 0; k < 1200; ++k) text += beach + "|" + std::to_string(k) + "|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  WriteText(dir / "a.sld", text);
  auto [list, defaults, options, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(list.RowCount(), 999u);
  EXPECT_TRUE(report.stoppedAtLimit);
  EXPECT_EQ(list.Settings(998).gamma, 998u);
}

TEST_F(ListFile, OnlyTheFirst256000BytesAreRead) {
  // Lines of 300 bytes whose path is long: the line cut at byte 256000
  // names no file, and nothing after it is read.
  const std::string longBeach = dir.path() + std::string(100, '/') + "beach.png";
  const std::string line = longBeach + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0";
  ASSERT_LT(line.size(), 300u);
  const std::string padded = line + std::string(299 - line.size(), ' ') + "\n";
  const std::string header = "1500\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
  std::string text = header;
  for (int k = 0; k < 1500; ++k) text += padded;
  WriteText(dir / "a.sld", text);
  const size_t whole = (256000 - header.size()) / 300;
  ASSERT_LT((256000 - header.size()) % 300, longBeach.size());

  ListFileContents contents;
  std::string error;
  ASSERT_TRUE(ReadPictureListFile(dir / "a.sld", contents, error)) << error;
  ASSERT_EQ(contents.lines.size(), whole + 1);
  EXPECT_EQ(contents.lines[whole - 1].path, longBeach);
  EXPECT_NE(contents.lines[whole].path, longBeach);
}

TEST_F(ListFile, TextEndsAtANulByte) {
  std::string text = "2\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n" + beach + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  text += '\0';
  text += tower + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  WriteText(dir / "a.sld", text);
  ListFileContents contents;
  std::string error;
  ASSERT_TRUE(ReadPictureListFile(dir / "a.sld", contents, error)) << error;
  EXPECT_EQ(contents.lines.size(), 1u);
}

TEST_F(ListFile, FileThatCannotBeReadLeavesTheListAsItWas) {
  testing::WriteJpeg(dir / "photo.jpg", 64, 64);
  WriteText(dir / "notes.txt", "shopping\nmilk\nbread\n");
  for (const std::string& path : {dir / "absent.sld", dir.path(), dir / "photo.jpg", dir / "notes.txt"}) {
    PictureList list = ThreePictures();
    DefaultSettings defaults;
    defaults.quality = 33;
    RomOptions options;
    options.title = "KEEP";
    LoadReport report;
    std::string error;
    EXPECT_FALSE(LoadPictureList(path, list, defaults, options, report, error)) << path;
    EXPECT_NE(error, "") << path;
    EXPECT_EQ(list.RowCount(), 3u) << path;
    EXPECT_EQ(defaults.quality, 33u) << path;
    EXPECT_EQ(options.title, "KEEP") << path;
  }
}

TEST_F(ListFile, LongTitleLineKeepsTwelveBytes) {
  WriteText(dir / "a.sld", "0\n0\n0\n0\n85\n0\n2\nABCDEFGHIJKLMNOP\n1\n0\n");
  auto [list, defaults, options, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(options.title, "ABCDEFGHIJKL");
}

TEST_F(ListFile, PathsThatWouldNotReadBackAreRefusedAndNothingIsWritten) {
  testing::WritePng(dir / "a|b.png", 16, 16);
  PictureList list;
  ASSERT_TRUE(list.AddPicture(dir / "a|b.png", DefaultSettings{}).added);
  WriteText(dir / "old.sld", "old");
  std::string error;
  EXPECT_FALSE(SavePictureList(dir / "old.sld", list, DefaultSettings{}, "PICTURES", error));
  EXPECT_NE(error.find("a|b.png"), std::string::npos) << error;
  EXPECT_EQ(ReadText(dir / "old.sld"), "old");
  EXPECT_EQ(testing::FileNames(dir.path()).size(), 5u);  // three pictures, a|b.png, old.sld
}

}  // namespace
}  // namespace cartfolio
