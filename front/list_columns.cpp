/*
 * Turns one cell of the picture list into text: figures become plain decimals, while the wording
 * of states comes from the caller's Words, so no language is fixed here.
 */
#include "front/list_columns.h"

#include "front/words.h"

namespace cartfolio {

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::string ColumnText(const PictureEntry& row, Column column, const Words& words) {
  switch (column) {
    case Column::Path:
      return row.path;
    case Column::FileSize:
      return std::to_string(row.fileSize);
    case Column::SourceSize:
      return SizeText(row.sourceWidth, row.sourceHeight);
    case Column::Target:
      return SizeText(row.target.width, row.target.height);
    case Column::Format:
      return std::string(FormatName(row.format));
    case Column::StoreStatus:
      return row.storeUnchanged ? words.storedAsIs : words.convert;
    case Column::RomSize:
      switch (row.sizeState) {
        case SizeState::NotMeasured: return words.sizeMark;
        case SizeState::Measured: return std::to_string(row.romSize);
        case SizeState::Unreadable: return words.unreadable;
      }
  }
  // Reached by a Column or SizeState value that has no case above, RomSize being the last case;
  // the cell is then empty.
  return {};
}

}  // namespace cartfolio
