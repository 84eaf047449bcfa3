// The album build over the rows of a picture list.
#pragma once

#include "lists/picture_list.h"
#include "rom/album_build.h"

namespace cartfolio {

// A build request that reads each row of `list` when the build reaches it;
// the list must outlive the build and keep its rows meanwhile (the window
// is busy). The caller sets the viewer, output path and progress.
AlbumBuildRequest AlbumRequestFor(const PictureList& list, const RomOptions& options);

}  // namespace cartfolio
