#include "app/crop_source_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace cartfolio::app {

namespace {

QString Tr(const char* source) { return QCoreApplication::translate("Cartfolio", source); }

constexpr int kViewWidth = kScreenWidth;
constexpr int kViewHeight = kScreenHeight;
// A line is grabbed from this far away, in units of the grid.
constexpr int kHitMargin = 3;
// Dragging works a little past the view, so that the right and bottom
// lines can reach the picture's edges: x 0..242, y 0..162.
constexpr int kPointerAreaRight = kViewWidth + kHitMargin - 1;
constexpr int kPointerAreaBottom = kViewHeight + kHitMargin - 1;
// Room around the grid for the lines past it and their handles.
constexpr int kMarginUnits = kCropViewMarginUnits;
constexpr int kContentWidth = kCropViewWidthUnits;
constexpr int kContentHeight = kCropViewHeightUnits;

// Which lines a grid position is near; the other coordinate does not count.
struct NearLines {
  bool left, top, right, bottom;
};

NearLines NearLinesAt(const CropRect& r, QPoint p) {
  // 64-bit: the rectangle may come from a hand-edited list.
  const auto near = [](int64_t a, int64_t b) { return std::abs(a - b) <= kHitMargin; };
  return {near(p.x(), r.left), near(p.y(), r.top), near(p.x(), r.right), near(p.y(), r.bottom)};
}

// Corners come before lines, so that where two lines meet the corner wins.
CropDragMode GrabbedAt(NearLines n) {
  if (n.left && n.top) return CropDragMode::TopLeft;
  if (n.right && n.bottom) return CropDragMode::BottomRight;
  if (n.left && n.bottom) return CropDragMode::BottomLeft;
  if (n.right && n.top) return CropDragMode::TopRight;
  if (n.left) return CropDragMode::Left;
  if (n.right) return CropDragMode::Right;
  if (n.top) return CropDragMode::Top;
  if (n.bottom) return CropDragMode::Bottom;
  return CropDragMode::None;
}

Qt::CursorShape CursorAt(NearLines n, QPoint p) {
  if ((n.left && n.top) || (n.right && n.bottom)) return Qt::SizeFDiagCursor;
  if ((n.left && n.bottom) || (n.right && n.top)) return Qt::SizeBDiagCursor;
  if ((n.left || n.right) && p.y() <= kPointerAreaBottom) return Qt::SizeHorCursor;
  if ((n.top || n.bottom) && p.x() <= kPointerAreaRight) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

bool InPointerArea(QPoint p) {
  return p.x() >= 0 && p.x() <= kPointerAreaRight && p.y() >= 0 && p.y() <= kPointerAreaBottom;
}

int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The lines a grip moves.
struct GripLines {
  bool left, top, right, bottom;
};

GripLines LinesOf(CropDragMode mode) {
  using enum CropDragMode;
  return {mode == Left || mode == TopLeft || mode == BottomLeft, mode == Top || mode == TopLeft || mode == TopRight,
          mode == Right || mode == TopRight || mode == BottomRight,
          mode == Bottom || mode == BottomLeft || mode == BottomRight};
}

// Moves the lines of `mode` to the pointer, each kept at least 1 away from
// its opposite line.
void DragTo(CropRect& r, CropDragMode mode, QPoint p) {
  const GripLines lines = LinesOf(mode);
  if (lines.left) r.left = Saturated(std::min<int64_t>(p.x(), int64_t{r.right} - 1));
  if (lines.right) r.right = Saturated(std::max<int64_t>(p.x(), int64_t{r.left} + 1));
  if (lines.top) r.top = Saturated(std::min<int64_t>(p.y(), int64_t{r.bottom} - 1));
  if (lines.bottom) r.bottom = Saturated(std::max<int64_t>(p.y(), int64_t{r.top} + 1));
}

// Moves the lines of `mode` by dx, dy, within the pointer area and at least
// 1 away from their opposite lines, as a drag could move them.
void Nudge(CropRect& r, CropDragMode mode, int dx, int dy) {
  const GripLines lines = LinesOf(mode);
  const auto within = [](int64_t v, int64_t low, int64_t high) { return Saturated(std::clamp(v, low, std::max(low, high))); };
  if (dx != 0 && lines.left) r.left = within(int64_t{r.left} + dx, 0, int64_t{r.right} - 1);
  if (dx != 0 && lines.right) r.right = within(int64_t{r.right} + dx, int64_t{r.left} + 1, kPointerAreaRight);
  if (dy != 0 && lines.top) r.top = within(int64_t{r.top} + dy, 0, int64_t{r.bottom} - 1);
  if (dy != 0 && lines.bottom) r.bottom = within(int64_t{r.bottom} + dy, int64_t{r.top} + 1, kPointerAreaBottom);
}

// A rectangle of grid units from two corners in either order, the right
// and bottom ones left out.
QRect Span(int x0, int y0, int x1, int y1) {
  return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1) - 1, std::max(y0, y1) - 1));
}

// A line's place for painting: one far outside the view is drawn as one
// just outside it, which looks the same and keeps every sum small.
int PaintPlace(int32_t v) { return std::clamp(v, -2, 4096); }

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

