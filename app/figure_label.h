// A figure the window shows: a number in a label, with no box to type in
// and no Tab stop. Screen readers are told what the figure is (its
// accessible name, "Source width") and read the number as its text, as
// they would read a field's. A dialog's message line is one too: named
// "Message", it is read out with what it says.
#pragma once

#include <QLabel>

namespace cartfolio::app {

class FigureLabel : public QLabel {
  Q_OBJECT

 public:
  explicit FigureLabel(const QString& accessibleName, QWidget* parent = nullptr);

  // Shows `text` and tells screen readers that it changed.
  void setFigure(const QString& text);
};

}  // namespace cartfolio::app
