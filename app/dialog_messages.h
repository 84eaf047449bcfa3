// How a dialog tells the user that it refuses what was typed. A modal box
// by default; tests put a recorder in its place, since a modal box would
// wait for a click that never comes.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>

namespace cartfolio::app {

using MessageSink = std::function<void(const QString& text)>;

// A warning box over `dialog`, captioned with the dialog's title.
inline MessageSink WarningBoxOver(QWidget* dialog) {
  return [dialog](const QString& text) { QMessageBox::warning(dialog, dialog->windowTitle(), text); };
}

}  // namespace cartfolio::app
