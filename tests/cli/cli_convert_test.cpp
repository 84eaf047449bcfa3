// cartfolio-cli convert and probe, run as the user runs them.
#include <gtest/gtest.h>

#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::Cli;
using fixtures::CliRun;
using fixtures::ReadBytes;
using fixtures::TempDir;

// Runs convert, probe and the help texts as commands and checks their files, messages and exit
// codes. Expected JPEG bytes come from calling MakePictureJpeg and MakeThumbnailJpeg in-process on
// the same source, so the tests tie the command's flags to PictureSettings and do not judge the
// picture itself. PNG output is loaded back and checked for format and size. The two sources cover
// both orientations: a 300x450 portrait, which is turned by default, and a 640x480 photo.
class CliConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WritePng(portrait, 300, 450);
    fixtures::WriteJpeg(photo, 640, 480);
  }
  TempDir dir;
  std::string portrait = dir / "portrait.png", photo = dir / "photo.jpg";
};

TEST_F(CliConvert, JpegOutputIsTheStreamTheRomHolds) {
  struct Case {
    std::vector<std::string> flags;
    PictureSettings settings;  // what the flags mean for a new 300x450 picture
    bool thumbnail;
  };
  PictureSettings turned;  // a new portrait picture is turned by default
  // Set by hand because a PictureSettings made on its own knows nothing of the picture, whereas
  // the command picks the turn from the 300x450 source.
  turned.rotate = 1;
  PictureSettings custom = turned;
  custom.resizeMode = ResizeMode::LargeFit;
  custom.samplingMode = SamplingMode::BSpline;
  custom.quality = 60;
  // Custom starts as a copy of turned, so the turn has to be undone to match --rotate 0.
  custom.rotate = 0;
  custom.gamma = 8;
  custom.sharpen = 1;
  custom.cropRect = {10, 20, 200, 150};
  const Case cases[] = {
      {{}, turned, false},
      {{"--thumbnail"}, turned, true},
      {{"--resize-mode", "4", "--sampling-mode", "2", "--quality", "60", "--rotate", "0", "--gamma", "8",
        "--sharpen", "1", "--crop", "10,20,200,150"},
       custom, false},
  };
  for (const Case& c : cases) {
    // The cases share one out.jpg, so convert must replace an existing output; a stale file from
    // the case before would fail the byte comparison.
    std::vector<std::string> args = {"convert", portrait, dir / "out.jpg"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const CliRun run = Cli(dir, args);
    ASSERT_EQ(run.code, 0) << run.err;
    const Result<std::vector<uint8_t>> expected =
        c.thumbnail ? MakeThumbnailJpeg(portrait, c.settings) : MakePictureJpeg(portrait, c.settings);
    ASSERT_TRUE(expected.ok()) << expected.message();
    EXPECT_EQ(ReadBytes(dir / "out.jpg"), *expected) << run.out;
    EXPECT_NE(run.out.find("stream: " + std::to_string(expected->size()) + " bytes"), std::string::npos) << run.out;
  }
}

TEST_F(CliConvert, AJpegThatFitsTheScreenIsHeldUnchanged) {
  fixtures::WriteJpeg(dir / "screen.jpg", 224, 160);
  // Quality 20 would change the bytes if the picture were encoded again, so equality below shows
  // that the flag has no effect on a JPEG that fits.
  const CliRun picture = Cli(dir, {"convert", dir / "screen.jpg", dir / "out.jpg", "--quality", "20"});
  ASSERT_EQ(picture.code, 0) << picture.err;
  EXPECT_EQ(ReadBytes(dir / "out.jpg"), ReadBytes(dir / "screen.jpg"));
  EXPECT_NE(picture.out.find("OK!"), std::string::npos) << picture.out;

  // Its thumbnail is made like every other.
  const CliRun thumb = Cli(dir, {"convert", dir / "screen.jpg", dir / "thumb.jpg", "--thumbnail"});
  ASSERT_EQ(thumb.code, 0) << thumb.err;
  // Default settings suffice here: 224x160 is wider than it is high, so no turn is expected.
  const Result<std::vector<uint8_t>> expected = MakeThumbnailJpeg(dir / "screen.jpg", PictureSettings{});
  ASSERT_TRUE(expected.ok()) << expected.message();
  EXPECT_EQ(ReadBytes(dir / "thumb.jpg"), *expected);
}

TEST_F(CliConvert, PngOutputIsTheConvertedPictureBeforeEncoding) {
  const CliRun run = Cli(dir, {"convert", photo, dir / "out.png", "--resize-mode", "4", "--screen-frame"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("source: jpg 640x480"), std::string::npos) << run.out;
  // Scaling 640x480 to a height of 160 gives a width of about 213, but the expected target is 224
  // wide.
  EXPECT_NE(run.out.find("target: 224x160"), std::string::npos) << run.out;
  const LoadResult written = LoadPictureFile(dir / "out.png");
  ASSERT_TRUE(written.ok()) << written.message();
  // Checks the format found on loading, so JPEG data under a .png name would fail.
  EXPECT_EQ(written.format, PictureFormat::Png);
  EXPECT_EQ(written.picture.Width(), 224);
  EXPECT_EQ(written.picture.Height(), 160);
}

TEST_F(CliConvert, RefusesBadArgumentsAndBrokenPictures) {
  // The eight-byte PNG signature is complete but no whole chunk follows, so the file looks like a
  // PNG and still cannot be decoded.
  fixtures::WriteBytes(dir / "broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
  const std::vector<std::vector<std::string>> bad = {
      {"convert", photo},
      {"convert", photo, dir / "out.gif"},
      {"convert", photo, dir / "out.jpg", "--quality", "100"},
      {"convert", photo, dir / "out.jpg", "--crop", "5,5,5,9"},
      {"convert", photo, dir / "out.jpg", "--bogus"},
      {"convert", dir / "missing.jpg", dir / "out.jpg"},
      {"convert", dir / "broken.png", dir / "out.jpg"},
  };
  // The cases share a folder and none may create out.jpg; one that did would make the later cases
  // fail as well.
  for (const auto& args : bad) {
    const CliRun run = Cli(dir, args);
    EXPECT_NE(run.code, 0) << args.back();
    EXPECT_FALSE(run.err.empty()) << args.back();
    EXPECT_FALSE(fixtures::FileExists(dir / "out.jpg")) << args.back();
  }
}

TEST_F(CliConvert, ProbeReportsEveryFileAndFailsOnUnreadableOnes) {
  fixtures::WriteBytes(dir / "noise.bin", {1, 2, 3, 4, 5, 6, 7, 8});
  // The unreadable file stands between two good ones, so the portrait's line shows that probe
  // carries on after a failure and reports it through the exit code at the end.
  const CliRun run = Cli(dir, {"probe", photo, dir / "noise.bin", portrait});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("jpg\t" + std::to_string(ReadBytes(photo).size()) + " bytes\t640x480\tloads"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("png\t" + std::to_string(ReadBytes(portrait).size()) + " bytes\t300x450\tloads"),
            std::string::npos)
      << run.out;
  // A file that is not recognised still gets a full row, with - where the dimensions would be.
  EXPECT_NE(run.out.find("noise.bin\tunknown\t8 bytes\t-\tdoes not load"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("noise.bin"), std::string::npos) << run.err;

  EXPECT_EQ(Cli(dir, {"probe", photo}).code, 0);
}

TEST(CliHelp, ProgramAndVerbsExplainThemselves) {
  TempDir dir;
  const CliRun program = Cli(dir, {"--help"});
  EXPECT_EQ(program.code, 0);
  // A new verb has to be added to this list to have its help checked.
  for (const char* verb : {"convert", "probe", "build", "sizes", "inspect", "extract", "save-list"}) {
    EXPECT_NE(program.out.find(verb), std::string::npos) << verb;
    // Help must work without the arguments a verb otherwise needs, and goes to stdout with code 0.
    const CliRun help = Cli(dir, {verb, "--help"});
    EXPECT_EQ(help.code, 0) << verb;
    EXPECT_NE(help.out.find("Usage: cartfolio-cli " + std::string(verb)), std::string::npos) << verb;
  }
  const CliRun unknown = Cli(dir, {"frobnicate"});
  EXPECT_NE(unknown.code, 0);
  EXPECT_NE(unknown.err.find("unknown verb"), std::string::npos);
}

}  // namespace
}  // namespace cartfolio
