// cartfolio-cli save-list: a picture list file from pictures, for scripts.
#include <iostream>
#include <stdexcept>

#include "cli/album_args.h"
#include "cli/album_title.h"
#include "cli/fill_text.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "lists/list_file.h"

namespace cartfolio::cli {
namespace {

const std::string kUsage =
    std::string(
        "Usage: cartfolio-cli save-list -o FILE.sld [--title T] [--utf8] [settings flags] PICTURE...\n\n"
        "Writes a picture list file (\".sld\" is appended unless FILE ends in it). A settings flag\n"
        "changes the defaults of the PICTUREs named after it; the header keeps the last defaults.\n\n") +
    kTitleUsage + kSettingsFlagsUsage +
    "  --utf8             write the file as UTF-8, without a byte order mark, for\n"
    "                     editing by hand; without it the file is GB18030, which\n"
    "                     older programs read\n" +
    kCommonOptionsUsage;

constexpr const char* kOutputRequired = "-o FILE.sld is required";
constexpr const char* kNoPictures = "no pictures given";
// {1}: the list file; {2}: its pictures.
constexpr const char* kSaved = "{1}: {2}";
constexpr const char* kOnePicture = "picture";
constexpr const char* kPictures = "pictures";

// Takes the --utf8 flags out of the arguments (up to a lone "--", after which
// everything is a picture) and says whether there was one.
bool TakeUtf8Flag(std::vector<std::string>& args) {
  bool utf8 = false;
  for (auto a = args.begin(); a != args.end() && *a != "--";) {
    if (*a == "--utf8") {
      utf8 = true;
      a = args.erase(a);
    } else {
      ++a;
    }
  }
  return utf8;
}

int RunSaveList(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  const ListEncoding encoding = TakeUtf8Flag(args) ? ListEncoding::Utf8 : ListEncoding::Gb18030;
  AlbumArgsAccepted accepted;
  accepted.output = accepted.title = true;
  const AlbumArgs parsed = ParseAlbumArgs(args, accepted);
  if (!parsed.output) throw UsageError(kOutputRequired);
  if (parsed.pictures.empty()) throw UsageError(kNoPictures);
  if (parsed.title) {
    if (const auto warning = TitleChangeWarning(*parsed.title)) std::cerr << "cartfolio-cli save-list: " << *warning << "\n";
  }
  Album album;
  std::vector<std::string> skipped;
  AssembleAlbum(parsed, album, skipped, ProbeDepth::Decode);
  // The header carries the defaults as the last flags left them.
  album.defaults = parsed.finalDefaults;
  const std::string path = ListFilePath(*parsed.output);
  const Status saved = SavePictureList(path, album.list.entries(), album.defaults, album.options.title, encoding);
  if (!saved) throw std::runtime_error(saved.message());
  if (!parsed.quiet) std::cout << FillText(kSaved, {path, CountOf(album.list.size(), kOnePicture, kPictures)}) << "\n";
  return 0;
}

const RegisterVerb kRegister({"save-list", "write a picture list file (.sld) from pictures", kUsage, RunSaveList});

}  // namespace
}  // namespace cartfolio::cli
