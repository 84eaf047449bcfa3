// The figures of the conversion queue: each picture's bytes in the ROM, and
// the summary of the whole list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lists/picture_list.h"

namespace cartfolio {

inline constexpr const char* kUnreadableMark = "无法读取";

// "准备中.  %d 幅图片需要转换  图片平均大小: %d 字节    ROM总容量: %d 字节 (%.2f Mbit)"
// for `rows` pictures whose ROM sizes add up to `sum`.
std::string SummaryText(size_t rows, int64_t sum);

// The summary of a list from its size column (numbers at the start of each
// text; a row that could not be read counts 0).
std::string SummaryTextOf(const PictureList& list);

// Encodes one row as the build will and gives its ROM size; false with a
// message when its file no longer loads.
bool MeasureRow(const PictureList& list, size_t row, int64_t& romSize, std::string& error);

// One tick of the queue (the window checks busy, queueIdle and the preview
// switch first): sizes the first row marked "-" (a row that no longer loads
// gets "无法读取"), or, when none is marked, gives the summary text; then
// the window sets queueIdle.
struct QueueStep {
  bool sizedRow = false;   // true: `row` was sized; false: the summary is due
  size_t row = 0;
  std::string error;       // why the row could not be sized
  std::string statusText;  // the summary when sizedRow is false
};
QueueStep ConversionStep(PictureList& list);

}  // namespace cartfolio
