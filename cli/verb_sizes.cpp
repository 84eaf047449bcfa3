// cartfolio-cli sizes: each picture's bytes in the ROM and the summary, as
// the window's conversion queue shows them.
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>

#include "base/ordered_work.h"
#include "cli/album_args.h"
#include "cli/language.h"
#include "cli/summary_line.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "lists/size_figures.h"
#include "rom/album_layout.h"
#include "rom/rom_layout.h"

namespace cartfolio::cli {
namespace {

constexpr Message kUsage{
    "Usage: cartfolio-cli sizes [--list FILE.sld] [settings flags] PICTURE...\n\n"
    "Prints each picture's size in the ROM (picture and thumbnail, as the build stores\n"
    "them) and its path, a tab between, then the ROM's size on a line \"BYTES\tROM total\";\n"
    "the summary (pictures, average size, ROM size in bytes and Mbit) goes to stderr.\n"
    "A row of the list whose picture does not load is left out with a word; a\n"
    "PICTURE that does not load is an error. A settings flag changes the PICTUREs named\n"
    "after it (with --list, PICTUREs may be left out). Exits 1 and names the first\n"
    "picture past the cartridge's limit when the album would not fit, and when no\n"
    "picture is left to size.\n\n",
    "用法: cartfolio-cli sizes [--list FILE.sld] [settings flags] PICTURE...\n\n"
    "输出每幅图片在 ROM 中的大小 (图片加缩略图, 与创建 rom 时相同) 和它的路径, 中间是一个\n"
    "制表符, 然后一行 \"字节数\tROM total\" 给出 ROM 的大小; 摘要 (图片数, 平均大小, ROM 的\n"
    "字节数和 Mbit) 输出到 stderr。列表中无法读取的图片会被略过并给出说明; 命令行给出的\n"
    "图片 (PICTURE) 无法读取则是错误。设置选项改变在它后面给出的图片 (有 --list 时可以不给\n"
    "图片)。相册超出卡带容量时, 给出第一幅超出的图片, 并以 1 退出; 没有可以计算大小的图片时\n"
    "也以 1 退出。\n\n"};

constexpr Message kNoPictures{"no pictures to size", "没有要计算大小的图片"};
// %1: the list file.
constexpr Message kListHoldsNone{"%1 holds no pictures: nothing to size", "%1 中没有图片: 没有要计算大小的图片"};
// %1: the list file; %2: how many of its rows were left out.
constexpr Message kNoRowLoads{"none of the pictures of %1 can be used (%2 left out, each named above)",
                              "%1 中的图片都无法使用 (略过 %2 幅, 上面已逐一列出)"};
// %1: a list row left out, with the reason.
constexpr Message kSkipped{"skipped %1", "已略过 %1"};
// %1: the picture; %2: the cartridge's bytes.
constexpr Message kPastTheCartridge{
    "%1: with this picture the ROM image grows past the %2 bytes of a cartridge; a build would stop here",
    "%1: 加上这幅图片, ROM 映像会超过卡带的 %2 字节; 创建 rom 会在这里停止"};
// The last line of the results: the ROM's bytes, then this.
constexpr const char* kTotalLabel = "ROM total";

// Nothing left to size: a mistake on the command line only when it named
// nothing; a list whose rows were all left out, or that holds none, is a
// failure of the list's (its rows are named above, with their reasons).
[[noreturn]] void NothingToSize(const AlbumArgs& parsed, const std::vector<std::string>& skipped) {
  if (!parsed.list) throw UsageError(Say(kNoPictures));
  if (skipped.empty()) throw std::runtime_error(Say(kListHoldsNone, {*parsed.list}));
  throw std::runtime_error(Say(kNoRowLoads, {*parsed.list, std::to_string(skipped.size())}));
}

int RunSizes(const std::vector<std::string>& args) {
  AlbumArgsAccepted accepted;
  accepted.list = true;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  Album album;
  std::vector<std::string> skipped;
  // Measuring converts every picture: headers are enough to add them, and a
  // picture that does not decode is found by its measuring.
  AssembleAlbum(parsed, album, skipped, ProbeDepth::HeaderOnly);
  for (const std::string& warning : album.listWarnings) std::cerr << "cartfolio-cli sizes: " << warning << "\n";
  if (album.list.empty()) {
    for (const auto& s : skipped) std::cerr << "cartfolio-cli sizes: " << Say(kSkipped, {s}) << "\n";
    NothingToSize(parsed, skipped);
  }

  // Several pictures at once, taken in list order. A picture named on the
  // command line must load; a row of the list that does not is left out
  // with a word, as when the list is read.
  const std::vector<PictureEntry> rows(album.list.entries().begin(), album.list.entries().end());
  RunInOrder(
      rows.size(), WorkWidth(), [](size_t) { return true; }, [&rows](size_t i) { return MeasurePicture(rows[i]); },
      [&](size_t i, const Result<int64_t>& size) {
        if (size.ok()) {
          album.list.ApplyMeasurement(rows[i].id, rows[i].settings, size);
        } else if (i >= album.listRows) {
          throw std::runtime_error(album.typedPaths[i - album.listRows] + ": " + size.message());
        } else {
          skipped.push_back(rows[i].path + ": " + size.message());
        }
        return true;
      });
  for (size_t i = album.list.size(); i-- > 0;) {
    if (album.list.at(i).sizeState != SizeState::Measured) album.list.Remove(i);
  }
  for (const auto& s : skipped) std::cerr << "cartfolio-cli sizes: " << Say(kSkipped, {s}) << "\n";
  if (album.list.empty()) NothingToSize(parsed, skipped);

  std::vector<int64_t> romSizes;
  for (const PictureEntry& row : album.list.entries()) romSizes.push_back(row.romSize);
  if (!parsed.quiet) {
    for (const PictureEntry& row : album.list.entries()) std::cout << row.romSize << "\t" << row.path << "\n";
    std::cout << Summarize(romSizes).romBytes << "\t" << kTotalLabel << "\n" << std::flush;
    std::cerr << SummaryLine(album.list.entries(), romSizes) << "\n";
  }
  // Counted as the build counts it.
  if (const std::optional<size_t> past = FirstPicturePastTheCartridge(romSizes)) {
    std::cerr << "cartfolio-cli sizes: "
              << Say(kPastTheCartridge,
                          {album.list.at(*past).path, std::to_string(CARTFOLIO_MAX_ROM_IMAGE_BYTES)})
              << "\n";
    return 1;
  }
  return 0;
}

const RegisterVerb kRegister({"sizes",
                              {"print each picture's ROM size and the ROM total",
                               "输出每幅图片在 ROM 中的大小和 ROM 的总大小"},
                              [] {
                                return SayAll({kUsage, kSettingsFlagsUsage, kCommonOptionsUsage});
                              },
                              RunSizes});

}  // namespace
}  // namespace cartfolio::cli
