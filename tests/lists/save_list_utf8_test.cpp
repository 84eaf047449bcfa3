// cartfolio-cli save-list --utf8, run as the user runs it, and the list it
// writes read back.
#include <gtest/gtest.h>

#include "lists/list_file.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::Cli;
using fixtures::CliRun;
using fixtures::TempDir;

// Members are initialised in the order they are declared, so dir must stay above the paths built
// from it. SetUp writes real PNGs at both paths because the list is probed again after reading,
// with no row expected to be skipped.
class SaveListUtf8 : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WritePng(beach, 320, 200);
    fixtures::WritePng(album, 64, 64);
  }

  TempDir dir;
  std::string beach = dir / "beach.png";
  std::string album = dir / "相册億";  // in GB18030 億 has "|" as its second byte
  // The same path with its name in GB18030 bytes, to be looked for in the raw file. A reader that
  // split the row on bytes would end the path at 0x7C, one byte early.
  std::string albumGb = dir.path() + "/\xCF\xE0\xB2\xE1\x83\x7C";
};

TEST_F(SaveListUtf8, TheFlagChoosesTheEncodingAndTheListReadsBack) {
  const struct {
    const char* name;
    std::vector<std::string> before, after;  // the pictures' arguments
    ListEncoding encoding;
  } cases[] = {
      {"without the flag", {}, {}, ListEncoding::Gb18030},
      {"flag first", {"--utf8"}, {}, ListEncoding::Utf8},
      {"flag among the others", {"--quality", "60", "--utf8", "--title", "T"}, {}, ListEncoding::Utf8},
      {"flag last", {}, {"--utf8"}, ListEncoding::Utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"save-list", "-o", dir / "list"};
    args.insert(args.end(), c.before.begin(), c.before.end());
    args.insert(args.end(), {beach, album});
    args.insert(args.end(), c.after.begin(), c.after.end());
    const CliRun run = Cli(dir, args);
    ASSERT_EQ(run.code, 0) << run.err;

    const std::vector<uint8_t> bytes = fixtures::ReadBytes(dir / "list.sld");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(text.starts_with("2\n"));  // no byte order mark
    const std::string& albumBytes = c.encoding == ListEncoding::Utf8 ? album : albumGb;
    // The newline in front and the separator behind pin the whole path field, so a cut or wrongly
    // converted name is not found.
    EXPECT_NE(text.find("\n" + albumBytes + "|"), std::string::npos);

    const Result<ListFileContents> contents = ReadPictureListFile(dir / "list.sld");
    ASSERT_TRUE(contents.ok()) << contents.message();
    // The reader gets nothing but the path, so it has to tell the encoding from the file itself.
    EXPECT_EQ(contents->encoding, c.encoding);
    const Result<LoadedList> loaded = ProbeListFile(*contents);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_TRUE(loaded->skipped.empty());
    ASSERT_EQ(loaded->entries.size(), 2u);
    EXPECT_EQ(loaded->entries[0].path, beach);
    EXPECT_EQ(loaded->entries[1].path, album);
  }
}

// One name that is no usable picture fails the whole command: exit code 1, the name in the error,
// and no list, although beach alone would have been fine.
TEST_F(SaveListUtf8, AfterALoneDashDashItIsAPictureName) {
  const CliRun run = Cli(dir, {"save-list", "-o", dir / "list", beach, "--", "--utf8"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("--utf8"), std::string::npos) << run.err;
  EXPECT_FALSE(fixtures::FileExists(dir / "list.sld"));
}

TEST_F(SaveListUtf8, HelpNamesTheFlag) {
  const CliRun run = Cli(dir, {"save-list", "--help"});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("--utf8"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace cartfolio
