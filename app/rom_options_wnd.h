// The ROM options dialog ("Rom 选项"): the ROM's title and its password.
#pragma once

#include <QDialog>

#include "app/dialog_messages.h"
#include "rom/rom_options.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace cartfolio::app {

class CRomOptionsWnd : public QDialog {
  Q_OBJECT

 public:
  explicit CRomOptionsWnd(const RomOptions& options, QWidget* parent = nullptr);

  // After OK: the fields as typed (title not yet cleaned). Otherwise
  // (cancelled, or still open): the fields the dialog was opened with.
  const RomOptions& options() const;

  // The options as the window keeps them after an OK: the title cut to
  // its 12 bytes, anything but A-Z, 0-9 and spaces in it made a space;
  // switch and password as they are.
  static RomOptions StoredOptions(const RomOptions& typed);

  // Where the refusal of a password goes (a line inside the dialog unless
  // replaced).
  void setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

  // Writes the held fields into the controls.
  void push();
  // Reads the controls into the held fields. A password holding anything
  // but A-Z and 0-9 (from outside: the field lets nothing else in) is
  // refused, switched on or not, and so is an empty one switched on:
  // reported, focused, and the answer is false.
  bool pull();

 private:
  void buildControls();
  void takeIfValid();

  const RomOptions opened_;
  RomOptions values_;
  MessageSink showMessage_;

  QLineEdit* titleEdit_ = nullptr;
  QCheckBox* passwordSwitch_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QLabel* messageLine_ = nullptr;
};

}  // namespace cartfolio::app
