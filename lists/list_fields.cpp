/*
 * Turns the number text of header and picture lines into settings, with a message that names the
 * place when one is refused. ReadWholeNumber is the strict parser beneath both readers, and
 * SettingProblem adds the range check for single settings. ReadRowFields eats the line from the
 * front with TakeToken, in the fixed field order, and fills a copy of the entry that replaces the
 * caller's once every check has passed.
 */
#include "lists/list_fields.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "lists/list_file.h"

namespace cartfolio {

namespace {

// The path is field 1 and the seven settings before the crop are fields 2 to 8; a setting added to
// kRowFieldsBeforeCrop moves this number too.
constexpr int kFirstCropField = 9;
constexpr int kLastField = kRowFieldCount;  // sharpen

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Where(int line, int field) {
  return "line " + std::to_string(line) + ", field " + std::to_string(field);
}

// Why `text` is no value of `field`, or nothing when it is one.
std::optional<std::string> SettingProblem(std::string_view text, const SettingField& field,
                                          std::optional<int32_t>& value) {
  // An out-of-range number stays in `value`, so callers use it only when no problem is returned.
  value = ReadWholeNumber(text);
  if (!value) return std::string(field.name) + " needs a whole number, not \"" + QuotedLineText(text) + "\"";
  if (*value < field.min || *value > field.max) {
    return std::string(field.name) + " " + std::to_string(*value) + " is outside " + std::to_string(field.min) +
           " to " + std::to_string(field.max);
  }
  return std::nullopt;
}

// "%dx%d" as the list shows a target size.
std::optional<TargetSize> ParseSizeText(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
  const auto allDigits = [](std::string_view t) {
    // Nine digits give at most 999999999, which fits 32 bits, so ReadNumber never has to hold the
    // value at its limit. Spaces and a second "x" are no digits: "240x160" reads as 240 by 160,
    // "240x160x2" is refused.
    return t.size() <= 9 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!allDigits(text.substr(0, x)) || !allDigits(text.substr(x + 1))) return std::nullopt;
  return TargetSize{ReadNumber(text.substr(0, x)), ReadNumber(text.substr(x + 1))};
}

}  // namespace

std::optional<int32_t> ReadWholeNumber(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars takes a minus but no plus, so one plus is dropped first. "+5" reads as 5,
  // while "+-5" keeps its plus and fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A number must use up the whole text: "12a" stops before the end, and 2147483648 sets `ec` as
  // out of range.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

Result<int32_t> ReadHeaderSetting(std::string_view text, const SettingField& field, int line) {
  std::optional<int32_t> value;
  if (std::optional<std::string> problem = SettingProblem(text, field, value)) {
    return MakeError("line " + std::to_string(line) + ": " + *problem, ErrorCode::InvalidInput);
  }
  return *value;
}

Status ReadRowFields(std::string_view rest, ListEncoding encoding, int line, PictureEntry& entry, int* fieldsRead) {
  // All fields go into this copy, so a return with an error leaves the caller's entry as it was.
  PictureEntry read = entry;
  PictureSettings& s = read.settings;
  int field = 2;
  for (const SettingField* setting : kRowFieldsBeforeCrop) {
    // Only an empty remainder ends the line early. "1|" holds one setting, but in "1||5" the empty
    // middle field reaches SettingProblem and is refused as no number.
    if (rest.empty()) break;
    std::optional<int32_t> value;
    if (auto problem = SettingProblem(TakeToken(rest, '|', encoding), *setting, value)) {
      return MakeError(Where(line, field) + ": " + *problem, ErrorCode::InvalidInput);
    }
    setting->set(s, *value);
    ++field;
  }
  for (int32_t CropRect::*side : kRowCropFields) {
    if (rest.empty()) break;
    const std::string_view text = TakeToken(rest, '|', encoding);
    const std::optional<int32_t> value = ReadWholeNumber(text);
    if (!value) {
      return MakeError(Where(line, field) + ": the crop rectangle needs whole numbers, not \"" +
                           QuotedLineText(text) + "\"",
                       ErrorCode::InvalidInput);
    }
    s.cropRect.*side = *value;
    ++field;
  }
  // The sides limit each other, so they are checked together after the loop. The check also runs
  // when the line gave some sides or none, with the entry's own values in the others.
  if (!IsCropRectInRange(s.cropRect)) {
    const CropRect& r = s.cropRect;
    return MakeError("line " + std::to_string(line) + ", fields " + std::to_string(kFirstCropField) + " to " +
                         std::to_string(kFirstCropField + 3) + ": the crop rectangle " + std::to_string(r.left) +
                         "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                         std::to_string(r.bottom) + " is neither -1 (off) nor 0 <= left < right <= " +
                         std::to_string(kCropMaxX) + ", 0 <= top < bottom <= " + std::to_string(kCropMaxY),
                     ErrorCode::InvalidInput);
  }
  if (!rest.empty()) {
    std::string target;
    if (DecodeListText(TakeToken(rest, '|', encoding), encoding, target)) {
      // Text that does not decode or parse leaves the target alone, yet the field still counts as
      // held.
      if (const std::optional<TargetSize> size = ParseSizeText(target)) read.target = *size;
    }
    ++field;
  }
  // The last field takes the rest of the line.
  if (!rest.empty()) {
    std::optional<int32_t> value;
    // The remainder is not split again, so a further "|" makes the number unreadable and the line
    // is refused. Getting here means that all earlier fields were taken, so `field` equals
    // kLastField.
    if (auto problem = SettingProblem(rest, kSharpenField, value)) {
      return MakeError(Where(line, kLastField) + ": " + *problem, ErrorCode::InvalidInput);
    }
    kSharpenField.set(s, *value);
    ++field;
  }
  // Nothing can be refused from here on. After a full line `field` is 15 and 14 is reported; with
  // no text after the path it is still 2, giving 1.
  entry = std::move(read);
  // `field` is the number of the next field, which the line no longer holds.
  if (fieldsRead != nullptr) *fieldsRead = field - 1;
  return {};
}

std::string QuotedLineText(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown;
  for (char c : text.substr(0, kShown)) {
    const auto u = static_cast<unsigned char>(c);
    shown += (u >= 0x20 && u < 0x7F) ? c : '?';
  }
  if (text.size() > kShown) shown += "...";
  return shown;
}

}  // namespace cartfolio
