// A picture drawn at a whole multiple of its size with sharp pixels, in a
// box of that multiple of the console's 240x160 screen: the panel's two
// previews. Without a picture the label shows its text instead.
#pragma once

#include <QLabel>
#include <QSize>

namespace cartfolio::app {

class PixelPreview : public QLabel {
  Q_OBJECT

 public:
  // The box at scale 1: the console's screen.
  static constexpr QSize kScreen{240, 160};

  explicit PixelPreview(QWidget* parent = nullptr);

  int scale() const { return scale_; }
  // Draws the picture `scale` times its size (each pixel a square of
  // `scale` pixels) in a box `scale` times the screen's. The box at scale
  // 1 stays the least a layout may give it, so that a window holding a
  // grown preview can still be made smaller.
  void setScale(int scale);

  QSize sizeHint() const override { return kScreen * scale_; }
  QSize minimumSizeHint() const override { return kScreen; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int scale_ = 1;
};

}  // namespace cartfolio::app
