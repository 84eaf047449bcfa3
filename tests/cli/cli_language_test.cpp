// The language cartfolio-cli speaks: chosen from the environment as gettext
// chooses, and every message of a run in that one language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/language.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using cli::Language;
using fixtures::CliRun;
using fixtures::TempDir;

// Tests the choice of language at two levels. LanguageFrom is first called directly with a lookup
// over a table of variables; then the program itself runs twice per case, once with kChinese and
// once with the runner's default environment, which must give English. The two runs are compared
// with each other as well as with the expected words, so a message left in the wrong language
// fails. Cases are table rows, and each test that runs the program has its own folder.
struct EnvironmentCase {
  const char* name;
  std::map<std::string, std::string> variables;
  Language expected;
};

class LanguageChoice : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LanguageChoice, FollowsTheVariablesAsGettextReadsThem) {
  const auto& variables = GetParam().variables;
  // An absent variable gives nullptr and one set to nothing gives "", so the two stay distinct for
  // the empty_lc_all_is_unset case. The returned pointer points into the case's own map, which
  // outlives the call.
  const Language chosen = cli::LanguageFrom([&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  });
  EXPECT_EQ(chosen, GetParam().expected);
}

// The rows pin down an order: a LANGUAGE list goes before the locale, and the locale is the first
// non-empty one of LC_ALL, LC_MESSAGES and LANG. In "fr:en:zh" the unknown fr is skipped and en
// ends the search, so the result is English although zh follows and LANG is Chinese. A list with
// no known language also gives English, not the language of LANG. A locale of plain C or POSIX
// switches the list off; C.UTF-8 does not.
const EnvironmentCase kEnvironments[] = {
    {"nothing_set", {}, Language::English},
    {"chinese_locale", {{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"taiwan_locale", {{"LANG", "zh_TW.UTF-8"}}, Language::Chinese},
    {"bare_language_code", {{"LANG", "zh"}}, Language::Chinese},
    {"english_locale", {{"LANG", "en_GB.UTF-8"}}, Language::English},
    {"other_locale", {{"LANG", "de_DE.UTF-8"}}, Language::English},
    {"lc_all_over_lang", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
    {"lc_messages_over_lang", {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
    {"empty_lc_all_is_unset", {{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"language_list_over_locale", {{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
    {"language_list_first_known_wins", {{"LANGUAGE", "fr:en:zh"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
    {"language_list_skips_unknown", {{"LANGUAGE", "fr:zh_TW"}, {"LANG", "de_DE.UTF-8"}}, Language::Chinese},
    {"language_list_of_unknown_only", {{"LANGUAGE", "fr:de"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
    {"c_locale_ignores_language_list", {{"LANGUAGE", "zh_CN"}, {"LC_ALL", "C"}}, Language::English},
    {"posix_locale_ignores_language_list", {{"LANGUAGE", "zh_CN"}, {"LANG", "POSIX"}}, Language::English},
    {"c_utf8_locale_takes_language_list", {{"LANGUAGE", "zh_CN"}, {"LANG", "C.UTF-8"}}, Language::Chinese},
};
INSTANTIATE_TEST_SUITE_P(Environments, LanguageChoice, ::testing::ValuesIn(kEnvironments), fixtures::CaseName());

// Variables set for the Chinese runs. LC_ALL, LC_MESSAGES and LANGUAGE are emptied because a value
// inherited from the tester's shell would outrank LANG and could turn the run English.
constexpr const char* kChinese = "LC_ALL= LC_MESSAGES= LANGUAGE= LANG=zh_CN.UTF-8";

// A run in one language and what it must and must not print.
struct RunCase {
  const char* name;
  std::vector<std::string> args;  // {dir} stands for the case's folder
  int code;
  std::vector<std::string> chineseErr;  // words of the Chinese run's stderr
  // Paired with chineseErr by index. The test loops over the length of chineseErr and reads both
  // lists, so they need the same number of entries.
  std::vector<std::string> englishErr;  // the same words in the English run
};

class LanguageOfARun : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    fixtures::WriteStandInViewer(dir / "main.bin");
    fixtures::WritePng(dir / "a.png", 320, 240);
    fixtures::WriteJpeg(dir / "b.jpg", 240, 160);
  }
  std::vector<std::string> Args() const {
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
      // Only the first {dir} of an argument is replaced, so a case may use it once per argument; 5
      // is the length of that marker.
      if (const size_t at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir.path());
      args.push_back(a);
    }
    return args;
  }
  TempDir dir;
};

// Both runs exit alike and print the same results on stdout; their
// messages are each in their own language, never a word of the other.
TEST_P(LanguageOfARun, SpeaksOneLanguage) {
  const RunCase& c = GetParam();
  const CliRun chinese = fixtures::RunProgram(CARTFOLIO_CLI, dir, Args(), kChinese);
  // Runs in the same folder after the Chinese run, so it finds any album or list that run wrote
  // and must still end with the same exit code.
  const CliRun english = fixtures::RunProgram(CARTFOLIO_CLI, dir, Args());
  EXPECT_EQ(chinese.code, c.code) << chinese.err;
  EXPECT_EQ(english.code, c.code) << english.err;
  // Whole outputs are compared, so a translated word on stdout would fail here; translations
  // belong on stderr.
  EXPECT_EQ(chinese.out, english.out);
  // Each pair is checked four ways: present in its own run, absent from the other. An entry must
  // therefore be text that really differs between the languages; a bare path or number would occur
  // in both and fail.
  for (size_t k = 0; k < c.chineseErr.size(); ++k) {
    EXPECT_NE(chinese.err.find(c.chineseErr[k]), std::string::npos) << chinese.err;
    EXPECT_EQ(english.err.find(c.chineseErr[k]), std::string::npos) << english.err;
    EXPECT_NE(english.err.find(c.englishErr[k]), std::string::npos) << english.err;
    EXPECT_EQ(chinese.err.find(c.englishErr[k]), std::string::npos) << chinese.err;
  }
}

// Runs that succeed expect 0 and errors in the command line expect 2. In the first row the 320x240
// PNG has to be converted while the 240x160 JPEG goes in unchanged, which gives "1 stored as is, 1
// converted".
const RunCase kRuns[] = {
    {"build_progress_and_summary",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "{dir}/a.png", "{dir}/b.jpg"}, 0,
     {"创建 GBA Rom中 [", "写入 Rom...", "已做好 ", "2 幅图片 (其中 1 幅原样存入, 1 幅进行转换), 平均 "},
     {"Creating the GBA ROM [", "Writing the ROM...", "built ", "2 pictures (1 stored as is, 1 converted), average "}},
    {"sizes_summary", {"sizes", "{dir}/a.png"}, 0, {"1 幅图片 (其中 0 幅原样存入"}, {"1 picture (0 stored as is"}},
    {"usage_error", {"sizes", "--quality", "100", "{dir}/a.png"}, 2,
     {"--quality 需要 5 到 99 之间的整数", "请参阅 'cartfolio-cli sizes --help'"},
     {"--quality needs a whole number from 5 to 99", "see 'cartfolio-cli sizes --help'"}},
    {"misspelt_verb", {"biuld"}, 2, {"未知的命令 'biuld' (您是想输入 'build' 吗?)"},
     {"unknown verb 'biuld' (did you mean 'build'?)"}},
    {"title_warning", {"save-list", "-o", "{dir}/list", "--title", "my trip", "{dir}/a.png"}, 0,
     {"警告: 标题将是 \"MY TRIP\"", "已保存 "}, {"warning: the title will be \"MY TRIP\"", "saved "}},
    {"password_characters",
     {"build", "-o", "{dir}/album.gba", "--viewer", "{dir}/main.bin", "--password", "a-b", "{dir}/a.png"}, 2,
     {"错误: 密码只能使用 字母[A-Z] 和 数字[0-9]"}, {"--password may hold only letters A-Z and digits 0-9"}},
    {"settings_after_the_last_picture", {"sizes", "{dir}/a.png", "--quality", "20"}, 2,
     {"请把设置选项放在它们所要用于的图片前面"}, {"put settings flags before the pictures"}},
};
INSTANTIATE_TEST_SUITE_P(Runs, LanguageOfARun, ::testing::ValuesIn(kRuns), fixtures::CaseName());

// Every verb's help, and the program's, exists in both languages.
class HelpText : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpText, ComesInBothLanguages) {
  const TempDir dir;
  std::vector<std::string> args{"--help"};
  // "program" is no verb but stands for the bare --help; for "build" the arguments become build
  // --help.
  if (std::string(GetParam()) != "program") args.insert(args.begin(), GetParam());
  const CliRun chinese = fixtures::RunProgram(CARTFOLIO_CLI, dir, args, kChinese);
  const CliRun english = fixtures::RunProgram(CARTFOLIO_CLI, dir, args);
  ASSERT_EQ(chinese.code, 0);
  ASSERT_EQ(english.code, 0);
  EXPECT_TRUE(chinese.out.starts_with("用法: cartfolio-cli")) << chinese.out;
  EXPECT_TRUE(english.out.starts_with("Usage: cartfolio-cli")) << english.out;
  // The Chinese words mean "show only warnings and errors". Finding them shows that the option
  // descriptions are translated too, not just the usage line.
  EXPECT_NE(chinese.out.find("只显示警告和错误"), std::string::npos) << chinese.out;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "save-list" becomes
// "save_list".
std::string VerbName(const ::testing::TestParamInfo<const char*>& verb) {
  std::string name = verb.param;
  for (char& ch : name) ch = ch == '-' ? '_' : ch;
  return name;
}

// The list is kept by hand: a new verb's help is tested only once the verb is added here.
INSTANTIATE_TEST_SUITE_P(Verbs, HelpText,
                         ::testing::Values("program", "build", "sizes", "convert", "probe", "inspect", "extract",
                                           "save-list"),
                         VerbName);

}  // namespace
}  // namespace cartfolio
