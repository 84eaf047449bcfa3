/*
 * Keeps one path in the user's settings and reads a build's logo from it; QSettings needs the
 * application's names set first.
 */
#include "app/header_logo_source.h"

#include <QFile>
#include <QSettings>

namespace cartfolio::app {

namespace {

constexpr const char* kSetting = "rom/headerLogoFrom";

}  // namespace

QString HeaderLogoSource() { return QSettings().value(QString::fromLatin1(kSetting)).toString(); }

void SetHeaderLogoSource(const QString& path) {
  QSettings settings;
  if (path.isEmpty()) {
    settings.remove(QString::fromLatin1(kSetting));
  } else {
    settings.setValue(QString::fromLatin1(kSetting), path);
  }
}

std::string HeaderLogoFile(const QString& path) { return QFile::encodeName(path).toStdString(); }

Result<std::optional<HeaderLogo>> ReadLogoForBuild(const QString& path) {
  if (path.isEmpty()) return std::optional<HeaderLogo>();
  Result<HeaderLogo> logo = ReadHeaderLogo(HeaderLogoFile(path));
  // A chosen file that fails to read is an error, kept apart from the empty optional that means
  // none was chosen.
  if (!logo) return logo.error();
  return std::optional<HeaderLogo>(*logo);
}

}  // namespace cartfolio::app
