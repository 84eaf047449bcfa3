// cartfolio-cli extract: every picture and thumbnail of a ROM as JPEG files.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/language.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "rom/rom_layout.h"
#include "rom/rom_reader.h"

namespace cartfolio::cli {
namespace {

// Reads a ROM, checks the names it would write, and then writes two files per picture as one
// all-or-nothing step. RunExtract makes the folder and hands it to an Extraction, whose Write
// creates each file through WriteNewFile and notes its path. Until Done is called, the destructor
// deletes the noted files, so an exception from a Write undoes the run. The Extraction must
// therefore exist before the first file, and Done must follow the last.
constexpr Message kUsage{
    "Usage: cartfolio-cli extract ROM.gba DIR\n\n"
    "Writes every picture stream as DIR/picture_NNN.jpg and every thumbnail, with the prefix\n"
    "the ROM leaves out put back, as DIR/thumbnail_NNN.jpg. DIR is created when missing;\n"
    "existing files are never overwritten: when any of the names is taken, nothing is\n"
    "written, and a failure half-way removes what was written.\n\n",
    "用法: cartfolio-cli extract ROM.gba DIR\n\n"
    "把每幅图片写成 DIR/picture_NNN.jpg, 把每个缩略图 (补回 ROM 省去的开头部分) 写成\n"
    "DIR/thumbnail_NNN.jpg。DIR 不存在时会被创建; 已有的文件决不会被覆盖: 只要有一个文件名\n"
    "已被占用, 就什么也不写; 中途失败时, 已写的文件会被删除。\n\n"};

constexpr Message kNeedsRomAndDir{"needs ROM.gba and DIR", "需要 ROM.gba 和 DIR"};
constexpr Message kNoPrefix{"cannot make the thumbnail prefix", "无法生成缩略图的开头部分"};
// %1: a folder or file; %2: why it cannot be made.
constexpr Message kCannotCreate{"cannot create %1: %2", "无法创建 %1: %2"};
constexpr Message kCannotWrite{"cannot write %1: %2", "无法写入 %1: %2"};
// %1: the folder; %2: the pictures written.
constexpr Message kExtracted{"%1: %2 and their thumbnails", "%1: %2及其缩略图"};
// %1: the first name taken; %2: how many of the names are taken.
constexpr Message kNamesTaken{
    "%1 exists already (%2 of the names to write are taken): nothing was written; extract into another folder",
    "%1 已经存在 (要写的文件名中有 %2 个已被占用): 没有写入任何文件; 请解压到另一个文件夹"};

// Creates the file only when no file of that name exists.
Status WriteNewFile(const std::string& path, const uint8_t* a, size_t aBytes, const uint8_t* b, size_t bBytes) {
  // O_EXCL makes open fail on a name that exists, even a dangling link, so a file that appeared
  // after RunExtract looked is still not overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return MakeError(Say(kCannotCreate, {path, std::strerror(errno)}));
  // The two pieces are joined in the file; one of zero bytes skips the inner loop, so a null
  // pointer with length 0 can stand for no second piece.
  for (const auto& [data, bytes] : {std::pair{a, aBytes}, std::pair{b, bBytes}}) {
    size_t done = 0;
    while (done < bytes) {
      // write may take less than asked: of 5000 bytes it may take 4096, and the next round sends
      // the 904 left from offset 4096.
      const ssize_t n = ::write(fd, data + done, bytes - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // The message is built first because close and unlink can change errno.
        const Error error = MakeError(Say(kCannotWrite, {path, std::strerror(errno)}));
        ::close(fd);
        ::unlink(path.c_str());
        return error;
      }
      done += static_cast<size_t>(n);
    }
  }
  // Some file systems report a failed write only at close, so the file counts as written only
  // after this.
  if (::close(fd) != 0) {
    const Error error = MakeError(Say(kCannotWrite, {path, std::strerror(errno)}));
    ::unlink(path.c_str());
    return error;
  }
  return {};
}

// i counts from 0 and the names from 1: i = 0 gives picture_001.jpg, and i = 1000 gives
// picture_1001.jpg, since three digits is a minimum.
std::string Numbered(const std::string& dir, const char* stem, size_t i) {
  char name[32];
  std::snprintf(name, sizeof name, "%s_%03zu.jpg", stem, i + 1);
  return dir + "/" + name;
}

// The files of one extraction: every one of them is new, and a failure
// half-way takes back what was written (and the folder, if this made it).
class Extraction {
 public:
  Extraction(std::string dir, bool madeDir) : dir_(std::move(dir)), madeDir_(madeDir) {}
  ~Extraction() {
    if (done_) return;
    // Files go first, since rmdir removes only an empty folder; if something else was put in it,
    // the folder stays.
    for (const std::string& path : written_) ::unlink(path.c_str());
    if (madeDir_) ::rmdir(dir_.c_str());
  }
  Extraction(const Extraction&) = delete;
  Extraction& operator=(const Extraction&) = delete;

