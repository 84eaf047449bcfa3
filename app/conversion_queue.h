// The conversion queue: on the window's timer it sizes one marked picture
// at a time and, when none is left, writes the summary and turns idle. The
// encoding runs on a worker thread on a copy of the row; the result comes
// back to the window's thread and lands on its row by id (or is dropped when
// the row went away or changed meanwhile), so the window never waits.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

#include "lists/picture_list.h"

namespace cartfolio {
struct Words;
}

namespace cartfolio::app {

class PictureListModel;

class ConversionQueue : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 100;
  static constexpr int kHoldBackMs = 2000;

  ConversionQueue(PictureListModel& model, const Words& words, QObject* parent = nullptr);
  ~ConversionQueue() override;

  // Starts timer 1 at its usual period; the queue starts idle.
  void start();
  // The window's flags that the queue obeys.
  void setBusy(bool busy) { busy_ = busy; }
  void setPreviewInfoEnabled(bool enabled) { previewInfoEnabled_ = enabled; }
  // Clears queueIdle: the next tick looks for marked rows and rewrites the summary.
  void wake() { idle_ = false; }
  // After an edit: the next tick comes two seconds later, so that typing
  // does not start a conversion at every keystroke.
  void holdBack() { timer_.start(kHoldBackMs); }

  bool idle() const { return idle_; }
  bool measuring() const { return inFlight_.has_value(); }
  int interval() const { return timer_.interval(); }

 signals:
  // The summary, when the queue has just turned idle.
  void summaryReady(const QString& statusText);

 public slots:
  // One turn of timer 1 (public so that tests and the window can drive it).
  void tick();

 private:
  // What a worker hands back: the row it measured and with which settings.
  struct Measured {
    RowId id = 0;
    PictureSettings settings;
    std::optional<int64_t> romSize;  // none when the file no longer loads
    std::string error;
  };

  void finished();

  PictureListModel& model_;
  const Words& words_;
  QTimer timer_;
  QFutureWatcher<Measured> watcher_;
  std::optional<RowId> inFlight_;
  bool busy_ = false;
  bool previewInfoEnabled_ = true;
  bool idle_ = true;
};

}  // namespace cartfolio::app
