// window_responsiveness PICTURE...: starts the main window offscreen, adds
// the pictures, lets the conversion queue size them all, then builds the
// ROM, and prints the longest gap between two turns of the window's event
// loop in each phase (the goal: none over 50 ms), with each phase's time.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/main_dlg.h"
#include "app/memory_reuse.h"
#include "bench/bench_window.h"
#include "bench/event_loop_gaps.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::app::CMainDlg;

struct Phase {
  const char* name;
  double seconds = 0;
  double longestGapMs = 0;
  long turns = 0;
};

Phase Measure(const char* name, const std::function<bool()>& done) {
  const cartfolio::bench::LoopFigures figures = cartfolio::bench::RunEventLoopUntil(done);
  return Phase{name, figures.seconds, figures.longestGapMs, figures.turns};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  cartfolio::app::KeepFreedMemoryForReuse();  // as the program does
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PICTURE...\n", argv[0]);
    return 2;
  }
  cartfolio::fixtures::TempDir dir;
  const std::vector<QString> pictures = cartfolio::bench::PictureArguments(argc, argv);

  CMainDlg window;
  CMainDlg::Prompts prompts = cartfolio::bench::BenchPrompts(dir);
  window.setPrompts(prompts);
  window.show();

  std::vector<Phase> phases;
  // The first paint loads the fonts: measured on its own, before the work.
  QElapsedTimer idle;
  idle.start();
  phases.push_back(Measure("showing the window (idle)", [&] { return idle.elapsed() > 1000; }));
  window.DropPictures(pictures);
  phases.push_back(Measure("adding (probing each picture)", [&] { return !window.busy(); }));
  phases.push_back(Measure("conversion queue (sizing every row)", [&] { return window.queue().idle(); }));
  window.BuildRom();
  phases.push_back(Measure("building the ROM", [&] { return !window.busy(); }));

  std::printf("%zu pictures in the list\n", window.model().list().size());
  std::printf("%-38s %10s %16s %8s\n", "phase", "seconds", "longest gap ms", "turns");
  bool met = true;
  for (const Phase& p : phases) {
    std::printf("%-38s %10.2f %16.1f %8ld\n", p.name, p.seconds, p.longestGapMs, p.turns);
    met = met && p.longestGapMs <= 50.0;
  }
  std::printf("goal: no gap over 50 ms: %s\n", met ? "met" : "NOT met");
  return 0;
}
