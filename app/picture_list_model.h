// The picture list as the list view shows it: the core's PictureList with
// every change wrapped in Qt's row notifications, the seven columns formatted
// by the front end with a small thumbnail at the start of each row, and
// results of work done elsewhere applied by row id.
// Lives on the window's thread, like the list it owns.
#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

#include "app/list_thumbnails.h"

#include "lists/picture_list.h"

namespace cartfolio {
struct Words;
}

namespace cartfolio::app {

class PictureListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit PictureListModel(const Words& words, QObject* parent = nullptr);

  const PictureList& list() const { return list_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The texts `column`'s width must hold, which the view sizes the column
  // by: a 4000x3000 photo's size, a nine-digit file size, each word it
  // shows; none for the path, whose width has no such bound.
  QStringList textsToHold(int column) const;

  // The list's own changes, each announced to the views.
  std::optional<RowId> insertEntry(size_t index, PictureEntry entry);
  void removeEntry(size_t index);
  void moveEntry(size_t from, size_t to);
  // The rows in the order `order` names them (see PictureList::Reorder);
  // the views keep their current row on the same picture.
  bool reorder(const std::vector<RowId>& order);
  void clear();
  void replaceAll(std::vector<PictureEntry> entries);
  // Rows taken out earlier, put back with their ids (undo); false when the
  // list refuses them (see PictureList::PutBack).
  bool putBack(size_t index, PictureEntry entry);
  bool restore(std::vector<PictureEntry> entries);
  // Stores a row's settings and marks it for measuring (unless told not to).
  void setSettings(size_t index, const PictureSettings& settings,
                   PictureList::Remeasure remeasure = PictureList::Remeasure::Yes);
  void setTarget(size_t index, TargetSize target);
  // A measuring made elsewhere; false when it was dropped (row gone or
  // settings changed since).
  bool applyMeasurement(RowId id, const PictureSettings& measuredWith, const Result<int64_t>& romSize);
  // The rows' thumbnails (the first column's decoration).
  ListThumbnails& thumbnails() { return *thumbnails_; }
  const ListThumbnails& thumbnails() const { return *thumbnails_; }

 private:
  void rowChanged(size_t index);

  PictureList list_;
  const Words& words_;
  std::unique_ptr<ListThumbnails> thumbnails_;
};

}  // namespace cartfolio::app
