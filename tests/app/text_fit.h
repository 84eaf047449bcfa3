// What a user would see cut or crowded in a window: a text that does not
// fit the control that shows it (its width, or its height with the
// descenders), a control reaching outside its parent or its group's frame,
// and controls lying over one another.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>

#include <vector>

#include "app/group_frame.h"

namespace cartfolio::app {

namespace text_fit {

// Builds the name a problem line gives a control: class name, object name and the first 40
// characters of its text. The kinds asked about exclude one another, so at most one cast sets the
// text; for another kind of widget the quotes stay empty.
inline QString Describe(const QWidget* widget) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) text = group->title();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) text = combo->currentText();
  // All three texts go into one arg() call, which replaces the places in a single pass, so a "%1"
  // within a control's own text is left as it is.
  return QStringLiteral("%1 %2 \"%3\"")
      .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text.left(40));
}

inline QString Size(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// Whether `widget` is part of a larger control (a spin box's edit, a
// combo box's or a list's insides), which draws it by its own rules.
inline bool InsideAControl(const QWidget* widget, const QWidget* root) {
  // The walk starts at the parent and stops before `root`: a spin box itself is not inside a
  // control, its edit is, and a `root` that is a scroll area does not rule out its contents.
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != root; up = up->parentWidget()) {
    if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
        qobject_cast<const QAbstractScrollArea*>(up)) {
      return true;
    }
  }
  return false;
}

// The area a plain or rich text takes, laid out as `label` lays it out.
inline QSize LabelTextSize(const QLabel& label, const QRect& room) {
  // Two ways to measure: a QTextDocument for rich text, font metrics for plain. The result may be
  // larger than `room`, which is how Problems learns that the text is cut.
  const QString text = label.text();
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    // A QTextDocument keeps a margin around its text by default, which would be counted as text
    // here.
    document.setDocumentMargin(0);
    document.setHtml(text);
    if (label.wordWrap()) document.setTextWidth(room.width());
    // Fractions are rounded up, so that a text a part of a pixel too wide still counts: 40.2
    // becomes 41, while 40.0 stays 40.
    return QSize(static_cast<int>(document.idealWidth() + 0.999), static_cast<int>(document.size().height() + 0.999));
  }
  int flags = static_cast<int>(label.alignment()) | Qt::TextShowMnemonic;
  if (label.wordWrap()) flags |= Qt::TextWordWrap;
  return label.fontMetrics().boundingRect(room, flags, text).size();
}

