// The build's progress bar on a terminal: one line redrawn in place, never
// wider than the terminal (a line that wraps cannot be redrawn with "\r" and
// leaves a new line per picture).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rom/album_build.h"

namespace cartfolio::cli {

// The line for this progress, at most columns - 1 wide (the last column
// would make some terminals wrap): "[####    ]  40% name", the bar and then
// the name shortened from the front as the width asks; `writingLabel` in
// place of the name once the ROM is being written.
std::string ProgressLine(const BuildProgress& progress, size_t columns, std::string_view writingLabel);

// Columns of the text on a terminal: two for East Asian wide characters,
// one for every other character of UTF-8.
size_t DisplayWidth(std::string_view text);

// The width of the terminal on this descriptor; 80 when it cannot be told.
size_t TerminalColumns(int fd);

}  // namespace cartfolio::cli
