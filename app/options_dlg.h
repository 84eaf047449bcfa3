// The default settings dialog ("默认 Jpeg 设置"): edits the settings that
// pictures added from now on receive.
#pragma once

#include <QDialog>
#include <array>

#include "app/dialog_messages.h"
#include "convert/picture_settings.h"

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;

namespace cartfolio::app {

class COptionsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COptionsDlg(const DefaultSettings& settings, QWidget* parent = nullptr);

  // After OK: the values as the user set them. Otherwise (cancelled, or
  // still open): the values the dialog was opened with.
  const DefaultSettings& settings() const;

  // Where refusals of typed values go (a warning box unless replaced).
  void setMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

  // Writes the held values into the controls.
  void push();
  // Reads the edits and check boxes into the held values. A value that is
  // not a whole number in its range is left as it was, the first such edit
  // is reported and focused, and the answer is false. The combo boxes are
  // not read: their selection handlers keep the held values current.
  bool pull();

 private:
  // One of the four number edits, with the arrows beside it.
  struct NumberEdit {
    const SettingField* field;
    QString name;  // how a refusal names it
    QLineEdit* edit;
  };

  void buildControls();
  // The edit and its arrows side by side; `edit` is set to the edit.
  QLayout* addNumberEdit(const SettingField& field, const QString& name, const char* editName, const char* arrowsName,
                         QLineEdit*& edit);
  void report(const QString& text);
  void step(const NumberEdit& number, int direction);
  void restoreStartValues();
  void takeIfValid();

  const DefaultSettings opened_;
  DefaultSettings values_;
  MessageSink showMessage_;

  QComboBox* resizeCombo_ = nullptr;
  QComboBox* samplingCombo_ = nullptr;
  QCheckBox* sharpenCheck_ = nullptr;
  QCheckBox* rotateCheck_ = nullptr;
  // In the order the values are read, which decides which refusal is
  // reported when several edits hold bad text.
  std::array<NumberEdit, 4> numbers_{};
};

}  // namespace cartfolio::app