// Texts that do not fit their controls, and controls outside their place.
inline QStringList Problems(QWidget* root) {
  // Each visible widget below `root` goes through two checks: its text against the room its style
  // leaves, then its rectangle against its parent. An empty list means nothing was found.
  QStringList problems;
  const auto fits = [&problems](const QWidget* widget, QSize need, QRect room, const char* what) {
    // An exact fit passes: 80 pixels in a room of 80 is fine, 81 is reported. Either direction
    // alone is enough.
    if (need.width() > room.width() || need.height() > room.height()) {
      problems << QStringLiteral("%1: %2 needs %3, has %4").arg(Describe(widget), QString::fromLatin1(what),
                                                                   Size(need), Size(room.size()));
    }
  };
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    // isVisible() needs every ancestor shown too, so `root` has to be shown before the call; with
    // a hidden window the result is empty. Child dialogs are windows with a place of their own.
    if (!widget->isVisible() || InsideAControl(widget, root) || widget->isWindow()) continue;
    const QFontMetrics metrics = widget->fontMetrics();
    QStyle* style = widget->style();

    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty() && label->pixmap().isNull()) {
      // contentsRect() leaves out the label's frame but not its margin(), which is taken off
      // separately.
      const int margin = label->margin();
      const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
      fits(label, LabelTextSize(*label, room), room, "text");
    } else if (auto* push = qobject_cast<QPushButton*>(widget); push && !push->text().isEmpty()) {
      QStyleOptionButton option;
      // initFrom() copies only what any widget has, such as rectangle, state and font metrics;
      // what belongs to a button has to be filled in by hand.
      option.initFrom(push);
      option.text = push->text();
      option.icon = push->icon();
      option.iconSize = push->iconSize();
      const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
      QSize need = metrics.size(Qt::TextShowMnemonic, push->text());
      // A text 60 wide with a 16 pixel icon needs 60 + 16 + 4, and 4 more below: 84 pixels.
      if (!push->icon().isNull()) need.rwidth() += push->iconSize().width() + 4;
      // Not against the bevel: a little room either side of the text.
      need.rwidth() += 4;
      fits(push, need, room, "text");
    } else if (auto* box = qobject_cast<QAbstractButton*>(widget);
               box && !box->text().isEmpty() && (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box))) {
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      const bool check = qobject_cast<QCheckBox*>(box) != nullptr;
      // The contents rectangle leaves out the indicator, so the text is measured alone.
      const QRect room =
          style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, box);
      fits(box, metrics.size(Qt::TextShowMnemonic, box->text()), room, "text");
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      const QRect room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      // Every item is measured, not only the current one, as the user may choose any. The report
      // still names the box by its current text.
      for (int i = 0; i < combo->count(); ++i) {
        fits(combo, QSize(metrics.horizontalAdvance(combo->itemText(i)), metrics.height()), room, "an item");
      }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
      // The inner edit is passed over by InsideAControl, so its room is checked here, against the
      // largest value instead of the one shown: a maximum of 9999 needs four digits even while the
      // box reads 5.
      const QLineEdit* edit = spin->findChild<QLineEdit*>();
      if (const auto* numbers = qobject_cast<const QSpinBox*>(spin); numbers && edit != nullptr) {
        const QString widest = QString::number(numbers->maximum());
        // The edit's own margins: 2 pixels a side, as QLineEdit draws.
        const QRect room = edit->contentsRect().adjusted(2, 0, -2, 0);
        fits(spin, QSize(metrics.horizontalAdvance(widest), metrics.height()), room, "its largest number");
      }
    } else if (auto* frame = qobject_cast<GroupFrame*>(widget); frame && !frame->title().isEmpty()) {
      const QRect title = frame->titleRect();
      // Clipping the title to the frame, less 6 pixels at the right, makes a title that runs out
      // count as cut: from x 10, 100 wide, in a frame 100 wide, 84 pixels remain.
      fits(frame, metrics.size(Qt::TextSingleLine, frame->title()) + QSize(4, 0),
           title.intersected(frame->rect().adjusted(0, 0, -6, 0)), "its title");
    } else if (auto* group = qobject_cast<QGroupBox*>(widget); group && !group->title().isEmpty()) {
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.textAlignment = group->alignment();
      const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
      fits(group, metrics.size(Qt::TextShowMnemonic, group->title()), title.intersected(group->rect()), "its title");
    }

    // Inside its parent, where the parent shows it; inside a group, below
    // the title and within the frame's lines.
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr || widget == root) continue;
    // In the parent's own coordinates, as geometry() is.
    QRect place = parent->rect();
    if (auto* frame = qobject_cast<GroupFrame*>(parent)) {
      place = frame->rect().adjusted(GroupFrame::kLine, frame->titleRect().bottom() + 1, -GroupFrame::kLine,
                                     -GroupFrame::kLine);
    }
    if (auto* group = qobject_cast<QGroupBox*>(parent)) {
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.lineWidth = 1;
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
      // bottom() is the last row of the title, so children start one row below: a title ending at
      // row 15 gives 16. The max keeps them off the top line where the title's rectangle is empty.
      place = group->rect().adjusted(1, std::max(1, title.bottom() + 1), -1, -1);
    }
    if (!place.contains(widget->geometry())) {
      problems << QStringLiteral("%1 at %2,%3 %4 reaches outside %5 (%6,%7 %8)")
                      .arg(Describe(widget))
                      .arg(widget->x())
                      .arg(widget->y())
                      .arg(Size(widget->size()), Describe(parent))
                      .arg(place.x())
                      .arg(place.y())
                      .arg(Size(place.size()));
    }
  }
  return problems;
}

// Controls whose rectangles meet: the controls a user reads or uses, not
// the frames and boxes around them. Words laid wholly over a picture (the
// About box's) are meant to be there.
inline QStringList Overlaps(QWidget* root) {
  std::vector<QWidget*> controls;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (!widget->isVisible() || InsideAControl(widget, root) || widget->isWindow()) continue;
    const auto* label = qobject_cast<QLabel*>(widget);
    // The preview is known by its class name, so its header is not needed; other labels with
    // neither text nor picture show nothing to cover.
    if (label && label->text().isEmpty() && label->pixmap().isNull() && !label->inherits("cartfolio::app::PixelPreview")) {
      continue;
    }
    if (label || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
        qobject_cast<QAbstractScrollArea*>(widget)) {
      controls.push_back(widget);
    }
  }
  QStringList overlaps;
  const auto placeOf = [root](const QWidget* widget) {
    // Controls may have different parents, so their places are compared in the coordinates of
    // `root`.
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
  };
  for (size_t i = 0; i < controls.size(); ++i) {
    // Starting after `i` takes each pair once and never a control with itself.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) continue;
      const QRect a = placeOf(controls[i]), b = placeOf(controls[j]);
      const auto isPicture = [](const QWidget* widget) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        return label != nullptr && !label->pixmap().isNull();
      };
      // Only a control wholly within the picture is let through; one that sticks out over its edge
      // is still reported.
      if ((isPicture(controls[i]) && a.contains(b)) || (isPicture(controls[j]) && b.contains(a))) continue;
      // Neighbours that only touch do not meet: one at x 0, 50 wide, ends at pixel 49, and the
      // next may start at 50.
      if (a.intersects(b)) {
        overlaps << QStringLiteral("%1 meets %2").arg(Describe(controls[i]), Describe(controls[j]));
      }
    }
  }
  return overlaps;
}

}  // namespace text_fit

}  // namespace cartfolio::app