CropSourceView::CropSourceView(CropRect crop, QWidget* parent) : QWidget(parent), crop_(crop) {
  setObjectName(QStringLiteral("cropSourceView"));
  // The cursor follows the lines under the pointer, button down or not.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAccessibleName(Tr(QT_TRANSLATE_NOOP("Cartfolio", "裁剪线")));
  describe();
}

void CropSourceView::setPicture(QImage stretched) {
  picture_ = std::move(stretched);
  message_.clear();
  update();
}

void CropSourceView::setMessage(const QString& message) {
  message_ = message;
  update();
}

int CropSourceView::scale() const {
  return std::max(1, std::min(width() / kContentWidth, height() / kContentHeight));
}

// Centred across, at the bottom, right above the texts under the views.
QPoint CropSourceView::origin() const {
  const int k = scale();
  return QPoint((width() - kContentWidth * k) / 2 + kMarginUnits * k, height() - kContentHeight * k + kMarginUnits * k);
}

QPoint CropSourceView::pointOfUnit(QPoint unit) const {
  const int k = scale();
  return origin() + QPoint(unit.x() * k + k / 2, unit.y() * k + k / 2);
}

QPoint CropSourceView::unitAt(QPointF position) const {
  const int k = scale();
  const QPoint o = origin();
  return QPoint(FloorDiv(qFloor(position.x()) - o.x(), k), FloorDiv(qFloor(position.y()) - o.y(), k));
}

QSize CropSourceView::sizeHint() const { return {kContentWidth, kContentHeight}; }
QSize CropSourceView::minimumSizeHint() const { return sizeHint(); }

void CropSourceView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int k = scale();
  painter.translate(origin());
  painter.scale(k, k);
  const int left = PaintPlace(crop_.left), top = PaintPlace(crop_.top);
  const int right = PaintPlace(crop_.right), bottom = PaintPlace(crop_.bottom);
  // Outside the lines the view is white.
  painter.fillRect(Span(0, 0, left, kViewHeight), Qt::white);
  painter.fillRect(Span(0, 0, kViewWidth, top), Qt::white);
  painter.fillRect(Span(right, 0, kViewWidth, kViewHeight), Qt::white);
  painter.fillRect(Span(0, bottom, kViewWidth, kViewHeight), Qt::white);
  // The picture only between the lines, which stay visible.
  const QRect inside = Span(left + 1, top + 1, right, bottom) & QRect(0, 0, kViewWidth, kViewHeight);
  if (!picture_.isNull() && right > left + 1 && bottom > top + 1 && !inside.isEmpty()) {
    painter.drawImage(inside, picture_, inside);
  } else if (picture_.isNull()) {
    painter.fillRect(inside, Qt::white);
  }
  // The lines across the whole view, one unit wide, and the outline one
  // unit outside the view on the right and at the bottom, so that lines at
  // 239 and 159 (the whole picture) stay apart from it.
  painter.fillRect(Span(left, 0, left + 1, kViewHeight), Qt::black);
  painter.fillRect(Span(0, top, kViewWidth, top + 1), Qt::black);
  painter.fillRect(Span(right, 0, right + 1, kViewHeight), Qt::black);
  painter.fillRect(Span(0, bottom, kViewWidth, bottom + 1), Qt::black);
  painter.fillRect(Span(0, 0, kViewWidth + 1, 1), Qt::black);
  painter.fillRect(Span(0, kViewHeight, kViewWidth + 1, kViewHeight + 1), Qt::black);
  painter.fillRect(Span(0, 0, 1, kViewHeight + 1), Qt::black);
  painter.fillRect(Span(kViewWidth, 0, kViewWidth + 1, kViewHeight + 1), Qt::black);
  painter.resetTransform();
  paintHandles(painter);
  if (!message_.isEmpty()) {
    const QRect view(origin(), QSize(kViewWidth * k, kViewHeight * k));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(view.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
  }
}

