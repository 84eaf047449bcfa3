// The manual adjust dialog driven with the mouse and the keyboard, as a
// user moves its lines: which line or corner a press takes, how far each
// one goes, where a drag ends, what the arrow keys move, and what the two
// views show, read from the painted pixels, at the smallest size and grown.
// Positions are given in units of the 240x160 grid the crop rectangle is in;
// the view maps them to its pixels at whatever scale it is drawn.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

#include "app/crop_dialog.h"
#include "app/crop_target_view.h"
#include "app/screen_image.h"
#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "convert/png_writer.h"
#include "tests/support/test_fixtures.h"
#include "tests/app/temporary_settings.h"

namespace cartfolio {

// QCOMPARE prints rectangles that differ through this.
char* toString(const CropRect& r) {
  // QtTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
  // that holds CropRect. The returned text is allocated on the heap and QCOMPARE frees it, so a
  // pointer to a literal or a local buffer must not be returned here.
  return QTest::toString(QStringLiteral("left %1 top %2 right %3 bottom %4").arg(r.left).arg(r.top).arg(r.right).arg(
      r.bottom));
}

}  // namespace cartfolio

// The macro specialises a Qt template, so it has to stand outside the project's namespaces. The
// declarations let these types be columns of test data and be read back with QFETCH.
Q_DECLARE_METATYPE(cartfolio::CropRect)
Q_DECLARE_METATYPE(cartfolio::ResizeMode)
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace cartfolio::app {

namespace {

// Far from the black and white the dialog paints around the picture, and
// in the middle of the screen's 5-bit steps, so that the picture's colour
// on the target view is the screen's step of it even after JPEG.
constexpr Bgr kPictureColor{44, 164, 220};
// A rectangle clear of the view's edges and of itself.
constexpr CropRect kMiddle{.left = 40, .top = 30, .right = 200, .bottom = 130};

// What a painted pixel is: the picture (of one colour, so any pixel of it
// will do), or one of the two colours drawn around it.
enum class Shade { Picture, White, Black, Other };

// Sorts a painted pixel by colour. White and black have to match exactly, while the picture may be
// off by 2 in each channel, so a channel of 164 accepts 162 to 166. Anything else, such as a blend
// of two neighbouring colours, comes out as Other and fails the comparison.
Shade ShadeOf(QColor c, Bgr picture = kPictureColor) {
  if (c == Qt::white) return Shade::White;
  if (c == Qt::black) return Shade::Black;
  // The margin of 2 takes up small losses from JPEG coding and rounding. It stays well below the
  // distance between two steps of a 5-bit channel, which is about 8, so a colour one step off is
  // still noticed.
  const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  if (near(c.red(), picture.r) && near(c.green(), picture.g) && near(c.blue(), picture.b)) return Shade::Picture;
  return Shade::Other;
}

// The picture's colour as the console's screen shows it.
constexpr Bgr kOnScreen{ScreenChannel(kPictureColor.b), ScreenChannel(kPictureColor.g), ScreenChannel(kPictureColor.r)};

// The file lies in the caller's temporary folder, so the returned path is good only while `dir`
// lives.
std::string WriteOneColorPng(const fixtures::TempDir& dir, int width, int height) {
  const std::string path = dir / "picture.png";
  // A failed save throws because the QtTest macros report a failure by returning from a void
  // function, which this helper, called from a constructor's initialiser list, is not.
  if (const Status saved = SavePng(Picture::CreateTrueColor(width, height, kPictureColor), path); !saved) {
    throw std::runtime_error(saved.message());
  }
  return path;
}

// Whatever is not passed in keeps the default of PictureSettings, the quality among it; a test
// that cares about the quality sets it afterwards.
PictureSettings SettingsWith(CropRect crop, ResizeMode mode = ResizeMode::ScreenFit) {
  PictureSettings settings;
  settings.cropRect = crop;
  settings.resizeMode = mode;
  return settings;
}

// Delivers the event to the widget directly and synchronously, so its effect can be checked on the
// next line and the position may lie outside the widget. `button` is the one that caused the event
// and `held` the ones down after it: a press has both, a move during a drag has only `held`, a
// release only `button`.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// Until the picture has been read and the target view made for the lines
// as they stand.
bool WaitUntilSettled(CCropDialog& dialog) {
  // Gives false after 20 seconds. True means that the work has ended, not that it succeeded: a
  // picture that cannot be read settles too, so callers that need the picture check loaded() as
  // well.
  return QTest::qWaitFor([&] { return !dialog.loading() && !dialog.targetPending(); }, 20000);
}

// The dialog opened on a picture of one colour, grown to `scale` times
// its smallest size.
struct Opened {
  // `dir` has to be declared before `dialog`: the dialog's initialiser writes the picture into it,
  // and as members are destroyed in reverse order, the dialog is gone before the folder is.
  fixtures::TempDir dir;
  CCropDialog dialog;

  // Returns only when the picture is loaded and the target view is made, so a test can send mouse
  // events at once. Failures end the whole program through qFatal, as a constructor cannot fail a
  // test with QVERIFY.
  explicit Opened(CropRect crop, int width = 640, int height = 320, ResizeMode mode = ResizeMode::ScreenFit,
                  int scale = 1)
      : dialog(WriteOneColorPng(dir, width, height), SettingsWith(crop, mode)) {
    dialog.show();
    // The resize takes effect on the view through layout events, hence the wait for the scale.
    // Without it, pointOfUnit could still answer for the smaller view and the events would land in
    // the wrong units.
    if (scale > 1) {
      dialog.resize(dialog.sizeHint() * scale);
      if (!QTest::qWaitFor([&] { return view().scale() == scale; }, 5000)) qFatal("the dialog did not grow");
    }
    if (!WaitUntilSettled(dialog) || !dialog.loaded()) qFatal("the test picture did not load");
  }

  CropSourceView& view() { return *dialog.sourceView(); }
  // Asks the view anew on each call, so the same unit positions serve at every scale. Units off
  // the grid, such as -1 or 243, are used too, to reach places outside the pointer area.
  QPoint at(QPoint unit) { return view().pointOfUnit(unit); }
  void press(QPoint unit) { SendMouse(view(), QEvent::MouseButtonPress, at(unit), Qt::LeftButton, Qt::LeftButton); }
  // The left button counts as held whether or not a press came before, which lets the tests send a
  // move with the button down after a drag has ended.
  void drag(QPoint unit) { SendMouse(view(), QEvent::MouseMove, at(unit), Qt::NoButton, Qt::LeftButton); }
  // A move with no button down: it sets the cursor, and in the middle of a drag it stands for a
  // release that the view did not get.
  void hover(QPoint unit) { SendMouse(view(), QEvent::MouseMove, at(unit), Qt::NoButton, Qt::NoButton); }
  void release(QPoint unit) { SendMouse(view(), QEvent::MouseButtonRelease, at(unit), Qt::LeftButton, Qt::NoButton); }
  // The colour painted in grid unit `unit` of the source view.
  QColor shown(QPoint unit) { return view().grab().toImage().pixelColor(at(unit)); }
};

// The 240x160 screen the target view shows, one pixel a console pixel.
QImage TargetScreen(CCropDialog& dialog) {
  // Cuts the screen out of the painted view and brings it to 240x160. scaled() picks the nearest
  // pixel by default, so no colours are mixed that the picture does not hold. The fixed format
  // matters because images of different formats do not compare equal.
  CropTargetView& view = *dialog.targetView();
  const QRect screen = view.screenRect();
  return view.grab().toImage().copy(screen).scaled(240, 160).convertToFormat(QImage::Format_RGB888);
}

// Where the target screen does not show the picture in `part` with black
// around it; empty when it does.
QString TargetScreenMismatch(const QImage& screen, const QRect& part) {
  // Goes row by row and stops at the first wrong pixel. The answer is text rather than a bool so
  // that a failing QCOMPARE against an empty string names the place. An empty `part` contains no
  // pixel, so the whole screen is then expected to be black.
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      const Shade expected = part.contains(x, y) ? Shade::Picture : Shade::Black;
      if (ShadeOf(screen.pixelColor(x, y), kOnScreen) != expected) {
        return QStringLiteral("pixel %1,%2 of the target view").arg(x).arg(y);
      }
    }
  }
  return {};
}

