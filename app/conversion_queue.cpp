#include "app/conversion_queue.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/picture_list_model.h"
#include "app/worker_pool.h"
#include "base/ordered_work.h"
#include "front/status_texts.h"
#include "lists/size_figures.h"

namespace cartfolio::app {

ConversionQueue::ConversionQueue(PictureListModel& model, const Words& words, QObject* parent)
    : QObject(parent), model_(model), words_(words) {
  connect(&timer_, &QTimer::timeout, this, &ConversionQueue::timerFired);
  soon_.setSingleShot(true);
  soon_.setInterval(0);
  connect(&soon_, &QTimer::timeout, this, &ConversionQueue::tick);
}

ConversionQueue::~ConversionQueue() {
  // The workers hold only their own copies of rows; waiting here keeps
  // them from outliving the program's last event loop.
  for (auto& [id, watcher] : inFlight_) watcher->waitForFinished();
}

int ConversionQueue::width() { return static_cast<int>(WorkWidth()); }

void ConversionQueue::start() { timer_.start(kTickMs); }

void ConversionQueue::setBusy(bool busy) {
  busy_ = busy;
  if (!busy) lookSoon();
}

void ConversionQueue::setPreviewInfoEnabled(bool enabled) {
  previewInfoEnabled_ = enabled;
  if (enabled) lookSoon();
}

void ConversionQueue::wake() {
  idle_ = false;
  lookSoon();
}

void ConversionQueue::holdBack() {
  heldBack_ = true;
  timer_.start(kHoldBackMs);
}

void ConversionQueue::timerFired() {
  heldBack_ = false;
  tick();
}

void ConversionQueue::lookSoon() {
  if (!soon_.isActive()) soon_.start();
}

void ConversionQueue::tick() {
  const PictureList& list = model_.list();
  if (!previewInfoEnabled_ || idle_ || busy_ || list.empty() || heldBack_) return;
  timer_.start(kTickMs);
  // The marked rows from the top, as many at once as there are cores; a
  // row being measured already waits for that result (dropped, when the
  // row changed meanwhile, and then measured again).
  bool marked = false;
  for (const PictureEntry& row : list.entries()) {
    if (row.sizeState != SizeState::NotMeasured) continue;
    marked = true;
    if (static_cast<int>(inFlight_.size()) >= width()) break;
    if (inFlight_.count(row.id) == 0) startMeasuring(row);
  }
  if (marked || !inFlight_.empty()) return;
  idle_ = true;
  emit summaryReady(QString::fromStdString(SummaryText(words_, Summarize(list.entries()))));
}

void ConversionQueue::startMeasuring(const PictureEntry& row) {
  // A row without its thumbnail (added with sizing off) gets it from the
  // same decode.
  const QSize box = model_.thumbnails().has(row.id) ? QSize() : ListThumbnails::pixelBox();
  auto* watcher = new Watcher(this);
  inFlight_.emplace(row.id, watcher);
  connect(watcher, &Watcher::finished, this, [this, watcher] { finished(watcher); });
  watcher->setFuture(QtConcurrent::run(&WorkerPool(), [row, box] {
    Measured m;
    m.id = row.id;
    m.settings = row.settings;
    MeasuredPicture measured;
    if (box.isEmpty()) {
      measured.romSize = MeasurePicture(row);
    } else {
      measured = MeasurePictureWithThumbnail(row, box.width(), box.height());
    }
    if (measured.romSize.ok()) {
      m.romSize = *measured.romSize;
    } else {
      m.error = measured.romSize.error();
    }
    m.thumbnail = std::move(measured.thumbnail);
    return m;
  }));
}

void ConversionQueue::finished(Watcher* watcher) {
  const Measured m = watcher->result();
  inFlight_.erase(m.id);
  watcher->deleteLater();
  const Result<int64_t> size =
      m.romSize ? Result<int64_t>(*m.romSize) : Result<int64_t>(m.error);
  // Dropped when the row went away or its settings changed meanwhile: a
  // changed row is still marked and is measured again.
  model_.applyMeasurement(m.id, m.settings, size);
  if (!m.thumbnail.empty() && model_.list().IndexOf(m.id)) model_.thumbnails().put(m.id, m.thumbnail);
  // The next marked row starts at once.
  tick();
}

}  // namespace cartfolio::app
