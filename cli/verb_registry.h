// Verbs of cartfolio-cli register themselves here, one file each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/language.h"

namespace cartfolio::cli {

struct Verb {
  std::string name;
  Message summary;                    // one line for the program's --help
  std::function<std::string()> usage;  // the verb's own --help text
  // Receives the arguments after the verb; returns the exit code. Throws
  // UsageError for a mistake on the command line, any other exception for
  // a failure; the program reports both.
  std::function<int(const std::vector<std::string>&)> run;
};

std::vector<Verb>& Verbs();

struct RegisterVerb {
  explicit RegisterVerb(Verb verb) { Verbs().push_back(std::move(verb)); }
};

// True when args holds -h or --help.
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace cartfolio::cli
