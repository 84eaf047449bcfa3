// Hand-edited and damaged list files: every number is checked against the
// range its editor gives, and a file whose lines do not add up is refused
// with the line that is wrong.
#include <gtest/gtest.h>

#include "lists/list_fields.h"
#include "lists/list_file.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

const std::string kHeaderAfterCount = "0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
// "/p/" stands for a folder that holds a.png and b.png.
const std::string kRow = "/p/a.png|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";

// A list of two rows with `row` as its second line; the first is a good one.
std::string TwoRowsWithSecond(const std::string& row) { return "2\n" + kHeaderAfterCount + kRow + row + "\n"; }

// A good header with one line changed (lines counted from 1).
std::string HeaderWithLine(int line, const std::string& text) {
  std::string header = "1\n" + kHeaderAfterCount;
  size_t start = 0;
  for (int k = 1; k < line; ++k) start = header.find('\n', start) + 1;
  header.replace(start, header.find('\n', start) - start, text);
  return header + kRow;
}

// Reads and probes `text` as a list file whose "/p/" is a folder with two
// pictures, as the window and cartfolio-cli do.
Result<LoadedList> LoadListText(std::string text) {
  fixtures::TempDir dir;
  fixtures::WritePng(dir / "a.png", 32, 32);
  fixtures::WritePng(dir / "b.png", 32, 32);
  for (size_t at = text.find("/p/"); at != std::string::npos; at = text.find("/p/", at)) {
    text.replace(at, 3, dir.path() + "/");
  }
  fixtures::WriteBytes(dir / "l.sld", std::vector<uint8_t>(text.begin(), text.end()));
  const Result<ListFileContents> contents = ReadPictureListFile(dir / "l.sld");
  if (!contents) return contents.error();
  return ProbeListFile(*contents, {}, ProbeDepth::HeaderOnly);
}

TEST(ReadWholeNumber, TakesOnlyANumberAsTheProgramWritesIt) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"85", 85},           {" 7\r", 7},        {"+3", 3},           {"-1", -1},
      {"+-5", std::nullopt}, {"7x", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
      {"4294967296", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWholeNumber(c.text), c.value) << c.text;
}

struct RefusedCase {
  const char* name;
  std::string text;
  const char* said;  // part of the message
};

class ListFileRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ListFileRefused, NamesTheLine) {
  const Result<LoadedList> read = LoadListText(GetParam().text);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.code(), ErrorCode::InvalidInput);
  EXPECT_NE(read.message().find(GetParam().said), std::string::npos) << read.message();
}

