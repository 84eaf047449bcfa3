// cartfolio-cli inspect: what a ROM image holds, checked against its tables.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "rom/rom_layout.h"
#include "rom/rom_reader.h"

namespace cartfolio::cli {
namespace {

const char* const kUsage =
    "Usage: cartfolio-cli inspect ROM.gba\n\n"
    "Prints the ROM's title, whether a password is set, and for each picture its ROM offset,\n"
    "stream length, large-frame mark, JPEG size and thumbnail bytes in the ROM (its stream\n"
    "less the 611-byte prefix every thumbnail shares). Exits 1 and says what\n"
    "is wrong when the tables and the file do not agree.\n";

int RunInspect(const std::vector<std::string>& args) {
  if (args.size() != 1) throw UsageError("needs one ROM.gba");
  const std::string& path = args[0];
  const Result<RomFile> rom = ReadRomFile(path);
  if (!rom) throw std::runtime_error(rom.message());
  const RomContents& contents = rom->contents;
  std::string title;
  for (const char c : contents.title) {
    if (c >= 0x20 && c < 0x7F) {
      title += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      title += hex;
    }
  }
  std::cout << "title:    \"" << title << "\"\n"
            << "password: " << (contents.passwordSet ? "set" : "none") << "\n"
            << "pictures: " << contents.pictures.size() << "\n";
  if (!contents.pictures.empty()) std::cout << "     #  rom offset    length  large  jpeg size  thumbnail\n";
  for (size_t i = 0; i < contents.pictures.size(); ++i) {
    const RomPictureInfo& p = contents.pictures[i];
    const std::string size = p.width > 0 ? std::to_string(p.width) + "x" + std::to_string(p.height) : "?";
    char line[160];
    std::snprintf(line, sizeof line, "%6zu  0x%08X  %8u  %-5s  %-9s  %9u\n", i + 1,
                  static_cast<unsigned>(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + p.offset), p.length,
                  p.largeFrame ? "yes" : "no", size.c_str(), p.thumbnailLength);
    std::cout << line;
  }
  for (const auto& w : contents.warnings) std::cout << "warning: " << w << "\n";
  return 0;
}

const RegisterVerb kRegister({"inspect", "show the title, password and pictures of a ROM", kUsage, RunInspect});

}  // namespace
}  // namespace cartfolio::cli
