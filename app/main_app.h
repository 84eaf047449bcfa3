// The application: the window's font and icon, the translation that
// matches the user's locale, and the one main window.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace cartfolio::app {

class CMainApp : public QApplication {
  Q_OBJECT

 public:
  CMainApp(int& argc, char** argv);

  // Shows the main window, opens what the command line names (a picture
  // list file, or pictures to add), and runs until the window closes.
  int run();

  // The translation for `locale`: none for Chinese, whose texts are the
  // program's own, English otherwise. False when it could not be loaded.
  bool installTranslation(const QLocale& locale);

 private:
  QTranslator translator_;
};

// The window's font: a Song-style CJK font when there is one, else the
// first font that writes Simplified Chinese; 9 points.
QFont WindowFont();

}  // namespace cartfolio::app
