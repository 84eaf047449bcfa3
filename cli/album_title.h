// The album title as the user typed it, as the ROM stores it and as the
// viewer's grid shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/language.h"

namespace cartfolio::cli {

// The limits of a title and of a password, for --help texts.
extern const Message kTitleUsage;
extern const Message kPasswordUsage;

// What the grid shows of the header's title bytes: bytes outside printable
// ASCII as spaces (the build leaves a blank position as the viewer had it),
// blanks at the end dropped (those in front stay, as on the grid). Empty
// when the grid shows its own name.
std::string ShownTitle(std::string_view titleBytes);

// The text for `inspect`: the shown title in quotes, or what the grid shows
// instead of a blank one.
std::string ShownTitleText(std::string_view titleBytes);

// A warning that says what the title will be when the ROM cannot hold it as
// typed (too long, characters outside A-Z, 0-9 and space, small letters);
// nothing when it goes in as typed.
std::optional<std::string> TitleChangeWarning(std::string_view typed);

}  // namespace cartfolio::cli
