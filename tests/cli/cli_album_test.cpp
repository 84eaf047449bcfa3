// The album verbs of cartfolio-cli, run as the user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "convert/picture_loader.h"
#include "rom/rom_reader.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::FileNames;
using fixtures::ReadBytes;
using fixtures::TempDir;
using fixtures::Cli;
using fixtures::CliRun;

class CliAlbum : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteStandInViewer(viewer);
    fixtures::WritePng(a, 320, 240);
    // At 240 by 160 this JPEG is stored without conversion, which lets the tests compare its bytes
    // exactly; a and c have other sizes and are converted.
    fixtures::WriteJpeg(b, 240, 160);
    fixtures::WritePng(c, 120, 300);
  }
  // Picture offsets count from 0xC000 in the image, so offset 0x1000 is read at 0xD000. Nothing is
  // checked here: offset plus length must lie inside the image.
  std::vector<uint8_t> Slice(const std::vector<uint8_t>& image, uint32_t offset, uint32_t length) {
    return std::vector<uint8_t>(image.begin() + 0xC000 + offset, image.begin() + 0xC000 + offset + length);
  }

  // Must stay the first member: the paths below are initialised from it, in order of declaration.
  TempDir dir;
  std::string viewer = dir / "main.bin";
  std::string a = dir / "a.png", b = dir / "b.jpg", c = dir / "c.png";
};

