// The cartridge header's logo area. A real console starts an image only
// when this area holds the logo it expects; our viewer leaves it empty (we
// ship no third-party logo data), so an owner of a ROM image that starts on
// the console can have its logo area copied into the album.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/result.h"

namespace cartfolio {

inline constexpr size_t kLogoRomOffset = 0x04;
inline constexpr size_t kLogoBytes = 156;
using HeaderLogo = std::array<uint8_t, kLogoBytes>;

// The logo area of the ROM image at `path`. Refused (with the reason) when
// the file is shorter than a cartridge header or its own header complement
// byte is wrong: such an image is no proof that its logo area is one a
// console accepts.
Result<HeaderLogo> ReadHeaderLogo(const std::string& path);

// Whether a ROM image's logo area holds anything but zeros.
bool LogoAreaFilled(const uint8_t* rom);

}  // namespace cartfolio
