#include "app/picture_adder.h"

#include <QtConcurrent/QtConcurrentRun>

#include "lists/picture_probe.h"

namespace cartfolio::app {

PictureAdder::PictureAdder(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<Probed>::finished, this, &PictureAdder::done);
}

PictureAdder::~PictureAdder() {
  cancel_ = true;
  watcher_.waitForFinished();
}

void PictureAdder::start(std::vector<std::string> paths, std::function<bool()> roomLeft) {
  if (running_) return;
  running_ = true;
  cancel_ = false;
  paths_ = std::move(paths);
  nextIndex_ = 0;
  roomLeft_ = std::move(roomLeft);
  next();
}

void PictureAdder::next() {
  if (cancel_ || nextIndex_ >= paths_.size() || !roomLeft_()) {
    running_ = false;
    paths_.clear();
    emit finished(cancel_.load());
    return;
  }
  const std::string path = paths_[nextIndex_++];
  emit reading(path);
  watcher_.setFuture(QtConcurrent::run([path] { return Probed{path, ProbePicture(path, ProbeDepth::Decode)}; }));
}

void PictureAdder::done() {
  const Probed result = watcher_.result();
  if (result.probe.ok()) emit probed(result.path, *result.probe);
  next();
}

}  // namespace cartfolio::app
