#include "lists/size_figures.h"

#include <charconv>

#include "convert/jpeg_encoder.h"
#include "lists/list_file.h"
#include "rom/rom_layout.h"

namespace cartfolio {

std::string SummaryText(size_t rows, int64_t sum) {
  const int64_t average = rows == 0 ? 0 : sum / static_cast<int64_t>(rows);
  const int64_t total = sum + static_cast<int64_t>(kRomFixedBytes);
  // to_chars: the figure keeps its full stop whatever locale the window sets.
  char mbit[64];
  const auto end = std::to_chars(mbit, mbit + sizeof mbit, static_cast<double>(total) / 131072.0,
                                 std::chars_format::fixed, 2).ptr;
  return "准备中.  " + std::to_string(rows) + " 幅图片需要转换  图片平均大小: " + std::to_string(average) +
         " 字节    ROM总容量: " + std::to_string(total) + " 字节 (" + std::string(mbit, end) + " Mbit)";
}

std::string SummaryTextOf(const PictureList& list) {
  int64_t sum = 0;
  for (size_t r = 0; r < list.RowCount(); ++r) sum += ReadNumber(list.Text(r, kColumnRomSize));
  return SummaryText(list.RowCount(), sum);
}

bool MeasureRow(const PictureList& list, size_t row, int64_t& romSize, std::string& error) {
  // A file that goes in unchanged counts with the size probed when it was
  // added; only its thumbnail is made.
  const bool storedAsIs = list.StoredAsIs(row);
  const Result<JpegStreams> streams =
      MakePictureAndThumbnailJpeg(list.Text(row, kColumnPath), list.Settings(row),
                                  storedAsIs ? WantedStreams::ThumbnailOnly : WantedStreams::PictureAndThumbnail);
  if (!streams) {
    error = streams.message();
    return false;
  }
  const int64_t pictureBytes =
      storedAsIs ? ReadNumber(list.Text(row, kColumnFileSize)) : static_cast<int64_t>(streams->picture.size());
  romSize = PictureRomSize(pictureBytes, static_cast<int64_t>(streams->thumbnail.size()));
  return true;
}

QueueStep ConversionStep(PictureList& list) {
  QueueStep step;
  for (size_t r = 0; r < list.RowCount(); ++r) {
    if (list.Text(r, kColumnRomSize) != kSizeMark) continue;
    step.sizedRow = true;
    step.row = r;
    int64_t romSize = 0;
    if (MeasureRow(list, r, romSize, step.error)) {
      list.SetText(r, kColumnRomSize, std::to_string(romSize));
    } else {
      list.SetText(r, kColumnRomSize, kUnreadableMark);
    }
    return step;
  }
  step.statusText = SummaryTextOf(list);
  return step;
}

}  // namespace cartfolio
