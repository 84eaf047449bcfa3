// The About box ("关于 Cartfolio"): the program's picture with its name,
// and over the picture's lower part the version, what the program does and
// who made it, in the window's language, and an OK button.
#pragma once

#include <QDialog>

namespace cartfolio::app {

class CAboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDialog(QWidget* parent = nullptr);
};

}  // namespace cartfolio::app
