#include "app/conversion_queue.h"

#include <QtConcurrent/QtConcurrentRun>

#include "app/worker_pool.h"
#include "app/picture_list_model.h"
#include "front/status_texts.h"
#include "lists/size_figures.h"

namespace cartfolio::app {

ConversionQueue::ConversionQueue(PictureListModel& model, const Words& words, QObject* parent)
    : QObject(parent), model_(model), words_(words) {
  connect(&timer_, &QTimer::timeout, this, &ConversionQueue::tick);
  connect(&watcher_, &QFutureWatcher<Measured>::finished, this, &ConversionQueue::finished);
}

ConversionQueue::~ConversionQueue() {
  // The worker holds only its own copy of the row; waiting here keeps it
  // from outliving the program's last event loop.
  watcher_.waitForFinished();
}

void ConversionQueue::start() { timer_.start(kTickMs); }

void ConversionQueue::tick() {
  const PictureList& list = model_.list();
  if (!previewInfoEnabled_ || idle_ || busy_ || list.empty()) return;
  timer_.start(kTickMs);
  // One picture at a time: the next waits for this one's result.
  if (inFlight_) return;
  if (const std::optional<size_t> index = list.NextToMeasure()) {
    const PictureEntry row = list.at(*index);
    inFlight_ = row.id;
    watcher_.setFuture(QtConcurrent::run(&WorkerPool(), [row] {
      Measured m;
      m.id = row.id;
      m.settings = row.settings;
      const Result<int64_t> size = MeasurePicture(row);
      if (size.ok()) {
        m.romSize = *size;
      } else {
        m.error = size.message();
      }
      return m;
    }));
    return;
  }
  idle_ = true;
  emit summaryReady(QString::fromStdString(SummaryText(words_, Summarize(list.entries()))));
}

void ConversionQueue::finished() {
  const Measured m = watcher_.result();
  inFlight_.reset();
  const Result<int64_t> size =
      m.romSize ? Result<int64_t>(*m.romSize) : Result<int64_t>(MakeError(m.error, ErrorCode::Undecodable));
  // Dropped when the row went away or its settings changed meanwhile: a
  // changed row is still marked and a later tick measures it again.
  model_.applyMeasurement(m.id, m.settings, size);
}

}  // namespace cartfolio::app
