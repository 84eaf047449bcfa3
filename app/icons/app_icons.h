// The program's own icons and pictures, drawn for it and shipped as Qt
// resources: the application icon, the arrows of the move-up and move-down
// buttons, and the About box's picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace cartfolio::app {

QIcon AppIcon();
QIcon UpIcon();
QIcon DownIcon();
// 550x500, no alpha; a null pixmap if the resource cannot be read.
QPixmap AboutPicture();

}  // namespace cartfolio::app
