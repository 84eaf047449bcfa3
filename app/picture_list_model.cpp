/*
 * Presents the owned list to Qt's views as a table and announces its changes. Adding, dropping,
 * moving or replacing rows is bracketed by the matching begin and end calls or layout signals,
 * because views must hear of such a change both before and after it. A change inside one row needs
 * only dataChanged, sent once the list holds the new value. Thumbnails come later, by row id, and
 * repaint the first cell alone.
 */
#include "app/picture_list_model.h"

#include <QStringList>

#include <unordered_map>

#include "front/list_columns.h"
#include "front/words.h"

namespace cartfolio::app {

namespace {

// Made on the first call and shared by the rows still waiting for a thumbnail. The fill is needed
// because a new QImage's pixels are uninitialised.
const QImage& BlankThumbnail() {
  static const QImage blank = [] {
    QImage image(ListThumbnails::shownSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  }();
  return blank;
}

}  // namespace

PictureListModel::PictureListModel(const Words& words, QObject* parent)
    : QAbstractTableModel(parent), words_(words), thumbnails_(std::make_unique<ListThumbnails>()) {
  // Announced by row id, because the row may have moved or gone since its thumbnail was asked for;
  // an id no longer listed is ignored.
  connect(thumbnails_.get(), &ListThumbnails::ready, this, [this](RowId id) {
    if (const std::optional<size_t> index = list_.IndexOf(id)) {
      const QModelIndex cell = this->index(static_cast<int>(*index), 0);
      emit dataChanged(cell, cell, {Qt::DecorationRole});
    }
  });
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int PictureListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= list_.size()) return {};
  const PictureEntry& row = list_.at(static_cast<size_t>(index.row()));
  if (role == Qt::DecorationRole && index.column() == 0) {
    // Asked for as the row is painted: one not made yet is made now. Until
    // it comes, the row keeps its room, so that the texts stay in line.
    const QImage thumbnail = thumbnails_->find(row.id, row.path);
    return thumbnail.isNull() ? QVariant(BlankThumbnail()) : QVariant(thumbnail);
  }
  if (role != Qt::DisplayRole) return {};
  return QString::fromStdString(ColumnText(row, static_cast<Column>(index.column()), words_));
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  return QString::fromStdString(words_.columnTitles[static_cast<size_t>(section)]);
}

// Fixed samples and the words in use, not the rows themselves, so the answer does not change with
// the list's content.
QStringList PictureListModel::textsToHold(int column) const {
  const auto words = [](std::initializer_list<std::string> texts) {
    QStringList shown;
    for (const std::string& text : texts) shown.append(QString::fromStdString(text));
    return shown;
  };
  switch (static_cast<Column>(column)) {
    case Column::Path: return {};
    case Column::FileSize: return {QStringLiteral("999999999")};
    case Column::SourceSize: return {QStringLiteral("4000x3000")};
    case Column::Target: return {QStringLiteral("432x288")};
    case Column::Format: return {QStringLiteral("jpeg"), QStringLiteral("wbmp"), QStringLiteral("tiff")};
    case Column::StoreStatus: return words({words_.storedAsIs, words_.convert});
    case Column::RomSize: return words({"99999999", words_.sizeMark, words_.unreadable});
  }
  return {};
}

std::optional<RowId> PictureListModel::insertEntry(size_t index, PictureEntry entry) {
  // Checked before beginInsertRows, because an announced insertion cannot be withdrawn. An index
  // equal to the size appends: with 3 rows, 3 is accepted and 4 is not.
  if (list_.full() || index > list_.size()) return std::nullopt;
  beginInsertRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
  const std::optional<RowId> id = list_.Insert(index, std::move(entry));
  endInsertRows();
  return id;
}

void PictureListModel::removeEntry(size_t index) {
  if (index >= list_.size()) return;
  beginRemoveRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
  list_.Remove(index);
  endRemoveRows();
}

void PictureListModel::moveEntry(size_t from, size_t to) {
  if (from >= list_.size() || to >= list_.size() || from == to) return;
  // Qt names the row the moved one ends up in front of: one further down
  // when moving down.
  const int destination = static_cast<int>(to > from ? to + 1 : to);
  // Moving row 1 to 3 passes 4; moving row 3 to 1 passes 1. Equal rows were turned away above,
  // since Qt refuses a move onto the row's own place.
  beginMoveRows(QModelIndex(), static_cast<int>(from), static_cast<int>(from), QModelIndex(), destination);
  list_.Move(from, to);
  endMoveRows();
}

bool PictureListModel::reorder(const std::vector<RowId>& order) {
  // Taken before the list changes: persistent indexes know only row numbers, and the old order
  // turns those back into ids.
  const std::vector<RowId> before = list_.Order();
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  if (!list_.Reorder(order)) {
    // The announced layout change must be closed even though nothing moved.
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return false;
  }
  // Where each row went, for the views' current row and selection.
  std::unordered_map<RowId, int> now;
  for (size_t i = 0; i < order.size(); ++i) now.emplace(order[i], static_cast<int>(i));
  // With ids 7, 8, 9 reordered to 9, 7, 8, an index held on row 0 stood for id 7 and now goes to
  // row 1. `moved` must match `held` entry for entry, so a row past the old end still gets an
  // invalid index.
  const QModelIndexList held = persistentIndexList();
  QModelIndexList moved;
  for (const QModelIndex& index : held) {
    const auto row = static_cast<size_t>(index.row());
    moved.append(row < before.size() ? this->index(now.at(before[row]), index.column()) : QModelIndex());
  }
  changePersistentIndexList(held, moved);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  return true;
}

void PictureListModel::clear() {
  beginResetModel();
  list_.Clear();
  endResetModel();
}

void PictureListModel::replaceAll(std::vector<PictureEntry> entries) {
  beginResetModel();
  list_.Replace(std::move(entries));
  endResetModel();
}

bool PictureListModel::putBack(size_t index, PictureEntry entry) {
  // The list is asked first, so that a refusal announces nothing to the views.
  if (!list_.MayPutBack(index, entry)) return false;
  beginInsertRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
  list_.PutBack(index, std::move(entry));
  endInsertRows();
  return true;
}

bool PictureListModel::restore(std::vector<PictureEntry> entries) {
  // The reset is announced before the outcome is known, so the views read everything again even
  // when the list refuses.
  beginResetModel();
  const bool done = list_.Restore(std::move(entries));
  endResetModel();
  return done;
}

void PictureListModel::setSettings(size_t index, const PictureSettings& settings, PictureList::Remeasure remeasure) {
  if (index >= list_.size()) return;
  list_.SetSettings(index, settings, remeasure);
  rowChanged(index);
}

void PictureListModel::setTarget(size_t index, TargetSize target) {
  if (index >= list_.size()) return;
  list_.SetTarget(index, target);
  rowChanged(index);
}

bool PictureListModel::applyMeasurement(RowId id, const PictureSettings& measuredWith,
                                        const Result<int64_t>& romSize) {
  if (!list_.ApplyMeasurement(id, measuredWith, romSize)) return false;
  // A measurement that was applied means the id is still listed, so IndexOf has a value here.
  rowChanged(*list_.IndexOf(id));
  return true;
}

void PictureListModel::rowChanged(size_t index) {
  const int row = static_cast<int>(index);
  // Covers the whole row but names only the display role: a new thumbnail is announced by the
  // ready handler instead.
  emit dataChanged(this->index(row, 0), this->index(row, kColumnCount - 1), {Qt::DisplayRole});
}

}  // namespace cartfolio::app
