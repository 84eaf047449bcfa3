/*
 * Builds the album's one-line summary by filling a translated sentence with figures from Summarize
 * and a count over the rows.
 */
#include "cli/summary_line.h"

#include <algorithm>

#include "cli/language.h"
#include "front/status_texts.h"
#include "lists/size_figures.h"

namespace cartfolio::cli {
namespace {

// %1: the pictures; %2: stored as they are; %3: converted; %4: average
// bytes; %5: the ROM's bytes; %6: its megabits.
constexpr Message kSummary{"%1 (%2 stored as is, %3 converted), average %4 bytes, ROM %5 bytes (%6 Mbit)",
                           "%1 (其中 %2 幅原样存入, %3 幅进行转换), 平均 %4 字节, ROM 共 %5 字节 (%6 Mbit)"};

}  // namespace

// The rows and romSizes must describe the same pictures: the converted count is the summary's
// picture count less the rows stored unchanged, so 3 pictures with 1 stored give 2 converted.
std::string SummaryLine(std::span<const PictureEntry> rows, std::span<const int64_t> romSizes) {
  const SizeSummary summary = Summarize(romSizes);
  const auto storedAsIs =
      static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.storeUnchanged; }));
  return Say(kSummary, {PictureCount(summary.pictures), std::to_string(storedAsIs),
                        std::to_string(summary.pictures - storedAsIs), std::to_string(summary.average),
                        std::to_string(summary.romBytes), MegabitsText(summary)});
}

}  // namespace cartfolio::cli
