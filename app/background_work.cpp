#include "app/background_work.h"

#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include "app/worker_pool.h"
#include "front/status_texts.h"

namespace cartfolio::app {

namespace {

// Why a worker failed, as the outcome the window reads.
template <typename Outcome>
void FillError(Outcome& outcome, const Error& error) {
  outcome.ok = false;
  outcome.cancelled = error.code == ErrorCode::Cancelled;
  outcome.message = error.message;
  outcome.code = error.code;
  outcome.file = error.file;
}

// A worker's result as the outcome the window reads: the value, or why not.
template <typename Outcome, typename T, typename Value>
void Fill(Outcome& outcome, Result<T>& result, Value& into) {
  outcome.ok = result.ok();
  if (result.ok()) {
    // Moves the value out, so `result` is spent afterwards; on failure `into` keeps its default
    // value.
    into = std::move(*result);
  } else {
    FillError(outcome, result.error());
  }
}

}  // namespace

BackgroundBuild::BackgroundBuild(const Words& words, QObject* parent) : QObject(parent), words_(words) {
  connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { emit finished(watcher_.result()); });
}

// The worker's callbacks hold `this`, so the run has to end before the members go. The wait lasts
// until the worker next reports progress and sees the flag, or finishes by itself.
BackgroundBuild::~BackgroundBuild() {
  cancel_ = true;
  watcher_.waitForFinished();
}

void BackgroundBuild::start(AlbumBuildRequest request) {
  // Checked before the flag is cleared, or a second call would undo a cancel still pending.
  if (running()) return;
  cancel_ = false;
  request.progress = [this](const BuildProgress& p) {
    // Shown by the window's thread; the worker never touches a widget.
    const QString text = QString::fromStdString(BuildProgressText(words_, p));
    const int percent = p.percent;
    QMetaObject::invokeMethod(
        this, [this, text, percent] { emit progress(text, percent); }, Qt::QueuedConnection);
    return !cancel_.load();
  };
  watcher_.setFuture(QtConcurrent::run(&WorkerPool(), [request = std::move(request)] {
    Outcome outcome;
    Result<BuiltAlbum> built = BuildAlbum(request);
    Fill(outcome, built, outcome.album);
    return outcome;
  }));
}

BackgroundListOpen::BackgroundListOpen(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { emit finished(watcher_.result()); });
}

BackgroundListOpen::~BackgroundListOpen() {
  cancel_ = true;
  watcher_.waitForFinished();
}

void BackgroundListOpen::start(const std::string& path, const ListProbeWants& wants) {
  if (running()) return;
  cancel_ = false;
  watcher_.setFuture(QtConcurrent::run(&WorkerPool(), [this, path, wants] {
    Outcome outcome;
    // A pipe without a writer would hold this thread in open() past Stop
    // and past the window's closing: only a regular file is read.
    Result<ListFileContents> contents = ReadPictureListFile(path, FileKind::RegularOnly);
    if (!contents) {
      FillError(outcome, contents.error());
      return outcome;
    }
    Result<LoadedList> loaded = ProbeListFile(*contents, [this](size_t done, size_t total) {
      QMetaObject::invokeMethod(
          this, [this, done, total] { emit progress(static_cast<int>(done), static_cast<int>(total)); },
          Qt::QueuedConnection);
      return !cancel_.load();
    }, ProbeDepth::Decode, wants);
    Fill(outcome, loaded, outcome.loaded);
    return outcome;
  }));
}

}  // namespace cartfolio::app
