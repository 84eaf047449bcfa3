// The window's long commands run off its thread: the ROM build, opening a
// picture list, and probing added pictures. Each reports progress and its
// end through queued signals, so that the window applies everything on its
// own thread, and each can be cancelled; a cancelled build writes nothing.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <string>
#include <vector>

#include "lists/list_file.h"
#include "rom/album_build.h"

namespace cartfolio {
struct Words;
}

namespace cartfolio::app {

class BackgroundBuild : public QObject {
  Q_OBJECT

 public:
  struct Outcome {
    bool ok = false;
    bool cancelled = false;
    std::string message;  // why it failed
    ErrorCode code = ErrorCode::Failed;
    std::string file;     // the file at fault, when the failure is about one
    BuiltAlbum album;
  };

  explicit BackgroundBuild(const Words& words, QObject* parent = nullptr);
  ~BackgroundBuild() override;

  // Builds from the request's snapshot on a worker; ignored while one runs.
  void start(AlbumBuildRequest request);
  // Stops before the next picture; the build then ends as cancelled.
  void cancel() { cancel_ = true; }
  bool running() const { return watcher_.isRunning(); }

 signals:
  void progress(const QString& statusText, int percent);
  void finished(const cartfolio::app::BackgroundBuild::Outcome& outcome);

 private:
  const Words& words_;
  std::atomic<bool> cancel_{false};
  QFutureWatcher<Outcome> watcher_;
};

class BackgroundListOpen : public QObject {
  Q_OBJECT

 public:
  struct Outcome {
    bool ok = false;
    bool cancelled = false;
    std::string message;  // why the file could not be read: the list stays as it was
    ErrorCode code = ErrorCode::Failed;
    std::string file;
    LoadedList loaded;
  };

  explicit BackgroundListOpen(QObject* parent = nullptr);
  ~BackgroundListOpen() override;

  // Reads and probes the list file on a worker (decoding each picture for
  // what `wants` asks too); ignored while one runs.
  void start(const std::string& path, const ListProbeWants& wants = {});
  void cancel() { cancel_ = true; }
  bool running() const { return watcher_.isRunning(); }

 signals:
  void progress(int done, int total);
  void finished(const cartfolio::app::BackgroundListOpen::Outcome& outcome);

 private:
  std::atomic<bool> cancel_{false};
  QFutureWatcher<Outcome> watcher_;
};

}  // namespace cartfolio::app
