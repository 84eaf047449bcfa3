/*
 * Makes one album entry from each row's path, store flag and settings; no rows give an empty
 * vector.
 */
#include "lists/album_source.h"

namespace cartfolio {

std::vector<AlbumEntry> AlbumEntriesOf(std::span<const PictureEntry> rows) {
  std::vector<AlbumEntry> entries;
  entries.reserve(rows.size());
  for (const PictureEntry& row : rows) entries.push_back({row.path, row.storeUnchanged, row.settings});
  return entries;
}

}  // namespace cartfolio
