// Build-time tool: draws the program's icons with QPainter and writes them as
// PNG files, one per size, so that every size is drawn for its own pixel grid
// instead of being scaled down from one large picture.
//
//   draw_icons OUTPUT_DIR app SIZE... arrows SIZE...
//
// writes app-NxN.png for the application icon and up-WxH.png and
// down-WxH.png for the arrows of the list's move buttons, at each size given
// (N for a square, WxH for an arrow's box).
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "app/icons/console_colors.h"

namespace {

using namespace cartfolio::icons;

// Where the console's parts go on an icon of `size` pixels. Edges fall on
// whole pixels, so that the body, the bezel and the screen stay sharp at
// small sizes: the layout is worked out on a 32-unit grid and each part is
// rounded to the pixel grid of the size on its own.
struct ConsoleLayout {
  QPainterPath body;
  QPainterPath body_inner;  // the body less its outline
  QRectF bezel;             // empty: the screen sits in the body
  QRectF screen;
  QRectF dpad_across;
  QRectF dpad_down;
  QRectF button_a;
  QRectF button_b;
  bool details = false;  // shoulder buttons, start and select, speaker holes
};

qreal Snap(qreal value) { return std::round(value); }

// A run of `length` whole pixels centred as close to `centre` as the grid allows.
qreal RunStart(qreal centre, qreal length) { return Snap(centre - length / 2); }

// A round button of about `radius`, its diameter whole pixels and its edges on
// the grid.
QRectF ButtonRect(QPointF centre, qreal radius) {
  const qreal d = std::max<qreal>(1.0, Snap(2 * radius));
  return QRectF(RunStart(centre.x(), d), RunStart(centre.y(), d), d, d);
}

// At 16 px each part gets its own pixels: a chamfered body, the screen
// straight on the body (a bezel would eat the screen), a 2x2 D-pad and two
// dots for the buttons.
ConsoleLayout TinyLayout() {
  ConsoleLayout layout;
  const QPolygonF octagon{QPointF(2, 3),  QPointF(14, 3), QPointF(16, 5), QPointF(16, 11),
                          QPointF(14, 13), QPointF(2, 13), QPointF(0, 11), QPointF(0, 5)};
  layout.body.addPolygon(octagon);
  layout.body.closeSubpath();
  const QPolygonF inner{QPointF(2.5, 4),  QPointF(13.5, 4), QPointF(15, 5.5), QPointF(15, 10.5),
                        QPointF(13.5, 12), QPointF(2.5, 12), QPointF(1, 10.5), QPointF(1, 5.5)};
  layout.body_inner.addPolygon(inner);
  layout.body_inner.closeSubpath();
  layout.screen = QRectF(4, 5, 8, 6);
  layout.dpad_across = QRectF(2, 7, 2, 2);
  layout.dpad_down = layout.dpad_across;
  layout.button_a = QRectF(14, 6, 1, 1);
  layout.button_b = QRectF(13, 8, 1, 1);
  return layout;
}

ConsoleLayout LayoutFor(int size) {
  if (size <= 16) return TinyLayout();
  ConsoleLayout layout;
  const qreal u = size / 32.0;
  const qreal outline = std::max<qreal>(1.0, Snap(u));
  layout.details = size >= 48;

  const qreal body_top = Snap(7 * u);
  const QRectF body(0, body_top, size, size - 2 * body_top);
  const qreal radius = 6 * u;
  layout.body.addRoundedRect(body, radius, radius);
  layout.body_inner.addRoundedRect(body.adjusted(outline, outline, -outline, -outline), radius - outline,
                                   radius - outline);

  // The screen keeps the console's 3:2 shape, with a wider strip of bezel
  // below it; the bezel sits in the middle of the body.
  const qreal bezel_left = Snap(8.5 * u);
  const qreal inset = std::max<qreal>(1.0, Snap(u));
  const qreal chin = std::max<qreal>(inset + 1, Snap(3 * u));
  const qreal screen_width = size - 2 * bezel_left - 2 * inset;
  const qreal screen_height = Snap(screen_width * 2 / 3);
  const qreal bezel_height = inset + screen_height + chin;
  const qreal bezel_top = RunStart(size / 2.0, bezel_height);
  layout.bezel = QRectF(bezel_left, bezel_top, size - 2 * bezel_left, bezel_height);
  layout.screen = QRectF(bezel_left + inset, bezel_top + inset, screen_width, screen_height);

  // The D-pad's arms are as thick as each other and share a centre pixel, so
  // length and thickness have the same parity. Below 32 px a 3x3 cross is
  // all the wing has room for beside a pixel of body on either side.
  const qreal thick = size < 32 ? 1 : Snap(2 * u);
  qreal length = size < 32 ? 3 : Snap(6 * u);
  if (std::fmod(length - thick, 2) != 0) length -= 1;
  const QPointF dpad(5 * u, 14 * u);
  layout.dpad_across = QRectF(RunStart(dpad.x(), length), RunStart(dpad.y(), thick), length, thick);
  layout.dpad_down = QRectF(layout.dpad_across.left() + (length - thick) / 2,
                            layout.dpad_across.top() - (length - thick) / 2, thick, length);

  // Small sizes need the buttons apart by a whole pixel; large ones need A
  // clear of the body's rounded corner.
  if (layout.details) {
    layout.button_a = ButtonRect(QPointF(27.5 * u, 12.5 * u), 1.5 * u);
    layout.button_b = ButtonRect(QPointF(24.8 * u, 16 * u), 1.5 * u);
  } else {
    layout.button_a = ButtonRect(QPointF(28 * u, 11.5 * u), 1.5 * u);
    layout.button_b = ButtonRect(QPointF(25 * u, 15.5 * u), 1.5 * u);
  }
  return layout;
}

// A summer landscape, the picture the console shows: sky, sun, a mountain
// and a green hill, with a cloud and snow where there is room for them.
void DrawLandscape(QPainter& painter, const QRectF& screen, bool details) {
  painter.save();
  painter.setClipRect(screen);
  // A picture a dozen pixels wide reads better in whole pixels than smoothed.
  if (screen.width() < 16) painter.setRenderHint(QPainter::Antialiasing, false);
  const qreal w = screen.width();
  const qreal h = screen.height();
  const qreal x = screen.left();
  const qreal y = screen.top();

  QLinearGradient sky(screen.topLeft(), screen.bottomLeft());
  sky.setColorAt(0, kSkyTop);
  sky.setColorAt(1, kSkyLow);
  painter.fillRect(screen, sky);

  painter.setPen(Qt::NoPen);
  painter.setBrush(kSun);
  const QRectF sun = ButtonRect(QPointF(x + 0.78 * w, y + 0.27 * h), 0.13 * w);
  // A smoothed disc of three pixels or less blurs into a blot; a square reads
  // as a sun.
  if (sun.width() <= 3) {
    painter.drawRect(sun);
  } else {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(sun);
    painter.restore();
  }

  if (details) {
    painter.setBrush(kCloud);
    const qreal c = 0.07 * w;
    const QPointF cloud(x + 0.24 * w, y + 0.22 * h);
    painter.drawEllipse(cloud, 1.4 * c, 0.8 * c);
    painter.drawEllipse(cloud + QPointF(1.3 * c, 0.25 * c), 1.1 * c, 0.65 * c);
    painter.drawEllipse(cloud + QPointF(-1.3 * c, 0.3 * c), 0.9 * c, 0.55 * c);
  }

  // Slopes at 45 degrees from a peak on a pixel corner stay crisp when small.
  const QPointF peak(Snap(x + 0.42 * w), Snap(y + 0.3 * h));
  const qreal rise = y + h - peak.y();
  painter.setBrush(kMountain);
  painter.drawPolygon(QPolygonF{QPointF(peak.x() - rise, y + h), peak, QPointF(peak.x() + rise, y + h)});
  if (details) {
    const qreal s = 0.2 * rise;
    const QPolygonF snow{peak,
                         QPointF(peak.x() + s, peak.y() + s),
                         QPointF(peak.x() + 0.45 * s, peak.y() + 0.75 * s),
                         QPointF(peak.x(), peak.y() + 1.1 * s),
                         QPointF(peak.x() - 0.45 * s, peak.y() + 0.75 * s),
                         QPointF(peak.x() - s, peak.y() + s)};
    painter.setBrush(kSnow);
    painter.drawPolygon(snow);
  }

  QPainterPath hill;
  hill.moveTo(x - 0.05 * w, y + 0.8 * h);
  hill.cubicTo(x + 0.35 * w, y + 0.6 * h, x + 0.7 * w, y + 0.62 * h, x + 1.05 * w, y + 0.72 * h);
  hill.lineTo(x + 1.05 * w, y + h + 1);
  hill.lineTo(x - 0.05 * w, y + h + 1);
  hill.closeSubpath();
  painter.setBrush(kHill);
  painter.drawPath(hill);
  painter.restore();
}

// Shoulder buttons peeking out behind the body's upper corners.
void DrawShoulders(QPainter& painter, int size) {
  const qreal u = size / 32.0;
  const qreal outline = Snap(u);
  for (const qreal left : {1.5 * u, size - 12.5 * u}) {
    const QRectF shoulder(left, 5.6 * u, 11 * u, 4 * u);
    painter.setBrush(kOutline);
    painter.drawRoundedRect(shoulder, 2 * u, 2 * u);
    painter.setBrush(kShoulder);
    painter.drawRoundedRect(shoulder.adjusted(outline, outline, -outline, 0), 2 * u - outline, 2 * u - outline);
  }
}

// Start and select below the D-pad, speaker holes below the buttons.
void DrawSmallParts(QPainter& painter, int size) {
  const qreal u = size / 32.0;
  painter.setBrush(kControls);
  const qreal pill_h = 1.0 * u;
  for (const qreal top : {19.5 * u, 21.5 * u}) {
    painter.drawRoundedRect(QRectF(3.2 * u, top, 3 * u, pill_h), pill_h / 2, pill_h / 2);
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3 - row; ++col) {
      const QPointF hole(size - (3.6 + 1.4 * col + 0.7 * row) * u, (19.6 + 1.3 * row) * u);
      painter.drawEllipse(hole, 0.45 * u, 0.45 * u);
    }
  }
}

QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const ConsoleLayout layout = LayoutFor(size);

  if (layout.details) DrawShoulders(painter, size);

  // The outline colour fills the body, then the body colour fills its inside,
  // so that the outline is whole pixels wide instead of a stroke across them.
  painter.setBrush(kOutline);
  painter.drawPath(layout.body);
  if (layout.details) {
    const QRectF inner = layout.body_inner.boundingRect();
    QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
    shade.setColorAt(0, kBodyLight);
    shade.setColorAt(0.55, kBody);
    shade.setColorAt(1, kBodyDark);
    painter.setBrush(shade);
  } else {
    painter.setBrush(kBody);
  }
  painter.drawPath(layout.body_inner);

  if (!layout.bezel.isEmpty()) {
    const qreal radius = std::min<qreal>(layout.screen.left() - layout.bezel.left(), size / 20.0);
    painter.setBrush(kBezel);
    painter.drawRoundedRect(layout.bezel, radius, radius);
  }
  DrawLandscape(painter, layout.screen, layout.details);

  painter.setBrush(kControls);
  painter.drawRect(layout.dpad_across);
  painter.drawRect(layout.dpad_down);
  painter.setBrush(kButtons);
  if (layout.button_a.width() <= 1) {
    painter.drawRect(layout.button_a);
    painter.drawRect(layout.button_b);
  } else {
    painter.drawEllipse(layout.button_a);
    painter.drawEllipse(layout.button_b);
  }
  if (layout.details) DrawSmallParts(painter, size);
  painter.end();
  return image;
}

