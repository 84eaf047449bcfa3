// The manual adjust dialog driven with the mouse, as a user drags its lines:
// which line or corner a press takes, how far each one goes, where a drag
// ends, and what the two views show, read from the painted pixels.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

#include "app/crop_dialog.h"
#include "app/picture_image.h"
#include "convert/picture_loader.h"
#include "convert/png_writer.h"
#include "tests/support/test_fixtures.h"
#include "tests/app/temporary_settings.h"

namespace cartfolio {

// QCOMPARE prints rectangles that differ through this.
char* toString(const CropRect& r) {
  return QTest::toString(QStringLiteral("left %1 top %2 right %3 bottom %4").arg(r.left).arg(r.top).arg(r.right).arg(
      r.bottom));
}

}  // namespace cartfolio

Q_DECLARE_METATYPE(cartfolio::CropRect)
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace cartfolio::app {

namespace {

constexpr int kTargetViewX = 256;
// Far from the black and white the dialog paints around the picture.
constexpr Bgr kPictureColor{40, 160, 220};
// A rectangle clear of the view's edges and of itself.
constexpr CropRect kMiddle{.left = 40, .top = 30, .right = 200, .bottom = 130};

// What a painted pixel is: the picture (of one colour, so any pixel of it
// will do), or one of the two colours drawn around it.
enum class Shade { Picture, White, Black, Other };

Shade ShadeOf(QColor c) {
  if (c == Qt::white) return Shade::White;
  if (c == Qt::black) return Shade::Black;
  const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  if (near(c.red(), kPictureColor.r) && near(c.green(), kPictureColor.g) && near(c.blue(), kPictureColor.b)) {
    return Shade::Picture;
  }
  return Shade::Other;
}

std::string WriteOneColorPng(const fixtures::TempDir& dir, int width, int height) {
  const std::string path = dir / "picture.png";
  if (const Status saved = SavePng(Picture::CreateTrueColor(width, height, kPictureColor), path); !saved) {
    throw std::runtime_error(saved.message());
  }
  return path;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// The dialog opened on a picture of one colour.
struct Opened {
  fixtures::TempDir dir;
  CCropDialog dialog;

  explicit Opened(CropRect crop, int width = 640, int height = 320)
      : dialog(WriteOneColorPng(dir, width, height), crop) {
    if (!dialog.loaded()) qFatal("the test picture did not load");
    dialog.show();
  }

  void press(QPoint at) { SendMouse(dialog, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  void drag(QPoint to) { SendMouse(dialog, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }
  void hover(QPoint to) { SendMouse(dialog, QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton); }
  void release(QPoint at) { SendMouse(dialog, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
};

// The pixels of the target view as the dialog paints them now.
QImage TargetView(QWidget& dialog) { return dialog.grab().toImage().copy(kTargetViewX, 0, 240, 160); }

// Where the target view does not show the fitted part of `width` x
// `height` in its bottom-left corner with black around it; empty when it
// does.
QString TargetViewMismatch(const QImage& view, int width, int height) {
  for (int y = 0; y < view.height(); ++y) {
    for (int x = 0; x < view.width(); ++x) {
      const bool inPart = x < width && y >= view.height() - height;
      if (ShadeOf(view.pixelColor(x, y)) != (inPart ? Shade::Picture : Shade::Black)) {
        return QStringLiteral("pixel %1,%2 of the target view").arg(x).arg(y);
      }
    }
  }
  return {};
}

// The rectangle after a press at `press` and a move to `to` with the
// button held.
CropRect AfterPressAndDrag(CropRect start, QPoint press, QPoint to) {
  Opened f{start};
  f.press(press);
  f.drag(to);
  return f.dialog.cropRect();
}

}  // namespace

}  // namespace cartfolio::app

Q_DECLARE_METATYPE(cartfolio::app::Shade)

namespace cartfolio::app {

class CropDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void pressTakesTheCornerBeforeItsLines_data() {
    QTest::addColumn<CropRect>("start");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<CropRect>("expected");
    const CropRect narrow{.left = 100, .top = 30, .right = 104, .bottom = 130};
    const CropRect flat{.left = 40, .top = 100, .right = 200, .bottom = 104};
    const CropRect tiny{.left = 100, .top = 100, .right = 104, .bottom = 104};
    QTest::newRow("3 px from the left and top lines: the corner")
        << kMiddle << QPoint(43, 33) << QPoint(60, 50) << CropRect{60, 50, 200, 130};
    QTest::newRow("4 px from the left line: the top line")
        << kMiddle << QPoint(44, 33) << QPoint(60, 50) << CropRect{40, 50, 200, 130};
    QTest::newRow("4 px from the top line: the left line")
        << kMiddle << QPoint(43, 34) << QPoint(60, 50) << CropRect{60, 30, 200, 130};
    QTest::newRow("3 px outside the right line")
        << kMiddle << QPoint(203, 80) << QPoint(150, 80) << CropRect{40, 30, 150, 130};
    QTest::newRow("on the bottom line")
        << kMiddle << QPoint(120, 130) << QPoint(120, 100) << CropRect{40, 30, 200, 100};
    QTest::newRow("the left line below the view")
        << kMiddle << QPoint(41, 175) << QPoint(60, 80) << CropRect{60, 30, 200, 130};
    QTest::newRow("away from every line") << kMiddle << QPoint(120, 80) << QPoint(60, 50) << kMiddle;
    QTest::newRow("near all four: top-left")
        << tiny << QPoint(102, 102) << QPoint(90, 90) << CropRect{90, 90, 104, 104};
    QTest::newRow("near left, right and bottom: bottom-right")
        << narrow << QPoint(102, 130) << QPoint(150, 140) << CropRect{100, 30, 150, 140};
    QTest::newRow("near left and right: the left line")
        << narrow << QPoint(102, 80) << QPoint(60, 80) << CropRect{60, 30, 104, 130};
    QTest::newRow("near top and bottom: the top line")
        << flat << QPoint(120, 102) << QPoint(120, 60) << CropRect{40, 60, 200, 104};
  }

  void pressTakesTheCornerBeforeItsLines() {
    QFETCH(CropRect, start);
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(CropRect, expected);
    QCOMPARE(AfterPressAndDrag(start, press, to), expected);
  }

  void cursorShowsWhatAPressWouldTake_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::CursorShape>("expected");
    QTest::newRow("top-left corner, 3 px off") << QPoint(43, 33) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-right corner") << QPoint(197, 127) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-left corner") << QPoint(40, 130) << Qt::SizeBDiagCursor;
    QTest::newRow("top-right corner") << QPoint(200, 30) << Qt::SizeBDiagCursor;
    QTest::newRow("left line") << QPoint(37, 80) << Qt::SizeHorCursor;
    QTest::newRow("right line at the pointer area's bottom") << QPoint(200, 162) << Qt::SizeHorCursor;
    QTest::newRow("right line below the pointer area") << QPoint(200, 163) << Qt::ArrowCursor;
    QTest::newRow("top line") << QPoint(120, 27) << Qt::SizeVerCursor;
    QTest::newRow("bottom line at the pointer area's right") << QPoint(242, 130) << Qt::SizeVerCursor;
    QTest::newRow("bottom line right of the pointer area") << QPoint(243, 130) << Qt::ArrowCursor;
    QTest::newRow("4 px from every line") << QPoint(44, 34) << Qt::ArrowCursor;
  }

  void cursorShowsWhatAPressWouldTake() {
    QFETCH(QPoint, at);
    QFETCH(Qt::CursorShape, expected);
    Opened f{kMiddle};
    // From a place with another cursor, so that the move has to set it.
    f.hover(expected == Qt::ArrowCursor ? QPoint(40, 80) : QPoint(120, 80));
    QVERIFY(f.dialog.cursor().shape() != expected);
    f.hover(at);
    QCOMPARE(f.dialog.cursor().shape(), expected);
  }

  void eachGripMovesItsLinesAndKeepsThemApart_data() {
    QTest::addColumn<CropRect>("start");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<CropRect>("expected");
    struct Case {
      const char* name;
      QPoint press, to;
      CropRect expected;
    };
    const Case cases[] = {
        {"left", {40, 80}, {10, 80}, {10, 30, 200, 130}},
        {"left onto the right line", {40, 80}, {200, 80}, {199, 30, 200, 130}},
        {"left past the right line", {40, 80}, {230, 80}, {199, 30, 200, 130}},
        {"top-left", {40, 30}, {10, 5}, {10, 5, 200, 130}},
        {"top-left past both", {40, 30}, {220, 150}, {199, 129, 200, 130}},
        {"top", {120, 30}, {60, 5}, {40, 5, 200, 130}},
        {"top past the bottom line", {120, 30}, {120, 150}, {40, 129, 200, 130}},
        {"top-right", {200, 30}, {230, 10}, {40, 10, 230, 130}},
        {"top-right past both", {200, 30}, {20, 150}, {40, 129, 41, 130}},
        {"right", {200, 80}, {230, 80}, {40, 30, 230, 130}},
        {"right past the left line", {200, 80}, {10, 80}, {40, 30, 41, 130}},
        {"bottom-right", {200, 130}, {230, 150}, {40, 30, 230, 150}},
        {"bottom-right past both", {200, 130}, {10, 10}, {40, 30, 41, 31}},
        {"bottom", {120, 130}, {60, 150}, {40, 30, 200, 150}},
        {"bottom onto the top line", {120, 130}, {120, 30}, {40, 30, 200, 31}},
        {"bottom-left", {40, 130}, {10, 150}, {10, 30, 200, 150}},
        {"bottom-left past both", {40, 130}, {220, 10}, {199, 30, 200, 31}},
        {"right to the pointer area's edge", {200, 80}, {242, 80}, {40, 30, 242, 130}},
        {"bottom to the pointer area's edge", {120, 130}, {120, 162}, {40, 30, 200, 162}},
    };
    for (const Case& c : cases) QTest::newRow(c.name) << kMiddle << c.press << c.to << c.expected;
    QTest::newRow("from the whole picture, right past the view")
        << kCropSwitchedOn << QPoint(239, 80) << QPoint(242, 80) << CropRect{0, 0, 242, 159};
  }

  void eachGripMovesItsLinesAndKeepsThemApart() {
    QFETCH(CropRect, start);
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(CropRect, expected);
    QCOMPARE(AfterPressAndDrag(start, press, to), expected);
  }

  void leavingThePointerAreaEndsTheDragForGood_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("edge");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<CropRect>("expected");
    QTest::newRow("right") << QPoint(200, 80) << QPoint(242, 80) << QPoint(243, 80) << CropRect{40, 30, 242, 130};
    QTest::newRow("bottom") << QPoint(120, 130) << QPoint(120, 162) << QPoint(120, 163) << CropRect{40, 30, 200, 162};
    QTest::newRow("left") << QPoint(40, 80) << QPoint(0, 80) << QPoint(-1, 80) << CropRect{0, 30, 200, 130};
    QTest::newRow("top") << QPoint(120, 30) << QPoint(120, 0) << QPoint(120, -1) << CropRect{40, 0, 200, 130};
  }

  void leavingThePointerAreaEndsTheDragForGood() {
    QFETCH(QPoint, press);
    QFETCH(QPoint, edge);
    QFETCH(QPoint, outside);
    QFETCH(CropRect, expected);
    Opened f{kMiddle};
    f.press(press);
    f.drag(edge);
    f.drag(outside);
    QCOMPARE(f.dialog.cropRect(), expected);
    // Back over the view with the button still down: nothing follows.
    f.drag(QPoint(100, 100));
    f.drag(press);
    QCOMPARE(f.dialog.cropRect(), expected);
  }

  void dragEndsWhenTheButtonIsUp_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("button released") << true;
    QTest::newRow("moved without the button") << false;
  }

  void dragEndsWhenTheButtonIsUp() {
    QFETCH(bool, released);
    Opened f{kMiddle};
    f.press({200, 80});
    f.drag({220, 80});
    if (released) {
      f.release({220, 80});
    } else {
      f.hover({221, 80});
    }
    f.drag({150, 80});
    QCOMPARE(f.dialog.cropRect(), (CropRect{40, 30, 220, 130}));
  }

  void onlyOkAccepts_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK") << "button1Ok" << int{QDialog::Accepted};
    QTest::newRow("Cancel") << "button2Cancel" << int{QDialog::Rejected};
    QTest::newRow("Escape") << "escape" << int{QDialog::Rejected};
    QTest::newRow("closed") << "close" << int{QDialog::Rejected};
  }

  void onlyOkAccepts() {
    QFETCH(QString, how);
    QFETCH(int, expected);
    Opened f{kMiddle};
    f.press({200, 80});
    f.drag({220, 80});
    f.release({220, 80});
    if (how == "escape") {
      QTest::keyClick(&f.dialog, Qt::Key_Escape);
    } else if (how == "close") {
      f.dialog.close();
    } else {
      auto* button = f.dialog.findChild<QPushButton*>(how);
      QVERIFY(button != nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), expected);
    if (expected == QDialog::Accepted) QCOMPARE(f.dialog.cropRect(), (CropRect{40, 30, 220, 130}));
  }

  void sourceViewShowsThePictureOnlyBetweenTheLines_data() {
    QTest::addColumn<CropRect>("crop");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Shade>("expected");
    struct Case {
      const char* name;
      QPoint at;
      Shade expected;
    };
    const Case middle[] = {
        {"left of the left line", {20, 80}, Shade::White},
        {"above the top line", {120, 10}, Shade::White},
        {"right of the right line", {220, 80}, Shade::White},
        {"below the bottom line", {120, 150}, Shade::White},
        {"left line", {40, 80}, Shade::Black},
        {"left line through the white", {40, 5}, Shade::Black},
        {"top line through the white", {5, 30}, Shade::Black},
        {"right line", {200, 80}, Shade::Black},
        {"bottom line", {120, 130}, Shade::Black},
        {"inside the top-left corner", {41, 31}, Shade::Picture},
        {"inside the bottom-right corner", {199, 129}, Shade::Picture},
        {"outline left", {0, 80}, Shade::Black},
        {"outline top", {120, 0}, Shade::Black},
        {"outline right", {240, 80}, Shade::Black},
        {"outline bottom", {120, 160}, Shade::Black},
    };
    for (const Case& c : middle) QTest::newRow(c.name) << kMiddle << c.at << c.expected;
    const Case whole[] = {
        {"whole: right line inside the outline", {239, 80}, Shade::Black},
        {"whole: bottom line inside the outline", {120, 159}, Shade::Black},
        {"whole: last picture pixel", {238, 158}, Shade::Picture},
    };
    for (const Case& c : whole) QTest::newRow(c.name) << kCropSwitchedOn << c.at << c.expected;
    const CropRect beyond{0, 0, 242, 162};
    const Case past[] = {
        {"past: picture up to the view's edge", {239, 80}, Shade::Picture},
        {"past: outline", {240, 80}, Shade::Black},
        {"past: white between outline and line", {241, 80}, Shade::White},
        {"past: right line", {242, 80}, Shade::Black},
        {"past: bottom line", {120, 162}, Shade::Black},
    };
    for (const Case& c : past) QTest::newRow(c.name) << beyond << c.at << c.expected;
  }

  void sourceViewShowsThePictureOnlyBetweenTheLines() {
    QFETCH(CropRect, crop);
    QFETCH(QPoint, at);
    QFETCH(Shade, expected);
    Opened f{crop};
    QCOMPARE(ShadeOf(f.dialog.grab().toImage().pixelColor(at)), expected);
  }

  void targetViewKeepsTheAspectRatio_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<CropRect>("crop");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("wide: band of 40 at the top") << QSize(640, 320) << CropRect{0, 0, 240, 160} << QSize(240, 120);
    // Cuts 637 x 318.
    QTest::newRow("lines at 239 and 159: band of 41") << QSize(640, 320) << kCropSwitchedOn << QSize(240, 119);
    QTest::newRow("tall: margin at the right") << QSize(640, 320) << CropRect{0, 0, 120, 160} << QSize(160, 160);
    QTest::newRow("small picture enlarged") << QSize(60, 40) << CropRect{0, 0, 240, 160} << QSize(240, 160);
    QTest::newRow("one unit holding no pixel: black") << QSize(100, 100) << CropRect{10, 10, 11, 11} << QSize(0, 0);
  }

  void targetViewKeepsTheAspectRatio() {
    QFETCH(QSize, picture);
    QFETCH(CropRect, crop);
    QFETCH(QSize, fitted);
    Opened f{crop, picture.width(), picture.height()};
    QCOMPARE(TargetViewMismatch(TargetView(f.dialog), fitted.width(), fitted.height()), QString());
  }

  void targetViewFollowsTheDrag() {
    Opened f{{0, 0, 240, 160}};
    f.press({120, 160});
    f.drag({120, 80});
    // 640 x 160 of the picture: 240 x 60.
    QCOMPARE(TargetViewMismatch(TargetView(f.dialog), 240, 60), QString());
    f.release({120, 80});
    QCOMPARE(TargetViewMismatch(TargetView(f.dialog), 240, 60), QString());
  }

  void targetViewIsNearestOnlyWhileDragging_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<int>("sampling");
    QTest::newRow("dragging: nearest") << false << kSampleNearest;
    QTest::newRow("released: bilinear") << true << kSampleBilinear;
  }

  void targetViewIsNearestOnlyWhileDragging() {
    QFETCH(bool, released);
    QFETCH(int, sampling);
    fixtures::TempDir dir;
    const std::string path = dir / "texture.png";
    fixtures::WritePng(path, 700, 500);
    CCropDialog dialog(path, kCropSwitchedOn);
    dialog.show();
    SendMouse(dialog, QEvent::MouseButtonPress, {239, 159}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
    if (released) SendMouse(dialog, QEvent::MouseButtonRelease, {150, 120}, Qt::LeftButton, Qt::NoButton);
    // Lines at 150 and 120 cut 437 x 375 pixels, which fit as 186 x 160.
    Picture part = LoadPictureFile(path).picture;
    QVERIFY(part.Crop(0, 0, 437, 375) && part.Resample(186, 160, sampling));
    const QImage view = TargetView(dialog);
    QCOMPARE(view.copy(0, 0, 186, 160), ToImage(part).convertToFormat(view.format()));
  }

  void unreadablePictureLeavesTheViewsEmpty_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("just some words\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
  }

  void unreadablePictureLeavesTheViewsEmpty() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    fixtures::TempDir dir;
    const std::string path = dir / "picture.png";
    if (exists) fixtures::WriteBytes(path, std::vector<uint8_t>(content.begin(), content.end()));
    CCropDialog dialog(path, kMiddle);
    QVERIFY(!dialog.loaded());
    dialog.show();
    SendMouse(dialog, QEvent::MouseButtonPress, {200, 80}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseMove, {220, 80}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(TargetViewMismatch(TargetView(dialog), 0, 0), QString());
    SendMouse(dialog, QEvent::MouseButtonRelease, {220, 80}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(TargetViewMismatch(TargetView(dialog), 0, 0), QString());
  }
};

}  // namespace cartfolio::app

QTEST_MAIN(cartfolio::app::CropDialogTest)
#include "crop_dialog_test.moc"
