/*
 * Copies a text while putting the caller's values into its numbered places.
 */
#include "cli/fill_text.h"

#include <vector>

namespace cartfolio::cli {

std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> places(values);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t close = text.find('}', i);
    if (text[i] == '{' && close != std::string_view::npos && close == i + 2 && text[i + 1] >= '1' &&
        text[i + 1] <= '9' && static_cast<size_t>(text[i + 1] - '1') < places.size()) {
      out.append(places[static_cast<size_t>(text[i + 1] - '1')]);
      // The scan goes on after the place, not inside the value, so a file name holding "{1}" is
      // kept as it is.
      i = close;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace cartfolio::cli
