// List files as text editors save them: UTF-8, with or without a byte order
// mark, beside the GB18030 that older programs write.
#include "lists/list_encoding.h"

#include <gtest/gtest.h>

#include "lists/list_file.h"
#include "lists/picture_probe.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;

constexpr ListEncoding kGb = ListEncoding::Gb18030;
constexpr ListEncoding kUtf8 = ListEncoding::Utf8;

TEST(IsValidUtf8, AcceptsOnlyWellFormedSequences) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII|0\n", true},
      {"\xC3\xA9", true},                // é
      {"\xE7\x9B\xB8\xE5\x86\x8C", true},  // 相册
      {"\xF0\x9F\x93\xB7", true},        // a camera, four bytes
      {"\xEF\xBB\xBF", true},            // the byte order mark itself
      {"\xC0\xAF", false},               // "/" written overlong
      {"\xE0\x80\xAF", false},           // "/" written overlong in three bytes
      {"\xED\xA0\x80", false},           // a surrogate
      {"\xF4\x90\x80\x80", false},       // past U+10FFFF
      {"\x80", false},                   // a continuation byte alone
      {"caf\xE9.png", false},            // Latin-1
      {"\xCF\xE0\xB2\xE1\x83\x7C", false},  // 相册億 in GB18030
      {"\xE7\x9B", false},               // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(RecognizeListEncoding, TakesUtf8WhenMarkedOrValidThroughout) {
  const struct {
    std::string bytes;
    ListEncoding encoding;
    std::string text;  // without the byte order mark
  } cases[] = {
      {"\xEF\xBB\xBF" "1\n", kUtf8, "1\n"},
      {"\xEF\xBB\xBF" "caf\xE9", kUtf8, "caf\xE9"},  // marked, so read as UTF-8 however it goes on
      {"1\n/a/b.png|0\n", kUtf8, "1\n/a/b.png|0\n"},  // ASCII reads the same either way
      {"/\xE7\x9B\xB8\xE5\x86\x8C|0\n", kUtf8, "/\xE7\x9B\xB8\xE5\x86\x8C|0\n"},
      // A read limit may cut the last character short.
      {"/\xE7\x9B\xB8\xE5\x86", kUtf8, "/\xE7\x9B\xB8\xE5\x86"},
      {"/\xCF\xE0\xB2\xE1\x83\x7C|0\n", kGb, "/\xCF\xE0\xB2\xE1\x83\x7C|0\n"},
      {"/caf\xE9|0\n", kGb, "/caf\xE9|0\n"},
      // The mark in the middle is no mark.
      {"1\n\xEF\xBB\xBF\xCF\xE0", kGb, "1\n\xEF\xBB\xBF\xCF\xE0"},
      // 模 in GB18030 happens to be ģ in UTF-8: such a short text is taken
      // for UTF-8.
      {"/\xC4\xA3|0\n", kUtf8, "/\xC4\xA3|0\n"},
  };
  for (const auto& c : cases) {
    const RecognizedListText r = RecognizeListEncoding(c.bytes);
    EXPECT_EQ(r.encoding, c.encoding) << c.bytes;
    EXPECT_EQ(r.text, c.text) << c.bytes;
  }
}

// Pictures named in a list file in either encoding, each row with settings
// of its own, so that a field read from the wrong place shows.
class ListEncodingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WritePng(beach, 320, 200);
    fixtures::WritePng(album, 64, 64);
    fixtures::WritePng(tower, 100, 300);
  }

  struct Row {
    std::string pathBytes;  // as the file holds it
    std::string fields;
  };
  static std::string ListText(const std::vector<Row>& rows, bool byteOrderMark, const std::string& lineEnd) {
    std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
    text += std::to_string(rows.size()) + lineEnd;
    for (const char* line : {"0", "0", "0", "85", "0", "2", "TITLE", "1", "0"}) text += line + lineEnd;
    for (const Row& row : rows) text += row.pathBytes + row.fields + lineEnd;
    return text;
  }

  struct Loaded {
    ListFileContents contents;
    LoadedList list;
  };
  Loaded Load(const std::string& text) {
    fixtures::WriteBytes(dir / "a.sld", std::vector<uint8_t>(text.begin(), text.end()));
    Result<ListFileContents> contents = ReadPictureListFile(dir / "a.sld");
    EXPECT_TRUE(contents.ok()) << contents.message();
    if (!contents) return {};
    Result<LoadedList> list = ProbeListFile(*contents);
    EXPECT_TRUE(list.ok()) << list.message();
    if (!list) return {};
    return {std::move(*contents), std::move(*list)};
  }

  TempDir dir;
  std::string beach = dir / "beach.png";
  // No extension: in UTF-8 the name ends in a multi-byte character right
  // before the "|"; in GB18030 億 has "|" as its second byte.
  std::string album = dir / "相册億";
  std::string albumGb = dir.path() + "/\xCF\xE0\xB2\xE1\x83\x7C";
  std::string tower = dir / "tower.png";

  const std::string beachFields = "|10|5|0|70|1|2|0|-1|0|239|159|240x160|1";
  const std::string albumFields = "|0|0|99|85|0|4|0|10|20|200|150|432x288|0";
  const std::string towerFields = "|3|0|0|60|0|1|1|-1|0|0|0|160x240|0";
};

