// The small pictures at the start of the list's rows, kept by row id. Adding
// a picture with sizing on makes its thumbnail from the decode it does
// anyway; any row painted without one (sizing off, an undone deletion
// whose thumbnail was let go) gets it made in the background, at most one
// per core at a time, and it appears when done. Each is a few kilobytes,
// and the whole is kept within a fixed budget.
#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>

#include <deque>
#include <set>
#include <string>
#include <utility>

#include "convert/small_picture.h"
#include "lists/picture_list.h"

namespace cartfolio::app {

class ListThumbnails : public QObject {
  Q_OBJECT

 public:
  // The room a thumbnail is shown in at the start of a row (logical
  // pixels), small enough for a row of text.
  static QSize shownSize() { return {32, 20}; }
  // The box a thumbnail is made to fit, in the screen's own pixels.
  static QSize pixelBox();

  explicit ListThumbnails(QObject* parent = nullptr);
  ~ListThumbnails() override;

  // The thumbnail of row `id`; a null image while there is none, and then,
  // unless the file did not load before, it is made from `path` in the
  // background (announced by `ready`).
  QImage find(RowId id, const std::string& path);
  bool has(RowId id) const { return cache_.contains(id); }
  void put(RowId id, const SmallPicture& small);
  // Forgets every thumbnail (and every file that did not load).
  void clear();

 signals:
  void ready(cartfolio::RowId id);

 private:
  struct Wanted {
    RowId id;
    std::string path;
  };
  void startMore();
  void made(RowId id, const Result<SmallPicture>& small);

  QCache<RowId, QImage> cache_;
  std::set<RowId> failed_;
  std::deque<Wanted> wanted_;  // the latest asked for first
  std::set<RowId> making_;
  int running_ = 0;
  bool startPosted_ = false;
};

}  // namespace cartfolio::app
