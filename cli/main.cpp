// cartfolio-cli: the command-line front end over the core library.
#include <algorithm>
#include <iostream>

#include "cartfolio_version.h"
#include "cli/command_line.h"
#include "cli/language.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "front/words.h"

namespace cartfolio::cli {

// A local static exists from its first use, even when that use comes from another source file's
// static object before main runs. Callers share the one vector by reference.
std::vector<Verb>& Verbs() {
  static std::vector<Verb> verbs;
  return verbs;
}

// Asked before any option is parsed, so "build --bogus --help" shows the help instead of a usage
// error.
bool WantsHelp(const std::vector<std::string>& args) {
  // After "--" a word is a file's name, whatever it looks like.
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, [](const std::string& a) { return a == "-h" || a == "--help"; });
}

}  // namespace cartfolio::cli

namespace {

using cartfolio::Fill;

using cartfolio::cli::Message;
using cartfolio::cli::Say;

// %1: the verb (or nothing for the program's own help); %2: the message.
constexpr Message kUsageErrorLine{"cartfolio-cli %1: %2\nsee 'cartfolio-cli %1 --help'\n",
                                  "cartfolio-cli %1: %2\n请参阅 'cartfolio-cli %1 --help'\n"};
// Holds no words to translate, so it is filled directly with Fill rather than chosen by Say.
constexpr const char* kFailureLine = "cartfolio-cli %1: %2\n";
// %1: the word typed; %2: the verb meant.
constexpr Message kUnknownVerb{"cartfolio-cli: unknown verb '%1'\nsee 'cartfolio-cli --help'\n",
                               "cartfolio-cli: 未知的命令 '%1'\n请参阅 'cartfolio-cli --help'\n"};
constexpr Message kUnknownVerbNear{
    "cartfolio-cli: unknown verb '%1' (did you mean '%2'?)\nsee 'cartfolio-cli --help'\n",
    "cartfolio-cli: 未知的命令 '%1' (您是想输入 '%2' 吗?)\n请参阅 'cartfolio-cli --help'\n"};
constexpr const char* kVersionLine = "cartfolio-cli %1\n";
constexpr Message kProgramHelpHead{
    "Usage: cartfolio-cli VERB [ARGS...]\n"
    "       cartfolio-cli --version\n\n"
    "Packs pictures into a Game Boy Advance ROM with a picture viewer.\n\nVerbs:\n",
    "用法: cartfolio-cli VERB [ARGS...]\n"
    "      cartfolio-cli --version\n\n"
    "把图片和图片浏览程序一起做成 Game Boy Advance ROM。\n\n命令:\n"};
constexpr Message kProgramHelpTail{
    "\nPictures: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX, WBMP, WMF, WebP, HEIC/HEIF and\n"
    "AVIF, recognised from their content; transparent parts are laid over white.\n"
    "Every verb takes -q/--quiet (print only warnings and errors) and \"--\" (every later\n"
    "word is a file). An option's value may follow it or be joined with \"=\": --quality=50.\n"
    "Messages are in Chinese under a zh_* locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).\n"
    "Run 'cartfolio-cli VERB --help' for a verb's options.\n",
    "\n图片格式: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX, WBMP, WMF, WebP, HEIC/HEIF 和 AVIF,\n"
    "按文件内容识别; 透明部分以白色为底。\n"
    "每个命令都接受 -q/--quiet (只显示警告和错误) 和 \"--\" (其后的每个词都是文件)。\n"
    "选项的值可以跟在选项后面, 也可以用 \"=\" 连接: --quality=50。\n"
    "在非 zh_* 的语言环境下 (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) 显示英文信息。\n"
    "运行 'cartfolio-cli VERB --help' 查看某个命令的选项。\n"};

// Sorts a copy by name, leaving the shared registry in its own order. The caller picks the stream:
// stdout when help was asked for, stderr when no verb was given.
void PrintProgramHelp(std::ostream& out) {
  auto verbs = cartfolio::cli::Verbs();
  std::sort(verbs.begin(), verbs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  out << Say(kProgramHelpHead);
  for (const auto& v : verbs) {
    // Pads the name to 12 columns, so "build" gets 7 spaces. A name of 12 or more gets one space,
    // and the test also keeps the unsigned subtraction from wrapping.
    out << "  " << v.name << std::string(v.name.size() < 12 ? 12 - v.name.size() : 1, ' ') << Say(v.summary)
        << "\n";
  }
  out << Say(kProgramHelpTail);
}

// Turns a verb's outcome into the exit code: 0 for help, the verb's own value when it returns, 2
// for a usage error, 1 for another std::exception. UsageError must be caught first, since it is
// itself a std::exception and the later handler would take it.
int RunVerb(const cartfolio::cli::Verb& verb, const std::vector<std::string>& rest) {
  if (cartfolio::cli::WantsHelp(rest)) {
    std::cout << verb.usage();
    return 0;
  }
  try {
    return verb.run(rest);
  } catch (const cartfolio::cli::UsageError& e) {
    std::cerr << Say(kUsageErrorLine, {verb.name, e.what()});
    return 2;
  } catch (const std::exception& e) {
    std::cerr << Fill(kFailureLine, {verb.name, e.what()});
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintProgramHelp(std::cerr);
    return 2;
  }
  // Taken before the verbs are searched, so a verb named "help" could not be reached.
  if (args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
    PrintProgramHelp(std::cout);
    return 0;
  }
  if (args[0] == "-V" || args[0] == "--version") {
    std::cout << Fill(kVersionLine, {CARTFOLIO_VERSION});
    return 0;
  }
  // Views of the names passed over while searching, needed only if no verb matches. They stay
  // valid because the loop takes references and the registry is not changed in between.
  std::vector<std::string_view> names;
  for (const auto& verb : cartfolio::cli::Verbs()) {
    if (verb.name == args[0]) return RunVerb(verb, std::vector<std::string>(args.begin() + 1, args.end()));
    names.push_back(verb.name);
  }
  if (const auto near = cartfolio::cli::NearestName(args[0], names)) {
    std::cerr << Say(kUnknownVerbNear, {args[0], *near});
  } else {
    std::cerr << Say(kUnknownVerb, {args[0]});
  }
  // An unknown verb exits like a usage error, with or without a suggestion.
  return 2;
}
