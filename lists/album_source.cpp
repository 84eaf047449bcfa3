#include "lists/album_source.h"

namespace cartfolio {

AlbumBuildRequest AlbumRequestFor(const PictureList& list, const RomOptions& options) {
  AlbumBuildRequest request;
  request.rows = list.RowCount();
  request.options = options;
  request.entryAt = [&list](size_t row) {
    AlbumEntry entry;
    entry.path = list.Text(row, kColumnPath);
    entry.storeUnchanged = list.StoredAsIs(row);
    entry.settings = list.Settings(row);
    return entry;
  };
  return request;
}

}  // namespace cartfolio