TEST_F(CliAlbum, BuildInspectAndExtractAgree) {
  // The mode stands between a and b and so acts on what follows it. Of the three pictures only c
  // ends up with a large frame: a comes before the flag, and b is stored unchanged in spite of it.
  const CliRun build = Cli(dir, {"build", "-o", dir / "album", "--viewer", viewer, a, "--resize-mode", "4", b, c,
                              "--title", "my trip", "--password", "abc1"});
  ASSERT_EQ(build.code, 0) << build.err;
  EXPECT_NE(build.err.find("Writing the ROM..."), std::string::npos) << build.err;
  // The output was given as "album"; the program adds the .gba ending itself.
  const auto image = ReadBytes(dir / "album.gba");
  EXPECT_NE(build.err.find(", ROM " + std::to_string(image.size()) + " bytes ("), std::string::npos) << build.err;
  EXPECT_EQ(build.out, "");

  const Result<RomContents> read = ReadRomImage(image);
  ASSERT_TRUE(read.ok()) << read.message();
  const RomContents& contents = *read;
  ASSERT_EQ(contents.pictures.size(), 3u);
  EXPECT_FALSE(contents.pictures[0].largeFrame);
  EXPECT_FALSE(contents.pictures[1].largeFrame);  // stored as it is
  EXPECT_TRUE(contents.pictures[2].largeFrame);
  EXPECT_EQ(Slice(image, contents.pictures[1].offset, contents.pictures[1].length), ReadBytes(b));
  // One byte for each character of the password abc1: the letters a, b and c give 1, 2 and 3, and
  // the digit 1 gives 28.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 0xCFC8, image.begin() + 0xCFCC),
            (std::vector<uint8_t>{1, 2, 3, 28}));

  const CliRun inspect = Cli(dir, {"inspect", dir / "album.gba"});
  ASSERT_EQ(inspect.code, 0) << inspect.err;
  // The typed "my trip" fills seven of the twelve places in upper case. The E where its space
  // falls and the ITLE_ after it are not from the typed text, so a space does not show as a space
  // here.
  EXPECT_NE(inspect.out.find("title:    \"MYETRIPITLE_\""), std::string::npos) << inspect.out;
  EXPECT_NE(inspect.out.find("password: set"), std::string::npos);
  EXPECT_NE(inspect.out.find("pictures: 3"), std::string::npos);
  EXPECT_NE(inspect.out.find("240x160"), std::string::npos);

  const CliRun extract = Cli(dir, {"extract", dir / "album.gba", dir / "x"});
  ASSERT_EQ(extract.code, 0) << extract.err;
  // Every name ends in .jpg although a and c were PNG files, and the numbers follow the order of
  // the command line, from 001.
  EXPECT_EQ(FileNames(dir / "x"), (std::set<std::string>{"picture_001.jpg", "picture_002.jpg", "picture_003.jpg",
                                                         "thumbnail_001.jpg", "thumbnail_002.jpg",
                                                         "thumbnail_003.jpg"}));
  // Picture 2 makes the whole round trip, from file to ROM to file, without a byte changing.
  EXPECT_EQ(ReadBytes(dir / "x/picture_002.jpg"), ReadBytes(b));
  for (const char* name : {"thumbnail_001.jpg", "thumbnail_003.jpg"}) {
    const LoadResult thumb = LoadPictureFile(dir / "x" + "/" + name);
    ASSERT_TRUE(thumb.ok()) << name << ": " << thumb.message();
    EXPECT_EQ(thumb.picture.Width(), 64);
    EXPECT_EQ(thumb.picture.Height(), 40);
  }
  // A second extraction into the same folder overwrites nothing.
  const auto before = ReadBytes(dir / "x/picture_001.jpg");
  EXPECT_EQ(Cli(dir, {"extract", dir / "album.gba", dir / "x"}).code, 1);
  EXPECT_EQ(ReadBytes(dir / "x/picture_001.jpg"), before);

  // Nor does it write the names before a taken one: every name is looked at
  // first, and the folder keeps only what it held.
  std::filesystem::create_directory(dir / "y");
  fixtures::WriteBytes(dir / "y/thumbnail_002.jpg", {'m', 'i', 'n', 'e'});
  const CliRun stopped = Cli(dir, {"extract", dir / "album.gba", dir / "y"});
  EXPECT_EQ(stopped.code, 1);
  // Adjacent literals are joined before the operator applies, so the folder's path goes in front
  // of the whole message.
  EXPECT_NE(stopped.err.find(dir / "y/thumbnail_002.jpg exists already (1 of the names to write are taken): "
                                   "nothing was written"),
            std::string::npos)
      << stopped.err;
  EXPECT_EQ(FileNames(dir / "y"), std::set<std::string>{"thumbnail_002.jpg"});
  EXPECT_EQ(ReadBytes(dir / "y/thumbnail_002.jpg"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
}

TEST_F(CliAlbum, ListFileAndFlagsGiveTheSameRomAsThePictures) {
  // The flags stand after a, so the list has to record different settings for a and c. The byte
  // comparison below fails if either row loses its own.
  ASSERT_EQ(Cli(dir, {"save-list", "-o", dir / "album", a, "--quality", "50", "--rotate", "0", c}).code, 0);
  ASSERT_EQ(Cli(dir, {"build", "-o", dir / "from-list", "--viewer", viewer, "--list", dir / "album.sld"}).code, 0);
  ASSERT_EQ(Cli(dir, {"build", "-o", dir / "direct", "--viewer", viewer, a, "--quality", "50", "--rotate", "0", c})
                .code,
            0);
  EXPECT_EQ(ReadBytes(dir / "from-list.gba"), ReadBytes(dir / "direct.gba"));

  // The list's header defaults apply to pictures named on the command line.
  ASSERT_EQ(Cli(dir, {"build", "-o", dir / "more", "--viewer", viewer, "--list", dir / "album.sld", c}).code, 0);
  // The added c is expected with quality 50 and rotate 0, the settings in force at the end of the
  // save-list command. That is why the direct build names c twice with no flags in between.
  ASSERT_EQ(Cli(dir, {"build", "-o", dir / "more-direct", "--viewer", viewer, a, "--quality", "50", "--rotate", "0",
                      c, c})
                .code,
            0);
  EXPECT_EQ(ReadBytes(dir / "more.gba"), ReadBytes(dir / "more-direct.gba"));
}

TEST_F(CliAlbum, SizesMatchTheBuiltRom) {
  // The same pictures and flags, in the same order, must go to the build below, or the totals
  // cannot be compared.
  const CliRun sizes = Cli(dir, {"sizes", a, "--resize-mode", "4", b, c});
  ASSERT_EQ(sizes.code, 0) << sizes.err;
  ASSERT_EQ(Cli(dir, {"build", "-o", dir / "album", "--viewer", viewer, a, "--resize-mode", "4", b, c}).code, 0);
  const size_t total = ReadBytes(dir / "album.gba").size();
  // stdout holds only what a script reads: a line per picture, then the total.
  std::vector<std::string> lines;
  // Only text ended by a newline counts as a line, so a total printed without one would leave
  // three lines instead of four.
  for (size_t at = 0, end; (end = sizes.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(sizes.out.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 4u) << sizes.out;
  EXPECT_EQ(lines[1].substr(lines[1].find('\t')), "\t" + b);
  // The conversion stops at the tab, so only the leading byte count is read.
  EXPECT_GT(std::stol(lines[1]), 0);
  EXPECT_EQ(lines[3], std::to_string(total) + "\tROM total");
  EXPECT_NE(sizes.err.find("3 pictures (1 stored as is, 2 converted), average "), std::string::npos) << sizes.err;
}

TEST_F(CliAlbum, FailedBuildsSayWhyAndLeaveTheFolderAsItWas) {
  const std::string out = dir / "out";
  std::filesystem::create_directory(out);
  fixtures::WriteBytes(out + "/album.gba", {'o', 'l', 'd'});
  fixtures::WriteBytes(dir / "broken.sld", {'1', '\n'});
  const std::string emptyList = "0\n0\n0\n0\n85\n0\n2\nEMPTY\n1\n0\n";
  fixtures::WriteBytes(dir / "empty.sld", std::vector<uint8_t>(emptyList.begin(), emptyList.end()));
  // The list is saved while c still exists and c is removed afterwards, which leaves a row that
  // names a missing picture.
  ASSERT_EQ(Cli(dir, {"save-list", "-o", dir / "gone", a, c}).code, 0);
  std::filesystem::remove(c);

  const struct {
    std::vector<std::string> args;
    int code;
    std::string mentions;
  } cases[] = {
      {{a, dir / "missing.png"}, 1, dir / "missing.png"},
      {{"--list", dir / "gone.sld"}, 1, c},
      {{"--list", dir / "broken.sld"}, 1, "broken.sld"},
      {{"--viewer", dir / "absent.bin", a}, 1, "absent.bin not found!"},
      {{"--viewer", "/dev/zero", a}, 1,
       "cannot read /dev/zero: not a regular file; the viewer is a GBA program file, such as main.bin"},
      {{"--viewer", dir.path(), a}, 1, "the viewer is a GBA program file"},
      {{"--list", dir / "empty.sld"}, 1, "empty.sld holds no pictures: nothing to build"},
      {{a, "--password", "AB-C"}, 2, "--password may hold only letters A-Z and digits 0-9 (\"-\" at 3)"},
      {{a, "--quality", "100"}, 2, "--quality"},
      {{}, 2, "no pictures"},
  };
  for (const auto& t : cases) {
    // The case's own arguments come last, so a second --viewer replaces the good one given here.
    std::vector<std::string> args = {"build", "-o", out + "/album", "--viewer", viewer};
    args.insert(args.end(), t.args.begin(), t.args.end());
    const CliRun r = Cli(dir, args);
    EXPECT_EQ(r.code, t.code) << t.mentions << "\n" << r.err;
    EXPECT_NE(r.err.find(t.mentions), std::string::npos) << r.err;
    // An exact set of names also catches a temporary file left behind, not just a new ROM.
    EXPECT_EQ(FileNames(out), std::set<std::string>{"album.gba"}) << t.mentions;
    EXPECT_EQ(ReadBytes(out + "/album.gba"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  }
}

// Pictures are added from their headers and decoded once, by the conversion:
// damage past the headers must still stop a build, fail a named picture in
// sizes and leave a list's row out with a word.
TEST_F(CliAlbum, DamagePastTheHeadersIsFoundByTheConversion) {
  std::vector<uint8_t> cut = ReadBytes(b);
  // Half of the file keeps the headers whole, so the picture is accepted at first and the damage
  // shows only when it is decoded.
  cut.resize(cut.size() / 2);
  const std::string damaged = dir / "damaged.jpg";
  fixtures::WriteBytes(damaged, cut);
  ASSERT_EQ(Cli(dir, {"save-list", "-o", dir / "list", a, c}).code, 0);
  // The list's second row now names the damaged picture instead.
  std::string list;
  for (uint8_t ch : ReadBytes(dir / "list.sld")) list.push_back(static_cast<char>(ch));
  // Relies on the list holding the path just as it was typed. If it were not found, replace would
  // throw and end the test.
  list.replace(list.find(c), c.size(), damaged);
  fixtures::WriteBytes(dir / "list.sld", std::vector<uint8_t>(list.begin(), list.end()));

  const CliRun build = Cli(dir, {"build", "-o", dir / "album", "--viewer", viewer, a, damaged});
  EXPECT_EQ(build.code, 1);
  EXPECT_NE(build.err.find("picture 2 (" + damaged + ")"), std::string::npos) << build.err;
  EXPECT_FALSE(fixtures::FileExists(dir / "album.gba"));

  const CliRun named = Cli(dir, {"sizes", a, damaged});
  EXPECT_EQ(named.code, 1);
  EXPECT_NE(named.err.find(damaged), std::string::npos) << named.err;
  // The sound picture a is not reported either: a named picture that fails leaves stdout empty,
  // with no partial result.
  EXPECT_EQ(named.out, "");

  const CliRun listed = Cli(dir, {"sizes", "--list", dir / "list.sld"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_NE(listed.err.find("skipped " + damaged), std::string::npos) << listed.err;
  // Only a is counted; the skipped row does not enter the summary.
  EXPECT_NE(listed.err.find("1 picture ("), std::string::npos) << listed.err;
}

// The command line is right when a list leaves nothing to size: that is a
// failure (1), naming each row left out and why, not a mistake in the words
// typed (2).
TEST_F(CliAlbum, SizesOfAListThatLeavesNothingFailsNamingTheRows) {
  ASSERT_EQ(Cli(dir, {"save-list", "-o", dir / "gone", a, c}).code, 0);
  std::filesystem::remove(a);
  std::filesystem::remove(c);
  const std::string emptyList = "0\n0\n0\n0\n85\n0\n2\nEMPTY\n1\n0\n";
  fixtures::WriteBytes(dir / "empty.sld", std::vector<uint8_t>(emptyList.begin(), emptyList.end()));
  const struct {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> mentions;
  } cases[] = {
      {{"--list", dir / "gone.sld"}, 1,
       {"skipped " + a + ": ", "skipped " + c + ": ", "none of the pictures of " + dir / "gone.sld"}},
      {{"--list", dir / "empty.sld"}, 1, {"empty.sld holds no pictures"}},
      {{}, 2, {"no pictures to size"}},
  };
  for (const auto& t : cases) {
    std::vector<std::string> args = {"sizes"};
    args.insert(args.end(), t.args.begin(), t.args.end());
    const CliRun r = Cli(dir, args);
    EXPECT_EQ(r.code, t.code) << r.err;
    for (const std::string& said : t.mentions) EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A picture line with fewer than its fourteen fields is used with the
// list's defaults, and named: by sizes and by build.
TEST_F(CliAlbum, ShortListLinesAreNamed) {
  const std::string text = "2\n0\n0\n0\n60\n0\n2\nSHORT\n1\n0\n" + a + "|0\n" + b +
                           "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  fixtures::WriteBytes(dir / "short.sld", std::vector<uint8_t>(text.begin(), text.end()));
  const std::string warning = "warning: " + dir / "short.sld" +
                              ": line 11 holds 2 of the 14 fields of a picture line; the settings it leaves out "
                              "are the list's defaults";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sizes", "--list", dir / "short.sld"},
        std::vector<std::string>{"build", "-o", dir / "album", "--viewer", viewer, "--list", dir / "short.sld"}}) {
    const CliRun r = Cli(dir, args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 12"), std::string::npos) << r.err;
  }
  // The ROM comes from the second command of the loop; two pictures show that the short row was
  // kept, not dropped.
  EXPECT_EQ(ReadRomImage(ReadBytes(dir / "album.gba"))->pictures.size(), 2u);
}

TEST_F(CliAlbum, InspectRefusesWhatIsNotAPictureRom) {
  ASSERT_EQ(Cli(dir, {"build", "-o", dir / "album", "--viewer", viewer, a, b}).code, 0);
  auto truncated = ReadBytes(dir / "album.gba");
  // Losing ten bytes at the end leaves the start of the ROM intact, so the refusal has to come
  // from more than a look at its beginning.
  truncated.resize(truncated.size() - 10);
  fixtures::WriteBytes(dir / "truncated.gba", truncated);
  for (const std::string& path : {dir / "truncated.gba", a, dir / "absent.gba"}) {
    const CliRun r = Cli(dir, {"inspect", path});
    EXPECT_EQ(r.code, 1) << path;
    EXPECT_NE(r.err, "") << path;
    EXPECT_EQ(Cli(dir, {"extract", path, dir / "x"}).code, 1) << path;
  }
  // The folder must not even be created: extract has to accept the ROM before it makes its output
  // folder.
  EXPECT_FALSE(fixtures::FileExists(dir / "x"));
}

}  // namespace
}  // namespace cartfolio
