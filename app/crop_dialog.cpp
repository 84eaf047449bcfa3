#include "app/crop_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QtMath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "app/crop_target_view.h"
#include "app/dialog_units.h"
#include "app/picture_image.h"
#include "convert/picture_loader.h"

namespace cartfolio::app {

namespace {

// Both views are the console's screen, pixel for pixel.
constexpr int kViewWidth = kScreenWidth;
constexpr int kViewHeight = kScreenHeight;
constexpr int kTargetViewX = 256;
// A line is grabbed from this far away.
constexpr int kHitMargin = 3;
// Dragging works a little past the view, so that the right and bottom
// lines can reach the picture's edges: x 0..242, y 0..162.
constexpr int kPointerAreaRight = kViewWidth + kHitMargin - 1;
constexpr int kPointerAreaBottom = kViewHeight + kHitMargin - 1;

const QRect kTargetViewRect(kTargetViewX, 0, kViewWidth, kViewHeight);
// Everything a drag can change on the source side: the view, its outline
// and lines moved up to the pointer area's edge.
const QRect kSourceDragRect(0, 0, kPointerAreaRight + 1, kPointerAreaBottom + 1);

QPoint PointOf(const QMouseEvent& event) {
  const QPointF at = event.position();
  return QPoint(qFloor(at.x()), qFloor(at.y()));
}

// Which lines the pointer is near; the other coordinate does not count.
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

// Moves the lines of `mode` to the pointer, each kept at least 1 away from
// its opposite line.
void DragTo(CropRect& r, CropDragMode mode, QPoint p) {
  using enum CropDragMode;
  const bool left = mode == Left || mode == TopLeft || mode == BottomLeft;
  const bool right = mode == Right || mode == TopRight || mode == BottomRight;
  const bool top = mode == Top || mode == TopLeft || mode == TopRight;
  const bool bottom = mode == Bottom || mode == BottomLeft || mode == BottomRight;
  if (left) r.left = Saturated(std::min<int64_t>(p.x(), int64_t{r.right} - 1));
  if (right) r.right = Saturated(std::max<int64_t>(p.x(), int64_t{r.left} + 1));
  if (top) r.top = Saturated(std::min<int64_t>(p.y(), int64_t{r.bottom} - 1));
  if (bottom) r.bottom = Saturated(std::max<int64_t>(p.y(), int64_t{r.top} + 1));
}

// A rectangle of pixels from two corners in either order, the right and
// bottom ones left out.
QRect Span(int x0, int y0, int x1, int y1) {
  return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1) - 1, std::max(y0, y1) - 1));
}

// A line's place for painting: one far outside the dialog is drawn as one
// just outside it, which looks the same and keeps every sum small.
int PaintPlace(int32_t v) { return std::clamp(v, -2, 4096); }

void AddText(QWidget& parent, const QString& text, const char* name, int x, int y, int width, int height,
             int rightLimitUnits) {
  auto* label = new QLabel(text, &parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceAt(*label, x, y, width, height);
  // A line of the font is taller than the units give the texts, and a
  // translation may be longer: the label grows down and to the right, up
  // to the next control, and wraps when even that is too narrow, rather
  // than cutting its glyphs.
  QRect place = label->geometry();
  const int room = DluToPixels(rightLimitUnits) - place.left();
  const QSize wanted = label->sizeHint();
  if (wanted.width() > room) label->setWordWrap(true);
  place.setWidth(std::max(place.width(), std::min(wanted.width(), room)));
  const int needed = label->wordWrap() ? label->heightForWidth(place.width()) : wanted.height();
  place.setHeight(std::max(place.height(), needed));
  label->setGeometry(place);
}

}  // namespace

CCropDialog::CCropDialog(const std::string& picturePath, CropRect crop, QWidget* parent)
    : QDialog(parent), crop_(crop) {
  setWindowTitle(tr("手动调整"));
  setFixedSize(DluSize(334, 145));
  // The cursor follows the lines under the pointer, button down or not.
  setMouseTracking(true);
  buildControls();
  load(picturePath);
}

