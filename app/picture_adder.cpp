#include "app/picture_adder.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "app/worker_pool.h"
#include "base/ordered_work.h"
#include "lists/picture_probe.h"

namespace cartfolio::app {

namespace {

Result<AddedPicture> Probe(const std::string& path, const PictureAdder::Wants& wants) {
  if (!wants.measureWith) {
    Result<PictureProbe> probe = ProbePicture(path, ProbeDepth::HeaderOnly);
    if (!probe) return probe.error();
    AddedPicture added;
    added.probe = *probe;
    return added;
  }
  const DefaultSettings defaults = *wants.measureWith;
  return ProbeAndMeasure(
      path, [&](const PictureProbe& probe) { return std::optional(NewEntry(path, probe, defaults).settings); },
      wants.thumbnailWidth, wants.thumbnailHeight);
}

}  // namespace

PictureAdder::PictureAdder(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<Probed>::finished, this, &PictureAdder::done);
}

// Probes hold nothing of the adder: one still running when the adder goes
// finishes on its own, and nothing of it is used.
PictureAdder::~PictureAdder() { cancel_ = true; }

void PictureAdder::start(std::vector<std::string> paths, std::function<bool()> roomLeft, Wants wants) {
  if (running_) return;
  wants_ = std::move(wants);
  running_ = true;
  cancel_ = false;
  paths_ = std::move(paths);
  probes_.clear();
  nextIndex_ = 0;
  roomLeft_ = std::move(roomLeft);
  next();
}

void PictureAdder::startAhead() {
  // A probe that reads the headers alone holds next to nothing, and many
  // done ahead go in together.
  const size_t ahead = (wants_.measureWith ? 2 : 8) * WorkWidth();
  while (probes_.size() < paths_.size() && probes_.size() < nextIndex_ + ahead) {
    const std::string path = paths_[probes_.size()];
    probes_.push_back(QtConcurrent::run(&WorkerPool(), [path, wants = wants_] { return Probed{path, Probe(path, wants)}; }));
  }
}

void PictureAdder::next() {
  if (cancel_ || nextIndex_ >= paths_.size()) {
    end();
    return;
  }
  if (!roomLeft_()) {
    emit noRoom(std::vector<std::string>(paths_.begin() + static_cast<ptrdiff_t>(nextIndex_), paths_.end()));
    end();
    return;
  }
  startAhead();
  emit reading(paths_[nextIndex_]);
  watcher_.setFuture(probes_[nextIndex_]);
}

void PictureAdder::take() {
  const Probed result = probes_[nextIndex_].result();
  // Its decoded picture is gone already; the slot keeps only the future.
  probes_[nextIndex_] = QFuture<Probed>();
  ++nextIndex_;
  if (result.added.ok()) {
    emit probed(result.path, *result.added);
  } else {
    emit refused(result.path, result.added.error());
  }
}

void PictureAdder::done() {
  take();
  // Files probed meanwhile go in now too, so that the window draws several
  // new rows at once rather than one at each turn; within a few
  // milliseconds, so that it still answers at once.
  constexpr qint64 kBatchMs = 15;
  QElapsedTimer spent;
  spent.start();
  while (!cancel_ && nextIndex_ < probes_.size() && probes_[nextIndex_].isFinished() && !spent.hasExpired(kBatchMs) &&
         roomLeft_()) {
    take();
  }
  next();
}

void PictureAdder::end() {
  probes_.clear();
  paths_.clear();
  running_ = false;
  emit finished(cancel_.load());
}

}  // namespace cartfolio::app
