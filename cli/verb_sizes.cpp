// cartfolio-cli sizes: each picture's bytes in the ROM and the summary, as
// the window's conversion queue shows them.
#include <iostream>

#include "cli/album_args.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "front/list_columns.h"
#include "front/status_texts.h"
#include "lists/size_figures.h"

namespace cartfolio::cli {
namespace {

const std::string kUsage = std::string(
                               "Usage: cartfolio-cli sizes [--list FILE.sld] [PICTURE...] [settings flags]\n\n"
                               "Prints each picture's size in the ROM (picture and thumbnail, as the build\n"
                               "stores them), then the summary: average size and ROM size in bytes and Mbit.\n"
                               "A picture that no longer loads shows 无法读取 and counts 0.\n\n") +
                           kSettingsFlagsUsage;

int RunSizes(const std::vector<std::string>& args) {
  AlbumArgsAccepted accepted;
  accepted.list = true;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  Album album;
  std::vector<std::string> skipped;
  AssembleAlbum(parsed, album, skipped);
  for (const auto& s : skipped) std::cerr << "cartfolio-cli sizes: skipped " << s << "\n";
  if (album.list.empty()) throw UsageError("no pictures to size");
  const Words& words = SourceWords();
  while (const std::optional<size_t> index = album.list.NextToMeasure()) {
    const PictureEntry row = album.list.at(*index);
    const Result<int64_t> romSize = MeasurePicture(row);
    album.list.ApplyMeasurement(row.id, row.settings, romSize);
    std::cout << ColumnText(album.list.at(*index), Column::RomSize, words) << "\t" << row.path << "\n";
    if (!romSize) std::cerr << "cartfolio-cli sizes: " << row.path << ": " << romSize.message() << "\n";
  }
  std::cout << SummaryText(words, Summarize(album.list.entries())) << "\n";
  return 0;
}

const RegisterVerb kRegister({"sizes", "print each picture's ROM size and the ROM total", kUsage, RunSizes});

}  // namespace
}  // namespace cartfolio::cli
