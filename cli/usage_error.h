// A mistake on the command line: the program prints the verb's usage and
// exits with 2 (other failures exit with 1).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cartfolio::cli {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
  explicit UsageError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

}  // namespace cartfolio::cli
