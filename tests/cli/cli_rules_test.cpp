// The command-line rules of cartfolio-cli, one row per behaviour: the
// command, its exit code and the words it must print.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "cartfolio_version.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_names.h"
#include "tests/support/metafile_fixtures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::CliRun;
using fixtures::TempDir;

// One row of the tables below. Leaving a field out leaves its check or step out, so a row names
// only what it is about. Positional rows depend on the order of the fields, and designated ones
// must follow it too, so a new field belongs at the end, with a default.
struct RuleCase {
  const char* name;
  std::vector<std::string> args;  // {dir} stands for the case's folder
  // In these tables 0 is success, 1 a picture, image or album that cannot be used, and 2 a command
  // line that is refused.
  int code;
  // Each entry is looked for on its own as a plain substring, after {dir} is replaced. The order
  // of the entries is not checked.
  std::vector<std::string> out = {};  // words stdout must hold
  std::vector<std::string> err = {};  // words stderr must hold
  // An empty string means no check. It must not be null, because the test reads its first
  // character.
  const char* notWritten = "";    // a file the command must not leave behind
  std::vector<std::string> errNot = {};  // words stderr must not hold
  // Its files stay in the case's folder for the command under test: the inspect rows build their
  // album this way.
  std::vector<std::string> setup = {};   // a command run first, which must succeed
  // Called before setup, so that the setup command can already use these files.
  void (*prepare)(const TempDir&) = nullptr;  // files only this row needs
  std::vector<std::string> outNot = {};  // words stdout must not hold
  // Needed as a flag of its own, since an empty `out` list checks nothing.
  bool outEmpty = false;                 // nothing at all on stdout
};

// JPEGs that go into the ROM as they are, each 6 MiB long (the screen-sized
// picture followed by padding), so that six of them pass the cartridge's
// 32 MiB without any converting.
void WriteSixMebibyteJpegs(const TempDir& dir) {
  // 240 x 160 is the screen itself, so the picture needs no resizing.
  fixtures::WriteJpeg(dir / "big-a.jpg", 240, 160);
  std::vector<uint8_t> bytes = fixtures::ReadBytes(dir / "big-a.jpg");
  // 6u << 20 is 6291456 bytes. Five such files take 31457280 of the cartridge's 33554432 bytes and
  // leave 2 MiB for all the rest; a sixth brings the pictures alone to 37748736.
  bytes.resize(6u << 20, 0);
  fixtures::WriteBytes(dir / "big-a.jpg", bytes);
  // The same bytes under a second name, so that a message about the sixth picture can be told from
  // one about the five before it.
  fixtures::WriteBytes(dir / "big-b.jpg", bytes);
}

// The pictures and the viewer every row may name.
class CliRules : public ::testing::TestWithParam<RuleCase> {
 protected:
  // GoogleTest makes a new fixture for every row, so these files are written afresh each time and
  // no row sees what another one built.
  void SetUp() override {
    fixtures::WriteStandInViewer(dir / "main.bin");
    // 4:3, unlike the 3:2 screen. This is where the 384x288 of a convert row below comes from: 288
    // high at 4:3 is 384 wide.
    fixtures::WritePng(dir / "a.png", 320, 240);
    fixtures::WriteJpeg(dir / "b.jpg", 240, 160);
    // A viewer whose title bytes are zero, as the real one's are: the title
    // shows as the build wrote it.
    std::vector<uint8_t> blankTitle = fixtures::StandInViewer();
    // The title is the 12 bytes from 0xA0 to 0xAB; the end of the range is exclusive.
    std::fill(blankTitle.begin() + 0xA0, blankTitle.begin() + 0xAC, uint8_t{0});
    // The complement byte is computed over the title too, so it has to be set again after the
    // title is cleared and before the file is written.
    fixtures::FixHeaderComplement(blankTitle);
    fixtures::WriteBytes(dir / "blank-title.bin", blankTitle);
  }
  // Replaces every {dir} in an argument or an expected word by the path of this row's folder,
  // which is not known when the tables are written. Text without {dir} comes back as it was.
  std::string Expand(std::string text) const {
    // The search goes on from the start of the path just put in, so the loop ends only because
    // that path does not itself hold {dir}.
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
      // 5 is the length of "{dir}".
      text.replace(at, 5, dir.path());
    }
    return text;
  }
  // Holds the row's inputs and outputs, and for a moment also the files in which the runner
  // captures stdout and stderr.
  TempDir dir;
};