void CCropDialog::buildControls() {
  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName("button1Ok");
  PlaceAt(*ok, 223, 126, 50, 14);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(tr("取消"), this);
  cancel->setObjectName("button2Cancel");
  PlaceAt(*cancel, 277, 126, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  AddText(*this, tr("原始图片 (未固定横纵比)"), "labelSource", 6, 110, 108, 8, 166);
  AddText(*this, tr("请使用鼠标拖拉图像边缘以调整大小"), "labelDragHint", 6, 120, 140, 12, 221);
  AddText(*this, tr("目标图片 (已固定横纵比)"), "labelTarget", 168, 110, 120, 12, 332);
}

void CCropDialog::load(const std::string& picturePath) {
  LoadResult loaded = LoadPictureFile(picturePath);
  if (!loaded.ok() || !loaded.picture.IsValid()) return;
  sourcePicture_ = std::move(loaded.picture);
  sourcePicture_.IncreaseBpp(24);
  Picture view = sourcePicture_;
  view.Resample(kViewWidth, kViewHeight, kSampleBilinear);
  sourceViewImage_ = ToImage(view);
}

void CCropDialog::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (event->region().intersects(kSourceDragRect)) paintSourceView(painter);
  if (event->region().intersects(kTargetViewRect)) paintTargetView(painter);
}

void CCropDialog::paintSourceView(QPainter& painter) const {
  const int left = PaintPlace(crop_.left), top = PaintPlace(crop_.top);
  const int right = PaintPlace(crop_.right), bottom = PaintPlace(crop_.bottom);
  // Outside the lines the view is white.
  painter.fillRect(Span(0, 0, left, kViewHeight), Qt::white);
  painter.fillRect(Span(0, 0, kViewWidth, top), Qt::white);
  painter.fillRect(Span(right, 0, kViewWidth, kViewHeight), Qt::white);
  painter.fillRect(Span(0, bottom, kViewWidth, kViewHeight), Qt::white);
  // The lines across the whole view, one pixel wide, and the outline one
  // pixel outside the view on the right and at the bottom, so that lines
  // at 239 and 159 (the whole picture) stay apart from it.
  painter.fillRect(Span(left, 0, left + 1, kViewHeight), Qt::black);
  painter.fillRect(Span(0, top, kViewWidth, top + 1), Qt::black);
  painter.fillRect(Span(right, 0, right + 1, kViewHeight), Qt::black);
  painter.fillRect(Span(0, bottom, kViewWidth, bottom + 1), Qt::black);
  painter.fillRect(Span(0, 0, kViewWidth + 1, 1), Qt::black);
  painter.fillRect(Span(0, kViewHeight, kViewWidth + 1, kViewHeight + 1), Qt::black);
  painter.fillRect(Span(0, 0, 1, kViewHeight + 1), Qt::black);
  painter.fillRect(Span(kViewWidth, 0, kViewWidth + 1, kViewHeight + 1), Qt::black);
  // The picture only between the lines, which stay visible.
  const QRect inside = Span(left + 1, top + 1, right, bottom) & QRect(0, 0, kViewWidth, kViewHeight);
  if (sourceViewImage_.isNull() || right <= left + 1 || bottom <= top + 1 || inside.isEmpty()) return;
  painter.drawImage(inside, sourceViewImage_, inside);
}

void CCropDialog::paintTargetView(QPainter& painter) {
  const TargetMadeFrom wanted{crop_, targetSampling_};
  if (targetMadeFrom_ != wanted) {
    targetImage_ = FittedCropPart(sourcePicture_, crop_, targetSampling_);
    targetMadeFrom_ = wanted;
  }
  // A margin the fitted part leaves stays black: at the top for a wide
  // part, at the right for a tall one.
  painter.fillRect(kTargetViewRect, Qt::black);
  if (!targetImage_.isNull()) {
    painter.drawImage(QPoint(kTargetViewX, kViewHeight - targetImage_.height()), targetImage_);
  }
}

void CCropDialog::redrawTarget(int mode) {
  targetSampling_ = mode;
  update(kTargetViewRect);
}

void CCropDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (const CropDragMode grabbed = GrabbedAt(NearLinesAt(crop_, PointOf(*event))); grabbed != CropDragMode::None) {
      dragMode_ = grabbed;
    }
  }
  QDialog::mousePressEvent(event);
}

void CCropDialog::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = PointOf(*event);
  if (!(event->buttons() & Qt::LeftButton)) dragMode_ = CropDragMode::None;
  setCursor(CursorAt(NearLinesAt(crop_, at), at));
  // Qt keeps sending moves to the dialog while the button is held, even
  // outside it. A drag ends for good once the pointer leaves the area
  // around the view; coming back does not pick the line up again.
  if (!InPointerArea(at)) {
    dragMode_ = CropDragMode::None;
  } else if (dragMode_ != CropDragMode::None) {
    DragTo(crop_, dragMode_, at);
    update(kSourceDragRect);
    redrawTarget(kSampleNearest);
  }
  QDialog::mouseMoveEvent(event);
}

void CCropDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragMode_ = CropDragMode::None;
    redrawTarget(kSampleBilinear);
  }
  QDialog::mouseReleaseEvent(event);
}

}  // namespace cartfolio::app
