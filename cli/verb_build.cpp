// cartfolio-cli build: the album build from a list file and pictures.
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include "cli/album_args.h"
#include "cli/album_title.h"
#include "cli/fill_text.h"
#include "cli/progress_line.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "front/status_texts.h"
#include "lists/album_source.h"
#include "lists/size_figures.h"

namespace cartfolio::cli {
namespace {

const std::string kUsage = std::string(
                               "Usage: cartfolio-cli build -o OUT [--list FILE.sld] [--title T] [--password P]\n"
                               "                           [--viewer main.bin] [--logo-from IMAGE.gba]\n"
                               "                           [settings flags] PICTURE...\n\n"
                               "Builds a GBA ROM (\".gba\" is appended unless OUT ends in it). The rows of the list\n"
                               "keep their saved settings and its header gives the defaults; a settings flag changes\n"
                               "the defaults of the PICTUREs named after it, so settings come before the pictures\n"
                               "they apply to (with --list, PICTUREs may be left out). --title replaces the ROM\n"
                               "title, --password switches the password on. The viewer is main.bin beside this\n"
                               "program unless --viewer names another. On any failure nothing is written.\n"
                               "--logo-from copies the header's logo area from a ROM image you own that starts on\n"
                               "a console (its header must check); the album's own is empty, which emulators\n"
                               "accept and consoles do not.\n\n") +
                           kTitleUsage + kPasswordUsage + kSettingsFlagsUsage + kCommonOptionsUsage;

constexpr const char* kOutputRequired = "-o OUT is required";
constexpr const char* kNoPictures = "no pictures to build";
constexpr const char* kListRowsMissing = "the list names pictures that cannot be added; nothing was built";
// {1}: the ROM file; {2}: its pictures; {3}: its bytes.
constexpr const char* kBuilt = "{1}: {2}, {3} bytes";
constexpr const char* kOnePicture = "picture";
constexpr const char* kPictures = "pictures";

// One line redrawn in place on a terminal; plain status lines otherwise;
// nothing when quiet.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(bool quiet) : quiet_(quiet), terminal_(::isatty(STDERR_FILENO) == 1) {}
  ~ProgressDisplay() { Finish(); }

  void Show(const BuildProgress& p) {
    if (quiet_) return;
    if (!terminal_) {
      std::cerr << BuildProgressText(SourceWords(), p) << "\n";
      return;
    }
    // Asked each time: the terminal may be resized while the build runs.
    std::cerr << "\r" << ProgressLine(p, TerminalColumns(STDERR_FILENO)) << "\x1b[K" << std::flush;
    drawn_ = true;
  }

  void Finish() {
    if (drawn_) std::cerr << "\r\x1b[K" << std::flush;
    drawn_ = false;
  }

 private:
  bool quiet_;
  bool terminal_;
  bool drawn_ = false;
};

int RunBuild(const std::vector<std::string>& args) {
  AlbumArgsAccepted accepted;
  accepted.output = accepted.list = accepted.title = accepted.password = accepted.viewer = accepted.logoFrom = true;
  Album album;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  if (!parsed.output) throw UsageError(kOutputRequired);
  if (parsed.title) {
    if (const auto warning = TitleChangeWarning(*parsed.title)) std::cerr << "cartfolio-cli build: " << *warning << "\n";
  }
  std::vector<std::string> skipped;
  // The build converts every picture and stops at a damaged one, so the
  // headers are enough here: each picture is decoded once.
  AssembleAlbum(parsed, album, skipped, ProbeDepth::HeaderOnly);
  if (!skipped.empty()) {
    for (const auto& s : skipped) std::cerr << "cartfolio-cli build: " << s << "\n";
    std::cerr << "cartfolio-cli build: " << kListRowsMissing << "\n";
    return 1;
  }
  if (album.list.empty()) throw UsageError(kNoPictures);

  AlbumBuildRequest request;
  request.entries = AlbumEntriesOf(album.list.entries());
  request.options = album.options;
  request.outputPath = *parsed.output;
  if (parsed.viewer) request.viewerPath = *parsed.viewer;
  if (parsed.list) request.otherInputs.push_back(*parsed.list);
  if (parsed.logoFrom) request.otherInputs.push_back(*parsed.logoFrom);
  ProgressDisplay display(parsed.quiet);
  request.progress = [&display](const BuildProgress& p) {
    display.Show(p);
    return true;
  };
  const Result<BuiltAlbum> result = BuildAlbum(request);
  display.Finish();
  if (!result) throw std::runtime_error(result.message());
  if (parsed.quiet) return 0;
  std::cout << FillText(kBuilt, {result->outputPath, CountOf(result->romSizes.size(), kOnePicture, kPictures),
                                 std::to_string(result->imageBytes)})
            << "\n"
            << SummaryText(SourceWords(), Summarize(result->romSizes)) << "\n";
  return 0;
}

const RegisterVerb kRegister({"build", "build a GBA ROM from a picture list and pictures", kUsage, RunBuild});

}  // namespace
}  // namespace cartfolio::cli
