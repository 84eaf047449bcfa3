// cartfolio-cli inspect: what a ROM image holds, checked against its tables.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "cli/album_title.h"
#include "cli/command_line.h"
#include "cli/language.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "front/words.h"
#include "rom/header_logo.h"
#include "rom/rom_layout.h"
#include "rom/rom_reader.h"

namespace cartfolio::cli {
namespace {

// Loads a ROM through ReadRomFile and prints a summary block, one table row per picture and then
// the reader's warnings, all to stdout. An error from the reader becomes an exception, while its
// warnings are only shown and leave the exit code at 0. RunInspect takes the title and the logo
// state straight from the image bytes and the rest from the parsed contents.
constexpr Message kUsage{
    "Usage: cartfolio-cli inspect ROM.gba\n\n"
    "Prints the ROM's title as the album shows it, whether a password is set, and for\n"
    "each picture its ROM offset, stream length, large-frame mark, JPEG size and thumbnail\n"
    "bytes in the ROM (its stream less the 611-byte prefix every thumbnail shares). Exits 1\n"
    "and says what is wrong when the tables and the file do not agree.\n\n",
    "用法: cartfolio-cli inspect ROM.gba\n\n"
    "输出相册显示的 ROM 标题, 是否设了密码, 以及每幅图片在 ROM 中的偏移, 流的长度, 大画面\n"
    "标记, JPEG 尺寸和缩略图在 ROM 中的字节数 (它的流减去所有缩略图共用的 611 字节开头)。\n"
    "表格和文件不一致时说明哪里不对, 并以 1 退出。\n\n"};

constexpr Message kNeedsOneRom{"needs one ROM.gba", "需要一个 ROM.gba"};
// %1: what is odd about the ROM.
constexpr const char* kWarning = "warning: %1";
constexpr const char* kLogoFilled = "filled";
constexpr const char* kLogoEmpty = "empty (emulators start the image; a console needs build --logo-from)";

int RunInspect(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, {});
  if (line.args.size() != 1) throw UsageError(Say(kNeedsOneRom));
  const std::string& path = line.args[0].value;
  const Result<RomFile> rom = ReadRomFile(path);
  if (!rom) throw std::runtime_error(rom.message());
  const RomContents& contents = rom->contents;
  // A view of the whole fixed-length field, with no search for a terminator; it points into
  // rom->image and is valid only while rom lives.
  const std::string_view titleBytes(reinterpret_cast<const char*>(rom->image.data()) + CARTFOLIO_TITLE_ROM_OFFSET,
                                    CARTFOLIO_TITLE_BYTES);
  // Quiet drops the title block and the table but keeps the warnings.
  if (line.quiet) {
    for (const auto& w : contents.warnings) std::cout << Fill(kWarning, {w}) << "\n";
    return 0;
  }
  std::cout << "title:    " << ShownTitleText(titleBytes) << "\n"
            << "password: " << (contents.passwordSet ? "set" : "none") << "\n"
            << "logo:     " << (LogoAreaFilled(rom->image.data()) ? kLogoFilled : kLogoEmpty) << "\n"
            << "pictures: " << contents.pictures.size() << "\n";
  // A ROM without pictures gets no column heads.
  if (!contents.pictures.empty()) std::cout << "     #  rom offset    length  large  jpeg size  thumbnail\n";
  for (size_t i = 0; i < contents.pictures.size(); ++i) {
    const RomPictureInfo& p = contents.pictures[i];
    // Without a positive width the column shows ? instead of a size such as 240x160.
    const std::string size = p.width > 0 ? std::to_string(p.width) + "x" + std::to_string(p.height) : "?";
    char row[160];
    // Rows count from 1, as extract numbers its files: row 3 is picture_003.jpg. The table's own
    // offset is added to p.offset, so the column counts from the start of the ROM image.
    std::snprintf(row, sizeof row, "%6zu  0x%08X  %8u  %-5s  %-9s  %9u\n", i + 1,
                  static_cast<unsigned>(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + p.offset), p.length,
                  p.largeFrame ? "yes" : "no", size.c_str(), p.thumbnailLength);
    std::cout << row;
  }
  for (const auto& w : contents.warnings) std::cout << Fill(kWarning, {w}) << "\n";
  return 0;
}

const RegisterVerb kRegister({"inspect",
                              {"show the title, password and pictures of a ROM", "显示 ROM 的标题, 密码和图片"},
                              [] { return SayAll({kUsage, kCommonOptionsUsage}); }, RunInspect});

}  // namespace
}  // namespace cartfolio::cli
