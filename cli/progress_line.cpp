#include "cli/progress_line.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace cartfolio::cli {
namespace {

constexpr std::string_view kCut = "...";
constexpr size_t kWidestBar = 30;

// The code point starting at text[i], and its length in bytes; a stray byte
// counts as one character.
char32_t DecodeAt(std::string_view text, size_t i, size_t& length) {
  const auto b = static_cast<unsigned char>(text[i]);
  length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (i + length > text.size()) length = 1;
  if (length == 1) return b;
  char32_t c = b & (0x3Fu >> (length - 1));
  for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  return c;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The end of the text that fits in `width` columns, whole characters only.
std::string_view TailThatFits(std::string_view text, size_t width) {
  std::vector<std::pair<size_t, size_t>> starts;  // byte offset, columns
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    starts.emplace_back(i, IsWide(DecodeAt(text, i, length)) ? 2 : 1);
  }
  size_t used = 0, from = text.size();
  for (auto it = starts.rbegin(); it != starts.rend() && used + it->second <= width; ++it) {
    used += it->second;
    from = it->first;
  }
  return text.substr(from);
}

// The name in at most `width` columns: its end, after "...", when it is longer.
std::string Shortened(std::string_view name, size_t width) {
  if (DisplayWidth(name) <= width) return std::string(name);
  if (width <= kCut.size()) return std::string(TailThatFits(name, width));
  return std::string(kCut) + std::string(TailThatFits(name, width - kCut.size()));
}

}  // namespace

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0, length = 0; i < text.size(); i += length) width += IsWide(DecodeAt(text, i, length)) ? 2 : 1;
  return width;
}

std::string ProgressLine(const BuildProgress& progress, size_t columns, std::string_view writingLabel) {
  const size_t room = columns > 1 ? columns - 1 : 0;
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", std::clamp(progress.percent, 0, 100));
  // The bar takes a third of the room, at most its full width; below a
  // width where it would say nothing it is left out.
  const size_t barWidth = std::min(kWidestBar, room > 9 ? (room - 9) / 3 : 0);
  std::string line;
  if (barWidth >= 5) {
    const size_t filled = static_cast<size_t>(std::clamp(progress.percent, 0, 100)) * barWidth / 100;
    line.push_back('[');
    line.append(filled, '#').append(barWidth - filled, ' ').append("] ");
  }
  line += percent;
  if (line.size() >= room) return line.substr(0, room);
  const std::string_view path = progress.path;
  const std::string_view name = progress.writing ? writingLabel : path.substr(path.rfind('/') + 1);
  const size_t nameRoom = room - line.size() - 1;
  line.push_back(' ');
  return line.append(Shortened(name, nameRoom));
}

size_t TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace cartfolio::cli