// Bars just outside the rectangle: one along the middle of each line and
// an L round each corner, in the selection's colour for the line or corner
// the keys move.
void CropSourceView::paintHandles(QPainter& painter) const {
  const int k = scale();
  const QPoint o = origin();
  const int thick = 2 + k, gap = 1, reach = 10 + 4 * k;
  // The outer edges of the lines, in widget pixels.
  const int left = o.x() + PaintPlace(crop_.left) * k, right = o.x() + (PaintPlace(crop_.right) + 1) * k;
  const int top = o.y() + PaintPlace(crop_.top) * k, bottom = o.y() + (PaintPlace(crop_.bottom) + 1) * k;
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  const QRect leftBar(left - gap - thick, 0, thick, 0), rightBar(right + gap, 0, thick, 0);
  const QRect topBar(0, top - gap - thick, 0, thick), bottomBar(0, bottom + gap, 0, thick);
  const auto vertical = [&](const QRect& bar, int from, int to) { return QRect(bar.x(), from, thick, to - from); };
  const auto horizontal = [&](const QRect& bar, int from, int to) { return QRect(from, bar.y(), to - from, thick); };
  const QColor normal(Qt::black);
  const QColor chosen = palette().color(QPalette::Highlight);
  const auto colour = [&](CropDragMode grip) { return grip == chosen_ ? chosen : normal; };
  using enum CropDragMode;
  // The middle of each line.
  painter.fillRect(vertical(leftBar, midY - reach / 2, midY + reach / 2), colour(Left));
  painter.fillRect(vertical(rightBar, midY - reach / 2, midY + reach / 2), colour(Right));
  painter.fillRect(horizontal(topBar, midX - reach / 2, midX + reach / 2), colour(Top));
  painter.fillRect(horizontal(bottomBar, midX - reach / 2, midX + reach / 2), colour(Bottom));
  // The corners.
  const int outerLeft = left - gap - thick, outerRight = right + gap + thick;
  const int outerTop = top - gap - thick, outerBottom = bottom + gap + thick;
  painter.fillRect(horizontal(topBar, outerLeft, left + reach), colour(TopLeft));
  painter.fillRect(vertical(leftBar, outerTop, top + reach), colour(TopLeft));
  painter.fillRect(horizontal(topBar, right - reach, outerRight), colour(TopRight));
  painter.fillRect(vertical(rightBar, outerTop, top + reach), colour(TopRight));
  painter.fillRect(horizontal(bottomBar, outerLeft, left + reach), colour(BottomLeft));
  painter.fillRect(vertical(leftBar, bottom - reach, outerBottom), colour(BottomLeft));
  painter.fillRect(horizontal(bottomBar, right - reach, outerRight), colour(BottomRight));
  painter.fillRect(vertical(rightBar, bottom - reach, outerBottom), colour(BottomRight));
}

void CropSourceView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const CropDragMode grabbed = GrabbedAt(NearLinesAt(crop_, unitAt(event->position())));
    if (grabbed != CropDragMode::None) {
      dragMode_ = grabbed;
      chosen_ = grabbed;
      describe();
      update();
    }
  }
  QWidget::mousePressEvent(event);
}

void CropSourceView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = unitAt(event->position());
  if (!(event->buttons() & Qt::LeftButton)) dragMode_ = CropDragMode::None;
  setCursor(CursorAt(NearLinesAt(crop_, at), at));
  // Qt keeps sending moves to the view while the button is held, even
  // outside it. A drag ends for good once the pointer leaves the area
  // around the grid; coming back does not pick the line up again.
  if (!InPointerArea(at)) {
    dragMode_ = CropDragMode::None;
  } else if (dragMode_ != CropDragMode::None) {
    const CropRect before = crop_;
    DragTo(crop_, dragMode_, at);
    if (!(crop_ == before)) moved(true);
  }
  QWidget::mouseMoveEvent(event);
}

void CropSourceView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragMode_ != CropDragMode::None) {
    dragMode_ = CropDragMode::None;
    emit cropChanged(false);
  }
  QWidget::mouseReleaseEvent(event);
}

void CropSourceView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Space: {
      // Round the lines and corners clockwise; with Shift the other way.
      const int count = static_cast<int>(CropDragMode::BottomLeft);
      const int now = static_cast<int>(chosen_) - 1;
      const int next = ((now + (event->modifiers() & Qt::ShiftModifier ? -1 : 1)) % count + count) % count;
      chosen_ = static_cast<CropDragMode>(next + 1);
      describe();
      update();
      return;
    }
    default: QWidget::keyPressEvent(event); return;
  }
  const CropRect before = crop_;
  Nudge(crop_, chosen_, dx, dy);
  if (!(crop_ == before)) moved(false);
}

void CropSourceView::moved(bool dragging) {
  describe();
  update();
  emit cropChanged(dragging);
}

void CropSourceView::describe() {
  static const char* const kGrips[] = {
      "", QT_TRANSLATE_NOOP("Cartfolio", "左边的线"),
      QT_TRANSLATE_NOOP("Cartfolio", "左上角"), QT_TRANSLATE_NOOP("Cartfolio", "上边的线"),
      QT_TRANSLATE_NOOP("Cartfolio", "右上角"), QT_TRANSLATE_NOOP("Cartfolio", "右边的线"),
      QT_TRANSLATE_NOOP("Cartfolio", "右下角"), QT_TRANSLATE_NOOP("Cartfolio", "下边的线"),
      QT_TRANSLATE_NOOP("Cartfolio", "左下角")};
  const QString grip = Tr(kGrips[static_cast<int>(chosen_)]);
  const QString where = Tr(QT_TRANSLATE_NOOP("Cartfolio", "左 %1, 上 %2, 右 %3, 下 %4; 方向键移动的是%5。"))
                            .arg(crop_.left)
                            .arg(crop_.top)
                            .arg(crop_.right)
                            .arg(crop_.bottom)
                            .arg(grip);
  const QString how = Tr(QT_TRANSLATE_NOOP(
      "Cartfolio", "拖动线条或角; 方向键移动所选的线或角 (按住 Shift 每次 10), 空格键选择另一条线或另一个角。"));
  setAccessibleDescription(where + QLatin1Char(' ') + how);
  setToolTip(how);
}

}  // namespace cartfolio::app
