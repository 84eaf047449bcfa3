#include "cli/album_args.h"

#include <filesystem>
#include <stdexcept>

#include "cli/fill_text.h"
#include "cli/usage_error.h"
#include "lists/list_file.h"
#include "lists/picture_probe.h"
#include "rom/header_logo.h"

namespace cartfolio::cli {
namespace {

// {1}: the first settings flag after the last picture.
constexpr const char* kSettingsAfterLastPicture =
    "{1} comes after the last picture and would apply to none: put settings flags before the pictures "
    "they apply to";
// {1}: a picture or a list file; {2}: the most rows a list holds.
constexpr const char* kListFull = "{1}: the list holds {2} pictures already";
constexpr const char* kPicturesUnusable = "{1} pictures cannot be used:";
constexpr const char* kListStoppedAtLimit = "{1}: only the first {2} pictures fit in a list";
// {1}: a list file; {2}: the bytes read of it; {3}: pictures not read.
constexpr const char* kListPastReadLimit =
    "{1}: only the first {2} bytes of a list are read; {3} pictures it announces lie past them";
// {1}: an option of convert.
constexpr const char* kConvertOnly = "{1} is an option of convert only";
constexpr const char* kListOnce = "--list may be given once";
constexpr const char* kEmptyPassword =
    "--password needs 1 to 12 characters, A-Z and 0-9 (to build without a password, leave --password out)";

}  // namespace

AlbumArgs ParseAlbumArgs(const std::vector<std::string>& args, const AlbumArgsAccepted& accepted) {
  std::vector<KnownOption> options = SettingsFlagOptions(true);
  if (accepted.output) options.push_back({"-o", true});
  if (accepted.list) options.push_back({"--list", true});
  if (accepted.title) options.push_back({"--title", true});
  if (accepted.password) options.push_back({"--password", true});
  if (accepted.viewer) options.push_back({"--viewer", true});
  if (accepted.logoFrom) options.push_back({"--logo-from", true});
  const CommandLine line = ParseCommandLine(args, options);
  AlbumArgs parsed;
  parsed.quiet = line.quiet;
  // The list's header gives the defaults that the flags then change, so it
  // is read before the pictures are walked.
  for (const CommandLineArg& a : line.args) {
    if (a.option == "--list") {
      if (parsed.list) throw UsageError(kListOnce);
      parsed.list = a.value;
    }
  }
  DefaultSettings defaults;
  if (parsed.list) {
    const Result<ListFileContents> contents = ReadPictureListFile(*parsed.list);
    if (!contents) throw std::runtime_error(contents.message());
    defaults = contents->defaults;
  }
  std::optional<CropRect> crop;
  // A settings flag changes only the pictures named after it; one that no
  // picture follows would be dropped without a word.
  std::optional<std::string> flagAwaitingPicture;
  for (const CommandLineArg& a : line.args) {
    if (a.IsOperand()) {
      parsed.pictures.push_back({a.value, defaults, crop});
      flagAwaitingPicture.reset();
    } else if (a.option == "-o") {
      parsed.output = a.value;
    } else if (a.option == "--title") {
      parsed.title = a.value;
    } else if (a.option == "--password") {
      parsed.password = a.value;
    } else if (a.option == "--viewer") {
      parsed.viewer = a.value;
    } else if (a.option == "--logo-from") {
      parsed.logoFrom = a.value;
    } else if (a.option != "--list") {
      SettingsFlags flags;
      TakeSettingsFlag(a, flags);
      if (flags.thumbnail || flags.screenFrame) throw UsageError(FillText(kConvertOnly, {a.option}));
      flags.ApplyTo(defaults);
      if (flags.crop) crop = flags.crop;
      if (!flagAwaitingPicture) flagAwaitingPicture = a.option;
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
      skippedListRows.push_back(FillText(kListStoppedAtLimit, {*args.list, std::to_string(kMaxListRows)}));
    } else if (loaded->rowsPastReadLimit > 0) {
      skippedListRows.push_back(FillText(kListPastReadLimit, {*args.list, std::to_string(kListFileReadLimit),
                                                               std::to_string(loaded->rowsPastReadLimit)}));
    }
  }
  // Every picture that does not load is named, not only the first.
  std::vector<std::string> unusable;
  for (const auto& picture : args.pictures) {
    // The list keeps full paths, as the window's file dialog gives them, so
    // that a saved list does not depend on the folder it is used from.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(picture.path, ec);
    const std::string path = ec ? picture.path : full.lexically_normal().string();
    if (album.list.full()) {
      throw std::runtime_error(FillText(kListFull, {picture.path, std::to_string(kMaxListRows)}));
    }
    const Result<PictureProbe> probe = ProbePicture(path, depth);
    if (!probe) {
      unusable.push_back(picture.path + ": " + probe.message());
      continue;
    }
    PictureEntry entry = NewEntry(path, *probe, picture.defaults);
    if (picture.crop) entry.settings.cropRect = *picture.crop;
    album.list.Append(std::move(entry));
    album.typedPaths.push_back(picture.path);
  }
  if (unusable.size() == 1) throw std::runtime_error(unusable.front());
  if (!unusable.empty()) {
    std::string message = FillText(kPicturesUnusable, {std::to_string(unusable.size())});
    for (const std::string& line : unusable) message += "\n  " + line;
    throw std::runtime_error(message);
  }
  if (args.title) album.options.title = CleanTitle(UpperCaseAscii(*args.title));
  if (args.logoFrom) {
    Result<HeaderLogo> logo = ReadHeaderLogo(*args.logoFrom);
    if (!logo) throw std::runtime_error(logo.message());
    album.options.logo = *logo;
  }
  if (args.password) {
    const std::string password = UpperCaseAscii(*args.password);
    if (const Status checked = CheckPassword(password); !checked) throw UsageError(checked.message());
    album.options.password = password;
    album.options.passwordEnabled = true;
  }
}

}  // namespace cartfolio::cli
