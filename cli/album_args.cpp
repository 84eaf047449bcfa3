#include "cli/album_args.h"

#include <filesystem>
#include <stdexcept>

#include "cli/fill_text.h"
#include "cli/usage_error.h"
#include "lists/list_file.h"
#include "lists/picture_probe.h"

namespace cartfolio::cli {
namespace {

// {1}: the first settings flag after the last picture.
constexpr const char* kSettingsAfterLastPicture =
    "{1} comes after the last picture and would apply to none: put settings flags before the pictures "
    "they apply to";
constexpr const char* kEmptyPassword =
    "--password needs 1 to 12 characters, A-Z and 0-9 (to build without a password, leave --password out)";

}  // namespace

AlbumArgs ParseAlbumArgs(const std::vector<std::string>& args, const AlbumArgsAccepted& accepted) {
  AlbumArgs parsed;
  const auto value = [&args](size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
    return args[++i];
  };
  // The list's header gives the defaults that the flags then change, so it
  // is read before the pictures are walked.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--list" && accepted.list) {
      if (parsed.list) throw UsageError("--list may be given once");
      parsed.list = value(i);
    }
  }
  DefaultSettings defaults;
  if (parsed.list) {
    const Result<ListFileContents> contents = ReadPictureListFile(*parsed.list);
    if (!contents) throw std::runtime_error(contents.message());
    defaults = contents->defaults;
  }
  std::optional<CropRect> crop;
  bool onlyPictures = false;
  // A settings flag changes only the pictures named after it; one that no
  // picture follows would be dropped without a word.
  std::optional<std::string> flagAwaitingPicture;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyPictures || a.empty() || a[0] != '-') {
      parsed.pictures.push_back({a, defaults, crop});
      flagAwaitingPicture.reset();
    } else if (a == "--") {
      onlyPictures = true;
    } else if (a == "--list" && accepted.list) {
      ++i;
    } else if (a == "-o" && accepted.output) {
      parsed.output = value(i);
    } else if (a == "--title" && accepted.title) {
      parsed.title = value(i);
    } else if (a == "--password" && accepted.password) {
      parsed.password = value(i);
    } else if (a == "--viewer" && accepted.viewer) {
      parsed.viewer = value(i);
    } else {
      SettingsFlags flags;
      if (!TakeSettingsFlag(args, i, flags)) throw UsageError("unknown option " + a);
      if (flags.thumbnail || flags.screenFrame) throw UsageError(a + " is an option of convert only");
      flags.ApplyTo(defaults);
      if (flags.crop) crop = flags.crop;
      if (!flagAwaitingPicture) flagAwaitingPicture = a;
    }
  }
  if (parsed.password && parsed.password->empty()) throw UsageError(kEmptyPassword);
  if (flagAwaitingPicture) throw UsageError(FillText(kSettingsAfterLastPicture, {*flagAwaitingPicture}));
  parsed.finalDefaults = defaults;
  return parsed;
}

void AssembleAlbum(const AlbumArgs& args, Album& album, std::vector<std::string>& skippedListRows,
                   ProbeDepth depth) {
  if (args.list) {
    Result<ListFileContents> contents = ReadPictureListFile(*args.list);
    if (!contents) throw std::runtime_error(contents.message());
    Result<LoadedList> loaded = ProbeListFile(*contents, {}, depth);
    if (!loaded) throw std::runtime_error(loaded.message());
    album.list.Replace(std::move(loaded->entries));
    album.listRows = album.list.size();
    album.defaults = loaded->defaults;
    album.options.title = loaded->title;
    for (const auto& [path, reason] : loaded->skipped) skippedListRows.push_back(path + ": " + reason);
    if (loaded->stoppedAtLimit) {
      skippedListRows.push_back(*args.list + ": only the first " + std::to_string(kMaxListRows) +
                                " pictures fit in a list");
    }
  }
  for (const auto& picture : args.pictures) {
    // The list keeps full paths, as the window's file dialog gives them, so
    // that a saved list does not depend on the folder it is used from.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(picture.path, ec);
    const std::string path = ec ? picture.path : full.lexically_normal().string();
    if (album.list.full()) {
      throw std::runtime_error(picture.path + ": the list holds " + std::to_string(kMaxListRows) +
                               " pictures already");
    }
    const Result<PictureProbe> probe = ProbePicture(path, depth);
    if (!probe) throw std::runtime_error(picture.path + ": " + probe.message());
    PictureEntry entry = NewEntry(path, *probe, picture.defaults);
    if (picture.crop) entry.settings.cropRect = *picture.crop;
    album.list.Append(std::move(entry));
    album.typedPaths.push_back(picture.path);
  }
  if (args.title) album.options.title = CleanTitle(UpperCaseAscii(*args.title));
  if (args.password) {
    const std::string password = UpperCaseAscii(*args.password);
    if (const Status checked = CheckPassword(password); !checked) throw UsageError(checked.message());
    album.options.password = password;
    album.options.passwordEnabled = true;
  }
}

}  // namespace cartfolio::cli
