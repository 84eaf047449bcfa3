// cartfolio-cli build: the album build from a list file and pictures.
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include "cli/album_args.h"
#include "cli/album_title.h"
#include "cli/language.h"
#include "cli/progress_line.h"
#include "cli/summary_line.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "front/status_texts.h"
#include "lists/album_source.h"

namespace cartfolio::cli {
namespace {

constexpr Message kUsage{
    "Usage: cartfolio-cli build -o OUT [--list FILE.sld] [--title T] [--password P]\n"
    "                           [--viewer main.bin] [--logo-from IMAGE.gba]\n"
    "                           [settings flags] PICTURE...\n\n"
    "Builds a GBA ROM (\".gba\" is appended unless OUT ends in it). The rows of the list\n"
    "keep their saved settings and its header gives the defaults; a settings flag changes\n"
    "the defaults of the PICTUREs named after it, so settings come before the pictures\n"
    "they apply to (with --list, PICTUREs may be left out). --title replaces the ROM\n"
    "title, --password switches the password on. The viewer is the main.bin installed\n"
    "with this program unless --viewer names another. On any failure nothing is written.\n"
    "--logo-from copies the header's logo area from a ROM image you own that starts on\n"
    "a console (its header must check); the album's own is empty, which emulators\n"
    "accept and consoles do not. Progress and the summary go to stderr.\n\n",
    "用法: cartfolio-cli build -o OUT [--list FILE.sld] [--title T] [--password P]\n"
    "                          [--viewer main.bin] [--logo-from IMAGE.gba]\n"
    "                          [settings flags] PICTURE...\n\n"
    "创建 GBA rom (OUT 不以 \".gba\" 结尾时加上 \".gba\")。列表中的图片保留各自保存的设置,\n"
    "列表的开头给出默认设置; 设置选项改变在它后面给出的图片 (PICTURE) 的默认设置,\n"
    "所以设置要写在它所用于的图片前面 (有 --list 时可以不给图片)。--title 替换 ROM 的\n"
    "标题, --password 打开密码。浏览程序是与本程序一起安装的 main.bin, 除非 --viewer\n"
    "指定另一个。任何失败都不会写入文件。\n"
    "--logo-from 从一个您自己的、能在主机上启动的 ROM 映像复制文件头的标志区 (它的文件头\n"
    "必须正确); 相册自己的标志区是空的, 模拟器接受, 主机不接受。进度和摘要输出到 stderr。\n\n"};

constexpr Message kOutputRequired{"-o OUT is required", "必须给出 -o OUT"};
constexpr Message kNoPictures{"no pictures to build", "没有可以做成 rom 的图片"};
// %1: the list file.
constexpr Message kListHoldsNone{"%1 holds no pictures: nothing to build", "%1 中没有图片: 没有可以做成 rom 的图片"};
constexpr Message kListRowsMissing{"the list names pictures that cannot be added; nothing was built",
                                   "列表中有无法加入的图片; 没有创建 rom"};
// %1: the ROM file; %2: the summary line.
constexpr Message kBuilt{"built %1: %2", "已做好 %1: %2"};
// The same on the terminal's one line.
constexpr Message kWritingRomShort{"writing ROM", "写入 Rom"};

// One line redrawn in place on a terminal; plain status lines otherwise;
// nothing when quiet.
class ProgressDisplay {
 public:
  // Tests stderr, the stream the progress goes to, so redirecting stdout keeps the redrawn line
  // while sending stderr to a file gives plain lines.
  explicit ProgressDisplay(bool quiet) : quiet_(quiet), terminal_(::isatty(STDERR_FILENO) == 1) {}
  // Clears a drawn bar when an exception leaves RunBuild before its own call to Finish.
  ~ProgressDisplay() { Finish(); }

  // On a terminal, "\r" returns to the start of the line and the escape after the text erases what
  // a longer earlier line left behind.
  void Show(const BuildProgress& p) {
    if (quiet_) return;
    if (!terminal_) {
      // The window's status texts, a line each.
      std::cerr << BuildProgressText(FrontWords(), p) << "\n";
      return;
    }
    // Asked each time: the terminal may be resized while the build runs.
    std::cerr << "\r" << ProgressLine(p, TerminalColumns(STDERR_FILENO), Say(kWritingRomShort)) << "\x1b[K" << std::flush;
    drawn_ = true;
  }

