// A titled frame around a group of a dialog's controls, drawn with its top
// line through the middle of the title. The dialogs place their controls in
// units that assume that frame; a QGroupBox in most styles starts its frame
// below the whole title, where it would run into the first control.
#pragma once

#include <QPainter>
#include <qdrawutil.h>
#include <QRegion>
#include <QStyle>
#include <QWidget>

#include "app/dialog_units.h"

namespace cartfolio::app {

class GroupFrame : public QWidget {
 public:
  GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setAccessibleName(title);
  }

  const QString& title() const { return title_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int gap = 2;  // pixels of bare background either side of the title
    const QRect titleRect(DluToPixels(4), 0, metrics.horizontalAdvance(title_) + 2 * gap, metrics.height());

    // An etched line, drawn here rather than by the style: styles place
    // their group frame by rules of their own.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(titleRect));
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
    painter.restore();

    style()->drawItemText(&painter, titleRect.adjusted(gap, 0, -gap, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          palette(), isEnabled(), title_, QPalette::WindowText);
  }

 private:
  QString title_;
};

}  // namespace cartfolio::app
