/*
 * Gives a number label its own accessible object, so that a screen reader gets the label's purpose
 * as its name and the number as its value and text. The first label built installs a factory for
 * the whole process, through which Qt obtains these objects. They keep no copy of the number but
 * read it from the label at each query, and setFigure announces each change.
 */
#include "app/figure_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace cartfolio::app {

namespace {

// A label's accessible object names it by its text; a figure's name says
// what it is, so its text is given by the text interface, read-only.
class FigureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit FigureAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

  // The cast picks out the text interface's part of the object; a plain `this` turned into void*
  // would carry the wrong address.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return shown();
    return QAccessibleWidget::text(kind);
  }

  // Read-only text: no selection, no cursor to move.
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString all = shown();
    // A start at the very end is valid and gives an empty string. With "240", offsets 1 and -1
    // give "40", and 2 and 1 give "".
    if (startOffset < 0 || startOffset > all.size()) return {};
    if (endOffset < 0 || endOffset > all.size()) endOffset = static_cast<int>(all.size());
    return all.mid(startOffset, std::max(0, endOffset - startOffset));
  }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    return {};
  }

 private:
  QString shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* FigureAccessibleFor(const QString& className, QObject* object) {
  // The name must match the meta-object's, namespace included; nullptr leaves other classes to
  // other factories.
  if (className == QLatin1String("cartfolio::app::FigureLabel") && object != nullptr && object->isWidgetType()) {
    return new FigureAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

FigureLabel::FigureLabel(const QString& accessibleName, QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(FigureAccessibleFor);
    return true;
  }();
  (void)installed;
  setAccessibleName(accessibleName);
}

void FigureLabel::setFigure(const QString& text) {
  if (text == this->text()) return;
  // Taken before setText, since the update event needs both the old and the new text.
  const QString before = this->text();
  setText(text);
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace cartfolio::app
