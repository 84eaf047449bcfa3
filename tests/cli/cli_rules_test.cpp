// The command-line rules of cartfolio-cli, one row per behaviour: the
// command, its exit code and the words it must print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::CliRun;
using fixtures::TempDir;

struct RuleCase {
  const char* name;
  std::vector<std::string> args;  // {dir} stands for the case's folder
  int code;
  std::vector<std::string> out;   // words stdout must hold
  std::vector<std::string> err;   // words stderr must hold
  const char* notWritten = "";    // a file the command must not leave behind
};

// The pictures and the viewer every row may name.
class CliRules : public ::testing::TestWithParam<RuleCase> {
 protected:
  void SetUp() override {
    fixtures::WriteStandInViewer(dir / "main.bin");
    fixtures::WritePng(dir / "a.png", 320, 240);
    fixtures::WriteJpeg(dir / "b.jpg", 240, 160);
  }
  std::string Expand(std::string text) const {
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
      text.replace(at, 5, dir.path());
    }
    return text;
  }
  TempDir dir;
};

TEST_P(CliRules, ExitCodeAndWords) {
  const RuleCase& c = GetParam();
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(Expand(a));
  const CliRun run = fixtures::Cli(dir, args);
  EXPECT_EQ(run.code, c.code) << "stdout:\n" << run.out << "stderr:\n" << run.err;
  for (const std::string& w : c.out) EXPECT_NE(run.out.find(Expand(w)), std::string::npos) << w << " in\n" << run.out;
  for (const std::string& w : c.err) EXPECT_NE(run.err.find(Expand(w)), std::string::npos) << w << " in\n" << run.err;
  if (*c.notWritten) {
    EXPECT_FALSE(fixtures::FileExists(Expand(c.notWritten))) << c.notWritten;
  }
}

const RuleCase kSettingsOrder[] = {
    {"build_refuses_a_settings_flag_after_the_last_picture",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png", "{dir}/b.jpg", "--quality", "20"},
     2, {}, {"--quality", "before the pictures they apply to"}, "{dir}/album.gba"},
    {"build_takes_title_and_password_after_the_last_picture",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--quality", "20", "{dir}/a.png", "--title",
      "TRIP", "--password", "K9"},
     0, {"{dir}/album.gba"}, {}},
    {"sizes_refuses_a_settings_flag_after_the_last_picture",
     {"sizes", "{dir}/a.png", "--resize-mode", "4"}, 2, {}, {"--resize-mode", "before the pictures"}},
    {"sizes_refuses_a_crop_after_the_last_picture",
     {"sizes", "--quality", "30", "{dir}/a.png", "--crop", "1,1,100,100"}, 2, {}, {"--crop"}},
    {"sizes_takes_settings_before_the_pictures",
     {"sizes", "--resize-mode", "4", "{dir}/a.png", "--quality", "30", "{dir}/b.jpg"}, 0, {"{dir}/b.jpg"}, {}},
    {"save_list_refuses_a_settings_flag_after_the_last_picture",
     {"save-list", "-o", "{dir}/list.sld", "{dir}/a.png", "--sharpen", "1"},
     2, {}, {"--sharpen", "before the pictures"}, "{dir}/list.sld"},
    {"convert_keeps_its_flags_after_the_pictures",
     {"convert", "{dir}/a.png", "{dir}/out.jpg", "--quality", "20"}, 0, {"stream:"}, {}},
    {"usage_lines_put_settings_before_the_pictures",
     {"build", "--help"}, 0, {"[settings flags] PICTURE..."}, {}},
};
INSTANTIATE_TEST_SUITE_P(SettingsOrder, CliRules, ::testing::ValuesIn(kSettingsOrder), fixtures::CaseName());

}  // namespace
}  // namespace cartfolio
