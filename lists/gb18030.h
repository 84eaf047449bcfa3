// Conversion between our UTF-8 strings and the GB18030 bytes of list files.
#pragma once

#include <string>
#include <string_view>

namespace cartfolio {

// False when `text` is not valid in the source encoding.
bool Utf8ToGb18030(std::string_view text, std::string& out);
bool Gb18030ToUtf8(std::string_view bytes, std::string& out);

// A lead byte of a multi-byte GB18030 character: the byte after it is never
// a separator of its own.
inline bool IsGbLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace cartfolio
