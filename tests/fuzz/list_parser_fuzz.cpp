// The list file reader on any bytes: the header and line checks, then each
// picture line's fields as a load reads them once its picture is found.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lists/list_fields.h"
#include "lists/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte says whether the text stands for one cut by the read limit.
  const bool cut = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const cartfolio::Result<cartfolio::ListFileContents> read = cartfolio::ParsePictureListText(text, cut);
  if (!read) return 0;
  if (read->lines.size() > static_cast<size_t>(read->announcedRows)) __builtin_trap();
  for (const cartfolio::ListFileContents::Line& line : read->lines) {
    cartfolio::PictureEntry entry;
    if (cartfolio::ReadRowFields(line.fields, read->encoding, line.number, entry)) {
      // What was accepted is what an editor could have given.
      for (const cartfolio::SettingField* field : cartfolio::SettingFields()) {
        const int32_t v = field->get(entry.settings);
        if (v < field->min || v > field->max) __builtin_trap();
      }
      if (!cartfolio::IsCropRectInRange(entry.settings.cropRect)) __builtin_trap();
    }
  }
  return 0;
}