// Runs one row: first its extra files, then its setup command, then the command under test, whose
// exit code, output and leftover file are compared with the row. The order matters, because each
// step may use what the one before it wrote.
TEST_P(CliRules, ExitCodeAndWords) {
  const RuleCase& c = GetParam();
  // Null in the rows for which the files from SetUp are enough.
  if (c.prepare) c.prepare(dir);
  if (!c.setup.empty()) {
    std::vector<std::string> setup;
    for (const std::string& a : c.setup) setup.push_back(Expand(a));
    const CliRun first = fixtures::Cli(dir, setup);
    // Stops the row here: without the setup's result, the checks further down would only report
    // errors that follow from this one.
    ASSERT_EQ(first.code, 0) << first.err;
  }
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(Expand(a));
  const CliRun run = fixtures::Cli(dir, args);
  // EXPECT rather than ASSERT, so that after a wrong exit code the word checks still run and a
  // single run shows everything that differs. Both streams are printed, as the reason may be on
  // either.
  EXPECT_EQ(run.code, c.code) << "stdout:\n" << run.out << "stderr:\n" << run.err;
  // The expected words go through Expand as well, so a row can ask for a full path such as
  // {dir}/b.jpg.
  for (const std::string& w : c.out) EXPECT_NE(run.out.find(Expand(w)), std::string::npos) << w << " in\n" << run.out;
  for (const std::string& w : c.err) EXPECT_NE(run.err.find(Expand(w)), std::string::npos) << w << " in\n" << run.err;
  for (const std::string& w : c.outNot) EXPECT_EQ(run.out.find(Expand(w)), std::string::npos) << w << " in\n" << run.out;
  // Compares the whole of stdout, so even a lone line break fails the row.
  if (c.outEmpty) {
    EXPECT_EQ(run.out, "");
  }
  for (const std::string& w : c.errNot) EXPECT_EQ(run.err.find(Expand(w)), std::string::npos) << w << " in\n" << run.err;
  // True when the name has at least one character. The file is looked for after the command has
  // ended, so a partly written output counts as left behind too.
  if (*c.notWritten) {
    EXPECT_FALSE(fixtures::FileExists(Expand(c.notWritten))) << c.notWritten;
  }
}

// Settings flags act on the pictures named after them, so one that follows the last picture would
// act on nothing and is refused with 2. The title and the password belong to the whole album and
// may stand at the end. The verb convert takes its settings after the file names as well. Note the
// streams: build reports on stderr, while sizes and convert print their results on stdout.
const RuleCase kSettingsOrder[] = {
    {"build_refuses_a_settings_flag_after_the_last_picture",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png", "{dir}/b.jpg", "--quality", "20"},
     2, {}, {"--quality", "before the pictures they apply to"}, "{dir}/album.gba"},
    {"build_takes_title_and_password_after_the_last_picture",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--quality", "20", "{dir}/a.png", "--title",
      "TRIP", "--password", "K9"},
     0, {}, {"built {dir}/album.gba: "}},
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
// Each table is instantiated under its own prefix, which GoogleTest needs to tell several
// instantiations of one fixture apart. The prefix also lets a filter run one table alone.
INSTANTIATE_TEST_SUITE_P(SettingsOrder, CliRules, ::testing::ValuesIn(kSettingsOrder), fixtures::CaseName());

