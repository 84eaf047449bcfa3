// The seven columns of the picture list, as the window and the command-line
// program show a row.
#pragma once

#include <array>
#include <string>

#include "lists/picture_list.h"

namespace cartfolio {

struct Words;

enum class Column {
  Path,        // the full path
  FileSize,    // the file's length in bytes
  SourceSize,  // "%dx%d" of the source
  Target,      // "%dx%d" of the converted picture
  Format,      // "jpg", "png"...
  StoreStatus, // stored as it is, or converted
  RomSize,     // bytes in the ROM, or the size mark while unknown
};
inline constexpr int kColumnCount = 7;

// The list view's column widths in pixels, in column order.
inline constexpr std::array<int, kColumnCount> kColumnWidths = {280, 60, 60, 60, 50, 65, 60};

// The one formatting of a row's cell.
std::string ColumnText(const PictureEntry& row, Column column, const Words& words);

}  // namespace cartfolio
