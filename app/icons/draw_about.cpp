// Build-time tool: draws the picture of the About box, 550x500 pixels, and
// writes it as an 8-bit RGB PNG with no alpha; also at 1100x1000, for
// screens that show two pixels for one.
//
//   draw_about OUTPUT_FILE [OUTPUT_FILE_AT_TWICE_THE_SIZE]
//
// The picture is the program's console, larger and in more detail than the
// icon, with photo cards fanned out behind it, over the program's name; the
// lower part is left to the words the About box lays over it in the
// window's language. The name is drawn with Noto Serif CJK (Debian's
// fonts-noto-cjk, which scripts/install-deps.sh installs); the tool fails
// rather than draw it in a stand-in font.
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "app/icons/console_colors.h"

namespace {

using namespace cartfolio::icons;

constexpr int kWidth = 550;
constexpr int kHeight = 500;
// The About box lays its words and its OK button over this part of the
// picture, which holds nothing but the paper.
const QRectF kWordsArea(0, 368, kWidth, kHeight - 368);

const QColor kPaper(0xfb, 0xf8, 0xf3);
const QColor kHalo(0xe4, 0xdf, 0xfa);
const QColor kTitle(0x2a, 0x22, 0x6e);

const char kSerif[] = "Noto Serif CJK SC";

// A soft shadow under a rounded shape: rings of faint darkness growing out
// from it, which reads as blur without a blur filter.
void DrawShadow(QPainter& painter, const QRectF& rect, qreal radius, QPointF offset, int rings) {
  painter.save();
  painter.setPen(Qt::NoPen);
  for (int k = rings; k >= 1; --k) {
    painter.setBrush(QColor(0x1c, 0x16, 0x40, 9));
    const QRectF ring = rect.translated(offset).adjusted(-k, -k, k, k);
    painter.drawRoundedRect(ring, radius + k, radius + k);
  }
  painter.restore();
}

void DrawBackground(QPainter& painter) {
  QLinearGradient paper(0, 0, 0, kHeight);
  paper.setColorAt(0, QColor(0xf3, 0xf0, 0xfc));
  paper.setColorAt(0.55, kPaper);
  paper.setColorAt(1, kPaper);
  painter.fillRect(QRectF(0, 0, kWidth, kHeight), paper);

  // A pale halo behind the console and its cards, wider than high: a round
  // gradient in a squeezed painter fades out evenly all the way round.
  QRadialGradient halo(QPointF(0, 0), 250);
  halo.setColorAt(0, kHalo);
  halo.setColorAt(0.6, QColor(kHalo.red(), kHalo.green(), kHalo.blue(), 110));
  halo.setColorAt(1, QColor(kHalo.red(), kHalo.green(), kHalo.blue(), 0));
  painter.save();
  painter.translate(kWidth / 2.0, 170);
  painter.scale(1, 0.76);
  painter.fillRect(QRectF(-250, -250, 500, 500), halo);
  painter.restore();

  // A few sparkles in the console's landscape colours.
  const struct {
    QPointF at;
    qreal size;
    QColor color;
  } sparkles[] = {{{62, 70}, 7, kSun},   {{96, 214}, 4, kSkyTop},  {{488, 58}, 5, kHill},
                  {{470, 228}, 7, kSun}, {{40, 150}, 3, kBodyLight}, {{512, 150}, 3, kBodyLight}};
  for (const auto& s : sparkles) {
    const QPointF c = s.at;
    const qreal r = s.size;
    const qreal w = r * 0.28;
    painter.setBrush(s.color);
    painter.drawPolygon(QPolygonF{QPointF(c.x(), c.y() - r), QPointF(c.x() + w, c.y() - w), QPointF(c.x() + r, c.y()),
                                  QPointF(c.x() + w, c.y() + w), QPointF(c.x(), c.y() + r),
                                  QPointF(c.x() - w, c.y() + w), QPointF(c.x() - r, c.y()),
                                  QPointF(c.x() - w, c.y() - w)});
  }
}

// --- The photos on the cards: a sunset at sea, a child's drawing, a night.

void DrawSunset(QPainter& painter, const QRectF& r) {
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(0x6a, 0x4c, 0xb8));
  sky.setColorAt(0.35, QColor(0xf0, 0x7a, 0x8c));
  sky.setColorAt(0.62, QColor(0xff, 0xc0, 0x6a));
  painter.fillRect(r, sky);
  const qreal horizon = r.top() + 0.62 * r.height();
  painter.setBrush(QColor(0xff, 0xe2, 0x7a));
  painter.drawEllipse(QPointF(r.center().x() + 8, horizon), 17, 17);
  QLinearGradient sea(0, horizon, 0, r.bottom());
  sea.setColorAt(0, QColor(0x3c, 0x4f, 0x9c));
  sea.setColorAt(1, QColor(0x1f, 0x2a, 0x66));
  painter.fillRect(QRectF(r.left(), horizon, r.width(), r.bottom() - horizon), sea);
  // The sun's path on the water.
  painter.setBrush(QColor(0xff, 0xd8, 0x80, 200));
  for (int k = 0; k < 4; ++k) {
    const qreal half = 14 - 3 * k;
    painter.drawRoundedRect(QRectF(r.center().x() + 8 - half, horizon + 5 + 7 * k, 2 * half, 2.4), 1.2, 1.2);
  }
  // A sailing boat far out.
  const QPointF boat(r.left() + 0.27 * r.width(), horizon + 2);
  painter.setBrush(QColor(0x2a, 0x21, 0x50));
  painter.drawPolygon(QPolygonF{boat + QPointF(0, -20), boat + QPointF(10, -2), boat + QPointF(0, -2)});
  painter.drawPolygon(QPolygonF{boat + QPointF(-2, -15), boat + QPointF(-2, -2), boat + QPointF(-9, -2)});
  painter.drawPolygon(QPolygonF{boat + QPointF(-11, 0), boat + QPointF(12, 0), boat + QPointF(8, 4),
                                boat + QPointF(-7, 4)});
}

