// cartfolio-cli save-list: a picture list file from pictures, for scripts.
#include <iostream>
#include <stdexcept>

#include "cli/album_args.h"
#include "cli/album_title.h"
#include "cli/language.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "lists/list_file.h"

namespace cartfolio::cli {
namespace {

// Turns a command line into an album and saves its rows, defaults and title as a list file.
// RunSaveList first strips --utf8, which picks the encoding, then has ParseAlbumArgs read the
// rest, AssembleAlbum gather the pictures and SavePictureList write them. A missing output name or
// an empty picture list ends the run before AssembleAlbum starts.
constexpr Message kUsage{
    "Usage: cartfolio-cli save-list -o FILE.sld [--title T] [--utf8] [settings flags] PICTURE...\n\n"
    "Writes a picture list file (\".sld\" is appended unless FILE ends in it). A settings flag\n"
    "changes the defaults of the PICTUREs named after it; the header keeps the last defaults.\n\n",
    "用法: cartfolio-cli save-list -o FILE.sld [--title T] [--utf8] [settings flags] PICTURE...\n\n"
    "写一个图片列表文件 (FILE 不以 \".sld\" 结尾时加上 \".sld\")。设置选项改变在它后面给出的\n"
    "图片 (PICTURE) 的默认设置; 文件开头保存最后的默认设置。\n\n"};
constexpr Message kUtf8Usage{
    "  --utf8             write the file as UTF-8, without a byte order mark, for\n"
    "                     editing by hand; without it the file is GB18030, which\n"
    "                     older programs read\n",
    "  --utf8             把文件写成 UTF-8 (不带字节顺序标记), 便于手工编辑; 不给时文件为\n"
    "                     GB18030, 旧程序也能读\n"};

constexpr Message kOutputRequired{"-o FILE.sld is required", "必须给出 -o FILE.sld"};
constexpr Message kNoPictures{"no pictures given", "没有给出图片"};
// %1: the list file; %2: its pictures.
constexpr Message kSaved{"saved %1: %2", "已保存 %1: %2"};

// Takes the --utf8 flags out of the arguments (up to a lone "--", after which
// everything is a picture) and says whether there was one.
bool TakeUtf8Flag(std::vector<std::string>& args) {
  bool utf8 = false;
  // end() is asked for afresh each round because erase changes it. Given --utf8 a.jpg -- --utf8,
  // the first flag goes and the last word stays, as a picture of that name.
  for (auto a = args.begin(); a != args.end() && *a != "--";) {
    if (*a == "--utf8") {
      utf8 = true;
      // erase returns the place after the removed word, so stepping on as well would skip one.
      a = args.erase(a);
    } else {
      ++a;
    }
  }
  return utf8;
}

int RunSaveList(const std::vector<std::string>& given) {
  // A copy, since the flag is taken out of the list and the caller's is const.
  std::vector<std::string> args = given;
  const ListEncoding encoding = TakeUtf8Flag(args) ? ListEncoding::Utf8 : ListEncoding::Gb18030;
  AlbumArgsAccepted accepted;
  accepted.output = accepted.title = true;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  if (!parsed.output) throw UsageError(Say(kOutputRequired));
  if (parsed.pictures.empty()) throw UsageError(Say(kNoPictures));
  // A title that draws a warning does not stop the run.
  if (parsed.title) {
    if (const auto warning = TitleChangeWarning(*parsed.title)) std::cerr << "cartfolio-cli save-list: " << *warning << "\n";
  }
  Album album;
  std::vector<std::string> skipped;
  // Pictures are decoded here because no later step of this verb would find a broken one; sizes
  // can stop at the headers, since its measuring converts each picture anyway.
  AssembleAlbum(parsed, album, skipped, ProbeDepth::Decode);
  // The header carries the defaults as the last flags left them.
  album.defaults = parsed.finalDefaults;
  // The name may gain .sld, so the closing message gives this path and not the argument.
  const std::string path = ListFilePath(*parsed.output);
  const Status saved = SavePictureList(path, album.list.entries(), album.defaults, album.options.title, encoding);
  if (!saved) throw std::runtime_error(saved.message());
  if (!parsed.quiet) std::cerr << Say(kSaved, {path, PictureCount(album.list.size())}) << "\n";
  return 0;
}

const RegisterVerb kRegister({"save-list",
                              {"write a picture list file (.sld) from pictures", "用图片写一个图片列表文件 (.sld)"},
                              [] {
                                return SayAll({kUsage, kTitleUsage, kSettingsFlagsUsage, kUtf8Usage, kCommonOptionsUsage});
                              },
                              RunSaveList});

}  // namespace
}  // namespace cartfolio::cli
