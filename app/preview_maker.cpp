#include "app/preview_maker.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/worker_pool.h"

namespace cartfolio::app {

PreviewMaker::PreviewMaker(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<Preview>::finished, this, &PreviewMaker::done);
}

PreviewMaker::~PreviewMaker() {
  // The worker uses the cache, which goes with this object.
  watcher_.waitForFinished();
}

void PreviewMaker::request(Request request) {
  if (running_) {
    waiting_ = std::move(request);
    return;
  }
  start(std::move(request));
}

void PreviewMaker::start(Request request) {
  running_ = request;
  watcher_.setFuture(QtConcurrent::run(&WorkerPool(), [this, request = std::move(request)] {
    return cache_.Make(request.path, request.settings);
  }));
}

void PreviewMaker::done() {
  const Request finished = std::move(*running_);
  running_.reset();
  if (waiting_) {
    Request next = std::move(*waiting_);
    waiting_.reset();
    start(std::move(next));
    return;  // overtaken: only the latest is shown
  }
  emit ready(finished, watcher_.result());
}

}  // namespace cartfolio::app
