// The program's own icons, drawn for it and shipped as Qt resources: the
// application icon and the arrows of the move-up and move-down buttons.
#pragma once

#include <QIcon>

namespace cartfolio::app {

QIcon AppIcon();
QIcon UpIcon();
QIcon DownIcon();

}  // namespace cartfolio::app
