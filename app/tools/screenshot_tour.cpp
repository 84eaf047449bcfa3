// Takes the program through its windows and writes a screenshot of each:
// the main window with the example pictures sized, the insert state, a
// build under way, the option dialogs, and the main window in English.
// Run it under a real X server (scripts/screenshots.sh starts Xvfb) so
// that the fonts are drawn as users see them.
//
// Usage: cartfolio-screenshots OUT_DIR PICTURE...
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <vector>

#include "app/main_app.h"
#include "app/main_dlg.h"
#include "app/options_dlg.h"
#include "app/rom_options_wnd.h"

namespace {

using cartfolio::app::CMainDlg;

// Runs the event loop until `done` holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  poll.start(20);
  loop.exec();
  return done();
}

void Settle() { WaitFor([] { return false; }, 300); }

bool Save(QWidget& widget, const QString& dir, const char* name) {
  Settle();
  const QString path = dir + QLatin1Char('/') + QLatin1String(name);
  const bool ok = widget.grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
  return ok;
}

// A main window with the pictures added and sized; its prompts never block.
void Fill(CMainDlg& window, const std::vector<QString>& pictures, const QString& out) {
  CMainDlg::Prompts prompts = CMainDlg::DialogPrompts();
  prompts.message = [](QWidget*, const QString&, const QString&) {};
  prompts.saveRom = [out](QWidget*) { return out + QStringLiteral("/tour.gba"); };
  window.setPrompts(prompts);
  window.show();
  window.DropPictures(pictures);
  WaitFor([&] { return !window.busy() && window.queue().idle(); }, 60000);
}

}  // namespace

int main(int argc, char** argv) {
  cartfolio::app::CMainApp app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR PICTURE...\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  std::vector<QString> pictures;
  for (int i = 2; i < argc; ++i) pictures.push_back(QString::fromLocal8Bit(argv[i]));
  bool ok = true;

  app.installTranslation(QLocale(QLocale::Chinese, QLocale::China));
  {
    CMainDlg window;
    Fill(window, pictures, dir);
    ok &= Save(window, dir, "main-window.png");
    window.setSelectionMark(1);
    ok &= Save(window, dir, "main-window-insert.png");
    // A build of every picture several times over, caught half way.
    window.BuildRom();
    WaitFor([&] { return window.statusText().contains(QStringLiteral("%")); }, 20000);
    ok &= Save(window, dir, "main-window-building.png");
    WaitFor([&] { return !window.busy(); }, 60000);

    cartfolio::app::COptionsDlg options(window.defaults(), &window);
    options.show();
    ok &= Save(options, dir, "jpeg-options.png");
    options.hide();
    cartfolio::app::CRomOptionsWnd romOptions(window.romOptions(), &window);
    romOptions.show();
    ok &= Save(romOptions, dir, "rom-options.png");
    romOptions.hide();
  }

  if (app.installTranslation(QLocale(QLocale::English, QLocale::UnitedKingdom))) {
    CMainDlg window;
    Fill(window, pictures, dir);
    ok &= Save(window, dir, "main-window-english.png");
  } else {
    std::printf("no English translation: main-window-english.png not written\n");
  }
  return ok ? 0 : 1;
}
