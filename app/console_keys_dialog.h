// The preview's keys: one row per console button with the keyboard key
// that presses it; click a key's button, then press the new key.
#pragma once

#include <QDialog>

#include <vector>

#include "app/console_keys.h"

class QPushButton;

namespace cartfolio::app {

class CConsoleKeysDialog : public QDialog {
  Q_OBJECT

 public:
  CConsoleKeysDialog(const ConsoleKeyMap& keys, QWidget* parent = nullptr);
  const ConsoleKeyMap& keys() const { return keys_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showKeys();

  ConsoleKeyMap keys_;
  std::vector<QPushButton*> keyButtons_;
  int capturing_ = -1;  // the row waiting for its key
};

}  // namespace cartfolio::app