const RefusedCase kRefused[] = {
    {"ResizeModeSix", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|6|0|-1|0|0|0|640x480|0"),
     "line 12, field 7: resize-mode 6 is outside 0 to 5"},
    {"QualityBelowFive", TwoRowsWithSecond("/p/b.png|0|0|0|4|0|2|0|-1|0|0|0|240x160|0"),
     "line 12, field 5: quality 4 is outside 5 to 99"},
    {"GammaPastTheEditor", TwoRowsWithSecond("/p/b.png|100|0|0|85|0|2|0|-1|0|0|0|240x160|0"),
     "field 2: gamma 100"},
    {"NegativeContrast", TwoRowsWithSecond("/p/b.png|0|0|-1|85|0|2|0|-1|0|0|0|240x160|0"), "field 4: contrast -1"},
    {"SamplingModeThree", TwoRowsWithSecond("/p/b.png|0|0|0|85|3|2|0|-1|0|0|0|240x160|0"),
     "field 6: sampling-mode 3"},
    {"RotateTwo", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|2|-1|0|0|0|240x160|0"), "field 8: rotate 2"},
    {"SharpenTwo", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|-1|0|0|0|240x160|2"), "field 14: sharpen 2"},
    {"SharpenWithMoreFields", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|-1|0|0|0|240x160|0|7"),
     "field 14: sharpen needs a whole number"},
    {"WordForANumber", TwoRowsWithSecond("/p/b.png|0|0|0|high|0|2|0|-1|0|0|0|240x160|0"),
     "field 5: quality needs a whole number, not \"high\""},
    {"NumberPast32Bits", TwoRowsWithSecond("/p/b.png|4294967296|0|0|85|0|2|0|-1|0|0|0|240x160|0"),
     "field 2: gamma needs a whole number"},
    {"CropLeftPastRight", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|100|0|50|159|240x160|0"),
     "line 12, fields 9 to 12: the crop rectangle 100,0,50,159"},
    {"CropPastThePointerArea", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|0|0|243|160|240x160|0"),
     "crop rectangle 0,0,243,160"},
    {"CropLeftBelowMinusOne", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|-2|0|0|0|240x160|0"),
     "crop rectangle -2,0,0,0"},
    {"CropOffWithLinesFarOut", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|-1|0|9999|0|240x160|0"),
     "crop rectangle -1,0,9999,0"},
    {"CropNotANumber", TwoRowsWithSecond("/p/b.png|0|0|0|85|0|2|0|x|0|0|0|240x160|0"),
     "field 9: the crop rectangle needs whole numbers"},
    {"HeaderResizeModeSix", HeaderWithLine(7, "6"), "line 7: resize-mode 6 is outside 0 to 5"},
    {"HeaderQuality100", HeaderWithLine(5, "100"), "line 5: quality 100"},
    {"HeaderRotateTwo", HeaderWithLine(9, "2"), "line 9: rotate 2"},
    {"HeaderNumberWithWords", HeaderWithLine(2, "7 please"), "line 2: gamma needs a whole number"},
    {"NegativeCount", HeaderWithLine(1, "-1"), "line 1: the number of pictures needs a whole number, 0 or more"},
    {"FewerRowsThanTheCount", "3\n" + kHeaderAfterCount + kRow + kRow, "line 1: the header announces 3 pictures, but only 2 picture lines follow it"},
    {"CountWithoutRows", "1\n" + kHeaderAfterCount, "announces 1 picture, but no picture line follows it"},
    // One header line missing: the first picture line is read as line 10.
    {"HeaderLineMissing", "1\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n" + kRow + kRow,
     "line 10: sharpen needs a whole number, not \""},
    // One header line too many: line 10 is read as a picture line.
    {"HeaderLineTooMany", "1\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n0\n" + kRow,
     "line 11: a picture line is a path and its settings separated by \"|\", not \"0\""},
    {"EmptyRowLine", "2\n" + kHeaderAfterCount + kRow + "\r\n" + kRow, "line 12: picture 2 of 2 is an empty line"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ListFileRefused, ::testing::ValuesIn(kRefused), fixtures::CaseName());

TEST(ListFileChecks, EveryValueTheEditorsGiveIsRead) {
  // The ends of every range, as a list saved by the window holds them, with
  // CR LF line ends as a text editor saves them.
  const Result<LoadedList> read = LoadListText(
      "3\r\n99\r\n99\r\n99\r\n99\r\n2\r\n5\r\nTITLE\r\n0\r\n1\r\n"
      "/p/a.png|99|99|99|99|2|5|1|241|161|242|162|432x288|1\r\n"
      "/p/b.png|0|0|0|5|0|0|0|0|0|1|1|16x16|0\r\n"
      "/p/a.png|0|0|0|85|0|2|0|-1|0|239|159|240x160|0\r\n");
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(read->entries.size(), 3u);
  EXPECT_EQ(read->defaults.quality, 99u);
  EXPECT_EQ(read->defaults.resizeMode, ResizeMode::LargeFill);
  EXPECT_EQ(read->entries[0].settings.cropRect, (CropRect{241, 161, 242, 162}));
  EXPECT_EQ(read->entries[1].settings.quality, 5u);
  EXPECT_EQ(read->entries[2].settings.cropRect, (CropRect{-1, 0, 239, 159}));
}

TEST(ListFileChecks, ShortPictureLinesAndExtraLinesAfterTheCountStillRead) {
  // Older programs read these; the missing fields keep the defaults and the
  // lines past the count are not looked at.
  const Result<LoadedList> read = LoadListText("1\n" + kHeaderAfterCount + "/p/a.png|5|6\n/p/b.png|0|0|0|4|0|9\n");
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(read->entries.size(), 1u);
  EXPECT_EQ(read->entries[0].settings.brightness, 6u);
}

// A short line is not read without a word: each is named with the fields it
// holds (an empty last field counts as missing), full lines are not.
TEST(ListFileChecks, ShortPictureLinesAreNamed) {
  const Result<LoadedList> read =
      LoadListText("5\n" + kHeaderAfterCount + "/p/a.png|0\n" + kRow + "/p/b.png|0|0|0|85|0|2|0|-1|0|0|0|240x160|\n" +
                   "/p/a.png|0|0|0|85|0|2|0|-1|0|0|0|240x160\n" + "/p/b.png|3|0|0|85|0|2|0|-1\n");
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(read->entries.size(), 5u);
  std::vector<std::pair<int, int>> named;
  for (const LoadedList::ShortRow& row : read->shortRows) {
    named.emplace_back(row.line, row.fields);
    EXPECT_NE(row.path.find(".png"), std::string::npos);
  }
  EXPECT_EQ(named, (std::vector<std::pair<int, int>>{{11, 2}, {13, 13}, {14, 13}, {15, 9}}));
  // What a short line leaves out is the header's.
  EXPECT_EQ(read->entries[0].settings.quality, 85u);
  EXPECT_EQ(read->entries[4].settings.gamma, 3u);
  EXPECT_EQ(read->entries[4].settings.cropRect.left, -1);
}

TEST(ListFileChecks, ARowWhosePictureIsGoneIsSkippedBeforeItsNumbersAreRead) {
  // A path cut at the wrong byte shifts the fields after it; the row names
  // no file and is left out with that reason, as before.
  const Result<LoadedList> read = LoadListText(TwoRowsWithSecond("/p/gone.png|0|0|0|4|0|9"));
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(read->entries.size(), 1u);
  ASSERT_EQ(read->skipped.size(), 1u);
}

}  // namespace
}  // namespace cartfolio