void DrawChildsDrawing(QPainter& painter, const QRectF& r) {
  painter.fillRect(r, QColor(0xff, 0xfd, 0xf4));
  painter.save();
  auto crayon = [&](QColor color, qreal width) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
  };
  const qreal x = r.left();
  const qreal y = r.top();
  // The sun in the corner, with its rays.
  crayon(QColor(0xf5, 0xb0, 0x10), 2.4);
  const QPointF sun(x + 20, y + 18);
  painter.setBrush(QColor(0xff, 0xd3, 0x3a));
  painter.drawEllipse(sun, 8, 8);
  for (int k = 0; k < 8; ++k) {
    const QPointF dir(std::cos(k * 0.785398), std::sin(k * 0.785398));
    painter.drawLine(sun + 11 * dir, sun + 15 * dir);
  }
  // The grass along the bottom.
  crayon(QColor(0x3f, 0xa8, 0x3a), 2.4);
  QPainterPath grass;
  grass.moveTo(x + 4, y + r.height() - 10);
  for (int k = 0; k < 13; ++k) {
    grass.lineTo(x + 8 + 8 * k, y + r.height() - (k % 2 ? 10 : 16));
  }
  painter.drawPath(grass);
  // The house: walls, roof, door and window.
  const QRectF walls(x + 44, y + 42, 40, 34);
  crayon(QColor(0xe2, 0x4a, 0x3c), 2.6);
  painter.setBrush(QColor(0xff, 0xe3, 0xd6));
  painter.drawRect(walls);
  painter.setBrush(QColor(0xe2, 0x4a, 0x3c));
  painter.drawPolygon(QPolygonF{QPointF(walls.left() - 7, walls.top()), QPointF(walls.center().x(), walls.top() - 24),
                                QPointF(walls.right() + 7, walls.top())});
  crayon(QColor(0x6b, 0x46, 0x2a), 2.2);
  painter.setBrush(QColor(0xb9, 0x7a, 0x48));
  painter.drawRect(QRectF(walls.left() + 6, walls.top() + 14, 11, walls.height() - 14));
  crayon(QColor(0x2c, 0x7c, 0xd8), 2.2);
  painter.setBrush(QColor(0xcf, 0xe9, 0xff));
  const QRectF window(walls.left() + 23, walls.top() + 8, 12, 12);
  painter.drawRect(window);
  painter.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
  painter.drawLine(QPointF(window.left(), window.center().y()), QPointF(window.right(), window.center().y()));
  // A flower taller than the door, as children draw them.
  crayon(QColor(0x3f, 0xa8, 0x3a), 2.2);
  const QPointF flower(x + 22, y + 58);
  painter.drawLine(flower, QPointF(flower.x(), y + r.height() - 13));
  crayon(QColor(0xd8, 0x4c, 0xa8), 2.0);
  painter.setBrush(QColor(0xf4, 0x8c, 0xcc));
  for (int k = 0; k < 5; ++k) {
    const QPointF dir(std::cos(k * 1.2566 - 1.5708), std::sin(k * 1.2566 - 1.5708));
    painter.drawEllipse(flower + 5.5 * dir, 3.6, 3.6);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xff, 0xcc, 0x2a));
  painter.drawEllipse(flower, 3, 3);
  painter.restore();
}

