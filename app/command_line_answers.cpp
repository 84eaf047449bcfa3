/*
 * Matches the first argument against four exact spellings and streams one fixed text for it,
 * taking the language from the system locale.
 */
#include "app/command_line_answers.h"

#include <QLocale>

#include <string_view>

#include "cartfolio_version.h"

namespace cartfolio::app {

namespace {

// The Chinese text below tells the same things, so a change to an option or format belongs in
// both.
constexpr const char* kUsageEnglish =
    "Usage: cartfolio [LIST.sld | PICTURE...]\n"
    "       cartfolio --version\n\n"
    "Opens the Cartfolio window, which packs pictures into a Game Boy Advance ROM.\n"
    "A picture list file (.sld) named alone is opened; pictures named are added.\n\n"
    "Pictures: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX, WBMP, WMF, WebP, HEIC/HEIF and\n"
    "AVIF, recognised from their content; transparent parts are laid over white.\n\n"
    "  -V, --version  print the version and exit\n"
    "  -h, --help     print this help and exit\n\n"
    "Qt's own options (-platform, -style, ...) are taken too. The window speaks\n"
    "Chinese under a zh_* locale and English otherwise.\n";

constexpr const char* kUsageChinese =
    "用法: cartfolio [LIST.sld | PICTURE...]\n"
    "      cartfolio --version\n\n"
    "打开 Cartfolio 窗口, 把图片做成 Game Boy Advance ROM。\n"
    "只给出一个图片列表文件 (.sld) 时打开它; 给出图片时加入这些图片。\n\n"
    "图片格式: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX, WBMP, WMF, WebP, HEIC/HEIF 和 AVIF,\n"
    "按文件内容识别; 透明部分以白色为底。\n\n"
    "  -V, --version  显示版本后退出\n"
    "  -h, --help     显示本帮助后退出\n\n"
    "也接受 Qt 自己的选项 (-platform, -style, ...)。在 zh_* 语言环境下窗口显示中文,\n"
    "否则显示英文。\n";

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv, std::ostream& out) {
  // argv[1] is read only once argc shows that it exists.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  // Later arguments are not looked at: `cartfolio --help x` prints the usage, while `cartfolio x
  // --help` gives nullopt.
  if (first == "-V" || first == "--version") {
    out << "cartfolio " << CARTFOLIO_VERSION << "\n";
    return 0;
  }
  if (first == "-h" || first == "--help") {
    // Only the language is compared, not the territory, so zh_CN and zh_TW both get the Chinese
    // text.
    out << (QLocale::system().language() == QLocale::Chinese ? kUsageChinese : kUsageEnglish);
    return 0;
  }
  return std::nullopt;
}

}  // namespace cartfolio::app
