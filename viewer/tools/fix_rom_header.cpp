// Turns the linked viewer image into main.bin: fills the cartridge header
// fields that the console and emulators read (game code, maker code, the
// fixed byte 0x96, the complement check) and refuses an image that would not
// leave room for the picture tables. The title stays zero so that the album
// build's title is all that shows; the logo area stays zero too.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "base/whole_file.h"
#include "rom/rom_layout.h"

namespace {

constexpr size_t kHeaderEnd = 0xC0;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || std::strlen(argv[3]) != 4 || std::strlen(argv[4]) != 2) {
    std::fprintf(stderr, "usage: %s IN.bin OUT.bin GAMECODE(4) MAKER(2)\n", argv[0]);
    return 2;
  }
  // The viewer may take the ROM up to the picture table: the read refuses a
  // larger image.
  auto image = cartfolio::ReadWholeFile(argv[1], CARTFOLIO_PICTURE_TABLE_ROM_OFFSET);
  if (!image) {
    std::fprintf(stderr, "%s\n", image.message().c_str());
    return 1;
  }
  std::vector<uint8_t>& rom = *image;
  if (rom.size() < kHeaderEnd) {
    std::fprintf(stderr, "%s: %zu bytes, too short for a cartridge header\n", argv[1], rom.size());
    return 1;
  }
  std::memcpy(&rom[0xAC], argv[3], 4);
  std::memcpy(&rom[0xB0], argv[4], 2);
  rom[0xB2] = 0x96;  // fixed value the console requires
  rom[0xB3] = 0;     // main unit
  rom[0xB4] = 0;     // device type
  rom[0xBC] = 0;     // version
  rom[cartfolio::kHeaderComplementRomOffset] = cartfolio::HeaderComplement(rom.data());

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("main.bin: %zu bytes of %u allowed\n", rom.size(), CARTFOLIO_PICTURE_TABLE_ROM_OFFSET);
  return 0;
}