// The titles and passwords the ROM cannot take as typed.
const RuleCase kTitleAndPassword[] = {
    {"a_long_title_says_what_it_will_be",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--title", "Summer holiday 2024 at the sea",
      "{dir}/a.png"},
     0, {}, {"built {dir}/album.gba: ", "warning: the title will be \"SUMMER HOLID\""}},
    {"a_chinese_title_says_it_will_be_blank",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--title", "夏天的海", "{dir}/a.png"},
     0, {}, {"the title will be blank", "\"Cartfolio\""}},
    {"a_title_in_small_letters_says_it_will_be_in_capitals",
     {"save-list", "-o", "{dir}/list.sld", "--title", "my trip", "{dir}/a.png"}, 0, {}, {"\"MY TRIP\""}},
    {"a_title_within_the_limits_goes_in_without_a_word",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--title", "MY TRIP 2", "{dir}/a.png"},
     0, {}, {}, "", {"warning"}},
    {"an_empty_password_is_refused",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--password", "", "{dir}/a.png"},
     2, {}, {"--password needs 1 to 12 characters"}, "{dir}/album.gba"},
    {"a_password_in_small_letters_is_taken_in_capitals",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--password", "secret", "{dir}/a.png"},
     0, {}, {}, "", {"warning"}},
    {"a_password_of_thirteen_characters_is_refused",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--password", "ABCDEFGHIJKLM", "{dir}/a.png"},
     2, {}, {"12"}, "{dir}/album.gba"},
    {"inspect_shows_the_title_with_its_spaces",
     {"inspect", "{dir}/album.gba"}, 0, {"title:    \"MY TRIP\"", "password: set"}, {}, "", {},
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/blank-title.bin", "--title", "my trip", "--password",
      "secret", "{dir}/a.png"}},
    {"inspect_keeps_the_spaces_in_front_as_the_grid_does",
     {"inspect", "{dir}/album.gba"}, 0, {"title:    \"  TRIP\"\n"}, {}, "", {},
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/blank-title.bin", "--title", "  trip  ", "{dir}/a.png"}},
    {"inspect_says_what_shows_over_a_blank_title",
     {"inspect", "{dir}/album.gba"}, 0, {"title:    none (the album shows \"Cartfolio\")"}, {}, "", {},
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/blank-title.bin", "--title", "夏天", "{dir}/a.png"}},
    {"help_states_the_limits_of_title_and_password",
     {"build", "--help"}, 0, {"12 characters at most, A-Z, 0-9 and space", "1 to 12 characters"}, {}},
};
// A title is adapted, with a warning: "Summer holiday 2024 at the sea" becomes "SUMMER HOLID", 12
// characters with the space counted. A password is not cut: the 13 letters from A to M are refused
// with 2. Small letters in a password become capitals without a warning, in a title with one.
// Spaces in front of a title stay and those behind it go, so "  trip  " shows as "  TRIP". The
// inspect rows build with blank-title.bin, so that the title shown does not come from the viewer.
INSTANTIATE_TEST_SUITE_P(TitleAndPassword, CliRules, ::testing::ValuesIn(kTitleAndPassword), fixtures::CaseName());

// sizes answers what build would: whether the album fits the cartridge.
const RuleCase kCartridgeLimit[] = {
    {"sizes_names_the_first_picture_past_the_cartridge",
     {"sizes", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg",
      "{dir}/big-b.jpg", "{dir}/a.png"},
     1, {"{dir}/big-b.jpg", "\tROM total\n"},
     {"{dir}/big-b.jpg: with this picture the ROM image grows past the 33554432 bytes", "Mbit)\n"},
     "", {"big-a.jpg:", "a.png:"}, {}, WriteSixMebibyteJpegs},
    {"sizes_of_an_album_that_fits_exit_0",
     {"sizes", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-b.jpg"},
     0, {"\tROM total\n"}, {"Mbit)\n"}, "", {"cartridge"}, {}, WriteSixMebibyteJpegs},
    {"build_refuses_the_same_album_at_the_same_picture",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/big-a.jpg", "{dir}/big-a.jpg",
      "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-b.jpg", "{dir}/a.png"},
     1, {}, {"picture 6", "big-b.jpg"}, "{dir}/album.gba", {}, {}, WriteSixMebibyteJpegs},
};
// The limit is 32 MiB, 33554432 bytes, and big-b.jpg is put where it decides the row: as the fifth
// picture it still fits, as the sixth it is the one named. The pictures before it and a.png after
// it must not be blamed. Past the limit sizes still prints its total but exits with 1, while build
// leaves no album behind.
INSTANTIATE_TEST_SUITE_P(CartridgeLimit, CliRules, ::testing::ValuesIn(kCartridgeLimit), fixtures::CaseName());

// The conventions every verb keeps.
const RuleCase kConventions[] = {
    {.name = "version", .args = {"--version"}, .code = 0, .out = {"cartfolio-cli " CARTFOLIO_VERSION "\n"}},
    {.name = "version_short", .args = {"-V"}, .code = 0, .out = {"cartfolio-cli " CARTFOLIO_VERSION "\n"}},
    {.name = "option_joined_with_equals",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer={dir}/main.bin", "--title=TRIP", "--quality=20",
              "{dir}/a.png"},
     .code = 0, .err = {"built {dir}/album.gba: "}},
    {.name = "convert_option_joined_with_equals",
     .args = {"convert", "{dir}/a.png", "{dir}/out.jpg", "--resize-mode=4"}, .code = 0, .out = {"target: 384x288"}},
    {.name = "a_flag_without_value_refuses_one_joined",
     .args = {"convert", "{dir}/a.png", "{dir}/out.jpg", "--thumbnail=1"}, .code = 2,
     .err = {"--thumbnail takes no value"}},
    {.name = "a_misspelt_verb_gets_a_suggestion", .args = {"biuld"}, .code = 2,
     .err = {"unknown verb 'biuld' (did you mean 'build'?)", "see 'cartfolio-cli --help'"}},
    {.name = "a_misspelt_option_gets_a_suggestion", .args = {"sizes", "--qualty", "20", "{dir}/a.png"}, .code = 2,
     .err = {"unknown option --qualty (did you mean --quality?)"}},
    {.name = "a_shortened_option_gets_a_suggestion", .args = {"build", "-o", "{dir}/x", "--pass", "K9"}, .code = 2,
     .err = {"(did you mean --password?)"}},
    {.name = "a_word_far_from_every_option_gets_none", .args = {"inspect", "--frobnicate", "{dir}/x.gba"},
     .code = 2, .err = {"unknown option --frobnicate\n"}, .errNot = {"did you mean"}},
    {.name = "a_usage_error_prints_one_line_and_where_to_look",
     .args = {"sizes", "--quality", "100", "{dir}/a.png"}, .code = 2,
     .err = {"cartfolio-cli sizes: --quality needs a whole number from 5 to 99, not '100'\n"
             "see 'cartfolio-cli sizes --help'\n"},
     .errNot = {"Usage:", "--resize-mode"}},
    {.name = "double_dash_ends_the_options_of_probe", .args = {"probe", "--", "-missing.png"}, .code = 1,
     .out = {"-missing.png"}, .errNot = {"unknown option"}},
    {.name = "double_dash_ends_the_options_of_inspect", .args = {"inspect", "--", "-missing.gba"}, .code = 1,
     .err = {"-missing.gba"}, .errNot = {"unknown option"}},
    {.name = "double_dash_ends_the_options_of_extract", .args = {"extract", "--", "-missing.gba", "{dir}/x"},
     .code = 1, .err = {"-missing.gba"}, .errNot = {"unknown option"}},
    {.name = "double_dash_ends_the_options_of_convert",
     .args = {"convert", "--quality", "20", "--", "-missing.png", "{dir}/out.jpg"}, .code = 1,
     .err = {"-missing.png"}, .errNot = {"unknown option"}},
    {.name = "double_dash_ends_the_options_of_sizes", .args = {"sizes", "--", "-missing.png"}, .code = 1,
     .err = {"-missing.png"}, .errNot = {"unknown option"}},
    {.name = "double_dash_hides_help_among_the_files", .args = {"probe", "--", "--help"}, .code = 1,
     .out = {"--help\t"}, .outNot = {"Usage:"}},
    {.name = "quiet_build_prints_nothing",
     .args = {"build", "-q", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png"}, .code = 0,
     .errNot = {"Rom"}, .outEmpty = true},
    {.name = "quiet_keeps_the_warnings",
     .args = {"save-list", "--quiet", "-o", "{dir}/list.sld", "--title", "my trip", "{dir}/a.png"}, .code = 0,
     .err = {"warning: the title will be \"MY TRIP\""}, .outEmpty = true},
    {.name = "quiet_sizes_still_fails_past_the_cartridge",
     .args = {"sizes", "-q", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg", "{dir}/big-a.jpg",
              "{dir}/big-a.jpg", "{dir}/big-b.jpg"},
     .code = 1, .err = {"big-b.jpg"}, .prepare = WriteSixMebibyteJpegs, .outEmpty = true},
    {.name = "quiet_probe_names_only_what_does_not_load", .args = {"probe", "-q", "{dir}/a.png", "{dir}/none.png"},
     .code = 1, .err = {"none.png"}, .errNot = {"a.png"}, .outEmpty = true},
    {.name = "quiet_convert_and_extract_print_nothing",
     .args = {"extract", "-q", "{dir}/album.gba", "{dir}/x"}, .code = 0,
     .setup = {"build", "-q", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png"},
     .outEmpty = true},
    {.name = "one_picture_is_one_picture_in_build",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png"}, .code = 0,
     .err = {"album.gba: 1 picture ("}, .outEmpty = true},
    {.name = "one_picture_is_one_picture_in_save_list", .args = {"save-list", "-o", "{dir}/list", "{dir}/a.png"},
     .code = 0, .err = {"list.sld: 1 picture\n"}, .outEmpty = true},
    {.name = "one_picture_is_one_picture_in_extract", .args = {"extract", "{dir}/album.gba", "{dir}/x"}, .code = 0,
     .err = {"x: 1 picture and"},
     .setup = {"build", "-q", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png"}},
    {.name = "two_pictures_are_pictures",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png", "{dir}/b.jpg"},
     .code = 0, .err = {"album.gba: 2 pictures ("}, .outEmpty = true},
    {.name = "every_verb_help_names_quiet_and_double_dash", .args = {"probe", "--help"}, .code = 0,
     .out = {"-q, --quiet", "  --  "}},
};
// The files named -missing do not exist, so exit code 1 instead of 2 proves that the word after
// the double dash was taken as a file name and not as an option. Quiet takes away the reports but
// neither the warnings, the errors nor the exit code; a quiet probe names the failing file on
// stderr. The counts are checked together with what follows them, as in "1 picture (", because "1
// picture" alone would also be found in "1 pictures".
INSTANTIATE_TEST_SUITE_P(Conventions, CliRules, ::testing::ValuesIn(kConventions), fixtures::CaseName());

// What --help says of the crop is what the parser takes.
const RuleCase kCropRange[] = {
    {.name = "help_states_the_crop_range", .args = {"sizes", "--help"}, .code = 0,
     .out = {"L and R from 0 to 242, T and B from 0 to 162"}},
    {.name = "the_largest_crop_is_taken",
     .args = {"convert", "{dir}/a.png", "{dir}/out.jpg", "--crop", "0,0,242,162"}, .code = 0, .out = {"stream:"}},
    {.name = "a_crop_past_242_is_refused",
     .args = {"convert", "{dir}/a.png", "{dir}/out.jpg", "--crop", "0,0,243,162"}, .code = 2, .err = {"--crop"}},
    {.name = "a_crop_past_162_is_refused",
     .args = {"convert", "{dir}/a.png", "{dir}/out.jpg", "--crop", "0,0,242,163"}, .code = 2,
     .err = {"0 <= T < B <= 162"}},
};
// The four numbers are L,T,R,B, and both upper limits are themselves allowed. Each refused row
// goes past a single limit by one, 243 for R or 163 for B, so it shows which bound was applied.
INSTANTIATE_TEST_SUITE_P(CropRange, CliRules, ::testing::ValuesIn(kCropRange), fixtures::CaseName());

// Two kinds of unusable picture: a file that is there but holds no image, and a folder. The rows
// also name gone.jpg, which is deliberately not written, as the third kind.
void WriteUnusablePictures(const TempDir& dir) {
  // Nine bytes of plain text under a .png name, so the file opens and fails only when its content
  // is read as a picture.
  fixtures::WriteBytes(dir / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  std::filesystem::create_directories(dir / "folder");
}

// Every picture that cannot be used is named with its own reason, and
// nothing is written.
const RuleCase kUnusablePictures[] = {
    {.name = "build_names_every_picture_that_does_not_load",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png", "{dir}/gone.jpg",
              "{dir}/text.png", "{dir}/folder"},
     .code = 1,
     .err = {"3 pictures cannot be used", "{dir}/gone.jpg: No such file or directory", "{dir}/text.png: ",
             "{dir}/folder: is a folder"},
     .notWritten = "{dir}/album.gba",
     .prepare = WriteUnusablePictures},
    {.name = "sizes_names_every_picture_that_does_not_load",
     .args = {"sizes", "{dir}/gone.jpg", "{dir}/a.png", "{dir}/folder"}, .code = 1,
     .err = {"2 pictures cannot be used", "{dir}/gone.jpg", "{dir}/folder"}, .prepare = WriteUnusablePictures},
};
// The usable a.png is not counted: build gets four pictures and reports 3, sizes gets three and
// reports 2. A loading error therefore does not end the check at the first bad picture; the rest
// are still looked at, and only then does the command fail.
INSTANTIATE_TEST_SUITE_P(UnusablePictures, CliRules, ::testing::ValuesIn(kUnusablePictures), fixtures::CaseName());

// Metafiles that hung the renderer or took it gigabytes: every verb refuses
// them with the reason and goes on, promptly.
void WriteHostileMetafiles(const TempDir& dir) {
  using fixtures::HostileWmf;
  // Refused for its content, as a corrupt bitmap, and not for passing a budget.
  fixtures::WriteBytes(dir / "bitmap.wmf", fixtures::MakeHostileWmf(HostileWmf::BitmapHeaderSize, 0));
  // The rows with this file expect the refusal that names the memory budget of 1024 MiB.
  fixtures::WriteBytes(dir / "pen.wmf", fixtures::MakeHostileWmf(HostileWmf::PenWidth, 30000, 100));
  // This one is expected to pass the other budget, 4 s of processor time. The height is near the
  // lowest value a signed 16-bit field can hold.
  fixtures::WriteBytes(dir / "font.wmf", fixtures::MakeHostileWmf(HostileWmf::FontHeight, -32767, 10));
}

// Every row expects exit code 1, the code for a file that cannot be used, so a renderer that
// crashes or is stopped from outside does not pass for a refusal. The text on stderr tells the
// three causes apart. The verbs that write a file must also leave none behind.
const RuleCase kHostileMetafiles[] = {
    {.name = "probe_refuses_a_bitmap_that_hung_the_renderer", .args = {"probe", "{dir}/bitmap.wmf"}, .code = 1,
     .err = {"corrupt bitmap in the metafile"}, .prepare = WriteHostileMetafiles},
    {.name = "convert_refuses_a_bitmap_that_hung_the_renderer",
     .args = {"convert", "{dir}/bitmap.wmf", "{dir}/out.png"}, .code = 1, .err = {"corrupt bitmap in the metafile"},
     .notWritten = "{dir}/out.png", .prepare = WriteHostileMetafiles},
    {.name = "sizes_refuses_a_bitmap_that_hung_the_renderer", .args = {"sizes", "{dir}/bitmap.wmf", "{dir}/a.png"},
     .code = 1, .err = {"corrupt bitmap in the metafile"}, .prepare = WriteHostileMetafiles},
    {.name = "probe_refuses_a_pen_past_the_memory_budget", .args = {"probe", "{dir}/pen.wmf"}, .code = 1,
     .err = {"more than 1024 MiB of memory"}, .prepare = WriteHostileMetafiles},
    {.name = "convert_refuses_a_pen_past_the_memory_budget", .args = {"convert", "{dir}/pen.wmf", "{dir}/out.jpg"},
     .code = 1, .err = {"more than 1024 MiB of memory"}, .notWritten = "{dir}/out.jpg",
     .prepare = WriteHostileMetafiles},
    {.name = "build_refuses_a_pen_past_the_memory_budget",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png", "{dir}/pen.wmf"},
     .code = 1, .err = {"more than 1024 MiB of memory"}, .notWritten = "{dir}/album.gba",
     .prepare = WriteHostileMetafiles},
    {.name = "sizes_refuses_a_font_past_the_time_budget", .args = {"sizes", "{dir}/font.wmf", "{dir}/a.png"},
     .code = 1, .err = {"more than 4 s of processor time"}, .prepare = WriteHostileMetafiles},
};
INSTANTIATE_TEST_SUITE_P(HostileMetafiles, CliRules, ::testing::ValuesIn(kHostileMetafiles), fixtures::CaseName());

// An image whose header a console accepts: a logo area of our own pattern
// and a right complement byte; and one whose complement byte is wrong.
void WriteOwnedImages(const TempDir& dir) {
  // 512 bytes, enough for the whole header, which ends at 0xBF.
  std::vector<uint8_t> image(0x200, 0);
  // The logo area is the 156 bytes from 4 to 0x9F. The values run from 0x30 to 0xCB, so none is
  // zero and the area cannot be taken for an empty one.
  for (size_t i = 0; i < 156; ++i) image[4 + i] = static_cast<uint8_t>(0x30 + i);
  // The GBA header has the fixed value 0x96 at this place.
  image[0xB2] = 0x96;
  unsigned sum = 0;
  // The complement covers 0xA0 to 0xBC, which leaves out the logo area.
  for (size_t a = 0xA0; a <= 0xBC; ++a) sum += image[a];
  // Only 0xB2 is not zero in that range, so the sum is 0x96; with 0x19 it is 0xAF, and the low
  // byte of 0 - 0xAF is 0x51. The subtraction is unsigned, so it wraps round in a defined way.
  image[0xBD] = static_cast<uint8_t>(0u - (sum + 0x19u));
  fixtures::WriteBytes(dir / "owned.gba", image);
  // Turns 0x51 into 0x50 and changes nothing else, so the complement byte is the only reason to
  // refuse broken.gba.
  image[0xBD] ^= 1;
  fixtures::WriteBytes(dir / "broken.gba", image);
}

// A viewer whose logo area is empty, as ours is.
void WriteViewerWithoutLogo(const TempDir& dir) {
  std::vector<uint8_t> viewer = fixtures::StandInViewer();
  // Clears 4 to 0x9F. The complement byte starts counting at 0xA0, so unlike the blank title in
  // SetUp this change needs no new complement.
  std::fill(viewer.begin() + 4, viewer.begin() + 4 + 156, uint8_t{0});
  fixtures::WriteBytes(dir / "no-logo.bin", viewer);
}

// Bytes that are long enough for a header but do not make a valid one.
void WriteNotAViewer(const TempDir& dir) {
  std::vector<uint8_t> bytes(5000);
  // A fixed pattern and not random numbers, in spite of the file's name, so every run sees the
  // same bytes. At 0xB2, which is 178, it gives 178 * 13 + 5 = 2319, whose low byte is 0x0F and
  // not the 0x96 a header needs.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 5);
  fixtures::WriteBytes(dir / "random.bin", bytes);
}

// The two inspect rows look at an album made by their setup command, which in turn needs the
// images written by prepare. The two build rows check the refusals: a bad header stops the build
// whether it belongs to the viewer or to the image that should give the logo, and no album is
// left.
const RuleCase kHeaderLogo[] = {
    {.name = "a_viewer_whose_header_does_not_check_is_refused",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/random.bin", "{dir}/a.png"},
     .code = 1, .err = {"is not a GBA program"}, .notWritten = "{dir}/album.gba", .prepare = WriteNotAViewer},
    {.name = "a_logo_from_an_owned_image_fills_the_header",
     .args = {"inspect", "{dir}/album.gba"}, .code = 0, .out = {"logo:     filled"},
     .setup = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--logo-from", "{dir}/owned.gba",
               "{dir}/a.png"},
     .prepare = WriteOwnedImages},
    {.name = "an_image_whose_header_does_not_check_gives_no_logo",
     .args = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--logo-from", "{dir}/broken.gba",
              "{dir}/a.png"},
     .code = 1, .err = {"complement byte"}, .notWritten = "{dir}/album.gba", .prepare = WriteOwnedImages},
    {.name = "inspect_says_when_the_logo_area_is_empty",
     .args = {"inspect", "{dir}/album.gba"}, .code = 0, .out = {"logo:     empty", "--logo-from"},
     .setup = {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/no-logo.bin", "{dir}/a.png"},
     .prepare = WriteViewerWithoutLogo},
};
INSTANTIATE_TEST_SUITE_P(HeaderLogo, CliRules, ::testing::ValuesIn(kHeaderLogo), fixtures::CaseName());

}  // namespace
}  // namespace cartfolio
