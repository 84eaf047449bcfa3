// cartfolio-cli probe: what the loader makes of picture files.
#include <sys/stat.h>

#include <iostream>
#include <optional>
#include <sstream>

#include "cli/command_line.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "convert/picture_loader.h"
#include "convert/picture_orientation.h"

namespace cartfolio::cli {
namespace {

constexpr Message kNeedsFiles{"needs at least one FILE", "至少需要一个文件 (FILE)"};
constexpr Message kUsage{
    "Usage: cartfolio-cli probe FILE...\n\n"
    "Prints for each file its format name, its size in bytes, its width x height\n"
    "and whether it loads. Exits non-zero when any file does not load. A pipe is\n"
    "read once; its size is the bytes read, or \"-\" when it was refused unread.\n\n",
    "用法: cartfolio-cli probe FILE...\n\n"
    "对每个文件输出格式名称, 字节数, 宽 x 高, 以及能否读取。有文件无法读取时以非零值退出。\n"
    "管道只读一次; 它的大小是读到的字节数, 没有读完就被拒绝时为 \"-\"。\n\n"};

// The file read once and loaded; its size is the bytes read, or, when the
// read was refused, the size of a regular file (nothing for a stream).
struct Probed {
  LoadResult loaded;
  std::optional<uint64_t> bytes;
};

Probed ProbeFile(const std::string& path) {
  Probed probed;
  const Result<std::vector<uint8_t>> read = ReadPictureFile(path);
  if (read) {
    probed.bytes = read->size();
    probed.loaded = LoadPicture(read->data(), read->size());
    return probed;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) probed.bytes = static_cast<uint64_t>(st.st_size);
  probed.loaded.status = read.error();
  return probed;
}

std::string SizeText(const std::optional<uint64_t>& bytes) {
  return bytes ? std::to_string(*bytes) + " bytes" : std::string("-");
}

int RunProbe(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, {});
  if (line.args.empty()) throw UsageError(Say(kNeedsFiles));
  // Quiet, only the files that do not load are named, on stderr.
  std::ostringstream discarded;
  std::ostream& out = line.quiet ? discarded : std::cout;
  int failures = 0;
  for (const CommandLineArg& file : line.args) {
    const std::string& path = file.value;
    const Probed probed = ProbeFile(path);
    const LoadResult& loaded = probed.loaded;
    if (!loaded.ok()) {
      ++failures;
      out << path << "\t" << FormatName(loaded.format) << "\t" << SizeText(probed.bytes) << "\t-\tdoes not load\n";
      std::cerr << "cartfolio-cli probe: " << path << ": " << loaded.message() << "\n";
      continue;
    }
    out << path << "\t" << FormatName(loaded.format) << "\t" << SizeText(probed.bytes) << "\t"
              << loaded.picture.Width() << "x" << loaded.picture.Height() << "\tloads";
    // The size above is the picture's turned upright.
    if (loaded.orientation != 1) {
      out << "\torientation " << loaded.orientation << " (" << OrientationWords(loaded.orientation) << ")";
    }
    out << "\n";
  }
  return failures == 0 ? 0 : 1;
}

const RegisterVerb kProbe({"probe",
                           {"show format, size and dimensions of picture files", "显示图片文件的格式, 大小和尺寸"},
                           [] { return SayAll({kUsage, kCommonOptionsUsage}); }, RunProbe});

}  // namespace
}  // namespace cartfolio::cli