void DrawNight(QPainter& painter, const QRectF& r) {
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(0x14, 0x1a, 0x4a));
  sky.setColorAt(1, QColor(0x3a, 0x3f, 0x8c));
  painter.fillRect(r, sky);
  // A crescent: a disc with a second, sky-coloured disc over most of it.
  const QPointF moon(r.right() - 28, r.top() + 24);
  QPainterPath crescent;
  crescent.addEllipse(moon, 12, 12);
  QPainterPath bite;
  bite.addEllipse(moon + QPointF(6, -4), 10.5, 10.5);
  painter.setBrush(QColor(0xff, 0xf1, 0xb8));
  painter.drawPath(crescent.subtracted(bite));
  painter.setBrush(QColor(0xff, 0xff, 0xff, 220));
  const QPointF stars[] = {{14, 14}, {34, 30}, {52, 12}, {70, 38}, {22, 46}, {46, 52}, {88, 58}, {10, 66}};
  int k = 0;
  for (const QPointF& s : stars) {
    const qreal radius = (k++ % 3 == 0) ? 1.7 : 1.1;
    painter.drawEllipse(r.topLeft() + s, radius, radius);
  }
  // Dark hills.
  QPainterPath hills;
  hills.moveTo(r.left(), r.bottom() - 20);
  hills.cubicTo(r.left() + 30, r.bottom() - 38, r.left() + 60, r.bottom() - 30, r.right(), r.bottom() - 26);
  hills.lineTo(r.right(), r.bottom());
  hills.lineTo(r.left(), r.bottom());
  hills.closeSubpath();
  painter.setBrush(QColor(0x0e, 0x2a, 0x30));
  painter.drawPath(hills);
}