  // Resetting drawn_ makes a second call write nothing, so the destructor does not disturb text
  // printed after RunBuild's own call.
  void Finish() {
    if (drawn_) std::cerr << "\r\x1b[K" << std::flush;
    drawn_ = false;
  }

 private:
  bool quiet_;
  bool terminal_;
  bool drawn_ = false;
};

// Parses the arguments, assembles the album, builds it and reports. Failures leave as exceptions
// for RunVerb to print, UsageError exiting with 2 and others with 1. Skipped entries return 1
// directly, because their messages are already printed here.
int RunBuild(const std::vector<std::string>& args) {
  AlbumArgsAccepted accepted;
  accepted.output = accepted.list = accepted.title = accepted.password = accepted.viewer = accepted.logoFrom = true;
  Album album;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  // Checked before AssembleAlbum, so a missing -o is reported before that work starts.
  if (!parsed.output) throw UsageError(Say(kOutputRequired));
  if (parsed.title) {
    // Only a warning: the build goes on, and --quiet does not hide it.
    if (const auto warning = TitleChangeWarning(*parsed.title)) std::cerr << "cartfolio-cli build: " << *warning << "\n";
  }
  std::vector<std::string> skipped;
  // The build converts every picture and stops at a damaged one, so the
  // headers are enough here: each picture is decoded once.
  AssembleAlbum(parsed, album, skipped, ProbeDepth::HeaderOnly);
  for (const std::string& warning : album.listWarnings) std::cerr << "cartfolio-cli build: " << warning << "\n";
  // A single skipped entry ends the run before BuildAlbum is called, once the messages for all of
  // them are printed.
  if (!skipped.empty()) {
    for (const auto& s : skipped) std::cerr << "cartfolio-cli build: " << s << "\n";
    std::cerr << "cartfolio-cli build: " << Say(kListRowsMissing) << "\n";
    return 1;
  }
  // Reached only when nothing was skipped. With --list this is a plain failure and exits with 1;
  // without it the command line itself is short of pictures, a usage error that exits with 2.
  if (album.list.empty()) {
    // The command line named a list: it is the list that holds nothing.
    if (parsed.list) throw std::runtime_error(Say(kListHoldsNone, {*parsed.list}));
    throw UsageError(Say(kNoPictures));
  }

  AlbumBuildRequest request;
  request.entries = AlbumEntriesOf(album.list.entries());
  request.options = album.options;
  request.outputPath = *parsed.output;
  if (parsed.viewer) request.viewerPath = *parsed.viewer;
  if (parsed.list) request.otherInputs.push_back(*parsed.list);
  if (parsed.logoFrom) request.otherInputs.push_back(*parsed.logoFrom);
  // Must outlive the BuildAlbum call, because the progress callback holds it by reference.
  ProgressDisplay display(parsed.quiet);
  request.progress = [&display](const BuildProgress& p) {
    display.Show(p);
    return true;
  };
  const Result<BuiltAlbum> result = BuildAlbum(request);
  // Has to come before the error or the summary is printed, or that text would start on the line
  // the bar still occupies.
  display.Finish();
  // BuildAlbum reports failure in its result; throwing hands the message to RunVerb, which adds
  // the verb's name and exits with 1.
  if (!result) throw std::runtime_error(result.message());
  // Quiet drops the progress and this summary, while the warnings above are printed regardless.
  if (parsed.quiet) return 0;
  std::cerr << Say(kBuilt, {result->outputPath, SummaryLine(album.list.entries(), result->romSizes)}) << "\n";
  return 0;
}

const RegisterVerb kRegister({"build",
                              {"build a GBA ROM from a picture list and pictures", "用图片列表和图片创建 GBA rom"},
                              [] {
                                // Put together when help is asked for, so registering the verb
                                // neither reads the environment nor depends on the usage texts of
                                // other source files being initialised.
                                return SayAll({kUsage, kTitleUsage, kPasswordUsage, kSettingsFlagsUsage, kCommonOptionsUsage});
                              },
                              RunBuild});

}  // namespace
}  // namespace cartfolio::cli
