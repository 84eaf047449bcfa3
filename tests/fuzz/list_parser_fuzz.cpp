// The list file reader on any bytes: the header and line checks, then each
// picture line's fields as a load reads them once its picture is found, with
// how many of its fourteen it holds (fewer are named to the user).
// What is accepted must be what an editor could give, and must come back
// the same when written as a list file and read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lists/list_encoding.h"
#include "lists/list_fields.h"
#include "lists/list_file.h"

namespace {

using namespace cartfolio;

bool WithinTheEditorsRanges(const PictureSettings& settings) {
  for (const SettingField* field : SettingFields()) {
    const int32_t v = field->get(settings);
    if (v < field->min || v > field->max) return false;
  }
  return IsCropRectInRange(settings.cropRect);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte says whether the text stands for one cut by the read limit.
  const bool cut = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Result<ListFileContents> read = ParsePictureListText(text, cut);
  if (!read) return 0;
  if (read->lines.size() > static_cast<size_t>(read->announcedRows)) __builtin_trap();
  if (!WithinTheEditorsRanges(read->defaults)) __builtin_trap();
  std::vector<PictureEntry> rows;
  for (const ListFileContents::Line& line : read->lines) {
    PictureEntry entry;
    entry.path = line.path;
    int fields = 0;
    if (!ReadRowFields(line.fields, read->encoding, line.number, entry, &fields)) continue;
    if (!WithinTheEditorsRanges(entry.settings)) __builtin_trap();
    if (fields < 1 || fields > kRowFieldCount) __builtin_trap();
    if (line.pathDecoded && !line.cutShort && !line.path.empty()) rows.push_back(std::move(entry));
  }
  // Written and read again, in the encoding it came in. GB18030 bytes that
  // happen to be valid UTF-8 throughout read as UTF-8 here: the file reader
  // settles that by the files the paths name, which this text has none of.
  const Result<std::string> written = FormatPictureListFile(rows, read->defaults, read->title, read->encoding);
  if (!written) return 0;
  const bool ascii = std::all_of(written->begin(), written->end(), [](char c) { return (c & 0x80) == 0; });
  if (read->encoding == ListEncoding::Gb18030 && !ascii && IsValidUtf8(*written)) return 0;
  const Result<ListFileContents> again = ParsePictureListText(*written);
  if (!again || again->lines.size() != rows.size() || again->title != read->title ||
      !(again->defaults == read->defaults)) {
    __builtin_trap();
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    PictureEntry back;
    // A line as the program writes it is never short.
    int fields = 0;
    if (!ReadRowFields(again->lines[k].fields, again->encoding, again->lines[k].number, back, &fields) ||
        fields != kRowFieldCount) {
      __builtin_trap();
    }
    if (again->lines[k].path != rows[k].path || !(back.settings == rows[k].settings)) __builtin_trap();
  }
  return 0;
}
