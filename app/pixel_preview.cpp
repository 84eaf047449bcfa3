/*
 * Replaces the label's own drawing of its pixmap with one enlarged by a whole factor and centred,
 * and leaves the drawing to QLabel when there is no pixmap.
 */
#include "app/pixel_preview.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace cartfolio::app {

PixelPreview::PixelPreview(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setMinimumSize(kScreen);
}

void PixelPreview::setScale(int scale) {
  scale = std::max(scale, 1);
  if (scale == scale_) return;
  scale_ = scale;
  // sizeHint depends on scale_, so the layout has to ask for it again.
  updateGeometry();
  update();
}

void PixelPreview::paintEvent(QPaintEvent* event) {
  const QPixmap shown = pixmap();
  if (shown.isNull()) {
    QLabel::paintEvent(event);
    return;
  }
  // Nearest neighbour: a pixel of the picture stays a sharp square, as on
  // the console.
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QSize size = shown.deviceIndependentSize().toSize() * scale_;
  // A 240x160 picture at scale 2 is 480x320; in a 500x340 label it starts at (10, 10).
  const QRect place(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.drawPixmap(place, shown);
}

}  // namespace cartfolio::app