// A printed photo with a white border, wider at the bottom, turned by
// `degrees` about its centre.
void DrawCard(QPainter& painter, QPointF centre, qreal degrees,
              const std::function<void(QPainter&, const QRectF&)>& photo) {
  const QRectF card(-58, -66, 116, 132);
  const QRectF picture = card.adjusted(7, 7, -7, -29);
  painter.save();
  painter.translate(centre);
  painter.rotate(degrees);
  DrawShadow(painter, card, 3, QPointF(2, 4), 6);
  painter.setPen(QPen(QColor(0xd8, 0xd4, 0xe4), 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(card, 3, 3);
  painter.setPen(Qt::NoPen);
  painter.save();
  painter.setClipRect(picture);
  photo(painter, picture);
  painter.restore();
  painter.restore();
}

// --- The console.

// The summer landscape of the icon, drawn with room for more of it: far
// mountains, a lake and trees along its shore.
void DrawLandscape(QPainter& painter, const QRectF& r) {
  painter.save();
  painter.setClipRect(r);
  painter.setPen(Qt::NoPen);
  const qreal x = r.left();
  const qreal y = r.top();
  const qreal w = r.width();
  const qreal h = r.height();
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, kSkyTop);
  sky.setColorAt(0.7, kSkyLow);
  painter.fillRect(r, sky);

  QRadialGradient glow(QPointF(x + 0.8 * w, y + 0.24 * h), 0.2 * w);
  glow.setColorAt(0, QColor(0xff, 0xf4, 0xc0, 200));
  glow.setColorAt(1, QColor(0xff, 0xf4, 0xc0, 0));
  painter.setBrush(glow);
  painter.drawEllipse(QPointF(x + 0.8 * w, y + 0.24 * h), 0.2 * w, 0.2 * w);
  painter.setBrush(kSun);
  painter.drawEllipse(QPointF(x + 0.8 * w, y + 0.24 * h), 0.085 * w, 0.085 * w);

  painter.setBrush(kCloud);
  const auto cloud = [&](QPointF at, qreal c) {
    painter.drawEllipse(at, 1.4 * c, 0.8 * c);
    painter.drawEllipse(at + QPointF(1.3 * c, 0.25 * c), 1.1 * c, 0.65 * c);
    painter.drawEllipse(at + QPointF(-1.3 * c, 0.3 * c), 0.9 * c, 0.55 * c);
  };
  cloud(QPointF(x + 0.22 * w, y + 0.2 * h), 0.055 * w);
  cloud(QPointF(x + 0.56 * w, y + 0.12 * h), 0.035 * w);

  // A far, bluish range, then the icon's green mountain with its snow.
  painter.setBrush(QColor(0x86, 0xb4, 0xd8));
  painter.drawPolygon(QPolygonF{QPointF(x + 0.45 * w, y + 0.72 * h), QPointF(x + 0.68 * w, y + 0.4 * h),
                                QPointF(x + 0.8 * w, y + 0.52 * h), QPointF(x + 0.9 * w, y + 0.44 * h),
                                QPointF(x + 1.1 * w, y + 0.72 * h)});
  const QPointF peak(x + 0.36 * w, y + 0.28 * h);
  const qreal rise = y + 0.78 * h - peak.y();
  painter.setBrush(kMountain);
  painter.drawPolygon(QPolygonF{QPointF(peak.x() - 1.2 * rise, y + 0.78 * h), peak,
                                QPointF(peak.x() + 1.1 * rise, y + 0.78 * h)});
  const qreal s = 0.24 * rise;
  painter.setBrush(kSnow);
  painter.drawPolygon(QPolygonF{peak, QPointF(peak.x() + 1.1 * s, peak.y() + s),
                                QPointF(peak.x() + 0.5 * s, peak.y() + 0.75 * s),
                                QPointF(peak.x(), peak.y() + 1.1 * s),
                                QPointF(peak.x() - 0.5 * s, peak.y() + 0.8 * s),
                                QPointF(peak.x() - 1.2 * s, peak.y() + s)});

  // The lake, with the sky in it.
  QLinearGradient lake(0, y + 0.7 * h, 0, y + h);
  lake.setColorAt(0, QColor(0x4c, 0x9c, 0xe0));
  lake.setColorAt(1, QColor(0x8c, 0xcc, 0xf4));
  painter.setBrush(lake);
  painter.drawRect(QRectF(x, y + 0.7 * h, w, 0.3 * h));

  QPainterPath hill;
  hill.moveTo(x - 0.05 * w, y + 0.8 * h);
  hill.cubicTo(x + 0.3 * w, y + 0.64 * h, x + 0.55 * w, y + 0.72 * h, x + 0.7 * w, y + 0.9 * h);
  hill.lineTo(x + 0.7 * w, y + h + 1);
  hill.lineTo(x - 0.05 * w, y + h + 1);
  hill.closeSubpath();
  painter.setBrush(kHill);
  painter.drawPath(hill);
  QPainterPath near;
  near.moveTo(x + 0.55 * w, y + h + 1);
  near.cubicTo(x + 0.7 * w, y + 0.84 * h, x + 0.9 * w, y + 0.8 * h, x + 1.05 * w, y + 0.82 * h);
  near.lineTo(x + 1.05 * w, y + h + 1);
  near.closeSubpath();
  painter.setBrush(QColor(0x4a, 0xa8, 0x32));
  painter.drawPath(near);

  // Fir trees on the left bank.
  painter.setBrush(QColor(0x1f, 0x6a, 0x44));
  for (const QPointF& foot : {QPointF(x + 0.12 * w, y + 0.8 * h), QPointF(x + 0.2 * w, y + 0.77 * h),
                              QPointF(x + 0.86 * w, y + 0.86 * h)}) {
    const qreal t = 0.07 * h;
    painter.drawPolygon(QPolygonF{foot + QPointF(0, -3.2 * t), foot + QPointF(1.1 * t, 0), foot + QPointF(-1.1 * t, 0)});
  }
  painter.restore();
}

void DrawConsole(QPainter& painter, const QRectF& body) {
  const qreal u = body.width() / 32.0;
  const qreal radius = 3.4 * u;

  // Shoulder buttons behind the upper corners.
  for (const qreal left : {body.left() + 1.5 * u, body.right() - 12.5 * u}) {
    const QRectF shoulder(left, body.top() - 0.9 * u, 11 * u, 3 * u);
    painter.setBrush(kOutline);
    painter.drawRoundedRect(shoulder, 2 * u, 2 * u);
    painter.setBrush(kShoulder);
    painter.drawRoundedRect(shoulder.adjusted(2, 2, -2, 0), 2 * u - 2, 2 * u - 2);
  }

  DrawShadow(painter, body, radius, QPointF(0, 6), 10);
  const qreal outline = 3;
  painter.setBrush(kOutline);
  painter.drawRoundedRect(body, radius, radius);
  const QRectF inner = body.adjusted(outline, outline, -outline, -outline);
  QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
  shade.setColorAt(0, kBodyLight);
  shade.setColorAt(0.55, kBody);
  shade.setColorAt(1, kBodyDark);
  painter.setBrush(shade);
  painter.drawRoundedRect(inner, radius - outline, radius - outline);
  // A sheen along the top edge of the body.
  painter.setBrush(QColor(255, 255, 255, 38));
  painter.drawRoundedRect(QRectF(inner.left() + 2 * u, inner.top() + 0.5 * u, inner.width() - 4 * u, 1.2 * u),
                          0.6 * u, 0.6 * u);

  // The bezel and the screen, 3:2 like the console's own.
  const QRectF bezel(body.left() + 8.2 * u, body.top() + 1.4 * u, 15.6 * u, 15.6 * u * 0.62 + 2.4 * u);
  painter.setBrush(kBezel);
  painter.drawRoundedRect(bezel, 1.1 * u, 1.1 * u);
  const qreal inset = 0.8 * u;
  const qreal screen_w = bezel.width() - 2 * inset;
  const QRectF screen(bezel.left() + inset, bezel.top() + inset, screen_w, screen_w * 2 / 3);
  DrawLandscape(painter, screen);
  // A power light on the bezel's chin.
  painter.setBrush(QColor(0x6c, 0xe0, 0x6a));
  painter.drawEllipse(QPointF(bezel.left() + 1.3 * u, screen.bottom() + (bezel.bottom() - screen.bottom()) / 2),
                      0.32 * u, 0.32 * u);

  // The D-pad: a cross with rounded ends and a dimple in its middle.
  const QPointF dpad(body.left() + 4.6 * u, body.top() + 7.4 * u);
  const qreal arm = 3.2 * u;
  const qreal thick = 1.9 * u;
  painter.setBrush(kControls);
  painter.drawRoundedRect(QRectF(dpad.x() - arm, dpad.y() - thick / 2, 2 * arm, thick), 0.3 * u, 0.3 * u);
  painter.drawRoundedRect(QRectF(dpad.x() - thick / 2, dpad.y() - arm, thick, 2 * arm), 0.3 * u, 0.3 * u);
  painter.setBrush(QColor(0x3a, 0x38, 0x4a));
  painter.drawEllipse(dpad, 0.45 * u, 0.45 * u);

  // A and B, with a light edge above and a dark one below.
  for (const QPointF& at : {QPointF(body.right() - 3.6 * u, body.top() + 5.9 * u),
                            QPointF(body.right() - 6.6 * u, body.top() + 8.2 * u)}) {
    const qreal r = 1.45 * u;
    painter.setBrush(kOutline);
    painter.drawEllipse(at + QPointF(0, 0.25 * u), r, r);
    painter.setBrush(kButtons);
    painter.drawEllipse(at, r, r);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(at + QPointF(-0.35 * u, -0.4 * u), 0.5 * r, 0.38 * r);
  }

  // Start and select under the D-pad, speaker holes under the buttons.
  painter.setBrush(kControls);
  for (const qreal top : {body.top() + 12.3 * u, body.top() + 14.1 * u}) {
    painter.drawRoundedRect(QRectF(body.left() + 3.1 * u, top, 3 * u, 0.9 * u), 0.45 * u, 0.45 * u);
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4 - row; ++col) {
      const QPointF hole(body.right() - (2.6 + 1.25 * col + 0.62 * row) * u, body.top() + (12.2 + 1.15 * row) * u);
      painter.drawEllipse(hole, 0.36 * u, 0.36 * u);
    }
  }
}

