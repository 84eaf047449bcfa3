// The ROM options dialog ("Rom 选项"): the ROM's title and its password,
// and the ROM image whose header logo the builds copy for real consoles.
#pragma once

#include <QDialog>
#include <functional>

#include "app/dialog_messages.h"
#include "rom/rom_options.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace cartfolio::app {

class FigureLabel;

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
  static RomOptions storedOptions(const RomOptions& typed);

  // Where the refusal of a password goes (a line inside the dialog unless
  // replaced).
  void setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

  // The ROM image whose header logo builds copy, as the settings keep it
  // (read when the dialog opens, written on an OK that changed it): the
  // one chosen, or empty for none.
  const QString& logoSource() const { return logoSource_; }
  // Asks for a ROM image (an open-file dialog unless replaced); given the
  // current choice, answers the path or nothing.
  using RomImageChooser = std::function<QString(QWidget* parent, const QString& current)>;
  void setRomImageChooser(RomImageChooser chooser) { chooseRomImage_ = std::move(chooser); }
  // Takes `path`'s header logo when it is one `build --logo-from` takes;
  // otherwise says why and keeps the choice there was.
  bool chooseLogoSource(const QString& path);
  void clearLogoSource();

  // Writes the held fields into the controls.
  void push();
  // Reads the controls into the held fields. A password holding anything
  // but A-Z and 0-9 (from outside: the field lets nothing else in) is
  // refused, switched on or not, and so is an empty one switched on:
  // reported, focused, and the answer is false.
  bool pull();

 private:
  void buildControls();
  QWidget* buildLogoControls();
  void takeIfValid();
  void showLogoSource();

  const RomOptions opened_;
  RomOptions values_;
  MessageSink showMessage_;

  QLineEdit* titleEdit_ = nullptr;
  QCheckBox* passwordSwitch_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  FigureLabel* messageLine_ = nullptr;

  QString logoSource_;
  RomImageChooser chooseRomImage_;
  QLineEdit* logoSourceEdit_ = nullptr;
  QPushButton* clearLogoButton_ = nullptr;
};

}  // namespace cartfolio::app