// The rectangle after a press at `press` and a move to `to` with the
// button held.
CropRect AfterPressAndDrag(CropRect start, QPoint press, QPoint to, int scale = 1) {
  // The button is not released before the rectangle is read, so the tests built on this also check
  // that cropRect() follows the drag while it is going on.
  Opened f{start, 640, 320, ResizeMode::ScreenFit, scale};
  f.press(press);
  f.drag(to);
  return f.dialog.cropRect();
}

}  // namespace

}  // namespace cartfolio::app

// Has to come before the test class, whose data functions use Shade as a column type, and outside
// the namespace, which is closed and opened again around it.
Q_DECLARE_METATYPE(cartfolio::app::Shade)

namespace cartfolio::app {

// A slot whose name ends in _data fills the table for the slot of the same name without it, and
// QtTest runs that slot once for each row. Every run makes its own dialog and picture, so rows do
// not depend on each other or on their order. Rectangles written without names list left, top,
// right and bottom.
class CropDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // A line is within reach up to 3 units away on either side, and a corner needs both of its lines
  // within reach. With the left line at 40 and the top line at 30, a press at (43, 33) takes the
  // corner, at (44, 33) the top line alone and at (43, 34) the left line alone.
  void pressTakesTheCornerBeforeItsLines_data() {
    QTest::addColumn<CropRect>("start");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<CropRect>("expected");
    QTest::addColumn<int>("scale");
    const CropRect narrow{.left = 100, .top = 30, .right = 104, .bottom = 130};
    const CropRect flat{.left = 40, .top = 100, .right = 200, .bottom = 104};
    const CropRect tiny{.left = 100, .top = 100, .right = 104, .bottom = 104};
    // Each case runs at both scales, as the reach is counted in grid units and not in pixels. The
    // press at (41, 175) lies below the pointer area, which ends at 162, and is still expected to
    // take the left line; the drag then goes on inside the area.
    for (const int scale : {1, 2}) {
      const auto row = [scale](const char* name) {
        // The row is handed back by pointer because a lambda with a deduced return type would try
        // to copy the QTestData, which cannot be copied. newRow keeps its own copy of the name, so
        // the temporary string may go.
        return &QTest::newRow(qPrintable(QStringLiteral("%1 (scale %2)").arg(QLatin1String(name)).arg(scale)));
      };
      *row("3 units from the left and top lines: the corner")
          << kMiddle << QPoint(43, 33) << QPoint(60, 50) << CropRect{60, 50, 200, 130} << scale;
      *row("4 units from the left line: the top line")
          << kMiddle << QPoint(44, 33) << QPoint(60, 50) << CropRect{40, 50, 200, 130} << scale;
      *row("4 units from the top line: the left line")
          << kMiddle << QPoint(43, 34) << QPoint(60, 50) << CropRect{60, 30, 200, 130} << scale;
      *row("3 units outside the right line")
          << kMiddle << QPoint(203, 80) << QPoint(150, 80) << CropRect{40, 30, 150, 130} << scale;
      *row("on the bottom line") << kMiddle << QPoint(120, 130) << QPoint(120, 100) << CropRect{40, 30, 200, 100}
                                 << scale;
      *row("the left line below the view")
          << kMiddle << QPoint(41, 175) << QPoint(60, 80) << CropRect{60, 30, 200, 130} << scale;
      *row("away from every line") << kMiddle << QPoint(120, 80) << QPoint(60, 50) << kMiddle << scale;
      *row("near all four: top-left") << tiny << QPoint(102, 102) << QPoint(90, 90) << CropRect{90, 90, 104, 104}
                                      << scale;
      *row("near left, right and bottom: bottom-right")
          << narrow << QPoint(102, 130) << QPoint(150, 140) << CropRect{100, 30, 150, 140} << scale;
      *row("near left and right: the left line")
          << narrow << QPoint(102, 80) << QPoint(60, 80) << CropRect{60, 30, 104, 130} << scale;
      *row("near top and bottom: the top line")
          << flat << QPoint(120, 102) << QPoint(120, 60) << CropRect{40, 60, 200, 104} << scale;
    }
  }

