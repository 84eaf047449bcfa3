#include "rom/write_rom_image.h"

#include "convert/atomic_file.h"

namespace cartfolio {

bool WriteRomImage(std::span<const uint8_t> viewer, const RomOptions& options, std::span<const RomPicture> pictures,
                   const std::string& outputPath, std::string& error) {
  const std::vector<uint8_t> image = ComposeRomImage(viewer, options, pictures, error);
  if (image.empty()) return false;
  return ReplaceFileAtomically(outputPath, image, error);
}

}  // namespace cartfolio
