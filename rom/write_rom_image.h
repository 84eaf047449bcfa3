// Writing a ROM image file from the viewer, the options and the streams.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "rom/rom_layout.h"
#include "rom/rom_options.h"

namespace cartfolio {

// Composes the image and replaces `outputPath` with it only once it is
// complete: on failure the path holds what it held before and no temporary
// file remains.
Status WriteRomImage(std::span<const uint8_t> viewer, const RomOptions& options, std::span<const RomPicture> pictures,
                     const std::string& outputPath);

}  // namespace cartfolio
