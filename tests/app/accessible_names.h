// What a screen reader would find nameless in a window: a control (a
// button, a box to tick, a field, a list) that has no accessible name of
// its own and no label naming it.
#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace cartfolio::app {

namespace accessible_names {

inline bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::Graphic: return true;
    default: return false;
  }
}

inline void Collect(QAccessibleInterface* accessible, int depth, QStringList& nameless) {
  if (accessible == nullptr || depth > 12) return;
  const QAccessible::State state = accessible->state();
  if (state.invisible) return;
  if (IsControl(accessible->role()) && accessible->text(QAccessible::Name).trimmed().isEmpty() &&
      accessible->relations(QAccessible::Label).isEmpty()) {
    QWidget* widget = qobject_cast<QWidget*>(accessible->object());
    nameless << (widget != nullptr && !widget->objectName().isEmpty() ? widget->objectName()
                                                                     : QString::number(accessible->role(), 16));
  }
  // The rows of a list are its own business.
  if (accessible->role() == QAccessible::Tree || accessible->role() == QAccessible::Table ||
      accessible->role() == QAccessible::List) {
    return;
  }
  for (int i = 0; i < accessible->childCount(); ++i) Collect(accessible->child(i), depth + 1, nameless);
}

// The object names of the shown controls of `window` that say nothing.
inline QStringList NamelessControls(QWidget& window) {
  QStringList nameless;
  Collect(QAccessible::queryAccessibleInterface(&window), 0, nameless);
  return nameless;
}

}  // namespace accessible_names

}  // namespace cartfolio::app
