// The threads the window's background work runs on: the conversion queue,
// adding pictures, opening lists and building. Not Qt's global pool: Qt
// paints large areas with that pool's threads, so work that filled it would
// hold every paint of the window until a picture is done.
#pragma once

#include <QThreadPool>

namespace cartfolio::app {

// One thread per core.
QThreadPool& WorkerPool();

}  // namespace cartfolio::app
