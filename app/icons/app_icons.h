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
// 550x500, no alpha; a null pixmap if the resource cannot be read. On a
// screen of `devicePixelRatio` 1.25 and more, the same drawn with twice the
// pixels each way, its size the same 550x500 in the window's units.
QPixmap AboutPicture(qreal devicePixelRatio = 1);

}  // namespace cartfolio::app
