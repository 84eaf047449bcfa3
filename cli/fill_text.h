// Messages are whole sentences with numbered places ({1}, {2}, ...) rather
// than pieces joined in code, so that a translation may put the places in
// its own order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace cartfolio::cli {

// The text with each {N} replaced by the N-th value (counted from 1); a
// place without a value is left as it is.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace cartfolio::cli
