// cartfolio-cli build: the album build from a list file and pictures.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include "cli/album_args.h"
#include "cli/album_title.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "front/status_texts.h"
#include "lists/album_source.h"
#include "lists/size_figures.h"

namespace cartfolio::cli {
namespace {

const std::string kUsage = std::string(
                               "Usage: cartfolio-cli build -o OUT [--list FILE.sld] [--title T] [--password P]\n"
                               "                           [--viewer main.bin] [settings flags] PICTURE...\n\n"
                               "Builds a GBA ROM (\".gba\" is appended unless OUT ends in it). The rows of the list\n"
                               "keep their saved settings and its header gives the defaults; a settings flag changes\n"
                               "the defaults of the PICTUREs named after it, so settings come before the pictures\n"
                               "they apply to (with --list, PICTUREs may be left out). --title replaces the ROM\n"
                               "title, --password switches the password on. The viewer is main.bin beside this\n"
                               "program unless --viewer names another. On any failure nothing is written.\n\n") +
                           kTitleUsage + kPasswordUsage + kSettingsFlagsUsage;

// One line redrawn in place on a terminal; plain status lines otherwise.
class ProgressDisplay {
 public:
  ProgressDisplay() : terminal_(::isatty(STDERR_FILENO) == 1) {}
  ~ProgressDisplay() { Finish(); }

  void Show(const BuildProgress& p) {
    if (!terminal_) {
      std::cerr << BuildProgressText(SourceWords(), p) << "\n";
      return;
    }
    constexpr int kWidth = 30;
    const int filled = p.percent * kWidth / 100;
    std::string name = p.writing ? std::string("writing ROM") : p.path.substr(p.path.rfind('/') + 1);
    if (name.size() > 40) name = "..." + name.substr(name.size() - 37);
    char head[64];
    std::snprintf(head, sizeof head, "\r[%s%s] %3d%% ", std::string(static_cast<size_t>(filled), '#').c_str(),
                  std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), p.percent);
    std::cerr << head << name << "\x1b[K" << std::flush;
    drawn_ = true;
  }

  void Finish() {
    if (drawn_) std::cerr << "\r\x1b[K" << std::flush;
    drawn_ = false;
  }

 private:
  bool terminal_;
  bool drawn_ = false;
};

int RunBuild(const std::vector<std::string>& args) {
  AlbumArgsAccepted accepted;
  accepted.output = accepted.list = accepted.title = accepted.password = accepted.viewer = true;
  Album album;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  if (!parsed.output) throw UsageError("-o OUT is required");
  if (parsed.title) {
    if (const auto warning = TitleChangeWarning(*parsed.title)) std::cerr << "cartfolio-cli build: " << *warning << "\n";
  }
  std::vector<std::string> skipped;
  // The build converts every picture and stops at a damaged one, so the
  // headers are enough here: each picture is decoded once.
  AssembleAlbum(parsed, album, skipped, ProbeDepth::HeaderOnly);
  if (!skipped.empty()) {
    for (const auto& s : skipped) std::cerr << "cartfolio-cli build: " << s << "\n";
    std::cerr << "cartfolio-cli build: the list names pictures that cannot be added; nothing was built\n";
    return 1;
  }
  if (album.list.empty()) throw UsageError("no pictures to build");

  AlbumBuildRequest request;
  request.entries = AlbumEntriesOf(album.list.entries());
  request.options = album.options;
  request.outputPath = *parsed.output;
  if (parsed.viewer) request.viewerPath = *parsed.viewer;
  ProgressDisplay display;
  request.progress = [&display](const BuildProgress& p) {
    display.Show(p);
    return true;
  };
  const Result<BuiltAlbum> result = BuildAlbum(request);
  display.Finish();
  if (!result) throw std::runtime_error(result.message());
  std::cout << result->outputPath << ": " << result->romSizes.size() << " pictures, " << result->imageBytes
            << " bytes\n"
            << SummaryText(SourceWords(), Summarize(result->romSizes)) << "\n";
  return 0;
}

const RegisterVerb kRegister({"build", "build a GBA ROM from a picture list and pictures", kUsage, RunBuild});

}  // namespace
}  // namespace cartfolio::cli
