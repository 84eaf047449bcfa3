// Adding a batch of picture files: each is probed on a worker, one per
// core at a time, and handed back to the window's thread in the order of
// the batch, which inserts its row. With sizing on, the probe decodes the
// picture once and the same decode gives the row's ROM size (measured with
// the settings the row will get) and its thumbnail; with sizing off, only
// the headers are read. Before each file the window is asked whether the
// list has room, and told which file is being read, so that its status
// line can say so. Every file that is not taken is reported, with why.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "lists/picture_list.h"
#include "lists/picture_probe.h"

namespace cartfolio::app {

// What each added file is decoded for besides its probe.
struct AddWants {
  // Sizing on: the defaults the rows get, which the ROM size is measured
  // with, and the box the thumbnail fits. Sizing off: none, and only the
  // headers are read.
  std::optional<DefaultSettings> measureWith;
  int thumbnailWidth = 0, thumbnailHeight = 0;
};

class PictureAdder : public QObject {
  Q_OBJECT

 public:
  using Wants = AddWants;

  explicit PictureAdder(QObject* parent = nullptr);
  ~PictureAdder() override;

  // Starts on `paths` (file system paths); ignored while a batch runs.
  // `roomLeft` is asked on the window's thread before each file; once it
  // says no, the rest of the batch is dropped.
  void start(std::vector<std::string> paths, std::function<bool()> roomLeft, Wants wants = {});
  // Stops after the file being read; its row is still added.
  void cancel() { cancel_ = true; }
  bool running() const { return running_; }

 signals:
  // Before each file is read.
  void reading(const std::string& path);
  // A file that loads, for the window to add.
  void probed(const std::string& path, const cartfolio::AddedPicture& added);
  // A file that does not load, and why; it gets no row.
  void refused(const std::string& path, const cartfolio::Error& error);
  // The files of the batch left when the list had no more room.
  void noRoom(const std::vector<std::string>& paths);
  void finished(bool cancelled);

 private:
  struct Probed {
    std::string path;
    Result<AddedPicture> added = MakeError("not probed");
  };

  // Starts probes ahead of the one the batch waits for: up to two per core
  // when they decode, so that no core waits while the batch waits for a
  // slower file. The pool runs one per core at a time, which bounds the
  // pictures held; a probe done early keeps only its small result.
  void startAhead();
  // Waits for the next file in batch order, or ends the batch.
  void next();
  void done();
  // Hands the next file's probe to the window.
  void take();
  void end();

  std::vector<std::string> paths_;
  std::vector<QFuture<Probed>> probes_;  // started so far, in batch order
  size_t nextIndex_ = 0;                 // the file the batch waits for
  std::function<bool()> roomLeft_;
  Wants wants_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  QFutureWatcher<Probed> watcher_;
};

}  // namespace cartfolio::app
