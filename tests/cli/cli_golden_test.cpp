// Every output of cartfolio-cli for a fixed set of pictures and settings,
// compared with figures recorded from a known-good build: what it prints and
// the bytes of every file it writes. A change of the code that moves one
// byte of a converted picture, a ROM or a list file shows here.
//
// To record the figures again (only when an output is meant to change):
//   rm tests/cli/golden_outputs.txt
//   CARTFOLIO_GOLDEN_RECORD=$PWD/tests/cli/golden_outputs.txt ctest --test-dir build -R CliGolden -j1
//   sort -o tests/cli/golden_outputs.txt tests/cli/golden_outputs.txt
// CARTFOLIO_GOLDEN_CLI runs another build of the program instead of this one.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::Cli;
using fixtures::CliRun;
using fixtures::JpegOptions;
using fixtures::ReadBytes;
using fixtures::TempDir;

std::string Checksum(const std::string& bytes) {
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  std::ostringstream out;
  out << std::hex << crc << ":" << std::dec << bytes.size();
  return out.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::map<std::string, std::string> RecordedFigures() {
  std::map<std::string, std::string> figures;
  std::ifstream in(CARTFOLIO_SOURCE_DIR "/tests/cli/golden_outputs.txt");
  std::string name, figure;
  while (in >> name >> figure) figures[name] = figure;
  return figures;
}

// The pictures every case runs on: the bundled examples and generated ones
// of the kinds the examples lack.
std::vector<std::string> MakePictures(const TempDir& dir) {
  std::vector<std::string> pictures;
  for (const char* name : {"photo.jpg", "portrait.jpg", "screen.jpg", "drawing.png", "palette.bmp",
                           "transparent.gif", "transparent.png"}) {
    const std::string copy = dir / name;
    fixtures::WriteBytes(copy, ReadBytes(std::string(CARTFOLIO_SOURCE_DIR "/examples/") + name));
    pictures.push_back(copy);
  }
  JpegOptions grey;
  grey.components = 1;
  grey.lumaH = grey.lumaV = 1;
  fixtures::WriteJpeg(dir / "gen-photo.jpg", 800, 600);
  fixtures::WriteJpeg(dir / "gen-portrait.jpg", 300, 450);
  fixtures::WriteJpeg(dir / "gen-grey.jpg", 250, 170, grey);
  fixtures::WriteJpeg(dir / "gen-ok.jpg", 240, 160);
  fixtures::WritePng(dir / "gen-wide.png", 900, 200);
  for (const char* name : {"gen-photo.jpg", "gen-portrait.jpg", "gen-grey.jpg", "gen-ok.jpg", "gen-wide.png"}) {
    pictures.push_back(dir / name);
  }
  return pictures;
}

class CliGolden : public ::testing::Test {
 protected:
  // Runs the program and checks (or records) what it printed and, when
  // `output` is named, that file's bytes. Paths print as <dir>.
  void Check(const std::string& name, const std::vector<std::string>& args, const std::string& output = {}) {
    const char* other = std::getenv("CARTFOLIO_GOLDEN_CLI");
    const CliRun run = fixtures::RunProgram(other ? other : CARTFOLIO_CLI, dir, args);
    ASSERT_EQ(run.code, 0) << name << ": " << run.err;
    std::string figure = Checksum(ReplaceAll(run.out, dir.path(), "<dir>"));
    if (!output.empty()) {
      const std::vector<uint8_t> bytes = ReadBytes(output);
      figure += "/" + Checksum(ReplaceAll(std::string(bytes.begin(), bytes.end()), dir.path(), "<dir>"));
    }
    if (const char* record = std::getenv("CARTFOLIO_GOLDEN_RECORD")) {
      std::ofstream(record, std::ios::app) << name << " " << figure << "\n";
      return;
    }
    const auto found = recorded.find(name);
    ASSERT_NE(found, recorded.end()) << name << " has no recorded figure";
    EXPECT_EQ(figure, found->second) << name << " changed";
  }

  static std::string Stem(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  TempDir dir;
  std::vector<std::string> pictures = MakePictures(dir);
  std::map<std::string, std::string> recorded = RecordedFigures();
};

TEST_F(CliGolden, ConvertEveryPictureInEveryResizeAndSamplingMode) {
  for (const std::string& picture : pictures) {
    for (int resize = 0; resize <= 5; ++resize) {
      for (int sampling = 0; sampling <= 2; ++sampling) {
        Check("convert-" + Stem(picture) + "-r" + std::to_string(resize) + "-s" + std::to_string(sampling),
              {"convert", picture, dir / "out.jpg", "--resize-mode", std::to_string(resize), "--sampling-mode",
               std::to_string(sampling)},
              dir / "out.jpg");
      }
    }
  }
}

TEST_F(CliGolden, ConvertEveryPictureWithTheOtherSettings) {
  const struct {
    const char* name;
    std::vector<std::string> flags;
    const char* output;
  } variants[] = {
      {"thumbnail", {"--thumbnail"}, "out.jpg"},
      {"colours", {"--rotate", "1", "--gamma", "20", "--brightness", "30", "--contrast", "40", "--sharpen", "1",
                   "--quality", "50"}, "out.jpg"},
      {"crop", {"--crop", "10,20,200,150", "--resize-mode", "1", "--rotate", "0"}, "out.jpg"},
      {"large-png", {"--resize-mode", "4", "--sampling-mode", "2"}, "out.png"},
      {"screen-frame-png", {"--resize-mode", "5", "--screen-frame", "--quality", "99"}, "out.png"},
  };
  for (const std::string& picture : pictures) {
    for (const auto& v : variants) {
      std::vector<std::string> args = {"convert", picture, dir / v.output};
      args.insert(args.end(), v.flags.begin(), v.flags.end());
      Check("convert-" + Stem(picture) + "-" + v.name, args, dir / v.output);
    }
  }
}

TEST_F(CliGolden, SizesOfAllPicturesInEveryResizeMode) {
  for (int resize = 0; resize <= 5; ++resize) {
    std::vector<std::string> args = {"sizes", "--resize-mode", std::to_string(resize)};
    args.insert(args.end(), pictures.begin(), pictures.end());
    Check("sizes-r" + std::to_string(resize), args);
  }
}

TEST_F(CliGolden, BuildAndListFilesOfAllPictures) {
  fixtures::WriteStandInViewer(dir / "main.bin");
  std::vector<std::string> mixed = {"--title", "golden album", "--sampling-mode", "2", "--gamma", "10"};
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Every resize mode, some with sharpen and a crop, spread over the pictures.
    mixed.insert(mixed.end(), {"--resize-mode", std::to_string(i % 6), "--sharpen", std::to_string(i % 2)});
    if (i % 4 == 3) mixed.insert(mixed.end(), {"--crop", "20,10,230,150"});
    mixed.push_back(pictures[i]);
  }
  std::vector<std::string> build = {"build", "-o", dir / "album.gba", "--viewer", dir / "main.bin",
                                    "--password", "GOLD42"};
  build.insert(build.end(), mixed.begin(), mixed.end());
  Check("build-mixed", build, dir / "album.gba");

  std::vector<std::string> save = {"save-list", "-o", dir / "album.sld"};
  save.insert(save.end(), mixed.begin(), mixed.end());
  Check("save-list-mixed", save, dir / "album.sld");
  Check("build-from-list", {"build", "-o", dir / "again.gba", "--viewer", dir / "main.bin", "--list", dir / "album.sld"},
        dir / "again.gba");
  Check("sizes-from-list", {"sizes", "--list", dir / "album.sld"});
}

}  // namespace
}  // namespace cartfolio
