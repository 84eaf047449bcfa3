/*
 * Paints the converted picture on a black screen area, enlarged by a whole factor and placed with
 * the source view's formula, so that the two line up when their widgets are equally large.
 */
#include "app/crop_target_view.h"

#include <QPainter>

#include <algorithm>

#include "app/crop_source_view.h"

namespace cartfolio::app {

CropTargetView::CropTargetView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cropTargetView"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CropTargetView::setScreen(QImage screen) {
  screen_ = std::move(screen);
  update();
}

// The smaller whole quotient wins: at 600x400 pixels, 600/256 and 400/176 both give 2. Below
// 256x176 it stays 1, so callers never get 0.
int CropTargetView::scale() const {
  return std::max(1, std::min(width() / kCropViewWidthUnits, height() / kCropViewHeightUnits));
}

// At 600x400 the scale of 2 gives an origin of 60,64 and a size of 480x320.
QRect CropTargetView::screenRect() const {
  const int k = scale();
  // Where the source view puts its grid: centred across, at the bottom.
  const QPoint origin((width() - kCropViewWidthUnits * k) / 2 + kCropViewMarginUnits * k,
                      height() - kCropViewHeightUnits * k + kCropViewMarginUnits * k);
  return QRect(origin, QSize(kScreenWidth * k, kScreenHeight * k));
}

QSize CropTargetView::sizeHint() const { return {kCropViewWidthUnits, kCropViewHeightUnits}; }
QSize CropTargetView::minimumSizeHint() const { return sizeHint(); }

void CropTargetView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect screen = screenRect();
  painter.fillRect(screen, Qt::black);
  // Whole multiples of the console's pixels, never smoothed.
  if (!screen_.isNull()) painter.drawImage(screen, screen_);
}

}  // namespace cartfolio::app