TEST_F(ListEncodingFile, ChinesePathsReadBackInEitherEncodingWithAnyLineEnd) {
  const struct {
    const char* name;
    ListEncoding written;
    bool byteOrderMark;
    const char* lineEnd;
  } cases[] = {
      {"UTF-8", kUtf8, false, "\n"},           {"UTF-8 with a byte order mark", kUtf8, true, "\n"},
      {"UTF-8, CR LF", kUtf8, false, "\r\n"},  {"UTF-8 with a byte order mark, CR LF", kUtf8, true, "\r\n"},
      {"GB18030", kGb, false, "\n"},           {"GB18030, CR LF", kGb, false, "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string albumBytes = c.written == kUtf8 ? album : albumGb;
    const Loaded l = Load(ListText({{beach, beachFields}, {albumBytes, albumFields}}, c.byteOrderMark, c.lineEnd));
    EXPECT_EQ(l.contents.encoding, c.written);
    EXPECT_EQ(l.contents.announcedRows, 2);
    EXPECT_EQ(l.contents.defaults.quality, 85u);
    EXPECT_EQ(l.list.title, std::string("TITLE") + (c.lineEnd[0] == '\r' ? " " : ""));
    EXPECT_TRUE(l.list.skipped.empty()) << l.list.skipped.front().path << ": " << l.list.skipped.front().reason;
    ASSERT_EQ(l.list.entries.size(), 2u);
    const PictureEntry& first = l.list.entries[0];
    const PictureEntry& second = l.list.entries[1];
    EXPECT_EQ(first.path, beach);
    EXPECT_EQ(first.settings.gamma, 10u);
    EXPECT_EQ(first.settings.quality, 70u);
    EXPECT_EQ(first.settings.cropRect, (CropRect{-1, 0, 239, 159}));
    EXPECT_EQ(first.settings.sharpen, 1);
    EXPECT_EQ(second.path, album);
    EXPECT_EQ(second.settings.contrast, 99u);
    EXPECT_EQ(second.settings.resizeMode, ResizeMode::LargeFit);
    EXPECT_EQ(second.settings.cropRect, (CropRect{10, 20, 200, 150}));
    EXPECT_EQ(second.target, (TargetSize{432, 288}));
  }
}

TEST_F(ListEncodingFile, ReadLimitCuttingACharacterShortLeavesTheFileUtf8) {
  // The last line read starts so that the limit falls after the first two
  // bytes of 相; the rows before it must still read as UTF-8.
  const std::string beachLine = beach + beachFields + "\n";
  std::string text = ListText({{album, albumFields}}, false, "\n");
  text.replace(0, 1, "9999");
  const size_t cutLineStart = kListFileReadLimit - (dir.path().size() + 3);
  while (text.size() + 2 * beachLine.size() < cutLineStart) text += beachLine;
  const size_t padding = cutLineStart - text.size() - beachLine.size();
  text += beach + beachFields + std::string(padding, ' ') + "\n";
  ASSERT_EQ(text.size(), cutLineStart);
  text += album + albumFields + "\n" + beachLine;
  fixtures::WriteBytes(dir / "a.sld", std::vector<uint8_t>(text.begin(), text.end()));

  const Result<ListFileContents> contents = ReadPictureListFile(dir / "a.sld");
  ASSERT_TRUE(contents.ok()) << contents.message();
  EXPECT_EQ(contents->encoding, kUtf8);
  ASSERT_GT(contents->lines.size(), 2u);
  EXPECT_EQ(contents->lines.front().path, album);
  EXPECT_EQ(contents->lines[contents->lines.size() - 2].path, beach);
  EXPECT_FALSE(contents->lines.back().pathDecoded);
}

TEST_F(ListEncodingFile, TextInNeitherEncodingLoadsTheRowsItCanAndSaysWhyOthersWereLeftOut) {
  // A UTF-8 list with one Latin-1 path is not UTF-8 throughout, so it is
  // read as GB18030: the ASCII rows load with their own settings, the
  // Latin-1 path is not GB18030 text, and the UTF-8 Chinese path, read as
  // GB18030, names no file.
  const std::string latin1 = dir.path() + "/caf\xE9.png";
  const Loaded l = Load(ListText(
      {{beach, beachFields}, {latin1, albumFields}, {album, albumFields}, {tower, towerFields}}, false, "\n"));
  EXPECT_EQ(l.contents.encoding, kGb);
  ASSERT_EQ(l.list.entries.size(), 2u);
  EXPECT_EQ(l.list.entries[0].path, beach);
  EXPECT_EQ(l.list.entries[0].settings.gamma, 10u);
  EXPECT_EQ(l.list.entries[1].path, tower);
  EXPECT_EQ(l.list.entries[1].settings.gamma, 3u);
  EXPECT_EQ(l.list.entries[1].target, (TargetSize{160, 240}));
  ASSERT_EQ(l.list.skipped.size(), 2u);
  EXPECT_EQ(l.list.skipped[0].path, latin1);
  EXPECT_EQ(l.list.skipped[0].reason, "the path is not GB18030 text, nor is the list UTF-8 throughout");
  EXPECT_NE(l.list.skipped[1].path, album);
}

TEST_F(ListEncodingFile, MarkedUtf8WithABadPathLoadsTheOtherRows) {
  const std::string latin1 = dir.path() + "/caf\xE9.png";
  const Loaded l = Load(ListText({{latin1, beachFields}, {album, albumFields}}, true, "\n"));
  EXPECT_EQ(l.contents.encoding, kUtf8);
  ASSERT_EQ(l.list.entries.size(), 1u);
  EXPECT_EQ(l.list.entries[0].path, album);
  ASSERT_EQ(l.list.skipped.size(), 1u);
  EXPECT_EQ(l.list.skipped[0], (LoadedList::SkippedRow{latin1, "the path is not UTF-8 text", ErrorCode::Unreadable}));
}

TEST_F(ListEncodingFile, SavedInEitherEncodingReadsBackTheSame) {
  std::vector<PictureEntry> rows;
  for (const std::string& path : {beach, album}) {
    const Result<PictureProbe> probe = ProbePicture(path);
    ASSERT_TRUE(probe.ok()) << probe.message();
    rows.push_back(NewEntry(path, *probe, DefaultSettings{}));
  }
  rows[1].settings.contrast = 42;
  rows[1].settings.cropRect = CropRect{1, 2, 3, 4};
  rows[1].target = {432, 288};
  DefaultSettings defaults;
  defaults.quality = 60;
  const struct {
    ListEncoding encoding;
    std::string albumBytes;
  } cases[] = {{kGb, albumGb}, {kUtf8, album}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding == kUtf8 ? "UTF-8" : "GB18030");
    const Status saved = SavePictureList(dir / "saved.sld", rows, defaults, "ROUND TRIP", c.encoding);
    ASSERT_TRUE(saved.ok()) << saved.message();
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(dir / "saved.sld");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(text.starts_with("2\n0\n0\n0\n60\n"));  // no byte order mark
    EXPECT_NE(text.find("\n" + c.albumBytes + "|0|0|42|"), std::string::npos);

    const Result<ListFileContents> contents = ReadPictureListFile(dir / "saved.sld");
    ASSERT_TRUE(contents.ok()) << contents.message();
    EXPECT_EQ(contents->encoding, c.encoding);
    const Result<LoadedList> loaded = ProbeListFile(*contents);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded->title, "ROUND TRIP");
    EXPECT_EQ(loaded->defaults, defaults);
    ASSERT_EQ(loaded->entries.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
      EXPECT_EQ(loaded->entries[r].path, rows[r].path);
      EXPECT_EQ(loaded->entries[r].settings, rows[r].settings);
      EXPECT_EQ(loaded->entries[r].target, rows[r].target);
    }
  }
}

