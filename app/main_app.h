// The application: the window's font and icon, the translations that
// match the user's locale, and the one main window.
#pragma once

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QTranslator>

namespace cartfolio::app {

class CMainApp : public QApplication {
  Q_OBJECT

 public:
  CMainApp(int& argc, char** argv);
  // Waits for the work the window left running (a preview, a thumbnail):
  // it may paint, which needs the application still there.
  ~CMainApp() override;

  // Shows the main window, opens what the command line names (a picture
  // list file, or pictures to add), and runs until the window closes.
  int run();

  // The window's language for `locale`: Chinese, whose texts are the
  // program's own, with Qt's own texts (file dialogs, message box buttons)
  // in Chinese too; English otherwise. The font follows (WindowFont).
  // False when a translation could not be loaded.
  bool installTranslation(const QLocale& locale);

 private:
  QFont desktopFont_;  // the desktop's own, as the application started with it
  QTranslator translator_;
  QTranslator qtTranslator_;
};

// The window's font: the desktop's own, at its size; under Chinese, when
// that font has no Chinese glyphs, Noto Sans CJK SC (when installed) at
// the same size, the desktop's font behind it for what that lacks.
QFont WindowFont(const QFont& desktop, bool chinese);

}  // namespace cartfolio::app
