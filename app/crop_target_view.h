// The manual adjust dialog's target view: the console's screen as it will
// show the picture converted with the rectangle chosen and the picture's
// other settings (its resize mode above all: a fill shows the fill), at
// the scale of the source view beside it, its pixels sharp.
#pragma once

#include <QImage>
#include <QWidget>

namespace cartfolio::app {

class CropTargetView : public QWidget {
  Q_OBJECT

 public:
  explicit CropTargetView(QWidget* parent = nullptr);

  // The 240x160 screen; a null image shows it black.
  void setScreen(QImage screen);
  const QImage& screen() const { return screen_; }
  int scale() const;
  // Where the screen is drawn in the widget.
  QRect screenRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage screen_;
};

}  // namespace cartfolio::app
