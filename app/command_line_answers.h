// What `cartfolio` answers from its command line alone, without a window
// or a display: its version and its usage.
#pragma once

#include <optional>
#include <ostream>

namespace cartfolio::app {

// When the first argument is -V/--version or -h/--help, writes the answer
// to `out` and gives the exit code; otherwise nothing (the window opens).
// The usage is in Chinese under a Chinese locale, as the window is.
std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv, std::ostream& out);

}  // namespace cartfolio::app
