// The status line's texts of the list commands, the queue and the build.
#pragma once

#include <cstddef>
#include <string>

#include "front/words.h"
#include "lists/size_figures.h"
#include "rom/album_build.h"

namespace cartfolio {

// The ready text with the row count.
std::string ReadyText(const Words& words, size_t rows);
std::string AddingPictureText(const Words& words, const std::string& path);
// The ROM's size in megabits with two decimals and a full stop ("0.81"),
// whatever the locale.
std::string MegabitsText(const SizeSummary& summary);
// The queue's summary: pictures, average bytes, ROM bytes and megabits.
std::string SummaryText(const Words& words, const SizeSummary& summary);
// The build's progress: the picture being converted, or writing the ROM.
std::string BuildProgressText(const Words& words, const BuildProgress& progress);

}  // namespace cartfolio
