#include "front/status_texts.h"

#include <charconv>

namespace cartfolio {

std::string ReadyText(const Words& words, size_t rows) { return Fill(words.ready, {std::to_string(rows)}); }

std::string AddingPictureText(const Words& words, const std::string& path) {
  return Fill(words.addingPicture, {path});
}

std::string MegabitsText(const SizeSummary& summary) {
  // to_chars: the figure keeps its full stop whatever locale the program sets.
  char mbit[64];
  const auto end = std::to_chars(mbit, mbit + sizeof mbit, summary.romMegabits(), std::chars_format::fixed, 2).ptr;
  return std::string(mbit, static_cast<size_t>(end - mbit));
}

std::string SummaryText(const Words& words, const SizeSummary& summary) {
  return Fill(words.summary, {std::to_string(summary.pictures), std::to_string(summary.average),
                              std::to_string(summary.romBytes), MegabitsText(summary)});
}

std::string BuildProgressText(const Words& words, const BuildProgress& progress) {
  if (progress.writing) return words.writingRom;
  return Fill(words.building, {std::to_string(progress.percent), progress.path});
}

}  // namespace cartfolio
