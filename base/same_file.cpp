/*
 * Looks for the output among the inputs by comparing what stat() says of both names, stopping at
 * the first match.
 */
#include "base/same_file.h"

#include <sys/stat.h>

namespace cartfolio {

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

Status CheckOutputIsNoInput(const std::string& output, std::span<const std::string> inputs) {
  for (const std::string& input : inputs) {
    if (IsSameFile(output, input)) {
      // Adds the input's own spelling only when it differs: "a.jpg is also an input (./a.jpg)".
      const std::string also = input == output ? "" : " (" + input + ")";
      return AboutFile(MakeError(output + " is also an input" + also +
                                     ": writing it would replace that file; nothing was written",
                                 ErrorCode::InvalidInput),
                       output);
    }
  }
  return {};
}

}  // namespace cartfolio
