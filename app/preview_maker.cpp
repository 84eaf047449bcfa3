#include "app/preview_maker.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/worker_pool.h"

namespace cartfolio::app {

PreviewMaker::PreviewMaker(QObject* parent) : QObject(parent), cache_(std::make_shared<PreviewCache>()) {
  connect(&watcher_, &QFutureWatcher<Preview>::finished, this, &PreviewMaker::done);
}

// A preview being made is not waited for: its worker holds the cache, and
// its result goes nowhere. Closing a window never waits for a decode.
PreviewMaker::~PreviewMaker() = default;

void PreviewMaker::request(Request request) {
  if (running_) {
    waiting_ = std::move(request);
    return;
  }
  start(std::move(request));
}

void PreviewMaker::start(Request request) {
  running_ = request;
  watcher_.setFuture(QtConcurrent::run(&WorkerPool(), [cache = cache_, request = std::move(request)] {
    return cache->make(request.path, request.settings, request.stored);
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
