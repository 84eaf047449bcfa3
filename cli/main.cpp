// cartfolio-cli: the command-line front end over the core library.
#include <algorithm>
#include <iostream>

#include "cli/usage_error.h"
#include "cli/verb_registry.h"

namespace cartfolio::cli {

std::vector<Verb>& Verbs() {
  static std::vector<Verb> verbs;
  return verbs;
}

bool WantsHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "-h" || a == "--help"; });
}

}  // namespace cartfolio::cli

namespace {

void PrintProgramHelp(std::ostream& out) {
  auto verbs = cartfolio::cli::Verbs();
  std::sort(verbs.begin(), verbs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  out << "Usage: cartfolio-cli VERB [ARGS...]\n\n"
         "Packs pictures into a Game Boy Advance ROM with a picture viewer.\n\nVerbs:\n";
  for (const auto& v : verbs) {
    out << "  " << v.name << std::string(v.name.size() < 12 ? 12 - v.name.size() : 1, ' ') << v.summary << "\n";
  }
  out << "\nRun 'cartfolio-cli VERB --help' for a verb's options.\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintProgramHelp(std::cerr);
    return 2;
  }
  if (args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
    PrintProgramHelp(std::cout);
    return 0;
  }
  for (const auto& verb : cartfolio::cli::Verbs()) {
    if (verb.name == args[0]) {
      std::vector<std::string> rest(args.begin() + 1, args.end());
      if (cartfolio::cli::WantsHelp(rest)) {
        std::cout << verb.usage;
        return 0;
      }
      try {
        return verb.run(rest);
      } catch (const cartfolio::cli::UsageError& e) {
        std::cerr << "cartfolio-cli " << verb.name << ": " << e.what() << "\n\n" << verb.usage;
        return 2;
      } catch (const std::exception& e) {
        std::cerr << "cartfolio-cli " << verb.name << ": " << e.what() << "\n";
        return 1;
      }
    }
  }
  std::cerr << "cartfolio-cli: unknown verb '" << args[0] << "'\n";
  PrintProgramHelp(std::cerr);
  return 2;
}
