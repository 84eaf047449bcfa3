// How long the window's event loop cannot answer while work runs. A timer
// that fires every millisecond fires at the first turn of the loop after
// that, so the longest time between two of its shots is the longest the
// window could not answer input or paint.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace cartfolio::bench {

struct LoopFigures {
  double seconds = 0;
  double longestGapMs = 0;
  long turns = 0;
};

// Runs the event loop until `done` holds.
inline LoopFigures RunEventLoopUntil(const std::function<bool()>& done) {
  LoopFigures figures;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.nsecsElapsed();
  // A 1 ms timer rather than a zero one: it sees every gap that matters
  // without taking a core from the workers it measures.
  QTimer turn;
  turn.setTimerType(Qt::PreciseTimer);
  turn.setInterval(1);
  QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
    const qint64 now = clock.nsecsElapsed();
    figures.longestGapMs = std::max(figures.longestGapMs, static_cast<double>(now - last) / 1e6);
    last = now;
    ++figures.turns;
    if (done()) loop.quit();
  });
  turn.start();
  loop.exec();
  figures.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  return figures;
}

}  // namespace cartfolio::bench
