/*
 * Splits a command's words into options and operands, using the caller's table of options plus the
 * quiet ones known here. ParseCommandLine makes one pass and keeps the order, so a caller can tell
 * which operands follow which option; the first mistake ends it with a UsageError. For an unknown
 * option, NearestName compares the typed word with the known names through EditDistance to find
 * one to suggest.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "cli/usage_error.h"

namespace cartfolio::cli {

const Message kCommonOptionsUsage{
    "  -q, --quiet        print only warnings and errors\n"
    "  --                 every later word is a file, even one that begins with -\n",
    "  -q, --quiet        只显示警告和错误\n"
    "  --                 其后的每个词都是文件, 即使以 - 开头\n"};

namespace {

// %1: an option; %2: the option meant.
constexpr Message kUnknownOption{"unknown option %1", "未知的选项 %1"};
constexpr Message kUnknownOptionNear{"unknown option %1 (did you mean %2?)", "未知的选项 %1 (您是想输入 %2 吗?)"};
constexpr Message kNeedsValue{"%1 needs a value", "%1 需要一个值"};
constexpr Message kTakesNoValue{"%1 takes no value", "%1 不带值"};

constexpr KnownOption kQuietOptions[] = {{"-q"}, {"--quiet"}};

// Slips between two words: a character left out, added, changed, or two
// neighbours swapped ("biuld").
size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the fewest slips between the first i characters of a and the first j of b; row 0
  // and column 0 are pure additions or omissions.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Swapped neighbours cost one slip instead of two changes, so "biuld" is 1 from "build".
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

const KnownOption* FindOption(std::string_view name, std::span<const KnownOption> options) {
  for (const KnownOption& o : options) {
    if (o.name == name) return &o;
  }
  for (const KnownOption& o : kQuietOptions) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

[[noreturn]] void RefuseUnknown(const std::string& typed, std::span<const KnownOption> options) {
  std::vector<std::string_view> names;
  for (const KnownOption& o : options) names.push_back(o.name);
  for (const KnownOption& o : kQuietOptions) names.push_back(o.name);
  names.push_back("--help");
  if (const auto near = NearestName(typed, names)) throw UsageError(Say(kUnknownOptionNear, {typed, *near}));
  throw UsageError(Say(kUnknownOption, {typed}));
}

}  // namespace

std::optional<std::string> NearestName(std::string_view typed, std::span<const std::string_view> names) {
  std::optional<std::string> best;
  size_t bestDistance = 0;
  for (const std::string_view name : names) {
    // A beginning of a longer name ("--qual") is as near as one slip.
    const bool begins = typed.size() >= 3 && name.size() > typed.size() && name.starts_with(typed);
    const size_t distance = begins ? 1 : EditDistance(typed, name);
    // Strictly less, so on a tie the name listed first wins; RefuseUnknown lists the caller's
    // options before the quiet ones.
    if (!best || distance < bestDistance) {
      best = std::string(name);
      bestDistance = distance;
    }
  }
  // Two slips in a long name, one in a short one; more is another word.
  const size_t allowed = typed.size() > 6 ? 2 : 1;
  // Distance 0 means the typed word is itself one of the names, and suggesting it back would help
  // nobody.
  if (!best || bestDistance == 0 || bestDistance > allowed) return std::nullopt;
  return best;
}

CommandLine ParseCommandLine(const std::vector<std::string>& words, std::span<const KnownOption> options) {
  CommandLine line;
  bool onlyOperands = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A lone "-" and an empty word count as operands; the size test also comes before w[0] is
    // looked at.
    if (onlyOperands || w.size() < 2 || w[0] != '-') {
      line.args.push_back({{}, w});
      continue;
    }
    if (w == "--") {
      onlyOperands = true;
      continue;
    }
    // Only long options split at "=", so "-o=x" is looked up whole. With npos the substr below
    // takes the entire word.
    const size_t equals = w.starts_with("--") ? w.find('=') : std::string::npos;
    const std::string name = w.substr(0, equals);
    const KnownOption* known = FindOption(name, options);
    if (!known) RefuseUnknown(name, options);
    if (known->name == "-q" || known->name == "--quiet") {
      if (equals != std::string::npos) throw UsageError(Say(kTakesNoValue, {name}));
      line.quiet = true;
      continue;
    }
    CommandLineArg arg{name, {}};
    if (equals != std::string::npos) {
      if (!known->takesValue) throw UsageError(Say(kTakesNoValue, {name}));
      // "--title=" gives an empty value and no error here; a caller that needs text must check for
      // it.
      arg.value = w.substr(equals + 1);
    } else if (known->takesValue) {
      // The next word is taken whatever it looks like: a value may begin with "-", and even "--"
      // is used up as one.
      if (i + 1 >= words.size()) throw UsageError(Say(kNeedsValue, {name}));
      arg.value = words[++i];
    }
    line.args.push_back(std::move(arg));
  }
  return line;
}

}  // namespace cartfolio::cli