  void pressTakesTheCornerBeforeItsLines() {
    QFETCH(CropRect, start);
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(CropRect, expected);
    QFETCH(int, scale);
    QCOMPARE(AfterPressAndDrag(start, press, to, scale), expected);
  }

  // The cursor has the same reach of 3 units as a press, but it changes only inside the pointer
  // area, which runs to 242 across and 162 down, 2 units past the 240x160 grid. The rows come in
  // pairs at these limits, such as y 162 and 163 on the right line.
  void cursorShowsWhatAPressWouldTake_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::CursorShape>("expected");
    QTest::newRow("top-left corner, 3 units off") << QPoint(43, 33) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-right corner") << QPoint(197, 127) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-left corner") << QPoint(40, 130) << Qt::SizeBDiagCursor;
    QTest::newRow("top-right corner") << QPoint(200, 30) << Qt::SizeBDiagCursor;
    QTest::newRow("left line") << QPoint(37, 80) << Qt::SizeHorCursor;
    QTest::newRow("right line at the pointer area's bottom") << QPoint(200, 162) << Qt::SizeHorCursor;
    QTest::newRow("right line below the pointer area") << QPoint(200, 163) << Qt::ArrowCursor;
    QTest::newRow("top line") << QPoint(120, 27) << Qt::SizeVerCursor;
    QTest::newRow("bottom line at the pointer area's right") << QPoint(242, 130) << Qt::SizeVerCursor;
    QTest::newRow("bottom line right of the pointer area") << QPoint(243, 130) << Qt::ArrowCursor;
    // At (44, 34) both the left line at 40 and the top line at 30 are 4 units away, one more than
    // the reach, so the plain arrow stays.
    QTest::newRow("4 units from every line") << QPoint(44, 34) << Qt::ArrowCursor;
  }

  void cursorShowsWhatAPressWouldTake() {
    QFETCH(QPoint, at);
    QFETCH(Qt::CursorShape, expected);
    Opened f{kMiddle};
    // From a place with another cursor, so that the move has to set it.
    f.hover(expected == Qt::ArrowCursor ? QPoint(40, 80) : QPoint(120, 80));
    // (40, 80) is on the left line and shows the horizontal cursor; (120, 80) is at least 50 units
    // from every line and shows the arrow. If this check fails, the one below could pass without
    // the second move having done anything.
    QVERIFY(f.view().cursor().shape() != expected);
    f.hover(at);
    QCOMPARE(f.view().cursor().shape(), expected);
  }

  // A taken line goes to the pointer's own coordinate, and the opposite line stays where it is.
  // The two keep at least 1 unit between them, so a line dragged onto or past its opposite stops
  // just short of it.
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
    // All of these start from kMiddle. Dragging the top-left corner to (220, 150) passes the right
    // line at 200 and the bottom line at 130, so it ends at (199, 129); the bottom-right corner
    // dragged to (10, 10) ends at (41, 31). A line ignores the other axis: the top line moved to
    // (60, 5) changes only the top.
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
    // The right line starts at 239 here and can be drawn past the picture's edge at 240, as far as
    // 242, where the pointer area ends.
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

  // The last unit inside the area still counts and the first one outside does not. On the right,
  // the line follows to 242; the move to 243 ends the drag and leaves the line at 242. The left
  // and top sides end at 0 in the same way.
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
    // Checked before the pointer returns, so that a line which followed it outside cannot be
    // hidden by the later moves.
    QCOMPARE(f.dialog.cropRect(), expected);
    // Back over the view with the button still down: nothing follows.
    f.drag(QPoint(100, 100));
    // The position of the first press is where the line started. If the drag were still alive,
    // this move would take the right line from 242 back to 200.
    f.drag(press);
    QCOMPARE(f.dialog.cropRect(), expected);
  }

  // There are two ways for a drag to end inside the area: the release itself, and a move that
  // reports no button down, as happens when the release went elsewhere.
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
      // The rectangle has to stay at 220: this move ends the drag and must not carry the line
      // along to 221.
      f.hover({221, 80});
    }
    // The button is down again, but no press came before it. A drag that had not ended would bring
    // the right line to 150.
    f.drag({150, 80});
    QCOMPARE(f.dialog.cropRect(), (CropRect{40, 30, 220, 130}));
  }

  // The arrows move the line or corner last taken with the mouse (the
  // bottom-right corner at first; Space takes the next one clockwise) by
  // one unit, ten with Shift, within the limits a drag has.
  void arrowKeysMoveTheChosenLine_data() {
    QTest::addColumn<QPoint>("take");  // pressed and released first; (-100, -100): nothing taken
    QTest::addColumn<int>("spaces");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<CropRect>("expected");
    // Stands for no press at all, so that the row tests the grip the dialog starts with.
    const QPoint none(-100, -100);
    // The value is turned into an int because QtTest requires the type streamed into a row to be
    // that of its column; a bare Qt::Key would not match.
    QTest::newRow("at first the bottom-right corner: right") << none << 0 << int{Qt::Key_Right} << false
                                                             << CropRect{40, 30, 201, 130};
    QTest::newRow("at first the bottom-right corner: up") << none << 0 << int{Qt::Key_Up} << false
                                                          << CropRect{40, 30, 200, 129};
    QTest::newRow("the left line, Shift+left") << QPoint(40, 80) << 0 << int{Qt::Key_Left} << true
                                               << CropRect{30, 30, 200, 130};
    // An arrow key along a line's own direction has nothing to move, so the rectangle stays as it
    // was.
    QTest::newRow("the left line does not move up") << QPoint(40, 80) << 0 << int{Qt::Key_Up} << false << kMiddle;
    QTest::newRow("the top line, down") << QPoint(120, 30) << 0 << int{Qt::Key_Down} << false
                                        << CropRect{40, 31, 200, 130};
    // One step clockwise from the bottom-right corner is the bottom line. With Shift it goes down
    // ten units, from 130 to 140.
    QTest::newRow("Space after the corner: the bottom line") << none << 1 << int{Qt::Key_Down} << true
                                                             << CropRect{40, 30, 200, 140};
    // Clockwise from the bottom-right corner come the bottom line, the bottom-left corner and the
    // left line, so three presses of Space reach the left line, which moves from 40 to 41.
    QTest::newRow("Space round to the left line") << none << 3 << int{Qt::Key_Right} << false
                                                  << CropRect{41, 30, 200, 130};
  }

  void arrowKeysMoveTheChosenLine() {
    QFETCH(QPoint, take);
    QFETCH(int, spaces);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(CropRect, expected);
    Opened f{kMiddle};
    if (take.x() > -100) {
      // The press is exactly on the line and no move follows, so it chooses the line without
      // changing the rectangle. Whatever differs afterwards comes from the arrow key.
      f.press(take);
      f.release(take);
    }
    // The keys go to the source view, which handles both Space and the arrows, and not to the
    // dialog around it.
    for (int i = 0; i < spaces; ++i) QTest::keyClick(&f.view(), Qt::Key_Space);
    QTest::keyClick(&f.view(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(f.dialog.cropRect(), expected);
  }

  // A step of ten that would pass a limit is shortened to reach it, not refused. From 5, ten to
  // the left would be -5 and gives 0; from 238, ten to the right would be 248 and gives 242.
  void arrowKeysStopWhereADragStops_data() {
    QTest::addColumn<CropRect>("start");
    QTest::addColumn<QPoint>("take");
    QTest::addColumn<int>("key");
    QTest::addColumn<CropRect>("expected");
    QTest::newRow("left line at 5, ten left: 0") << CropRect{5, 30, 200, 130} << QPoint(5, 80) << int{Qt::Key_Left}
                                                 << CropRect{0, 30, 200, 130};
    QTest::newRow("right line at 238, ten right: 242") << CropRect{40, 30, 238, 130} << QPoint(238, 80)
                                                       << int{Qt::Key_Right} << CropRect{40, 30, 242, 130};
    QTest::newRow("bottom line at 158, ten down: 162") << CropRect{40, 30, 200, 158} << QPoint(120, 158)
                                                       << int{Qt::Key_Down} << CropRect{40, 30, 200, 162};
    // Ten to the left of 105 would be 95, beyond the left line at 100, so the line stops at 101.
    // The lines are 5 units apart, more than the reach of 3, so the press at 105 can take only the
    // right one.
    QTest::newRow("right line 5 from the left, ten left: 1 from it")
        << CropRect{100, 30, 105, 130} << QPoint(105, 60) << int{Qt::Key_Left} << CropRect{100, 30, 101, 130};
  }

  void arrowKeysStopWhereADragStops() {
    QFETCH(CropRect, start);
    QFETCH(QPoint, take);
    QFETCH(int, key);
    QFETCH(CropRect, expected);
    Opened f{start};
    f.press(take);
    f.release(take);
    QTest::keyClick(&f.view(), Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(f.dialog.cropRect(), expected);
  }

  // For the two buttons, `how` is the object name the test looks up; "escape" and "close" are
  // words the test acts on itself.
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
    // Moves the right line from 200 to 220 so that the rectangle accepted by OK differs from the
    // one the dialog was opened with.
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
    // The rectangle is compared only after OK. What cropRect() gives after a rejected dialog is
    // left open here, so callers should go by the result first.
    if (expected == QDialog::Accepted) QCOMPARE(f.dialog.cropRect(), (CropRect{40, 30, 220, 130}));
  }

  // The grid's outline is drawn at 0 and at 240 across and 160 down. The crop lines are black and
  // run on through the white around the rectangle. The picture shows strictly between the lines:
  // with the left line at 40 and the right one at 200, it covers units 41 to 199.
  void sourceViewShowsThePictureOnlyBetweenTheLines_data() {
    QTest::addColumn<CropRect>("crop");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Shade>("expected");
    QTest::addColumn<int>("scale");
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
    // Each line's handle lies just outside the rectangle, a few pixels
    // thick at any scale (so these are the places at the smallest scale).
    const Case handles[] = {
        {"left line's handle", {37, 80}, Shade::Black},
        {"top line's handle", {120, 27}, Shade::Black},
    };
    // With the whole picture chosen, the right and bottom lines are at 239 and 159, one unit
    // inside the outline at 240 and 160. That leaves (238, 158) as the last unit where the picture
    // shows.
    const Case whole[] = {
        {"whole: right line inside the outline", {239, 80}, Shade::Black},
        {"whole: bottom line inside the outline", {120, 159}, Shade::Black},
        {"whole: last picture pixel", {238, 158}, Shade::Picture},
    };
    // Lines on the picture's edges show by their handles, outside it.
    const Case wholeHandles[] = {
        {"whole: left line's handle", {-3, 80}, Shade::Black},
        {"whole: top line's handle", {120, -3}, Shade::Black},
        {"whole: right line's handle", {242, 80}, Shade::Black},
        {"whole: bottom line's handle", {120, 162}, Shade::Black},
    };
    // Both lines are as far out as the pointer area lets them go. Reading across at y 80: picture
    // at 239, outline at 240, white at 241 since there is no picture past the edge, and the line
    // at 242.
    const CropRect beyond{0, 0, 242, 162};
    const Case past[] = {
        {"past: picture up to the view's edge", {239, 80}, Shade::Picture},
        {"past: outline", {240, 80}, Shade::Black},
        {"past: white between outline and line", {241, 80}, Shade::White},
        {"past: right line", {242, 80}, Shade::Black},
        {"past: bottom line", {120, 162}, Shade::Black},
    };
    // The scale of 3 checks that lines, outline and picture units grow together with the view.
    for (const int scale : {1, 3}) {
      const auto add = [scale](const Case& c, const CropRect& crop) {
        QTest::newRow(qPrintable(QStringLiteral("%1 (scale %2)").arg(QLatin1String(c.name)).arg(scale)))
            << crop << c.at << c.expected << scale;
      };
      for (const Case& c : middle) add(c, kMiddle);
      for (const Case& c : whole) add(c, kCropSwitchedOn);
      for (const Case& c : past) add(c, beyond);
    }
    for (const Case& c : handles) QTest::newRow(c.name) << kMiddle << c.at << c.expected << 1;
    for (const Case& c : wholeHandles) QTest::newRow(c.name) << kCropSwitchedOn << c.at << c.expected << 1;
  }

  void sourceViewShowsThePictureOnlyBetweenTheLines() {
    QFETCH(CropRect, crop);
    QFETCH(QPoint, at);
    QFETCH(Shade, expected);
    QFETCH(int, scale);
    Opened f{crop, 640, 320, ResizeMode::ScreenFit, scale};
    // Grabbed once before the loops, as each grab paints the whole view again.
    const QImage painted = f.view().grab().toImage();
    // Every pixel of the unit alike: the picture is scaled without blur.
    const QPoint corner = f.at(at) - QPoint(scale / 2, scale / 2);
    // At scale 3 the corner is 1 pixel up and left of the unit's point, since 3 / 2 is 1, and the
    // offsets 0 to 2 cover the 9 pixels of the unit. At scale 1 there is a single pixel.
    for (int dy = 0; dy < scale; ++dy) {
      for (int dx = 0; dx < scale; ++dx) {
        QCOMPARE(ShadeOf(painted.pixelColor(corner + QPoint(dx, dy))), expected);
      }
    }
  }

  void theChosenLineShowsInTheSelectionsColour() {
    Opened f{kMiddle};
    // Taken from the view's own palette, so the test holds under any style or colour scheme in
    // which the highlight is not black.
    const QColor chosen = f.view().palette().color(QPalette::Highlight);
    // The bottom-right corner at first: its L, below and right of it.
    QCOMPARE(f.shown({203, 133}), chosen);
    QCOMPARE(f.shown({37, 80}), QColor(Qt::black));
    // Taking the left line has to move the colour over: its handle at (37, 80), 3 units outside
    // the line, turns to the highlight and the corner's L turns black.
    f.press({40, 80});
    f.release({40, 80});
    QCOMPARE(f.shown({37, 80}), chosen);
    QCOMPARE(f.shown({203, 133}), QColor(Qt::black));
  }

  // The target view is the console's screen showing the converted part:
  // the row's resize mode decides its shape (a fill fills the screen, a
  // fit keeps the shape with sides raised to whole blocks of 16, a stretch
  // stretches), centred on black.
  void targetViewShowsTheRowsResizeMode_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<CropRect>("crop");
    QTest::addColumn<ResizeMode>("mode");
    QTest::addColumn<QRect>("part");
    const QSize wide(640, 320);
    // 640x320 fits the screen's width as 240x120. The height is raised to the next multiple of 16,
    // which is 128, and the 32 rows left over make two bands of 16.
    QTest::newRow("fit, wide: 240x128 between bands of 16") << wide << CropRect{0, 0, 240, 160}
                                                            << ResizeMode::ScreenFit << QRect(0, 16, 240, 128);
    // Half the width of the crop grid is 320x320 of the picture, a square. It fits as 160x160,
    // already a multiple of 16, and the 80 columns left over make two bands of 40.
    QTest::newRow("fit, tall: 160x160 between bands of 40") << wide << CropRect{0, 0, 120, 160}
                                                            << ResizeMode::ScreenFit << QRect(40, 0, 160, 160);
    // The picture has one colour, so the fill and stretch rows show which area is covered, not
    // which parts were cut off or how the shape was changed.
    QTest::newRow("fill, wide: the whole screen") << wide << CropRect{0, 0, 240, 160} << ResizeMode::ScreenFill
                                                  << QRect(0, 0, 240, 160);
    QTest::newRow("fill, tall: the whole screen") << wide << CropRect{0, 0, 120, 160} << ResizeMode::ScreenFill
                                                  << QRect(0, 0, 240, 160);
    QTest::newRow("stretch: the whole screen") << wide << CropRect{0, 0, 120, 160} << ResizeMode::ScreenStretch
                                               << QRect(0, 0, 240, 160);
    // 60x40 has the screen's own 3:2 shape, so enlarging it four times covers the screen with no
    // bands.
    QTest::newRow("small picture, fit: enlarged") << QSize(60, 40) << CropRect{0, 0, 240, 160}
                                                  << ResizeMode::ScreenFit << QRect(0, 0, 240, 160);
  }

  void targetViewShowsTheRowsResizeMode() {
    QFETCH(QSize, picture);
    QFETCH(CropRect, crop);
    QFETCH(ResizeMode, mode);
    QFETCH(QRect, part);
    Opened f{crop, picture.width(), picture.height(), mode};
    QCOMPARE(TargetScreenMismatch(TargetScreen(f.dialog), part), QString());
  }

  void targetViewFollowsTheDrag() {
    Opened f{{0, 0, 240, 160}};
    f.press({120, 160});
    f.drag({120, 80});
    // 640 x 160 of the picture: 240 x 60, raised to 64, between bands of 48.
    QVERIFY(WaitUntilSettled(f.dialog));
    // The button is still down here: the target view is made anew during the drag and does not
    // wait for the release.
    QCOMPARE(TargetScreenMismatch(TargetScreen(f.dialog), QRect(0, 48, 240, 64)), QString());
    // Letting go where the drag already stands must not change what is shown.
    f.release({120, 80});
    QVERIFY(WaitUntilSettled(f.dialog));
    QCOMPARE(TargetScreenMismatch(TargetScreen(f.dialog), QRect(0, 48, 240, 64)), QString());
  }

  // What the target view shows is what the album will hold: the stream the
  // album stores for the picture with the crop, decoded, in the screen's
  // colours.
  void targetViewIsTheStreamTheAlbumStores_data() {
    QTest::addColumn<ResizeMode>("mode");
    QTest::addColumn<uint>("quality");
    QTest::newRow("fill, quality 85") << ResizeMode::ScreenFill << 85u;
    QTest::newRow("fit, quality 20") << ResizeMode::ScreenFit << 20u;
    QTest::newRow("stretch, quality 5") << ResizeMode::ScreenStretch << 5u;
  }

  void targetViewIsTheStreamTheAlbumStores() {
    QFETCH(ResizeMode, mode);
    QFETCH(uint, quality);
    // Set up by hand and not through Opened, which writes a picture of one colour and keeps the
    // default quality; this test needs its own of both.
    fixtures::TempDir dir;
    const std::string path = dir / "texture.png";
    fixtures::WritePng(path, 700, 500);
    PictureSettings settings = SettingsWith(kCropSwitchedOn, mode);
    settings.quality = quality;
    CCropDialog dialog(path, settings);
    dialog.show();
    QVERIFY(WaitUntilSettled(dialog));
    CropSourceView& view = *dialog.sourceView();
    // (239, 159) is the bottom-right corner of the whole-picture crop, so the drag to (150, 120)
    // leaves the rectangle at 0, 0, 150, 120.
    SendMouse(view, QEvent::MouseButtonPress, view.pointOfUnit({239, 159}), Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, view.pointOfUnit({150, 120}), Qt::NoButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, view.pointOfUnit({150, 120}), Qt::LeftButton, Qt::NoButton);
    // The crop has changed since the first wait, so the target view has to settle again; otherwise
    // the grab could still show the earlier crop.
    QVERIFY(WaitUntilSettled(dialog));
    settings.cropRect = {0, 0, 150, 120};
    // Compared before the images, so that a drag which ended elsewhere shows as a wrong rectangle
    // and not as an unexplained difference in pixels.
    QCOMPARE(dialog.cropRect(), settings.cropRect);
    const Result<std::vector<uint8_t>> stream = MakePictureJpeg(path, settings);
    QVERIFY(stream.ok());
    const LoadResult decoded = LoadPicture(stream->data(), stream->size());
    QVERIFY(decoded.ok());
    // The match is exact, with no tolerance. The target view therefore has to come from the same
    // cropping, resizing and encoding at the row's quality as the stored stream; a view scaled
    // straight from the source would not pass.
    QCOMPARE(TargetScreen(dialog), ScreenImage(decoded.picture).convertToFormat(QImage::Format_RGB888));
  }

  void unreadablePictureSaysWhyAndOffersNoOk_data() {
    QTest::addColumn<QByteArray>("content");
    // A missing file and an empty one both have empty content, so this flag is what tells them
    // apart.
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("just some words\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
  }

  void unreadablePictureSaysWhyAndOffersNoOk() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    fixtures::TempDir dir;
    const std::string path = dir / "picture.png";
    if (exists) fixtures::WriteBytes(path, std::vector<uint8_t>(content.begin(), content.end()));
    CCropDialog dialog(path, SettingsWith(kMiddle));
    dialog.show();
    QVERIFY(WaitUntilSettled(dialog));
    QVERIFY(!dialog.loaded());
    QVERIFY(!dialog.findChild<QPushButton*>("button1Ok")->isEnabled());
    CropSourceView& view = *dialog.sourceView();
    // Tries to drag the right line from 200 to 220 although there is no picture, to see that
    // neither a target image nor the OK button comes of it.
    SendMouse(view, QEvent::MouseButtonPress, view.pointOfUnit({200, 80}), Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, view.pointOfUnit({220, 80}), Qt::NoButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, view.pointOfUnit({220, 80}), Qt::LeftButton, Qt::NoButton);
    QVERIFY(WaitUntilSettled(dialog));
    // The empty rectangle holds no pixel, so all of the 240x160 screen has to be black.
    QCOMPARE(TargetScreenMismatch(TargetScreen(dialog), QRect()), QString());
    QVERIFY(!dialog.findChild<QPushButton*>("button1Ok")->isEnabled());
  }

  // Opened on a picture, the dialog is there at once and reads the
  // picture meanwhile; until it is read, OK is off.
  void theDialogOpensBeforeThePictureIsRead() {
    fixtures::TempDir dir;
    const std::string path = dir / "photo.jpg";
    fixtures::WriteJpeg(path, 1600, 1200);
    CCropDialog dialog(path, SettingsWith(kMiddle));
    // Checked straight after construction, before any events are processed. A constructor that
    // read the picture itself would fail here.
    QVERIFY(dialog.loading());
    QVERIFY(!dialog.findChild<QPushButton*>("button1Ok")->isEnabled());
    dialog.show();
    QVERIFY(WaitUntilSettled(dialog));
    QVERIFY(dialog.loaded());
    // The same button was off before the wait, so it is the finished reading that turns it on.
    QVERIFY(dialog.findChild<QPushButton*>("button1Ok")->isEnabled());
  }
};

}  // namespace cartfolio::app

// Makes the QApplication that widgets need before the slots run. The include after it brings in
// the meta-object code, which is required because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(cartfolio::app::CropDialogTest)
#include "crop_dialog_test.moc"
