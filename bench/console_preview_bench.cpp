// console_preview_bench PICTURE...: the console preview plays an album of the
// pictures while the main window adds the same pictures again and its
// conversion queue sizes them all. Prints, for each phase, the frames the
// console ran a second (the goal: the console's 59.73) and the longest gap
// between two turns of the window's event loop (the goal: none over 50 ms).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/console_preview.h"
#include "app/main_dlg.h"
#include "app/memory_reuse.h"
#include "bench/bench_window.h"
#include "bench/event_loop_gaps.h"
#include "console/gba_console.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::app::CConsolePreview;
using cartfolio::app::CMainDlg;

struct Phase {
  const char* name;
  double seconds = 0;
  uint64_t frames = 0;
  double longestGapMs = 0;
  double framesPerSecond() const { return static_cast<double>(frames) / seconds; }
  // A phase starts and ends between two frames: one frame short is the
  // counting, not the console.
  bool keptPace() const { return static_cast<double>(frames) + 1 >= seconds * cartfolio::kConsoleFramesPerSecond; }
};

Phase Measure(const char* name, const CConsolePreview& preview, const std::function<bool()>& done) {
  const uint64_t firstFrame = preview.runner().framesRun();
  const cartfolio::bench::LoopFigures figures = cartfolio::bench::RunEventLoopUntil(done);
  return Phase{name, figures.seconds, preview.runner().framesRun() - firstFrame, figures.longestGapMs};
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
  std::string built;
  prompts.play = [&built](QWidget*, const std::string& path) { built = path; };
  window.setPrompts(prompts);
  window.show();

  // The queue holds back for a moment after an add: done when every row is sized.
  const auto allSized = [&window] {
    const auto rows = window.model().list().entries();
    return std::all_of(rows.begin(), rows.end(), [](const cartfolio::PictureEntry& row) {
      return row.sizeState != cartfolio::SizeState::NotMeasured;
    });
  };

  // The album first, as the user has it after a build.
  window.DropPictures(pictures);
  QEventLoop wait;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
    if (!window.busy() && allSized()) wait.quit();
  });
  poll.start(10);
  wait.exec();
  window.BuildRom();
  QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
    if (!window.busy()) wait.quit();
  });
  wait.exec();
  poll.stop();
  if (built.empty()) {
    std::fprintf(stderr, "the album was not built\n");
    return 1;
  }

  CConsolePreview preview;
  const cartfolio::Status opened = preview.open(built);
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.message().c_str());
    return 1;
  }
  preview.show();

  std::vector<Phase> phases;
  QElapsedTimer idle;
  idle.start();
  phases.push_back(Measure("preview alone", preview, [&] { return idle.elapsed() > 3000; }));
  window.ClearList();
  window.DropPictures(pictures);
  phases.push_back(Measure("window adding the pictures again", preview, [&] { return !window.busy(); }));
  phases.push_back(Measure("window's queue sizing every row", preview, allSized));

  std::printf("%zu pictures; the console runs %.4f frames a second\n", pictures.size(),
              cartfolio::kConsoleFramesPerSecond);
  std::printf("%-36s %9s %8s %10s %14s %15s\n", "phase", "seconds", "frames", "expected", "frames/second",
              "window gap ms");
  bool met = true;
  for (const Phase& p : phases) {
    std::printf("%-36s %9.2f %8llu %10.1f %14.2f %15.1f\n", p.name, p.seconds, static_cast<unsigned long long>(p.frames),
                p.seconds * cartfolio::kConsoleFramesPerSecond, p.framesPerSecond(), p.longestGapMs);
    met = met && p.keptPace() && p.longestGapMs <= 50.0;
  }
  std::printf("goal: every frame the console's %.4f a second bring, and no window gap over 50 ms: %s\n",
              cartfolio::kConsoleFramesPerSecond, met ? "met" : "NOT met");
  return 0;
}
