// An output must never replace a file it is made from: "build -o a.gba
// a.gba" would turn the user's ROM into the album, "convert a.jpg a.jpg"
// its photo into the converted picture. Files are compared by device and
// inode, so the same file under another name (a link, "./a.jpg", a hard
// link) is found too.
#pragma once

#include <span>
#include <string>

#include "base/result.h"

namespace cartfolio {

// True when both names reach one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

// An error (InvalidInput, about `output`) naming the input when writing
// `output` would replace one of `inputs`; inputs that do not exist, and an
// output that does not exist yet, pass.
Status CheckOutputIsNoInput(const std::string& output, std::span<const std::string> inputs);

}  // namespace cartfolio
