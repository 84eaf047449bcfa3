#include "app/file_filters.h"

#include <QCoreApplication>

namespace cartfolio::app {

namespace {

QString Tr(const char* source) { return QCoreApplication::translate("Cartfolio", source); }

QString AllFiles() { return Tr(QT_TRANSLATE_NOOP("Cartfolio", "全部文件 (*)")); }

}  // namespace

QStringList PictureFileFilters() {
  // The names each format the loader tells from the content goes by; Qt's
  // file dialog matches them whatever their case (".JPG" from cameras).
  static const char* const kPatterns =
      "*.jpg *.jpeg *.jpe *.jfif *.png *.gif *.bmp *.dib *.tif *.tiff *.tga *.pcx *.ico *.wbmp *.wmf"
      " *.webp *.heic *.heif *.avif";
  return {Tr(QT_TRANSLATE_NOOP("Cartfolio", "支持的文件 (%1)")).arg(QLatin1String(kPatterns)), AllFiles()};
}

QStringList ListFileFilters() { return {Tr(QT_TRANSLATE_NOOP("Cartfolio", "Cartfolio 图片列表 (*.sld)")), AllFiles()}; }

QStringList RomFileFilters() { return {Tr(QT_TRANSLATE_NOOP("Cartfolio", "Gameboy Advance Rom (*.gba)")), AllFiles()}; }

}  // namespace cartfolio::app
