// A number field of the settings panel: a spin box with its range whose
// text never holds more than its maximum (typing past it shows the maximum
// at once), and that never asks anything in a box: an empty field or one
// below the minimum goes back to a number of its range when it loses the
// focus or Enter is pressed (an empty one to the number it held, one below
// the minimum to the minimum).
#pragma once

#include <QSpinBox>

namespace cartfolio::app {

class NumberField : public QSpinBox {
 public:
  NumberField(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

 protected:
  QValidator::State validate(QString& input, int& pos) const override {
    bool number = false;
    const qlonglong value = input.trimmed().toLongLong(&number);
    if (number && value > maximum() && !input.trimmed().startsWith(QLatin1Char('-'))) {
      input = QString::number(maximum());
      pos = static_cast<int>(input.size());
      return QValidator::Acceptable;
    }
    return QSpinBox::validate(input, pos);
  }

  // Left empty, the field shows the number it holds again.
  void fixup(QString& input) const override {
    if (input.trimmed().isEmpty()) {
      input = QString::number(value());
      return;
    }
    QSpinBox::fixup(input);
  }
};

}  // namespace cartfolio::app
