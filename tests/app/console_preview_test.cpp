// The console preview: the real viewer ROM of an album runs in it, the keys
// typed on the window reach the console as its buttons, and a ROM the
// emulator cannot start is refused with a message.
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include "app/console_keys.h"
#include "app/console_keys_dialog.h"
#include "app/console_preview.h"
#include "console/gba_console.h"
#include "tests/app/temporary_settings.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

namespace {

bool Near(QRgb pixel, QRgb wanted) {
  return std::abs(qRed(pixel) - qRed(wanted)) < 48 && std::abs(qGreen(pixel) - qGreen(wanted)) < 48 &&
         std::abs(qBlue(pixel) - qBlue(wanted)) < 48;
}

}  // namespace

class ConsolePreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(QStringLiteral("console"));
  }

  void theFirstPictureShowsAfterTheKeysThatOpenIt() {
    // A picture half red, half blue, built with the real viewer.
    const fixtures::TempDir dir;
    QImage picture(240, 160, QImage::Format_RGB888);
    picture.fill(Qt::red);
    for (int y = 0; y < 160; ++y) {
      for (int x = 120; x < 240; ++x) picture.setPixelColor(x, y, Qt::blue);
    }
    QVERIFY(picture.save(QString::fromStdString(dir / "halves.png")));
    const fixtures::CliRun built = fixtures::RunProgram(
        CARTFOLIO_CLI, dir, {"build", "-o", dir / "album.gba", "--viewer", VIEWER_MAIN_BIN, dir / "halves.png"});
    QVERIFY2(built.code == 0, built.err.c_str());

    CConsolePreview preview;
    preview.setKeyMap(ConsoleKeyMap());
    const Status opened = preview.open(dir / "album.gba");
    QVERIFY2(opened.ok(), opened.message().c_str());
    preview.show();
    QVERIFY(preview.runner().running());
    // The grid first: well over a second of the console's time.
    QTRY_VERIFY_WITH_TIMEOUT(preview.runner().framesRun() > 90, 10000);

    // X is the console's A, which opens the picture under the cursor.
    QWidget* screen = preview.findChild<QWidget*>(QStringLiteral("consoleScreen"));
    QVERIFY(screen);
    QTest::keyPress(screen, Qt::Key_X);
    const uint64_t pressedAt = preview.runner().framesRun();
    QTRY_VERIFY_WITH_TIMEOUT(preview.runner().framesRun() > pressedAt + 4, 5000);
    QTest::keyRelease(screen, Qt::Key_X);
    QTRY_VERIFY_WITH_TIMEOUT(Near(preview.shownFrame().pixel(60, 80), qRgb(255, 0, 0)) &&
                                 Near(preview.shownFrame().pixel(180, 80), qRgb(0, 0, 255)),
                             10000);

    // Closing stops the console and frees it.
    preview.close();
    QVERIFY(!preview.runner().running());
  }

  void theScreenIsAWholeMultipleAndTheChoiceIsKept() {
    const fixtures::TempDir dir;
    {
      CConsolePreview preview;
      QCOMPARE(preview.scale(), 2);
      preview.findChild<QComboBox*>(QStringLiteral("consoleScale"))->setCurrentIndex(2);
      QCOMPARE(preview.scale(), 3);
      QCOMPARE(preview.screenRect().size(), QSize(720, 480));
    }
    CConsolePreview again;
    QCOMPARE(again.scale(), 3);
    again.findChild<QComboBox*>(QStringLiteral("consoleScale"))->setCurrentIndex(1);
  }

  // Resized by hand, the window shows the largest whole multiple of the
  // screen that its view holds, centred, and the size box says which.
  void aResizedWindowShowsTheLargestWholeMultiple() {
    CConsolePreview preview;
    preview.show();
    auto* sizes = preview.findChild<QComboBox*>(QStringLiteral("consoleScale"));
    sizes->setCurrentIndex(0);
    QCOMPARE(preview.scale(), 1);
    // The window resized so that its view has room for 2x and a bit, then
    // for 2x across but not down (the keys' text below the view takes the
    // lines it needs at the window's width, so the width comes first).
    QWidget* view = preview.findChild<QWidget*>(QStringLiteral("consoleScreen"));
    preview.resize(preview.width() - view->width() + 2 * 240 + 30, preview.height());
    QTRY_COMPARE(view->width(), 2 * 240 + 30);
    const QSize around = preview.size() - view->size();
    preview.resize(around + QSize(2 * 240 + 30, 2 * 160 + 30));
    QTRY_COMPARE(preview.scale(), 2);
    QCOMPARE(sizes->currentData().toInt(), 2);
    preview.resize(around + QSize(2 * 240 + 30, 2 * 160 - 10));
    QTRY_COMPARE(preview.scale(), 1);
    QCOMPARE(sizes->currentData().toInt(), 1);
    const QRect screen = preview.screenRect();
    QVERIFY(std::abs(screen.left() - (view->width() - screen.right() - 1)) <= 1);
    sizes->setCurrentIndex(1);
  }

  void keysMapAsEmulatorsMapThemAndAChangeIsKept() {
    const ConsoleKeyMap keys;
    const struct {
      int key;
      uint16_t buttons;
    } cases[] = {{Qt::Key_Up, kConsoleUp},         {Qt::Key_Down, kConsoleDown},     {Qt::Key_Left, kConsoleLeft},
                 {Qt::Key_Right, kConsoleRight},   {Qt::Key_X, kConsoleA},           {Qt::Key_Z, kConsoleB},
                 {Qt::Key_A, kConsoleL},           {Qt::Key_S, kConsoleR},           {Qt::Key_Return, kConsoleStart},
                 {Qt::Key_Enter, kConsoleStart},   {Qt::Key_Backspace, kConsoleSelect}, {Qt::Key_Q, 0}};
    for (const auto& c : cases) QCOMPARE(keys.buttonsOf(c.key), c.buttons);

    ConsoleKeyMap changed;
    changed.setKey(4, Qt::Key_K);  // A
    changed.store();
    QCOMPARE(ConsoleKeyMap::stored().buttonsOf(Qt::Key_K), uint16_t{kConsoleA});
    QCOMPARE(ConsoleKeyMap::stored().buttonsOf(Qt::Key_X), uint16_t{0});
    ConsoleKeyMap().store();
  }

  void theKeysDialogTakesTheNextKeyPressed() {
    CConsoleKeysDialog dialog(ConsoleKeyMap{});
    dialog.show();
    const auto click = [&dialog](const char* name) {
      QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    };
    click("keyButton4");  // A
    QTest::keyClick(&dialog, Qt::Key_K);
    QCOMPARE(dialog.keys().buttonsOf(Qt::Key_K), uint16_t{kConsoleA});
    QCOMPARE(dialog.keys().buttonsOf(Qt::Key_X), uint16_t{0});
    // Escape gives up a change, not the dialog.
    click("keyButton5");  // B
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.keys().buttonsOf(Qt::Key_Z), uint16_t{kConsoleB});
    click("keysDefaults");
    QVERIFY(dialog.keys() == ConsoleKeyMap{});
  }

  void aFileTheEmulatorCannotStartIsRefusedWithAMessage() {
    const fixtures::TempDir dir;
    fixtures::WriteBytes(dir / "empty.gba", {});
    for (const std::string& path : {dir / "empty.gba", dir / "absent.gba", dir.path()}) {
      CConsolePreview preview;
      const Status opened = preview.open(path);
      QVERIFY2(!opened.ok(), path.c_str());
      QVERIFY(!opened.message().empty());
      QVERIFY(!preview.runner().running());
    }
  }
};

}  // namespace cartfolio::app

QTEST_MAIN(cartfolio::app::ConsolePreviewTest)
#include "console_preview_test.moc"
