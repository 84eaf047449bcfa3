#include "app/icons/app_icons.h"

#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>

namespace cartfolio::app {
namespace {

// Every size drawn of one icon. The resources hold NAME-WxH.png files, so the
// sizes come from the file names and the build's list stays the only one;
// giving QIcon the size spares it opening every file to choose one.
QIcon IconFromResources(const QString& name) {
  QIcon icon;
  const QDir dir(QStringLiteral(":/icons"));
  const QString prefix = name + QLatin1Char('-');
  for (const QString& file : dir.entryList({prefix + QStringLiteral("*.png")}, QDir::Files)) {
    const QStringList wh = file.mid(prefix.size()).chopped(4).split(QLatin1Char('x'));
    bool ok_w = false;
    bool ok_h = false;
    const QSize size(wh.value(0).toInt(&ok_w), wh.value(1).toInt(&ok_h));
    if (wh.size() == 2 && ok_w && ok_h) icon.addFile(dir.filePath(file), size);
  }
  return icon;
}

}  // namespace

QIcon AppIcon() { return IconFromResources(QStringLiteral("app")); }
QIcon UpIcon() { return IconFromResources(QStringLiteral("up")); }
QIcon DownIcon() { return IconFromResources(QStringLiteral("down")); }
QPixmap AboutPicture(qreal devicePixelRatio) {
  if (devicePixelRatio > 1.25) {
    QPixmap sharp(QStringLiteral(":/about/about-2x.png"));
    if (!sharp.isNull()) {
      sharp.setDevicePixelRatio(2);
      return sharp;
    }
  }
  return QPixmap(QStringLiteral(":/about/about.png"));
}

}  // namespace cartfolio::app
