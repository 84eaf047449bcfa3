// Makes the panel's previews on a worker thread, one at a time, keeping
// the cache between them. While one is made, a newer request waits in its
// place; a request overtaken by a newer one is never shown.
#pragma once

#include <QFutureWatcher>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "app/preview_cache.h"
#include "lists/picture_list.h"

namespace cartfolio::app {

class PreviewMaker : public QObject {
  Q_OBJECT

 public:
  struct Request {
    RowId id = 0;
    std::string path;
    PictureSettings settings;
    StoredAs stored = StoredAs::Converted;
  };

  explicit PreviewMaker(QObject* parent = nullptr);
  ~PreviewMaker() override;

  void request(Request request);
  // Whether a preview is being made or waits to be.
  bool busy() const { return running_.has_value() || waiting_.has_value(); }

 signals:
  // The preview of the latest request.
  void ready(const cartfolio::app::PreviewMaker::Request& request, const cartfolio::app::Preview& preview);

 private:
  void start(Request request);
  void done();

  std::shared_ptr<PreviewCache> cache_;  // shared with the worker that uses it
  std::optional<Request> running_;
  std::optional<Request> waiting_;
  QFutureWatcher<Preview> watcher_;
};

}  // namespace cartfolio::app
