// A mistake on the command line: the program prints the verb's usage and
// exits with 2 (other failures exit with 1).
#pragma once

#include <stdexcept>

namespace cartfolio::cli {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace cartfolio::cli
