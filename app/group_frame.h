// A titled frame around a group of a window's controls: an etched line
// whose top runs through the middle of the title, as the program's group
// boxes have always been drawn, with no more room around its contents than the line
// and `gap` pixels. A layout set on it lays its controls out below the
// title and inside the line.
#pragma once

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <QRegion>
#include <QStyle>
#include <QWidget>

namespace cartfolio::app {

class GroupFrame : public QWidget {
  Q_OBJECT

 public:
  // The etched line's width.
  static constexpr int kLine = 2;

  explicit GroupFrame(const QString& title, QWidget* parent = nullptr, int gap = 2)
      : QWidget(parent), title_(title), gap_(gap) {
    setAccessibleName(title);
    updateMargins();
  }

  const QString& title() const { return title_; }

  // Where the title is drawn.
  QRect titleRect() const {
    const QSize text = fontMetrics().size(Qt::TextSingleLine, title_.isEmpty() ? QStringLiteral(" ") : title_);
    return QRect(kTitleIndent, 0, text.width() + 2 * kTitleGap, text.height());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect title = titleRect();
    // An etched line, drawn here rather than by the style: styles place
    // their group frame by rules of their own.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(title));
    qDrawShadeRect(&painter, rect().adjusted(0, title.height() / 2, 0, 0), palette(), true, kLine / 2, 0);
    painter.restore();
    style()->drawItemText(&painter, title.adjusted(kTitleGap, 0, -kTitleGap, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          palette(), isEnabled(), title_, QPalette::WindowText);
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateMargins();
    QWidget::changeEvent(event);
  }

 private:
  static constexpr int kTitleIndent = 6;  // the title's start, from the frame's left
  static constexpr int kTitleGap = 2;     // bare background either side of the title

  void updateMargins() {
    const int side = kLine + gap_;
    setContentsMargins(side, titleRect().height() + gap_, side, side);
  }

  QString title_;
  int gap_;
};

}  // namespace cartfolio::app
