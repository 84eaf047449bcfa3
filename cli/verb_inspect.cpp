// cartfolio-cli inspect: what a ROM image holds, checked against its tables.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "cli/album_title.h"
#include "cli/command_line.h"
#include "cli/fill_text.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "rom/header_logo.h"
#include "rom/rom_layout.h"
#include "rom/rom_reader.h"

namespace cartfolio::cli {
namespace {

const char* const kUsage =
    "Usage: cartfolio-cli inspect ROM.gba\n\n"
    "Prints the ROM's title as the album shows it, whether a password is set, and for\n"
    "each picture its ROM offset, stream length, large-frame mark, JPEG size and thumbnail\n"
    "bytes in the ROM (its stream less the 611-byte prefix every thumbnail shares). Exits 1\n"
    "and says what is wrong when the tables and the file do not agree.\n\n";

constexpr const char* kNeedsOneRom = "needs one ROM.gba";
// {1}: what is odd about the ROM.
constexpr const char* kWarning = "warning: {1}";
constexpr const char* kLogoFilled = "filled";
constexpr const char* kLogoEmpty = "empty (emulators start the image; a console needs build --logo-from)";

int RunInspect(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, {});
  if (line.args.size() != 1) throw UsageError(kNeedsOneRom);
  const std::string& path = line.args[0].value;
  const Result<RomFile> rom = ReadRomFile(path);
  if (!rom) throw std::runtime_error(rom.message());
  const RomContents& contents = rom->contents;
  const std::string_view titleBytes(reinterpret_cast<const char*>(rom->image.data()) + CARTFOLIO_TITLE_ROM_OFFSET,
                                    CARTFOLIO_TITLE_BYTES);
  if (line.quiet) {
    for (const auto& w : contents.warnings) std::cout << FillText(kWarning, {w}) << "\n";
    return 0;
  }
  std::cout << "title:    " << ShownTitleText(titleBytes) << "\n"
            << "password: " << (contents.passwordSet ? "set" : "none") << "\n"
            << "logo:     " << (LogoAreaFilled(rom->image.data()) ? kLogoFilled : kLogoEmpty) << "\n"
            << "pictures: " << contents.pictures.size() << "\n";
  if (!contents.pictures.empty()) std::cout << "     #  rom offset    length  large  jpeg size  thumbnail\n";
  for (size_t i = 0; i < contents.pictures.size(); ++i) {
    const RomPictureInfo& p = contents.pictures[i];
    const std::string size = p.width > 0 ? std::to_string(p.width) + "x" + std::to_string(p.height) : "?";
    char row[160];
    std::snprintf(row, sizeof row, "%6zu  0x%08X  %8u  %-5s  %-9s  %9u\n", i + 1,
                  static_cast<unsigned>(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + p.offset), p.length,
                  p.largeFrame ? "yes" : "no", size.c_str(), p.thumbnailLength);
    std::cout << row;
  }
  for (const auto& w : contents.warnings) std::cout << FillText(kWarning, {w}) << "\n";
  return 0;
}

const RegisterVerb kRegister({"inspect", "show the title, password and pictures of a ROM",
                              std::string(kUsage) + kCommonOptionsUsage, RunInspect});

}  // namespace
}  // namespace cartfolio::cli
