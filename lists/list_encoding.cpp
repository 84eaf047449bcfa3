#include "lists/list_encoding.h"

#include "lists/gb18030.h"

namespace cartfolio {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

enum class Utf8Check { Valid, CutShort, Invalid };

Utf8Check CheckUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the length; the range of the second byte rules
    // out overlong forms (E0, F0), surrogates (ED) and code points past
    // U+10FFFF (F4).
    size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) secondLow = 0xA0;
      if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) secondLow = 0x90;
      if (lead == 0xF4) secondHigh = 0x8F;
    } else {
      return Utf8Check::Invalid;
    }
    for (size_t k = 1; k < length; ++k) {
      if (i + k >= bytes.size()) return Utf8Check::CutShort;
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if (c < (k == 1 ? secondLow : 0x80) || c > (k == 1 ? secondHigh : 0xBF)) return Utf8Check::Invalid;
    }
    i += length;
  }
  return Utf8Check::Valid;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) { return CheckUtf8(bytes) == Utf8Check::Valid; }

RecognizedListText RecognizeListEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) return {ListEncoding::Utf8, bytes.substr(kUtf8ByteOrderMark.size())};
  // Text that is valid UTF-8 throughout is taken for UTF-8. GB18030 text
  // rarely is: in most of its two-byte characters either the first byte
  // cannot start a UTF-8 sequence or the second cannot follow one, so a list
  // with a few Chinese paths shows itself. A short GB18030 text can pass by
  // chance; its paths then come out as other characters and name no file,
  // which is the price of reading hand-edited lists without being told
  // their encoding. Pure ASCII reads the same either way.
  if (CheckUtf8(bytes) != Utf8Check::Invalid) return {ListEncoding::Utf8, bytes};
  return {ListEncoding::Gb18030, bytes};
}

bool EncodeListText(std::string_view text, ListEncoding encoding, std::string& out) {
  if (encoding == ListEncoding::Gb18030) return Utf8ToGb18030(text, out);
  out.clear();
  if (!IsValidUtf8(text)) return false;
  out.assign(text);
  return true;
}

bool DecodeListText(std::string_view bytes, ListEncoding encoding, std::string& out) {
  if (encoding == ListEncoding::Gb18030) return Gb18030ToUtf8(bytes, out);
  return EncodeListText(bytes, ListEncoding::Utf8, out);
}

}  // namespace cartfolio
