// The window's picture list: a tree view of the list's rows whose rows
// have room for a small thumbnail before the file name, and which says
// what to do while it holds no picture.
#pragma once

#include <QTreeView>

namespace cartfolio::app {

class PictureListView : public QTreeView {
 public:
  // The thumbnail's room at the start of a row.
  static constexpr QSize kThumbnail{32, 20};

  explicit PictureListView(QWidget* parent = nullptr);

  // Shown over the empty list, and told to screen readers while it is empty.
  void setEmptyText(const QString& text);
  const QString& emptyText() const { return emptyText_; }

  void setModel(QAbstractItemModel* model) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void describeEmptiness();

  QString emptyText_;
};

}  // namespace cartfolio::app