// --- The words.

QFont Font(const char* family, int pixels, QFont::Weight weight) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Draws `text` centred on `centre_x` with its baseline at `baseline`. A line
// wider than `max_width` is drawn in a smaller size instead of being cut.
QRectF DrawLine(QPainter& painter, const QString& text, QFont font, QColor color, qreal centre_x, qreal baseline,
                qreal max_width = kWidth - 60) {
  QFontMetricsF metrics(font);
  while (metrics.horizontalAdvance(text) > max_width && font.pixelSize() > 8) {
    font.setPixelSize(font.pixelSize() - 1);
    metrics = QFontMetricsF(font);
  }
  const qreal width = metrics.horizontalAdvance(text);
  const QPointF origin(centre_x - width / 2, baseline);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(origin, text);
  return QRectF(origin.x(), baseline - metrics.ascent(), width, metrics.height());
}

// Draws the name. The words under it (the version, what the program does,
// the credit) are the About box's own, in the window's language, laid over
// the picture's empty lower part.
// False if the name would leave the picture.
bool DrawWords(QPainter& painter) {
  const qreal mid = kWidth / 2.0;
  QFont title = Font(kSerif, 50, QFont::Bold);
  title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  const QRectF name = DrawLine(painter, QStringLiteral("Cartfolio"), title, kTitle, mid, 352);
  return QRectF(0, 0, kWidth, kHeight).contains(name) && !name.intersects(kWordsArea);
}

