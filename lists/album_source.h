// The album build's snapshot of a picture list.
#pragma once

#include <span>
#include <vector>

#include "lists/picture_list.h"
#include "rom/album_build.h"

namespace cartfolio {

// What the build needs of each row, copied, in list order.
std::vector<AlbumEntry> AlbumEntriesOf(std::span<const PictureEntry> rows);

}  // namespace cartfolio
