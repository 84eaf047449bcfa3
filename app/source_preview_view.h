// The panel's source preview: the whole picture fitted into its box, with
// the crop rectangle drawn on it while manual adjust is on; a click shows
// the picture's top-left pixels unscaled instead (the view in which the
// detail of a large photo shows), and another click goes back. Either is
// drawn at the preview's whole-multiple scale.
#pragma once

#include <QImage>

#include <optional>

#include "app/pixel_preview.h"
#include "convert/picture_settings.h"

namespace cartfolio::app {

class SourcePreviewView : public PixelPreview {
  Q_OBJECT

 public:
  explicit SourcePreviewView(QWidget* parent = nullptr);

  // `whole`: the whole picture fitted; `topLeft`: its top-left pixels as
  // they are. The crop rectangle, in the 240x160 grid laid over the whole
  // picture, is drawn on the fitted view.
  void showPictures(QImage whole, QImage topLeft, std::optional<CropRect> crop);
  void clearPictures();
  // The crop rectangle drawn on the pictures shown (none: not drawn).
  void setCrop(std::optional<CropRect> crop);

  bool showsTopLeft() const { return topLeftShown_; }
  // Either view, as a click would choose it.
  void setShowsTopLeft(bool topLeft);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showChosen();

  QImage whole_;
  QImage topLeft_;
  std::optional<CropRect> crop_;
  bool topLeftShown_ = false;
};

// `whole` (the whole picture at any size) with `crop` drawn on it: the
// part outside the rectangle darkened, the rectangle outlined so that it
// shows on dark and light pictures alike.
QImage WithCropDrawn(const QImage& whole, const CropRect& crop);

}  // namespace cartfolio::app
