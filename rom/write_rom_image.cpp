/*
 * Composes the whole image in memory first, so a composing error returns before the output path is
 * touched, then replaces the file atomically.
 */
#include "rom/write_rom_image.h"

#include "base/atomic_file.h"

namespace cartfolio {

Status WriteRomImage(std::span<const uint8_t> viewer, const RomOptions& options, std::span<const RomPicture> pictures,
                     const std::string& outputPath) {
  const Result<std::vector<uint8_t>> image = ComposeRomImage(viewer, options, pictures);
  if (!image) return image.error();
  return ReplaceFileAtomically(outputPath, *image);
}

}  // namespace cartfolio
