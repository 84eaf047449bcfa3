// Adding a batch of picture files: each is probed (decoded once, to learn
// its size and format) on a worker, one per core at a time, and handed back
// to the window's thread in the order of the batch, which inserts its row.
// Before each file the window is asked whether the list has room, and told
// which file is being read, so that its status line can say so. Every file
// that is not taken is reported, with why.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "convert/result.h"
#include "lists/picture_list.h"

namespace cartfolio::app {

class PictureAdder : public QObject {
  Q_OBJECT

 public:
  explicit PictureAdder(QObject* parent = nullptr);
  ~PictureAdder() override;

  // Starts on `paths` (file system paths); ignored while a batch runs.
  // `roomLeft` is asked on the window's thread before each file; once it
  // says no, the rest of the batch is dropped.
  void start(std::vector<std::string> paths, std::function<bool()> roomLeft);
  // Stops after the file being read; its row is still added.
  void cancel() { cancel_ = true; }
  bool running() const { return running_; }

 signals:
  // Before each file is read.
  void reading(const std::string& path);
  // A file that loads, for the window to add.
  void probed(const std::string& path, const cartfolio::PictureProbe& probe);
  // A file that does not load, and why; it gets no row.
  void refused(const std::string& path, const cartfolio::Error& error);
  // The files of the batch left when the list had no more room.
  void noRoom(const std::vector<std::string>& paths);
  void finished(bool cancelled);

 private:
  struct Probed {
    std::string path;
    Result<PictureProbe> probe = MakeError("not probed");
  };

  // Starts probes ahead of the one the batch waits for, up to one per core.
  void startAhead();
  // Waits for the next file in batch order, or ends the batch.
  void next();
  void done();
  void end();

  std::vector<std::string> paths_;
  std::vector<QFuture<Probed>> probes_;  // started so far, in batch order
  size_t nextIndex_ = 0;                 // the file the batch waits for
  std::function<bool()> roomLeft_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  QFutureWatcher<Probed> watcher_;
};

}  // namespace cartfolio::app