  void Write(const std::string& path, const uint8_t* a, size_t aBytes, const uint8_t* b, size_t bBytes) {
    const Status written = WriteNewFile(path, a, aBytes, b, bBytes);
    if (!written) throw std::runtime_error(written.message());
    // Noted only after success: a name that was already taken does not get in here, so the
    // destructor leaves that file alone.
    written_.push_back(path);
  }
  void Done() { done_ = true; }

 private:
  std::string dir_;
  bool madeDir_;
  std::vector<std::string> written_;
  bool done_ = false;
};

int RunExtract(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, {});
  if (line.args.size() != 2) throw UsageError(Say(kNeedsRomAndDir));
  const std::string& path = line.args[0].value;
  const std::string& dir = line.args[1].value;
  const Result<RomFile> rom = ReadRomFile(path);
  if (!rom) throw std::runtime_error(rom.message());
  const RomContents& contents = rom->contents;
  const std::vector<uint8_t> prefix = ThumbnailPrefix();
  if (prefix.empty()) throw std::runtime_error(std::string(Say(kNoPrefix)));
  // Every name is looked at before anything is written.
  std::vector<std::string> taken;
  for (size_t i = 0; i < contents.pictures.size(); ++i) {
    for (const char* stem : {"picture", "thumbnail"}) {
      struct stat st {};
      // lstat also finds a link that points nowhere, a name on which the exclusive open would
      // fail.
      if (::lstat(Numbered(dir, stem, i).c_str(), &st) == 0) taken.push_back(Numbered(dir, stem, i));
    }
  }
  if (!taken.empty()) throw std::runtime_error(Say(kNamesTaken, {taken.front(), std::to_string(taken.size())}));
  // Remembers whether this run made the folder, for only then may the clean-up remove it. mkdir
  // makes one level; a missing parent is an error.
  const bool madeDir = ::mkdir(dir.c_str(), 0755) == 0;
  if (!madeDir && errno != EEXIST) throw std::runtime_error(Say(kCannotCreate, {dir, std::strerror(errno)}));
  Extraction extraction(dir, madeDir);
  // Picture and thumbnail offsets count from the picture table, not from the start of the ROM.
  const uint8_t* data = rom->image.data() + CARTFOLIO_PICTURE_TABLE_ROM_OFFSET;
  for (size_t i = 0; i < contents.pictures.size(); ++i) {
    const RomPictureInfo& p = contents.pictures[i];
    extraction.Write(Numbered(dir, "picture", i), data + p.offset, p.length, nullptr, 0);
    extraction.Write(Numbered(dir, "thumbnail", i), prefix.data(), prefix.size(), data + p.thumbnailOffset,
                     p.thumbnailLength);
  }
  extraction.Done();
  if (!line.quiet) {
    std::cerr << Say(kExtracted, {dir, PictureCount(contents.pictures.size())}) << "\n";
  }
  return 0;
}

const RegisterVerb kRegister({"extract",
                              {"write the pictures and thumbnails of a ROM as JPEG files",
                               "把 ROM 中的图片和缩略图写成 JPEG 文件"},
                              [] { return SayAll({kUsage, kCommonOptionsUsage}); }, RunExtract});

}  // namespace
}  // namespace cartfolio::cli
