// Sorting the list by file name or by the date the pictures were taken, each
// one undoable step. The dates are read off the window's thread (an Exif
// block of each file, else its time): for hundreds of pictures on a slow
// disk that takes a while, and the window stays responsive meanwhile.
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

#include "app/list_order.h"
#include "app/main_dlg.h"
#include "app/worker_pool.h"
#include "lists/date_taken.h"

namespace cartfolio::app {

namespace {

using DatesRead = std::vector<std::pair<RowId, std::optional<std::string>>>;

}  // namespace

void CMainDlg::sortByName() {
  if (!canRun(Command::Sort)) return;
  applyOrder(OrderByName(model_.list()), tr("按名称排序"), tr("已按名称排序."));
}

void CMainDlg::sortByDateTaken() {
  if (!canRun(Command::Sort)) return;
  datesTaken_.clear();
  readDatesThenSort();
}

void CMainDlg::readDatesThenSort() {
  // A long command that began meanwhile (adding, opening a list, a build)
  // changes or holds the list: the sort gives way.
  if (busy_ || longCommand_ != LongCommand::None) {
    readingDates_ = false;
    datesTaken_.clear();
    setStatus(tr("没有按拍摄日期排序: 图片列表正在改变."));
    updateCommands();
    return;
  }
  // Rows added while the dates were read are read too.
  std::vector<std::pair<RowId, std::string>> wanted;
  for (const PictureEntry& row : model_.list().entries()) {
    if (!datesTaken_.contains(row.id)) wanted.emplace_back(row.id, row.path);
  }
  if (wanted.empty()) {
    readingDates_ = false;
    applyOrder(OrderByDate(model_.list(), datesTaken_), tr("按拍摄日期排序"), tr("已按拍摄日期排序."));
    datesTaken_.clear();
    updateCommands();
    return;
  }
  readingDates_ = true;
  updateCommands();
  showStatusNow(tr("正在读取 %1 幅图片的拍摄日期...").arg(wanted.size()));
  auto* watcher = new QFutureWatcher<DatesRead>(this);
  connect(watcher, &QFutureWatcher<DatesRead>::finished, this, [this, watcher] {
    for (auto& [id, date] : watcher->result()) datesTaken_[id] = std::move(date);
    watcher->deleteLater();
    readDatesThenSort();
  });
  watcher->setFuture(QtConcurrent::run(&WorkerPool(), [wanted = std::move(wanted)] {
    DatesRead read;
    read.reserve(wanted.size());
    for (const auto& [id, path] : wanted) read.emplace_back(id, DateTaken(path));
    return read;
  }));
}

void CMainDlg::applyOrder(const std::vector<RowId>& order, const QString& what, const QString& done) {
  const std::vector<RowId> before = model_.list().Order();
  if (order == before) {
    setStatus(tr("图片列表已是这个顺序."));
    return;
  }
  const std::optional<size_t> mark = selectionMark();
  const std::optional<RowId> current =
      mark ? std::optional<RowId>(model_.list().at(*mark).id) : std::nullopt;
  undoStack_.push(new ReorderEdit(*this, what, before, order, current));
  setReport(done);
}

}  // namespace cartfolio::app
