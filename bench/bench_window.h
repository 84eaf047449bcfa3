// The main window as the window benchmarks drive it: offscreen, with prompts
// that never wait for a person.
#pragma once

#include <QString>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::bench {

// The pictures named on the command line.
inline std::vector<QString> PictureArguments(int argc, char** argv) {
  std::vector<QString> pictures;
  for (int i = 1; i < argc; ++i) pictures.push_back(QString::fromLocal8Bit(argv[i]));
  return pictures;
}

// The window's own dialogs, but messages printed, every question answered
// yes, the ROM built into `dir`, and nothing played.
inline app::CMainDlg::Prompts BenchPrompts(const fixtures::TempDir& dir) {
  app::CMainDlg::Prompts prompts = app::CMainDlg::dialogPrompts();
  prompts.message = [](QWidget*, const QString& text, const QString&) {
    std::printf("message: %s\n", qPrintable(text));
  };
  prompts.ask = [](QWidget*, const QString&) { return true; };
  prompts.saveRom = [&dir](QWidget*) { return QString::fromStdString(dir / "album.gba"); };
  prompts.play = [](QWidget*, const std::string&) {};
  return prompts;
}

}  // namespace cartfolio::bench
