// crop_dialog_bench PHOTO: how the manual adjust dialog keeps the window
// answering on a large photo (build/bin/make_bench_pictures DIR 1 makes a
// 12-megapixel one). Prints, beside a bare libjpeg-turbo decode of the
// same file and what a dialog that read the picture on the window's thread
// would hold the window up for (the load and the stretched whole picture):
//
//   opening     the dialog made and shown, then the event loop run until
//               the picture and the target view are there
//   dragging    the right line moved every 16 ms for a second, then the
//               loop run until the target view shows the last position
//
// with each phase's time and the longest gap between two turns of the
// window's event loop (the goal: none over 50 ms).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/crop_dialog.h"
#include "app/memory_reuse.h"
#include "bench/bare_jpeg_decode.h"
#include "bench/event_loop_gaps.h"
#include "convert/picture_loader.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::app::CCropDialog;
using cartfolio::app::CropSourceView;

void Send(CropSourceView& view, QEvent::Type type, QPoint unit, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF at(view.pointOfUnit(unit));
  QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&view, &event);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  cartfolio::app::KeepFreedMemoryForReuse();  // as the program does
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PHOTO.jpg (build/bin/make_bench_pictures DIR 1 makes one)\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const std::vector<uint8_t> file = cartfolio::fixtures::ReadBytes(path);
  const auto bestMs = [](const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      work();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
    }
    return best;
  };
  const double decodeMs = bestMs([&] { cartfolio::bench::BareJpegDecode(file); });
  // What a dialog that read the picture on the window's thread would hold
  // the window up for: the load and the stretched whole picture it shows.
  const double inlineMs = bestMs([&] {
    cartfolio::Picture picture = cartfolio::LoadPictureFile(path).picture;
    picture.IncreaseBpp(24);
    picture.Resample(cartfolio::kScreenWidth, cartfolio::kScreenHeight, cartfolio::SamplingMode::Bilinear);
  });

  // The program has its main window up when the dialog opens, with the
  // fonts loaded; a window shown first stands in for it here.
  QLabel window(QStringLiteral("Cartfolio 原始图片 (未固定横纵比)"));
  window.show();
  QElapsedTimer settle;
  settle.start();
  (void)cartfolio::bench::RunEventLoopUntil([&] { return settle.elapsed() > 300; });

  cartfolio::PictureSettings settings;
  settings.cropRect = cartfolio::kCropSwitchedOn;
  // Made and shown on the window's thread: that part is a gap of its own.
  QElapsedTimer clock;
  clock.start();
  auto dialog = std::make_unique<CCropDialog>(path, settings);
  dialog->show();
  const double showMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const cartfolio::bench::LoopFigures opening =
      cartfolio::bench::RunEventLoopUntil([&] { return !dialog->loading() && !dialog->targetPending(); });
  if (!dialog->loaded()) {
    std::printf("the photo did not load\n");
    return 1;
  }

  CropSourceView& view = *dialog->sourceView();
  Send(view, QEvent::MouseButtonPress, {239, 80}, Qt::LeftButton, Qt::LeftButton);
  int moves = 0;
  QTimer drag;
  drag.setInterval(16);
  QObject::connect(&drag, &QTimer::timeout, [&] {
    if (moves == 60) {
      drag.stop();
      Send(view, QEvent::MouseButtonRelease, {239 - moves, 80}, Qt::LeftButton, Qt::NoButton);
      return;
    }
    ++moves;
    Send(view, QEvent::MouseMove, {239 - moves, 80}, Qt::NoButton, Qt::LeftButton);
  });
  drag.start();
  const cartfolio::bench::LoopFigures dragging =
      cartfolio::bench::RunEventLoopUntil([&] { return !drag.isActive() && !dialog->targetPending(); });

  std::printf("%-44s %10s %16s\n", "", "ms", "longest gap ms");
  std::printf("%-44s %10.1f %16s\n", "bare libjpeg-turbo decode (the floor)", decodeMs, "");
  std::printf("%-44s %10.1f %16.1f\n", "the picture read on the window's thread", inlineMs, inlineMs);
  std::printf("%-44s %10.1f %16.1f\n", "making and showing the dialog", showMs, showMs);
  std::printf("%-44s %10.1f %16.1f\n", "until the picture and its target are shown", opening.seconds * 1000,
              opening.longestGapMs);
  std::printf("%-44s %10.1f %16.1f\n", "dragging a line 60 times, target caught up", dragging.seconds * 1000,
              dragging.longestGapMs);
  const bool met = std::max({showMs, opening.longestGapMs, dragging.longestGapMs}) <= 50.0;
  std::printf("goal: no gap over 50 ms: %s\n", met ? "met" : "NOT met");
  return 0;
}
