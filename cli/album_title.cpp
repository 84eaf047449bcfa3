/*
 * Works out how a typed or stored album title will look on the viewer's grid, and puts that into
 * words for a report or a warning. Both text functions go through ShownTitle and take its empty
 * result as the sign of a blank title, naming kViewerOwnTitle instead.
 */
#include "cli/album_title.h"

#include "front/words.h"
#include "rom/rom_options.h"

namespace cartfolio::cli {

const Message kTitleUsage{
    "  --title T          the album's title: 12 characters at most, A-Z, 0-9 and space\n"
    "                     (letters taken as capitals, any other character becomes a space)\n",
    "  --title T          相册的标题: 最多 12 个字符, A-Z, 0-9 和空格\n"
    "                     (字母一律作大写, 其他字符变成空格)\n"};
const Message kPasswordUsage{
    "  --password P       ask for this password before the album opens: 1 to 12 characters\n"
    "                     A-Z and 0-9 (letters taken as capitals)\n",
    "  --password P       打开相册前要输入的密码: 1 到 12 个字符, A-Z 和 0-9\n"
    "                     (字母一律作大写)\n"};

namespace {

// %1: the title as it will show.
constexpr Message kTitleWillBe{
    "warning: the title will be \"%1\" (12 characters at most, A-Z, 0-9 and space)",
    "警告: 标题将是 \"%1\" (最多 12 个字符, A-Z, 0-9 和空格)"};
constexpr Message kTitleWillBeBlank{
    "warning: the title will be blank and the album shows \"%1\" instead (a title keeps only A-Z, 0-9 and "
    "space, 12 characters at most)",
    "警告: 标题将是空的, 相册会显示 \"%1\" (标题只保留 A-Z, 0-9 和空格, 最多 12 个字符)"};
// %1: the shown title, or the grid's own name over a blank one.
constexpr const char* kInspectTitle = "\"%1\"";
constexpr const char* kInspectBlankTitle = "none (the album shows \"%1\")";
// The viewer's grid shows this over a blank title.
constexpr const char* kViewerOwnTitle = "Cartfolio";

}  // namespace

std::string ShownTitle(std::string_view titleBytes) {
  std::string shown;
  // Bytes from 0x80 up become spaces whether char is signed or not: as negative values they fail
  // the first test, as positive ones the second.
  for (const char c : titleBytes) shown.push_back(c >= 0x20 && c < 0x7F ? c : ' ');
  const size_t last = shown.find_last_not_of(' ');
  // Only the end is trimmed: in " AB  " the last non-blank is at 2, so three characters stay, the
  // leading space among them.
  if (last == std::string::npos) return {};
  return shown.substr(0, last + 1);
}

std::string ShownTitleText(std::string_view titleBytes) {
  const std::string shown = ShownTitle(titleBytes);
  return shown.empty() ? Fill(kInspectBlankTitle, {kViewerOwnTitle}) : Fill(kInspectTitle, {shown});
}

std::optional<std::string> TitleChangeWarning(std::string_view typed) {
  const std::string shown = ShownTitle(CleanTitle(UpperCaseAscii(typed)));
  // The text is compared as typed, before capitals and cleaning, so a change of case alone is
  // enough to warn.
  if (shown == typed) return std::nullopt;
  return shown.empty() ? Say(kTitleWillBeBlank, {kViewerOwnTitle}) : Say(kTitleWillBe, {shown});
}

}  // namespace cartfolio::cli
