// The manual adjust dialog's source view: the whole picture stretched to
// the console's 240x160, which is the grid the crop rectangle is given in,
// each unit of the grid a square of whole pixels so that the picture stays
// sharp at any size of the dialog. Over it the four lines the user moves:
// with the mouse, a line is taken from up to 3 units away and a corner
// before its lines, and dragging works up to 3 units past the grid (x 0 to
// 242, y 0 to 162); with the keyboard, the arrows move the chosen line (or
// corner) by one unit, 10 with Shift, and Space chooses the next one.
// Outside the lines the view is white; each line has a handle outside the
// rectangle, so that lines on the picture's edges still show.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "convert/picture_settings.h"

namespace cartfolio::app {

// Both views of the dialog: the 240x160 grid with room around it, in units
// of the grid, so that the two take the same scale side by side.
inline constexpr int kCropViewMarginUnits = 8;
inline constexpr int kCropViewWidthUnits = kScreenWidth + 2 * kCropViewMarginUnits;
inline constexpr int kCropViewHeightUnits = kScreenHeight + 2 * kCropViewMarginUnits;

// What the pointer drags, or the keys move: nothing, a line, or the corner
// where two lines meet, clockwise from the left line.
enum class CropDragMode { None, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft };

class CropSourceView : public QWidget {
  Q_OBJECT

 public:
  explicit CropSourceView(CropRect crop, QWidget* parent = nullptr);

  // The whole picture at 240x160; until then, or when it cannot be read,
  // `message` stands in the view.
  void setPicture(QImage stretched);
  void setMessage(const QString& message);

  const CropRect& crop() const { return crop_; }
  CropDragMode chosen() const { return chosen_; }
  // Pixels a unit of the grid takes: 1 at the smallest size, more when the
  // dialog grows.
  int scale() const;
  // The widget's pixel in the middle of grid unit `unit`, and the unit a
  // widget position falls in.
  QPoint pointOfUnit(QPoint unit) const;
  QPoint unitAt(QPointF position) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The lines moved; `dragging` while a drag goes on.
  void cropChanged(bool dragging);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPoint origin() const;  // the widget's pixel of the grid's unit 0,0
  void paintHandles(QPainter& painter) const;
  void moved(bool dragging);
  void describe();

  CropRect crop_;
  QImage picture_;
  QString message_;
  CropDragMode dragMode_ = CropDragMode::None;
  CropDragMode chosen_ = CropDragMode::BottomRight;
};

}  // namespace cartfolio::app
