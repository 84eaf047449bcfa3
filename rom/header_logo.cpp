#include "rom/header_logo.h"

#include <algorithm>

#include "base/whole_file.h"
#include "rom/rom_layout.h"

namespace cartfolio {

namespace {

// The header ends with its complement byte and two reserved bytes.
constexpr size_t kHeaderBytes = 0xC0;

}  // namespace

Result<HeaderLogo> ReadHeaderLogo(const std::string& path) {
  const Result<std::vector<uint8_t>> front = ReadFileFront(path, kHeaderBytes, FileKind::RegularOnly);
  if (!front) return AboutFile(front.error(), path);
  if (front->size() < kHeaderBytes) {
    return AboutFile(MakeError(path + " is " + std::to_string(front->size()) +
                                   " bytes long, shorter than a cartridge header (192 bytes)",
                               ErrorCode::InvalidInput),
                     path);
  }
  if ((*front)[kHeaderComplementRomOffset] != HeaderComplement(front->data())) {
    return AboutFile(MakeError(path + ": its header's complement byte (0xBD) is wrong, so it is not an image a "
                                      "console starts; its logo area is not taken",
                               ErrorCode::InvalidInput),
                     path);
  }
  if (!LogoAreaFilled(front->data())) {
    return AboutFile(MakeError(path + ": its logo area is empty", ErrorCode::InvalidInput), path);
  }
  HeaderLogo logo{};
  std::copy_n(front->begin() + kLogoRomOffset, kLogoBytes, logo.begin());
  return logo;
}

// Reads bytes 0x04 to 0x9F without a length of its own, so the caller must hand over at least 160
// bytes.
bool LogoAreaFilled(const uint8_t* rom) {
  return std::any_of(rom + kLogoRomOffset, rom + kLogoRomOffset + kLogoBytes, [](uint8_t b) { return b != 0; });
}

}  // namespace cartfolio
