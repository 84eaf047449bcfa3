#include "cli/album_args.h"

#include <filesystem>
#include <stdexcept>

#include "cli/language.h"
#include "cli/usage_error.h"
#include "lists/list_fields.h"
#include "lists/list_file.h"
#include "lists/picture_probe.h"
#include "rom/header_logo.h"

namespace cartfolio::cli {
namespace {

// %1: the first settings flag after the last picture.
constexpr Message kSettingsAfterLastPicture{
    "%1 comes after the last picture and would apply to none: put settings flags before the pictures "
    "they apply to",
    "%1 在最后一幅图片之后, 不会用于任何图片: 请把设置选项放在它们所要用于的图片前面"};
// %1: a picture or a list file; %2: the most rows a list holds.
constexpr Message kListFull{"%1: the list holds %2 pictures already", "%1: 列表中已经有 %2 幅图片"};
constexpr Message kPicturesUnusable{"%1 pictures cannot be used:", "%1 幅图片无法使用:"};
constexpr Message kListStoppedAtLimit{"%1: only the first %2 pictures fit in a list",
                                      "%1: 列表中只能放前 %2 幅图片"};
// %1: a list file; %2: the bytes read of it; %3: pictures not read.
constexpr Message kListPastReadLimit{
    "%1: only the first %2 bytes of a list are read; %3 pictures it announces lie past them",
    "%1: 列表只读前 %2 字节; 它列出的图片中有 %3 幅在这之后"};
// %1: an option of convert.
constexpr Message kConvertOnly{"%1 is an option of convert only", "%1 只是 convert 的选项"};
constexpr Message kListOnce{"--list may be given once", "--list 只能给一次"};
// %1: the list file; %2: a line of it; %3: the fields the line holds; %4: the fields of a picture line.
constexpr Message kShortRow{
    "warning: %1: line %2 holds %3 of the %4 fields of a picture line; the settings it leaves out are the "
    "list's defaults",
    "警告: %1: 第 %2 行只有图片行 %4 个字段中的 %3 个; 缺少的设置取列表的默认设置"};
constexpr Message kEmptyPassword{
    "--password needs 1 to 12 characters, A-Z and 0-9 (to build without a password, leave --password out)",
    "--password 需要 1 到 12 个字符, A-Z 和 0-9 (不要密码时, 请不要写 --password)"};
// The window's own words for these two in Chinese.
// %1: the first character it may not hold; %2: its place (in bytes, from 1).
constexpr Message kPasswordCharacters{"--password may hold only letters A-Z and digits 0-9 (\"%1\" at %2)",
                                      "错误: 密码只能使用 字母[A-Z] 和 数字[0-9] (第 %2 个字节是 \"%1\")"};
constexpr Message kPasswordLength{"--password may hold 12 characters at most", "错误: 密码不能超过 12 个字符"};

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
      if (parsed.list) throw UsageError(Say(kListOnce));
      parsed.list = a.value;
    }
  }
  DefaultSettings defaults;
  if (parsed.list) {
    Result<ListFileContents> contents = ReadPictureListFile(*parsed.list);
    if (!contents) throw std::runtime_error(contents.message());
    defaults = contents->defaults;
    parsed.listContents = std::move(*contents);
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
      if (flags.thumbnail || flags.screenFrame) throw UsageError(Say(kConvertOnly, {a.option}));
      flags.ApplyTo(defaults);
      if (flags.crop) crop = flags.crop;
      if (!flagAwaitingPicture) flagAwaitingPicture = a.option;
    }
  }
  if (parsed.password && parsed.password->empty()) throw UsageError(Say(kEmptyPassword));
  if (flagAwaitingPicture) throw UsageError(Say(kSettingsAfterLastPicture, {*flagAwaitingPicture}));
  parsed.finalDefaults = defaults;
  return parsed;
}

void AssembleAlbum(const AlbumArgs& args, Album& album, std::vector<std::string>& skippedListRows,
                   ProbeDepth depth) {
  if (args.listContents) {
    Result<LoadedList> loaded = ProbeListFile(*args.listContents, {}, depth);
    if (!loaded) throw std::runtime_error(loaded.message());
    album.list.Replace(std::move(loaded->entries));
    album.listRows = album.list.size();
    album.defaults = loaded->defaults;
    album.options.title = loaded->title;
    for (const LoadedList::SkippedRow& row : loaded->skipped) skippedListRows.push_back(row.path + ": " + row.reason);
    for (const LoadedList::ShortRow& row : loaded->shortRows) {
      album.listWarnings.push_back(Say(kShortRow, {*args.list, std::to_string(row.line), std::to_string(row.fields),
                                                   std::to_string(kRowFieldCount)}));
    }
    if (loaded->stoppedAtLimit) {
      skippedListRows.push_back(Say(kListStoppedAtLimit, {*args.list, std::to_string(kMaxListRows)}));
    } else if (loaded->rowsPastReadLimit > 0) {
      skippedListRows.push_back(Say(kListPastReadLimit, {*args.list, std::to_string(kListFileReadLimit),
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
      throw std::runtime_error(Say(kListFull, {picture.path, std::to_string(kMaxListRows)}));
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
    std::string message = Say(kPicturesUnusable, {std::to_string(unusable.size())});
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
    if (const auto problem = CheckPassword(password)) {
      if (problem->kind == PasswordProblem::Kind::TooLong) throw UsageError(std::string(Say(kPasswordLength)));
      throw UsageError(Say(kPasswordCharacters, {problem->character, std::to_string(problem->offset + 1)}));
    }
    album.options.password = password;
    album.options.passwordEnabled = true;
  }
}

}  // namespace cartfolio::cli
