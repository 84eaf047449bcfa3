// The ROM image whose header logo the window's builds copy, so that an
// album starts on a real console. Its path is kept in the user's settings
// (list files keep their format), chosen and cleared in the ROM options.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "base/result.h"
#include "rom/header_logo.h"

namespace cartfolio::app {

// The path kept in the settings; empty when there is none.
QString HeaderLogoSource();
void SetHeaderLogoSource(const QString& path);

// The path as the file system names it.
std::string HeaderLogoFile(const QString& path);

// The logo a build copies from `path`, checked as `cartfolio-cli build
// --logo-from` checks it; nothing for an empty path.
Result<std::optional<HeaderLogo>> ReadLogoForBuild(const QString& path);

}  // namespace cartfolio::app
