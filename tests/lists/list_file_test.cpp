/*
 * Tests how picture lists are saved as text and read back, from the token and number readers up to
 * whole files. The fixture gives each test a temporary folder with three PNGs; a test saves a list
 * made from them or writes the list text by hand, then passes the file to Load. Load reads the
 * file, probes its pictures and replaces the rows only when both steps succeed, so a refused file
 * shows as an unchanged list, title and defaults. Paths are UTF-8 in memory but are expected in
 * the saved file as GBK bytes, where a character may hold the separator "|" as its second byte.
 */
#include "lists/list_file.h"

#include <gtest/gtest.h>

#include "front/list_columns.h"
#include "front/words.h"
#include "lists/picture_probe.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;

// Bytes are copied one for one, so CR, NUL and GBK bytes reach the comparison as the file holds
// them.
std::string ReadText(const std::string& path) {
  const auto bytes = fixtures::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Copies by length and not as a C string, so the NUL that TextEndsAtANulByte puts into its text
// reaches the file.
void WriteText(const std::string& path, const std::string& text) {
  fixtures::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The encoding decides where a token ends. In GB18030 the bytes E4 B8 AD 7C are read as two pairs,
// so that "|" belongs to the second pair and the token runs on to the next separator, "|x"
// included. In UTF-8 the same bytes are one whole character and then a separator. Without a
// separator the whole text is the token and nothing is left over; an empty first field gives an
// empty token.
TEST(TakeToken, SplitsAtTheFirstSeparatorThatIsNotASecondByte) {
  constexpr ListEncoding gb = ListEncoding::Gb18030, utf8 = ListEncoding::Utf8;
  const struct {
    std::string text;
    char separator;
    ListEncoding encoding;
    std::string token, rest;
  } cases[] = {
      {"a|b|c", '|', gb, "a", "b|c"},
      {"abc", '|', gb, "abc", ""},
      {"", '|', gb, "", ""},
      {"|x", '|', gb, "", "x"},
      {"\x83\x7C|x", '|', gb, "\x83\x7C", "x"},  // GBK character with the trail byte 0x7C
      {"\x83\x7C\n", '\n', gb, "\x83\x7C", ""},
      {"12\r\nrest", '\n', gb, "12\r", "rest"},
      {"a|b|c", '|', utf8, "a", "b|c"},
      {"12\r\nrest", '\n', utf8, "12\r", "rest"},
      // "中" in UTF-8 is three bytes: read in pairs, its last byte would take
      // the separator with it.
      {"\xE4\xB8\xAD|x", '|', utf8, "\xE4\xB8\xAD", "x"},
      {"\xE4\xB8\xAD\n2", '\n', utf8, "\xE4\xB8\xAD", "2"},
      {"\xE4\xB8\xAD|x|y", '|', gb, "\xE4\xB8\xAD|x", "y"},
  };
  for (const auto& c : cases) {
    // TakeToken moves this view past the token and its separator, so one call is checked twice: by
    // what it returns and by what is left in the view.
    std::string_view text = c.text;
    EXPECT_EQ(TakeToken(text, c.separator, c.encoding), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// This reader is lenient: it skips leading blanks, stops at the first character that is no digit
// and gives 0 when there are no digits. Numbers too large for 32 bits stop at the end of the range
// instead of wrapping round. The lowest value is written as -2147483647 - 1 because 2147483648
// does not fit an int before the minus is applied.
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

// The ending is compared with its case, so "list.SLD" gets a second ending.
TEST(ListFilePath, AppendsSldUnlessTheNameEndsInExactlyThat) {
  EXPECT_EQ(ListFilePath("/a/list"), "/a/list.sld");
  EXPECT_EQ(ListFilePath("/a/list.sld"), "/a/list.sld");
  EXPECT_EQ(ListFilePath("/a/list.SLD"), "/a/list.SLD.sld");
}

class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Of the three only tower is taller than wide, so with the default rotate of 1 it is the one
    // row whose rotate is saved as 1.
    fixtures::WritePng(beach, 320, 200);
    fixtures::WritePng(tower, 100, 300);
    fixtures::WritePng(chinese, 64, 64);
  }

  // Three pictures with different settings; the third's path holds a
  // character whose GBK second byte is "|".
  PictureList ThreePictures() {
    PictureList list;
    for (const std::string& path : {beach, tower, chinese}) Add(list, path);
    // Settings are changed on a copy and handed back through SetSettings; editing the copy alone
    // would leave the row as it was.
    PictureSettings s = list.at(1).settings;
    s.gamma = 10;
    s.brightness = 5;
    s.quality = 70;
    s.samplingMode = SamplingMode::Nearest;
    s.sharpen = 1;
    // A left of -1 means no crop, but the other three numbers are still kept and have to appear in
    // the saved line.
    s.cropRect = CropRect{-1, 0, 239, 159};
    list.SetSettings(1, s);
    s = list.at(2).settings;
    s.resizeMode = ResizeMode::LargeFit;
    s.contrast = 99;
    s.cropRect = CropRect{10, 20, 200, 150};
    list.SetSettings(2, s);
    // LargeFit keeps a picture's shape, so a square one would not come out as 432x288. A save or
    // load that worked the target out again from the mode would therefore be noticed.
    list.SetTarget(2, {432, 288});
    return list;
  }

  // Returns void because the ASSERT macros need that. A failure in here ends Add but not its
  // caller, so the test goes on with a row fewer.
  static void Add(PictureList& list, const std::string& path, const DefaultSettings& defaults = {}) {
    const Result<PictureProbe> probe = ProbePicture(path);
    ASSERT_TRUE(probe.ok()) << path << ": " << probe.message();
    ASSERT_TRUE(list.Append(NewEntry(path, *probe, defaults)));
  }

  // Everything one load fills in, so a test can unpack what it needs. As
  // the window does: read, probe, then replace the list in one step.
  struct Loaded {
    // The order of these fields matters: Load fills them by position and the tests unpack them by
    // position, so a new or moved field has to be followed in both.
    PictureList list;
    DefaultSettings defaults;
    std::string title;
    LoadedList report;
    std::string error;
    bool ok = false;
  };
  Loaded Load(const std::string& path, PictureList start = {}) {
    // Starts from the state before a load: the caller's list, plain defaults and a title that none
    // of the test files use. An early return then shows what a refused file leaves untouched.
    Loaded l{std::move(start), {}, "KEEP", {}, {}, false};
    const Result<ListFileContents> contents = ReadPictureListFile(path);
    if (!contents) {
      l.error = contents.message();
      return l;
    }
    Result<LoadedList> probed = ProbeListFile(*contents);
    if (!probed) {
      l.error = probed.message();
      return l;
    }
    l.report = std::move(*probed);
    // The rows are moved on into the list, so report.entries is not to be read after this; the
    // tests use report for its skipped rows and the limit flag.
    l.list.Replace(std::move(l.report.entries));
    l.defaults = l.report.defaults;
    l.title = l.report.title;
    l.ok = true;
    return l;
  }

  static std::string Target(const PictureList& list, size_t row) {
    return ColumnText(list.at(row), Column::Target, SourceWords());
  }

  // Has to stay above the three paths: members are initialised in the order they are declared, and
  // each path is built from dir.
  TempDir dir;
  std::string beach = dir / "beach.png";
  std::string tower = dir / "tower.png";
  std::string chinese = dir / "相册億.png";
};

TEST_F(ListFile, SavedTextHasTheHeaderAndOneLinePerPicture) {
  const PictureList list = ThreePictures();
  DefaultSettings defaults;
  // The rows were made with the built-in quality of 85, so 80 in the header and 85 in the first
  // row show that the two are written separately.
  defaults.quality = 80;
  const Status saved = SavePictureList(dir / "a.sld", list.entries(), defaults, "PICTURES");
  ASSERT_TRUE(saved.ok()) << saved.message();
  // The header is count, gamma, brightness, contrast, quality, sampling mode, resize mode, title,
  // rotate and sharpen, one to a line. A picture line is path, gamma, brightness, contrast,
  // quality, sampling mode, resize mode, rotate, four crop numbers, target size and sharpen.
  const std::string expected = "3\n0\n0\n0\n80\n0\n2\nPICTURES\n1\n0\n" + beach +
                               "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + tower +
                               "|10|5|0|70|1|2|1|-1|0|239|159|240x160|1\n" + dir.path() +
                               "/\xCF\xE0\xB2\xE1\x83\x7C.png|0|0|99|85|0|4|0|10|20|200|150|432x288|0\n";
  EXPECT_EQ(ReadText(dir / "a.sld"), expected);
}

TEST_F(ListFile, RoundTripGivesBackRowsSettingsDefaultsAndTitle) {
  const PictureList saved = ThreePictures();
  DefaultSettings savedDefaults;
  savedDefaults.resizeMode = ResizeMode::LargeFill;
  savedDefaults.samplingMode = SamplingMode::BSpline;
  savedDefaults.quality = 60;
  // Gamma, brightness and contrast get three different numbers, so that two header lines swapped
  // in writing or reading would show.
  savedDefaults.gamma = 3;
  savedDefaults.brightness = 4;
  savedDefaults.contrast = 5;
  savedDefaults.rotate = 0;
  savedDefaults.sharpen = 1;
  const Status written = SavePictureList(dir / "a.sld", saved.entries(), savedDefaults, "MY ALBUM");
  ASSERT_TRUE(written.ok()) << written.message();

  auto [loaded, defaults, title, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(defaults, savedDefaults);
  EXPECT_EQ(title, "MY ALBUM");
  EXPECT_TRUE(report.skipped.empty());
  ASSERT_EQ(loaded.size(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    // For the third row this also checks the way from UTF-8 to GBK and back.
    EXPECT_EQ(loaded.at(r).path, saved.at(r).path);
    EXPECT_EQ(Target(loaded, r), Target(saved, r));
    EXPECT_EQ(loaded.at(r).settings, saved.at(r).settings) << "row " << r;
    // The saved text has no field for the ROM size, so loaded rows wait to be measured again.
    EXPECT_EQ(loaded.at(r).sizeState, SizeState::NotMeasured);
  }
}

TEST_F(ListFile, CrLfLinesReadTheSameNumbers) {
  ASSERT_TRUE(SavePictureList(dir / "a.sld", ThreePictures().entries(), DefaultSettings{}, "PICTURES").ok());
  std::string crlf;
  for (char c : ReadText(dir / "a.sld")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  WriteText(dir / "crlf.sld", crlf);
  const Loaded a = Load(dir / "a.sld");
  const Loaded b = Load(dir / "crlf.sld");
  ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
  EXPECT_EQ(a.defaults, b.defaults);
  ASSERT_EQ(b.list.size(), 3u);
  for (size_t r = 0; r < 3; ++r) EXPECT_EQ(a.list.at(r).settings, b.list.at(r).settings);
  // The CR of the title line does not reach the cartridge header.
  EXPECT_EQ(b.title, "PICTURES ");
}

TEST_F(ListFile, MissingPictureIsSkippedAndLaterSettingsLandOnTheRightRows) {
  // The division binds tighter than the plus signs, so dir / "gone.png" is a complete path before
  // it is joined to the text.
  WriteText(dir / "a.sld", "3\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n" + beach +
                               "|1|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + dir / "gone.png" +
                               "|2|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + tower +
                               "|3|0|0|85|0|2|0|-1|0|0|0|240x160|0\n");
  auto [list, defaults, title, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.at(1).path, tower);
  EXPECT_EQ(list.at(0).settings.gamma, 1u);
  // Each line carries its own number as gamma. A reader that counted rows without regard to the
  // skipped one would put 2 here.
  EXPECT_EQ(list.at(1).settings.gamma, 3u);
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].path, dir / "gone.png");
  EXPECT_EQ(report.skipped[0].code, ErrorCode::NotFound);
}

TEST_F(ListFile, HeaderWithNoPicturesStillSetsDefaultsAndTitle) {
  WriteText(dir / "a.sld", "0\n7\n8\n9\n50\n1\n3\nEMPTY\n0\n1\n" + beach + "|1|0|0|85|0|2|0|-1|0|0|0|240x160|0\n");
  // The load starts with three rows so that the empty result below proves they were replaced. The
  // picture line after the header is not read, because the count is 0.
  auto [list, defaults, title, report, error, ok] = Load(dir / "a.sld", ThreePictures());
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(title, "EMPTY");
  DefaultSettings expected;
  expected.gamma = 7;
  expected.brightness = 8;
  expected.contrast = 9;
  expected.quality = 50;
  expected.samplingMode = SamplingMode::Nearest;
  expected.resizeMode = ResizeMode::LargeStretch;
  expected.rotate = 0;
  expected.sharpen = 1;
  EXPECT_EQ(defaults, expected);
}

TEST_F(ListFile, PicturesAddedFromTheFileTakeItsHeaderDefaults) {
  // A short line: the fields it lacks keep what the header's defaults gave.
  WriteText(dir / "a.sld", "1\n0\n0\n0\n40\n0\n1\nT\n1\n0\n" + tower + "|5|6\n");
  auto [list, defaults, title, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).settings.gamma, 5u);
  EXPECT_EQ(list.at(0).settings.brightness, 6u);
  EXPECT_EQ(list.at(0).settings.quality, 40u);
  EXPECT_EQ(list.at(0).settings.rotate, 1);  // portrait, header rotate 1
  // Tower is 100x300, so turned it is 300x100, and scaled to the screen's width of 240 it is 80
  // high.
  EXPECT_EQ(Target(list, 0), "240x80");       // fitted after the turn
}

TEST_F(ListFile, LoadStopsAt999Rows) {
  std::string text = "1200\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
  // Each row's number in its gamma and brightness, within their ranges.
  for (int k = 0; k < 1200; ++k) {
    // All rows name the same picture, which a list allows. Gamma ends at 99, so the row number is
    // split: row 998 has gamma 98 and brightness 9.
    text += beach + "|" + std::to_string(k % 100) + "|" + std::to_string(k / 100) + "|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  }
  WriteText(dir / "a.sld", text);
  auto [list, defaults, title, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(list.size(), 999u);
  EXPECT_TRUE(report.stoppedAtLimit);
  // Index 998 is the last of 999 rows, and its numbers show that the first rows of the file were
  // kept, in order.
  EXPECT_EQ(list.at(998).settings.gamma, 98u);
  EXPECT_EQ(list.at(998).settings.brightness, 9u);
}

TEST_F(ListFile, OnlyTheFirst256000BytesAreRead) {
  // Lines of 300 bytes whose path is long: the line cut at byte 256000
  // names no file, and nothing after it is read.
  const std::string longBeach = dir.path() + std::string(100, '/') + "beach.png";
  const std::string line = longBeach + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0";
  // Guards the subtraction in the next step, which is unsigned and would wrap round for a longer
  // line.
  ASSERT_LT(line.size(), 300u);
  const std::string padded = line + std::string(299 - line.size(), ' ') + "\n";
  const std::string header = "1500\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
  std::string text = header;
  for (int k = 0; k < 1500; ++k) text += padded;
  WriteText(dir / "a.sld", text);
  // The header takes 31 bytes, so 255969 are left: 853 whole lines of 300 and 69 bytes of the
  // next.
  const size_t whole = (256000 - header.size()) / 300;
  // Makes sure the cut falls inside the path and not in the fields after it, however long the
  // temporary folder's name is.
  ASSERT_LT((256000 - header.size()) % 300, longBeach.size());

  const Result<ListFileContents> contents = ReadPictureListFile(dir / "a.sld");
  // The header announces 1500 pictures and far fewer are found, yet a text cut at the byte limit
  // is accepted. One that ends early for another reason is refused, as TextEndsAtANulByte shows.
  ASSERT_TRUE(contents.ok()) << contents.message();
  ASSERT_EQ(contents->lines.size(), whole + 1);
  EXPECT_EQ(contents->lines[whole - 1].path, longBeach);
  EXPECT_NE(contents->lines[whole].path, longBeach);
}

TEST_F(ListFile, TextEndsAtANulByte) {
  std::string text = "2\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n" + beach + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  // Added as a single character, since a NUL inside a string literal would end the text being
  // appended.
  text += '\0';
  text += tower + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  WriteText(dir / "a.sld", text);
  // The second picture line lies past the NUL, so the header's count is not
  // met by the text read.
  const Result<ListFileContents> contents = ReadPictureListFile(dir / "a.sld");
  ASSERT_FALSE(contents.ok());
  EXPECT_NE(contents.message().find("announces 2 pictures, but only 1 picture line follows"), std::string::npos)
      << contents.message();
}

TEST_F(ListFile, FileThatCannotBeReadLeavesTheListAsItWas) {
  fixtures::WriteJpeg(dir / "photo.jpg", 64, 64);
  WriteText(dir / "notes.txt", "shopping\nmilk\nbread\n");
  // A missing file, a folder, a binary file and a text whose first line is no count: all four have
  // to fail with a message, before Load touches the list.
  for (const std::string& path : {dir / "absent.sld", dir.path(), dir / "photo.jpg", dir / "notes.txt"}) {
    const Loaded l = Load(path, ThreePictures());
    EXPECT_FALSE(l.ok) << path;
    EXPECT_NE(l.error, "") << path;
    EXPECT_EQ(l.list.size(), 3u) << path;
    EXPECT_EQ(l.defaults, DefaultSettings{}) << path;
    EXPECT_EQ(l.title, "KEEP") << path;
  }
}

TEST_F(ListFile, LongTitleLineKeepsTwelveBytes) {
  WriteText(dir / "a.sld", "0\n0\n0\n0\n85\n0\n2\nABCDEFGHIJKLMNOP\n1\n0\n");
  auto [list, defaults, title, report, error, ok] = Load(dir / "a.sld");
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(title, "ABCDEFGHIJKL");
}

TEST_F(ListFile, PathsThatWouldNotReadBackAreRefusedAndNothingIsWritten) {
  fixtures::WritePng(dir / "a|b.png", 16, 16);
  PictureList list;
  Add(list, dir / "a|b.png");
  // The target exists beforehand, so the test can tell a refused save from one that first emptied
  // the file.
  WriteText(dir / "old.sld", "old");
  const Status saved = SavePictureList(dir / "old.sld", list.entries(), DefaultSettings{}, "PICTURES");
  EXPECT_FALSE(saved.ok());
  EXPECT_NE(saved.message().find("a|b.png"), std::string::npos) << saved.message();
  EXPECT_EQ(ReadText(dir / "old.sld"), "old");
  // A sixth name would be a partly written file left behind by the refused save.
  EXPECT_EQ(fixtures::FileNames(dir.path()).size(), 5u);  // three pictures, a|b.png, old.sld
}

}  // namespace
}  // namespace cartfolio
