/*
 * Draws a hint over the rows' area while the model has no rows, and keeps the same hint as the
 * accessible description. Painting checks the row count afresh each time, but the description is
 * stored, so it is renewed when the text or the model is set and when rows come, go or are reset.
 */
#include "app/picture_list_view.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace cartfolio::app {

namespace {

// Rows as tall as a thumbnail needs whether the row has one yet or not, so
// that rows do not change height as thumbnails arrive.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The 20-pixel thumbnail plus 4 makes 24 the least height: a hint of 17 becomes 24, one of 30
    // stays.
    size.setHeight(std::max(size.height(), PictureListView::kThumbnail.height() + 4));
    return size;
  }
};

}  // namespace

PictureListView::PictureListView(QWidget* parent) : QTreeView(parent) {
  // The view does not own its delegate; the parent given here deletes it.
  setItemDelegate(new RowDelegate(this));
  setIconSize(kThumbnail);
}

void PictureListView::setEmptyText(const QString& text) {
  emptyText_ = text;
  describeEmptiness();
  viewport()->update();
}

void PictureListView::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if (emptyText_.isEmpty() || model() == nullptr || model()->rowCount(rootIndex()) > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  const int margin = fontMetrics().height();
  painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                   Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}

void PictureListView::setModel(QAbstractItemModel* model) {
  // Otherwise a model no longer shown would go on calling describeEmptiness.
  if (this->model() != nullptr) this->model()->disconnect(this);
  QTreeView::setModel(model);
  if (model != nullptr) {
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
      connect(model, signal, this, &PictureListView::describeEmptiness);
    }
    // This signal has another signature than the two above, so it cannot share their loop.
    connect(model, &QAbstractItemModel::modelReset, this, &PictureListView::describeEmptiness);
  }
  describeEmptiness();
}

void PictureListView::describeEmptiness() {
  const bool empty = model() == nullptr || model()->rowCount(rootIndex()) == 0;
  setAccessibleDescription(empty ? emptyText_ : QString());
}

}  // namespace cartfolio::app
