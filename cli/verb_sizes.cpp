// cartfolio-cli sizes: each picture's bytes in the ROM and the summary, as
// the window's conversion queue shows them.
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>

#include "cli/album_args.h"
#include "cli/fill_text.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "convert/ordered_work.h"
#include "front/list_columns.h"
#include "front/status_texts.h"
#include "lists/size_figures.h"
#include "rom/album_layout.h"
#include "rom/rom_layout.h"

namespace cartfolio::cli {
namespace {

const std::string kUsage = std::string(
                               "Usage: cartfolio-cli sizes [--list FILE.sld] [settings flags] PICTURE...\n\n"
                               "Prints each picture's size in the ROM (picture and thumbnail, as the build\n"
                               "stores them), then the summary: average size and ROM size in bytes and Mbit.\n"
                               "A row of the list whose picture does not load is left out with a word; a\n"
                               "PICTURE that does not load is an error. A settings flag changes the PICTUREs named\n"
                               "after it (with --list, PICTUREs may be left out). Exits 1 and names the first\n"
                               "picture past the cartridge's limit when the album would not fit.\n\n") +
                           kSettingsFlagsUsage + kCommonOptionsUsage;

constexpr const char* kNoPictures = "no pictures to size";
// {1}: a list row left out, with the reason.
constexpr const char* kSkipped = "skipped {1}";

// {1}: the picture; {2}: the cartridge's bytes.
constexpr const char* kPastTheCartridge =
    "{1}: with this picture the ROM image grows past the {2} bytes of a cartridge; a build would stop here";

// The first row with which the image grows past the cartridge, counted as
// the build counts it; none when the whole album fits.
std::optional<size_t> FirstRowPastTheCartridge(std::span<const PictureEntry> rows) {
  uint64_t imageBytes = kRomFixedBytes;
  for (size_t i = 0; i < rows.size(); ++i) {
    imageBytes += static_cast<uint64_t>(rows[i].romSize);
    if (imageBytes > CARTFOLIO_MAX_ROM_IMAGE_BYTES) return i;
  }
  return std::nullopt;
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
  if (album.list.empty()) {
    for (const auto& s : skipped) std::cerr << "cartfolio-cli sizes: " << FillText(kSkipped, {s}) << "\n";
    throw UsageError(kNoPictures);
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
  for (const auto& s : skipped) std::cerr << "cartfolio-cli sizes: " << FillText(kSkipped, {s}) << "\n";
  if (album.list.empty()) throw UsageError(kNoPictures);

  const Words& words = SourceWords();
  if (!parsed.quiet) {
    for (const PictureEntry& row : album.list.entries()) {
      std::cout << ColumnText(row, Column::RomSize, words) << "\t" << row.path << "\n";
    }
    std::cout << SummaryText(words, Summarize(album.list.entries())) << "\n";
  }
  if (const std::optional<size_t> past = FirstRowPastTheCartridge(album.list.entries())) {
    std::cerr << "cartfolio-cli sizes: "
              << FillText(kPastTheCartridge,
                          {album.list.at(*past).path, std::to_string(CARTFOLIO_MAX_ROM_IMAGE_BYTES)})
              << "\n";
    return 1;
  }
  return 0;
}

const RegisterVerb kRegister({"sizes", "print each picture's ROM size and the ROM total", kUsage, RunSizes});

}  // namespace
}  // namespace cartfolio::cli
