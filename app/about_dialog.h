// The About box ("关于 Cartfolio"): the program's picture and an OK button.
#pragma once

#include <QDialog>

namespace cartfolio::app {

class CAboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDialog(QWidget* parent = nullptr);
};

}  // namespace cartfolio::app
