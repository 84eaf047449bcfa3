/*
 * Shows one of two views of a picture and switches between them on a click or the space bar. The
 * setters store their part of the state and then call showChosen, which picks the image from that
 * state, so the order in which pictures, crop and view are set does not matter. WithCropDrawn
 * works on a copy, which keeps the stored picture free of the crop drawing when the rectangle
 * changes.
 */
#include "app/source_preview_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdint>

namespace cartfolio::app {

namespace {

QString Tr(const char* source) { return QCoreApplication::translate("Cartfolio", source); }

// A line of the crop grid (0 to 240 across, 0 to 160 down; values past the
// grid reach the picture's edge) as a place in `length` pixels.
int GridToPixels(int32_t value, int grid, int length) {
  // Clamped first, then scaled in 64 bits and rounded down: 60 of 240 in a picture 180 wide is
  // column 45, and 300 counts as 240, giving 180.
  const int64_t clamped = std::clamp<int64_t>(value, 0, grid);
  return static_cast<int>(clamped * length / grid);
}

}  // namespace

QImage WithCropDrawn(const QImage& whole, const CropRect& crop) {
  QImage drawn = whole.convertToFormat(QImage::Format_RGB32);
  const int w = drawn.width(), h = drawn.height();
  const int left = GridToPixels(crop.left, kScreenWidth, w), right = GridToPixels(crop.right, kScreenWidth, w);
  const int top = GridToPixels(crop.top, kScreenHeight, h), bottom = GridToPixels(crop.bottom, kScreenHeight, h);
  // QRect's corners are inclusive while the crop's right and bottom are not, hence the -1: 20 to
  // 220 at full width keeps columns 20 to 219. The max keeps at least one pixel when the edges
  // meet or cross.
  const QRect kept = QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
  QPainter painter(&drawn);
  const QColor shade(0, 0, 0, 140);
  // Four bands that do not overlap, since the shade is translucent and would be darker where laid
  // twice.
  painter.fillRect(QRect(0, 0, w, kept.top()), shade);
  painter.fillRect(QRect(0, kept.bottom() + 1, w, h - kept.bottom() - 1), shade);
  painter.fillRect(QRect(0, kept.top(), kept.left(), kept.height()), shade);
  painter.fillRect(QRect(kept.right() + 1, kept.top(), w - kept.right() - 1, kept.height()), shade);
  // A white line with a dark one inside it: one of the two shows on any
  // picture.
  painter.setPen(QPen(Qt::white, 1));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is reduced
  // to stay on the kept pixels.
  painter.drawRect(kept.adjusted(0, 0, -1, -1));
  if (kept.width() > 2 && kept.height() > 2) {
    painter.setPen(QPen(QColor(0, 0, 0, 180), 1));
    painter.drawRect(kept.adjusted(1, 1, -2, -2));
  }
  return drawn;
}

SourcePreviewView::SourcePreviewView(QWidget* parent) : PixelPreview(parent) {
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(Tr(QT_TRANSLATE_NOOP("Cartfolio", "原始图片")));
  setCursor(Qt::PointingHandCursor);
}

void SourcePreviewView::showPictures(QImage whole, QImage topLeft, std::optional<CropRect> crop) {
  // The chosen view is not reset, so the next picture opens in the same one.
  whole_ = std::move(whole);
  topLeft_ = std::move(topLeft);
  crop_ = crop;
  showChosen();
}

void SourcePreviewView::clearPictures() {
  whole_ = {};
  topLeft_ = {};
  crop_.reset();
  clear();
}

void SourcePreviewView::setCrop(std::optional<CropRect> crop) {
  crop_ = crop;
  showChosen();
}

void SourcePreviewView::setShowsTopLeft(bool topLeft) {
  topLeftShown_ = topLeft;
  showChosen();
}

void SourcePreviewView::showChosen() {
  const QString whole = Tr(QT_TRANSLATE_NOOP("Cartfolio", "整幅图片。点击查看左上角的原大像素。"));
  const QString corner = Tr(QT_TRANSLATE_NOOP("Cartfolio", "左上角的原大像素。点击查看整幅图片。"));
  setAccessibleDescription(topLeftShown_ ? corner : whole);
  setToolTip(topLeftShown_ ? corner : whole);
  // The texts above are set even without a picture; with none there is nothing to draw.
  if (whole_.isNull()) return;
  // The crop is left off the corner view, because its grid spans the whole picture.
  const QImage shown = topLeftShown_ ? topLeft_ : crop_ ? WithCropDrawn(whole_, *crop_) : whole_;
  setPixmap(QPixmap::fromImage(shown));
}

void SourcePreviewView::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the widget before release does not switch.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    setShowsTopLeft(!topLeftShown_);
  }
  PixelPreview::mouseReleaseEvent(event);
}

void SourcePreviewView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    setShowsTopLeft(!topLeftShown_);
    // Space is used up here; other keys go on to the base class.
    return;
  }
  PixelPreview::keyPressEvent(event);
}

}  // namespace cartfolio::app
