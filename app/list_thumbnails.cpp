#include "app/list_thumbnails.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "app/worker_pool.h"
#include "base/ordered_work.h"

namespace cartfolio::app {

namespace {

// Room for a full list's thumbnails on a screen at twice the scale (about
// 7 KB each), and for some of rows deleted meanwhile.
constexpr qsizetype kBudgetBytes = 16 << 20;
// Rows painted and still waiting: older ones have scrolled away by now,
// and are asked for again if they come back into view.
constexpr size_t kMaxWanted = 64;

double PixelRatio() { return qGuiApp != nullptr ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0; }

}  // namespace

QSize ListThumbnails::pixelBox() {
  const double ratio = PixelRatio();
  return {static_cast<int>(std::lround(shownSize().width() * ratio)),
          static_cast<int>(std::lround(shownSize().height() * ratio))};
}

ListThumbnails::ListThumbnails(QObject* parent) : QObject(parent) { cache_.setMaxCost(kBudgetBytes); }

// A thumbnail being made is not waited for: its worker holds only the path.
ListThumbnails::~ListThumbnails() = default;

QImage ListThumbnails::find(RowId id, const std::string& path) {
  if (const QImage* image = cache_.object(id)) return *image;
  if (failed_.count(id) != 0 || making_.count(id) != 0) return {};
  const auto known = std::find_if(wanted_.begin(), wanted_.end(), [id](const Wanted& w) { return w.id == id; });
  if (known != wanted_.end()) wanted_.erase(known);
  wanted_.push_front({id, path});
  if (wanted_.size() > kMaxWanted) wanted_.pop_back();
  // Not at once: this is asked while the list paints, and a row just added
  // gets its thumbnail right after it is inserted.
  if (!startPosted_) {
    startPosted_ = true;
    QTimer::singleShot(0, this, &ListThumbnails::startMore);
  }
  return {};
}

void ListThumbnails::put(RowId id, const SmallPicture& small) {
  if (small.empty()) return;
  // Centred in the whole box, the rest clear: every row's text then starts
  // at the same place, however the picture is shaped.
  const QSize box = pixelBox();
  QImage image(box, QImage::Format_ARGB32);
  image.fill(0);
  const int left = std::max(0, (box.width() - small.width) / 2), top = std::max(0, (box.height() - small.height) / 2);
  for (int y = 0; y < small.height && top + y < box.height(); ++y) {
    const uint8_t* from = small.rgb.data() + 3 * static_cast<size_t>(y) * static_cast<size_t>(small.width);
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
    for (int x = 0; x < small.width && left + x < box.width(); ++x, from += 3) to[x] = qRgb(from[0], from[1], from[2]);
  }
  image.setDevicePixelRatio(PixelRatio());
  const auto bytes = static_cast<qsizetype>(image.sizeInBytes());
  cache_.insert(id, new QImage(std::move(image)), bytes);
  failed_.erase(id);
  emit ready(id);
}

void ListThumbnails::clear() {
  cache_.clear();
  failed_.clear();
  wanted_.clear();
}

void ListThumbnails::startMore() {
  startPosted_ = false;
  const QSize box = pixelBox();
  while (running_ < static_cast<int>(WorkWidth()) && !wanted_.empty()) {
    const Wanted next = std::move(wanted_.front());
    wanted_.pop_front();
    if (cache_.contains(next.id) || failed_.count(next.id) != 0 || making_.count(next.id) != 0) continue;
    making_.insert(next.id);
    ++running_;
    auto* watcher = new QFutureWatcher<Result<SmallPicture>>(this);
    connect(watcher, &QFutureWatcher<Result<SmallPicture>>::finished, this, [this, watcher, id = next.id] {
      made(id, watcher->result());
      watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&WorkerPool(), [path = next.path, box] {
      return MakeSmallPicture(path, box.width(), box.height());
    }));
  }
}

void ListThumbnails::made(RowId id, const Result<SmallPicture>& small) {
  --running_;
  making_.erase(id);
  if (small.ok() && !small->empty()) {
    put(id, *small);
  } else {
    failed_.insert(id);
  }
  startMore();
}

}  // namespace cartfolio::app