// The picture with `scale` times the pixels each way, for screens that
// show two pixels for one. A null image if the words do not fit.
QImage DrawAbout(int scale) {
  // Drawn with alpha so that the shadows blend, then flattened to RGB.
  QImage image(kWidth * scale, kHeight * scale, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::NoPen);
  DrawBackground(painter);
  DrawCard(painter, QPointF(172, 106), -15, DrawSunset);
  DrawCard(painter, QPointF(378, 106), 14, DrawNight);
  DrawCard(painter, QPointF(275, 86), -2, DrawChildsDrawing);
  DrawConsole(painter, QRectF(131, 140, 288, 148));
  const bool words_fit = DrawWords(painter);
  painter.end();
  if (!words_fit) {
    std::fprintf(stderr, "draw_about: the name leaves the picture or runs into the words under it\n");
    return QImage();
  }
  return image.convertToFormat(QImage::Format_RGB888);
}

bool HaveFont() {
  if (QFontDatabase::families().contains(QString::fromLatin1(kSerif))) return true;
  std::fprintf(stderr, "draw_about: the font \"%s\" is missing; install fonts-noto-cjk (scripts/install-deps.sh)\n",
               kSerif);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: draw_about OUTPUT_FILE [OUTPUT_FILE_AT_TWICE_THE_SIZE]\n");
    return 2;
  }
  // Text needs a font database, which needs a GUI application; the build
  // has no display, and needs none.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!HaveFont()) return 1;
  for (int scale = 1; scale < argc; ++scale) {
    const QString path = QString::fromLocal8Bit(argv[scale]);
    const QImage about = DrawAbout(scale);
    if (about.isNull()) return 1;
    if (!about.save(path, "PNG")) {
      std::fprintf(stderr, "draw_about: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
