// The words after the verb, split into options and operands in the order
// typed. Order matters: a settings flag changes the pictures named after it,
// which is why the verbs walk this list rather than a map of options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/language.h"

namespace cartfolio::cli {

struct KnownOption {
  std::string_view name;  // "-o", "--title"
  bool takesValue = false;
};

struct CommandLineArg {
  std::string option;  // empty for an operand
  std::string value;   // the option's value, or the operand
  bool IsOperand() const { return option.empty(); }
};

struct CommandLine {
  std::vector<CommandLineArg> args;  // -q/--quiet left out
  bool quiet = false;
};

// The lines of -q/--quiet and "--" for every verb's --help text.
extern const Message kCommonOptionsUsage;

// Every verb takes -q/--quiet besides its own options. An option's value
// follows it ("--quality 50") or is joined with "=" ("--quality=50"); "--"
// makes every later word an operand; "-" alone is an operand. Throws
// UsageError for an unknown option (suggesting the nearest known one), a
// missing value, or a value given to an option that takes none.
CommandLine ParseCommandLine(const std::vector<std::string>& words, std::span<const KnownOption> options);

// The known name nearest to a misspelt one, when one is near enough to be
// what was meant.
std::optional<std::string> NearestName(std::string_view typed, std::span<const std::string_view> names);

}  // namespace cartfolio::cli