// A bold arrow pointing up: a wide head over a short shaft, filling a box of
// `size`, which may be wider than tall (the list's buttons ask for 16x12).
// The head's slanted edges run at 45 degrees from whole-pixel corners, which
// stays crisp at every size.
QImage DrawUpArrow(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal u = size.width() / 16.0;
  const qreal mid = size.width() / 2.0;
  const qreal tip = Snap(u);
  const qreal bottom = size.height() - tip;
  // The head takes at most six tenths of the height, leaving the shaft.
  const qreal head_half = std::min(Snap(7 * u), Snap(0.6 * (bottom - tip)));
  const qreal shaft_half = Snap(2 * u);
  const QPolygonF arrow{QPointF(mid, tip),
                        QPointF(mid + head_half, tip + head_half),
                        QPointF(mid + shaft_half, tip + head_half),
                        QPointF(mid + shaft_half, bottom),
                        QPointF(mid - shaft_half, bottom),
                        QPointF(mid - shaft_half, tip + head_half),
                        QPointF(mid - head_half, tip + head_half)};
  painter.setPen(Qt::NoPen);
  // A middle blue, which holds its contrast on light and dark button faces.
  painter.setBrush(QColor(0x2a, 0x6f, 0xd1));
  painter.drawPolygon(arrow);
  painter.end();
  return image;
}

// Files are named NAME-WxH.png; the program reads the sizes back from the names.
bool Save(const QImage& image, const QString& dir, const char* name) {
  const QString path = QStringLiteral("%1/%2-%3x%4.png")
                           .arg(dir, QString::fromLatin1(name))
                           .arg(image.width())
                           .arg(image.height());
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(path));
  return false;
}

// "16" for a square, "16x12" for a box.
std::optional<QSize> ParseSize(const QString& word) {
  QStringList parts = word.split(QLatin1Char('x'));
  if (parts.size() == 1) parts.append(parts[0]);
  if (parts.size() != 2) return std::nullopt;
  bool ok_w = false;
  bool ok_h = false;
  const QSize size(parts[0].toInt(&ok_w), parts[1].toInt(&ok_h));
  if (!ok_w || !ok_h || size.width() < 8 || size.height() < 8 || size.width() > 1024 || size.height() > 1024) {
    return std::nullopt;
  }
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: draw_icons OUTPUT_DIR app SIZE... arrows SIZE...\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  bool arrows = false;
  for (int k = 2; k < argc; ++k) {
    const QString word = QString::fromLatin1(argv[k]);
    if (word == QLatin1String("app") || word == QLatin1String("arrows")) {
      arrows = word == QLatin1String("arrows");
      continue;
    }
    const std::optional<QSize> size = ParseSize(word);
    // The console's smallest layout is drawn for 16 px; nothing is drawn smaller.
    if (!size || (!arrows && (size->width() != size->height() || size->width() < 16))) {
      std::fprintf(stderr, "draw_icons: not a size (app: N from 16; arrows: N or WxH from 8): %s\n", argv[k]);
      return 2;
    }
    if (arrows) {
      const QImage up = DrawUpArrow(*size);
      ok = Save(up, dir, "up") && ok;
      ok = Save(up.mirrored(false, true), dir, "down") && ok;
    } else {
      ok = Save(DrawAppIcon(size->width()), dir, "app") && ok;
    }
  }
  return ok ? 0 : 1;
}
