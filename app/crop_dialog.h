// The manual adjust dialog ("手动调整"): the user drags the four lines over
// the whole picture stretched to 240x160 and sees beside it the chosen part
// as the conversion will shape it, with its aspect ratio kept.
#pragma once

#include <QDialog>
#include <QImage>
#include <optional>
#include <string>

#include "convert/picture.h"
#include "convert/picture_settings.h"

namespace cartfolio::app {

// What the pointer drags in the dialog: nothing, a line, or the corner where
// two lines meet, clockwise from the left line.
enum class CropDragMode { None, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft };

class CCropDialog : public QDialog {
  Q_OBJECT

 public:
  CCropDialog(const std::string& picturePath, CropRect crop, QWidget* parent = nullptr);

  // False when the picture could not be read: the views then show no
  // picture, and the window is expected not to open the dialog at all.
  bool loaded() const { return sourcePicture_.IsValid(); }
  // The rectangle as the lines stand now; the caller keeps it only after OK.
  CropRect cropRect() const { return crop_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // What the target view's image was made from.
  struct TargetMadeFrom {
    CropRect crop;
    int sampling;
    friend bool operator==(const TargetMadeFrom&, const TargetMadeFrom&) = default;
  };

  void buildControls();
  void load(const std::string& picturePath);
  void paintSourceView(QPainter& painter) const;
  void paintTargetView(QPainter& painter);
  // The target view is made again, sampled with `mode`, when next painted.
  void redrawTarget(int mode);

  CropRect crop_;
  Picture sourcePicture_;   // the whole picture, 24-bit
  QImage sourceViewImage_;  // the picture stretched to 240x160
  CropDragMode dragMode_ = CropDragMode::None;
  // Sampling the next target view uses: nearest while a line moves, so
  // that dragging keeps up; bilinear otherwise.
  int targetSampling_ = kSampleBilinear;
  // The chosen part fitted into 240x160; null when the part holds no whole
  // pixel. Made in the paint, so that several moves between two paints
  // cost one resampling.
  QImage targetImage_;
  std::optional<TargetMadeFrom> targetMadeFrom_;
};

}  // namespace cartfolio::app
