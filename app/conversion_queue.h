// The conversion queue: it sizes the marked pictures, as many at once as
// the machine has cores, and when none is left writes the summary and
// turns idle. Each measurement runs on the window's worker pool on a copy
// of the row; its result comes back to the window's thread and lands on
// its row by id (or is dropped when the row went away or changed
// meanwhile), and the next marked row starts at once, so the window never
// waits and the cores never idle while rows are marked. A row that has no
// thumbnail yet gets one from the same decode.
//
// What the user sees keeps its rules: the queue works only while it is
// awake, sizing is on and no long command runs; after an edit nothing
// starts for two seconds, so that typing does not start a conversion at
// every keystroke; unchecking "Size pictures" stops it where it is.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <optional>
#include <string>

#include "convert/small_picture.h"
#include "lists/picture_list.h"

namespace cartfolio {
struct Words;
}

namespace cartfolio::app {

class PictureListModel;

class ConversionQueue : public QObject {
  Q_OBJECT

 public:
  // The timer's usual period. It does not pace the work (a finished
  // measurement starts the next at once); it only looks again now and then.
  static constexpr int kTickMs = 100;
  static constexpr int kHoldBackMs = 2000;

  ConversionQueue(PictureListModel& model, const Words& words, QObject* parent = nullptr);
  ~ConversionQueue() override;

  // Starts the queue's timer at its usual period; the queue starts idle.
  void start();
  // The window's flags that the queue obeys.
  void setBusy(bool busy);
  void setPreviewInfoEnabled(bool enabled);
  // Clears queueIdle: the queue looks for marked rows and rewrites the summary.
  void wake();
  // After an edit: nothing starts for two seconds, so that typing does not
  // start a conversion at every keystroke. What runs goes on.
  void holdBack();

  bool idle() const { return idle_; }
  bool measuring() const { return !inFlight_.empty(); }
  int measuringCount() const { return static_cast<int>(inFlight_.size()); }
  int interval() const { return timer_.interval(); }
  // How many pictures are measured at once: one per core.
  static int width();

 signals:
  // The summary, when the queue has just turned idle.
  void summaryReady(const QString& statusText);

 public slots:
  // Starts what may start now, or writes the summary when nothing is left
  // (public so that tests and the window can drive it).
  void tick();

 private:
  // What a worker hands back: the row it measured and with which settings.
  struct Measured {
    RowId id = 0;
    PictureSettings settings;
    std::optional<int64_t> romSize;  // none when the file no longer loads
    Error error;                     // why, as the core said it
    SmallPicture thumbnail;  // when the row had none
  };
  using Watcher = QFutureWatcher<Measured>;

  void startMeasuring(const PictureEntry& row);
  void finished(Watcher* watcher);
  // The queue's timer: the end of a hold-back, or a look now and then.
  void timerFired();
  // A tick at the next turn of the event loop.
  void lookSoon();

  PictureListModel& model_;
  const Words& words_;
  QTimer timer_;
  QTimer soon_;
  bool heldBack_ = false;  // until timer_ next fires
  std::map<RowId, Watcher*> inFlight_;
  bool busy_ = false;
  bool previewInfoEnabled_ = true;
  bool idle_ = true;
};

}  // namespace cartfolio::app
