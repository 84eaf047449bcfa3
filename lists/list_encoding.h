// The two encodings a list file's text may be in: GB18030, which older
// programs write and read, and UTF-8, which text editors save.
#pragma once

#include <string>
#include <string_view>

namespace cartfolio {

enum class ListEncoding { Gb18030, Utf8 };

// A list file's text with the encoding it is read in and without a UTF-8
// byte order mark.
struct RecognizedListText {
  ListEncoding encoding = ListEncoding::Gb18030;
  std::string_view text;
};

// UTF-8 when the text starts with a UTF-8 byte order mark or is valid UTF-8
// throughout (a sequence cut short by the end of the text, as a read limit
// cuts it, still counts); GB18030 otherwise.
RecognizedListText RecognizeListEncoding(std::string_view bytes);

// UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// Between our UTF-8 strings and a list file's bytes; false when `text` or
// `bytes` is not valid in its encoding.
bool EncodeListText(std::string_view text, ListEncoding encoding, std::string& out);
bool DecodeListText(std::string_view bytes, ListEncoding encoding, std::string& out);

}  // namespace cartfolio
