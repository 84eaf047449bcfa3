#include "app/about_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/dialog_units.h"
#include "app/icons/app_icons.h"

namespace cartfolio::app {

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("关于 Cartfolio"));

  // Made before the button, so that the button lies on top of the picture's
  // lower right corner, which the picture leaves free for it.
  auto* picture = new QLabel(this);
  picture->setObjectName("picture1032");
  picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceAt(*picture, 0, 0, 17, 15);
  // Without its picture the box still opens, with an empty frame.
  const QPixmap about = AboutPicture();
  if (!about.isNull()) {
    picture->setPixmap(about);
    picture->resize(picture->sizeHint());
  }

  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName("button1Ok");
  ok->setDefault(true);
  PlaceAt(*ok, 312, 315, 50, 16);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The picture with its edge is a few pixels wider than 364 units; the box
  // grows to show all of it rather than cut its right edge off.
  setFixedSize(DluSize(364, 333).expandedTo(picture->size()));
}

}  // namespace cartfolio::app