TEST_F(ListEncodingFile, Gb18030BytesThatAreAlsoUtf8StillNameTheirPictures) {
  // 选 is D1 A1 in GB18030, which is also a UTF-8 character (U+0461): read
  // as UTF-8, the saved list would name a file that is not there.
  const std::string chosen = dir / "选.png";
  fixtures::WritePng(chosen, 16, 16);
  const Result<PictureProbe> probe = ProbePicture(chosen);
  ASSERT_TRUE(probe.ok()) << probe.message();
  const PictureEntry rows[] = {NewEntry(chosen, *probe, DefaultSettings{})};
  ASSERT_TRUE(SavePictureList(dir / "saved.sld", rows, DefaultSettings{}, "T").ok());
  const std::vector<uint8_t> bytes = fixtures::ReadBytes(dir / "saved.sld");
  ASSERT_TRUE(IsValidUtf8(std::string(bytes.begin(), bytes.end())));

  const Result<ListFileContents> contents = ReadPictureListFile(dir / "saved.sld");
  ASSERT_TRUE(contents.ok()) << contents.message();
  EXPECT_EQ(contents->encoding, kGb);
  const Result<LoadedList> loaded = ProbeListFile(*contents);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  ASSERT_EQ(loaded->entries.size(), 1u);
  EXPECT_EQ(loaded->entries[0].path, chosen);
}

TEST_F(ListEncodingFile, PathsThatAreNotUtf8AreRefusedInEitherEncoding) {
  const std::string latin1 = dir.path() + "/caf\xE9.png";
  fixtures::WritePng(latin1, 16, 16);
  const Result<PictureProbe> probe = ProbePicture(latin1);
  ASSERT_TRUE(probe.ok()) << probe.message();
  const PictureEntry rows[] = {NewEntry(latin1, *probe, DefaultSettings{})};
  for (ListEncoding encoding : {kGb, kUtf8}) {
    const Result<std::string> text = FormatPictureListFile(rows, DefaultSettings{}, "T", encoding);
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.message().find("not valid UTF-8"), std::string::npos) << text.message();
  }
}

}  // namespace
}  // namespace cartfolio
