// The settings panel and its previews, on the offscreen platform with the
// window's own texts: what each control stores, whether it marks the
// picture, holds the queue back, wakes it and draws again; the previews'
// pictures and figures; and the kept work of the previews giving exactly
// the pictures that previewing afresh gives.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cmath>
#include <functional>

#include "app/crop_dialog.h"
#include "app/main_dlg.h"
#include "app/preview_cache.h"
#include "app/screen_image.h"
#include "convert/picture_loader.h"
#include "front/status_texts.h"
#include "front/words.h"
#include "tests/app/temporary_settings.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so paths and texts outside ASCII come through
// whole.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A window whose list holds the given pictures, every row sized and the
// first one shown in the panel.
struct Panel {
  // The window is declared last and so destroyed first, while the folder with its pictures and the
  // list its message prompt writes to still exist. That prompt holds the address of this object,
  // so a Panel must not be moved.
  fixtures::TempDir dir;
  std::vector<QString> messages;
  CMainDlg window;

  explicit Panel(const std::vector<std::pair<int, int>>& sizes) {
    CMainDlg::Prompts prompts = CMainDlg::dialogPrompts();
    prompts.message = [this](QWidget*, const QString& text, const QString&) { messages.push_back(text); };
    window.setPrompts(prompts);
    std::vector<QString> paths;
    for (size_t k = 0; k < sizes.size(); ++k) {
      std::string name = "p";
      name += std::to_string(k);
      const std::string path = dir / (name + ".png");
      fixtures::WritePng(path, sizes[k].first, sizes[k].second);
      paths.push_back(Q(path));
    }
    window.DropPictures(paths);
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy() && (sizes.empty() || window.queue().idle()), 30000);
    if (sizes.empty()) return;
    Show(0);
    // Showing a picture wakes the queue, which writes its summary again.
    QTRY_VERIFY_WITH_TIMEOUT(window.queue().idle(), 30000);
  }
  template <typename T>
  T* Find(const char* name) const {
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  void Show(size_t row) {
    QTreeView* list = Find<QTreeView>("list1006Pictures");
    window.setSelectionMark(row);
    const QRect rect = list->visualRect(window.model().index(static_cast<int>(row), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    WaitForPreview();
  }
  void WaitForPreview() { QTRY_VERIFY_WITH_TIMEOUT(!window.previewPending(), 30000); }
  // Replaces what a number field holds, key by key.
  void Type(const char* field, const QString& text) {
    QSpinBox* f = Find<QSpinBox>(field);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
  }
  const PictureEntry& Row(size_t i) const { return window.model().list().at(i); }
  QImage Shown(const char* label) const {
    const QLabel* l = Find<QLabel>(label);
    return l->pixmap().isNull() ? QImage() : l->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
  }
};

// What a screen reader does to a box: its toggle action, which turns the
// box over without a click.
void ToggleAsAScreenReader(QAbstractButton* box) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
  QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
  accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// One use of a control and what has to follow from it. The act works on the first row; the flags
// are compared exactly, so a false one means that the effect must be absent.
struct HandlerCase {
  const char* name;
  std::function<void(Panel&)> act;
  std::function<bool(const PictureSettings&)> stored;
  // The row's size counts as not measured any more, which also means that the queue has work
  // again.
  bool marks;
  // The queue waits for kHoldBackMs before it goes on, instead of its usual interval.
  bool holdsBack;
  // A new preview is pending or already being made.
  bool redraws;
};

}  // namespace

class SettingsPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void eachControlStoresMarksAndRedrawsAsItShould_data() {
    // The rows carry an index into Cases(), because the cases hold functions and are simpler to
    // look up than to pass through a test column.
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(Cases().size()); ++i) QTest::newRow(Cases()[static_cast<size_t>(i)].name) << i;
  }
  void eachControlStoresMarksAndRedrawsAsItShould() {
    QFETCH(int, index);
    const HandlerCase& c = Cases()[static_cast<size_t>(index)];
    Panel p({{320, 200}, {200, 300}});
    // A copy taken before the act; the second picture is there to show that a control changes the
    // selected row alone.
    const PictureSettings other = p.Row(1).settings;
    c.act(p);
    QVERIFY2(c.stored(p.Row(0).settings), c.name);
    QCOMPARE(p.Row(1).settings, other);
    // This and the next three checks come straight after the act, before the event loop is given
    // time. Later the queue could have measured the row again and the preview could be done.
    QCOMPARE(p.Row(0).sizeState == SizeState::NotMeasured, c.marks);
    QCOMPARE(p.window.queue().interval() == ConversionQueue::kHoldBackMs, c.holdsBack);
    QCOMPARE(!p.window.queue().idle(), c.marks);
    // The preview may have gone from pending to running by now, in which case the status line says
    // so; either counts as drawing again.
    QCOMPARE(p.window.previewPending() || p.window.statusText() == QStringLiteral("正在生成预览..."), c.redraws);
    p.WaitForPreview();
    QVERIFY(p.messages.empty());
  }

  // The manual adjust button opens the crop dialog on the selected picture;
  // OK stores the dragged rectangle and marks the picture, Cancel keeps it.
  void manualAdjustStoresTheCropOnlyOnOk_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void manualAdjustStoresTheCropOnlyOnOk() {
    QFETCH(bool, ok);
    Panel p({{480, 320}});
    p.Find<QPushButton>("button1033ManualAdjust")->click();  // off: nothing opens
    p.Find<QCheckBox>("check1034ManualAdjust")->click();
    // Leaves the row measured with the queue at rest, so a mark found after the dialog can only
    // come from the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(p.window.queue().idle(), 30000);
    bool opened = false;
    // The dialog is modal and blocks the click that opens it, so its operation is scheduled
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(100, [&] {
      auto* dialog = qobject_cast<CCropDialog*>(QApplication::activeModalWidget());
      // Without the dialog nothing is operated, opened stays false and the check after the click
      // fails.
      if (dialog == nullptr) return;
      // The source view is dragged on only after the picture has been given up to 20 seconds to
      // load.
      opened = QTest::qWaitFor([&] { return dialog->loaded(); }, 20000);
      // The left line, dragged from 0 to 30.
      CropSourceView* view = dialog->sourceView();
      QTest::mousePress(view, Qt::LeftButton, {}, view->pointOfUnit(QPoint(0, 80)));
      const QPointF to(view->pointOfUnit(QPoint(30, 80)));
      // The event is built by hand so that it states that the left button is held, which is what
      // makes the move a drag.
      QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view, &move);
      QTest::mouseRelease(view, Qt::LeftButton, {}, view->pointOfUnit(QPoint(30, 80)));
      dialog->findChild<QPushButton*>(ok ? "button1Ok" : "button2Cancel")->click();
    });
    // Returns once the dialog has closed, so opened has its final value on the next line.
    p.Find<QPushButton>("button1033ManualAdjust")->click();
    QVERIFY(opened);
    if (ok) {
      // The rectangle is in units of the crop grid, not in pixels: the picture is 480 wide, yet
      // the right edge is 239. Only the left edge has moved, from 0 to 30.
      QCOMPARE(p.Row(0).settings.cropRect, (CropRect{30, 0, 239, 159}));
      QCOMPARE(p.Row(0).sizeState, SizeState::NotMeasured);
      QVERIFY(!p.window.queue().idle());
    } else {
      // The crop is still the one the switch stored. Switching manual adjust on does not mark the
      // picture, so after Cancel it still counts as measured.
      QCOMPARE(p.Row(0).settings.cropRect, kCropSwitchedOn);
      QCOMPARE(p.Row(0).sizeState, SizeState::Measured);
    }
    p.WaitForPreview();
  }

  // The value used is the value shown: past the maximum at once, below
  // the minimum once the field is left (or Enter is pressed).
  void outOfRangeValuesShowWhatIsStored_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shownWhileTyping");
    QTest::addColumn<int>("stored");
    QTest::newRow("gamma 150") << "edit1028Gamma" << "150" << 99 << 99;
    QTest::newRow("contrast 1000") << "edit1032Contrast" << "1000" << 99 << 99;
    QTest::newRow("quality 150") << "edit1018Quality" << "150" << 99 << 99;
    // While typing, 3 has to be let through, because it may be the start of 30. Leaving the field
    // or pressing Enter raises it to the minimum, 5.
    QTest::newRow("quality 3") << "edit1018Quality" << "3" << 3 << 5;
  }
  void outOfRangeValuesShowWhatIsStored() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, shownWhileTyping);
    QFETCH(int, stored);
    Panel p({{320, 200}});
    // Keeps the bytes alive for the const char* that Type and Find take.
    const QByteArray name = field.toLatin1();
    p.Type(name.constData(), typed);
    QCOMPARE(p.Find<QSpinBox>(name.constData())->text(), QString::number(shownWhileTyping));
    QTest::keyClick(p.Find<QSpinBox>(name.constData()), Qt::Key_Return);
    QCOMPARE(p.Find<QSpinBox>(name.constData())->text(), QString::number(stored));
    const PictureSettings& s = p.Row(0).settings;
    // Picks the setting by the field's name, and anything but quality or gamma is read as
    // contrast. A row for another field needs a branch of its own here.
    const uint32_t value = field.contains(QStringLiteral("Quality")) ? s.quality
                           : field.contains(QStringLiteral("Gamma")) ? s.gamma
                                                                      : s.contrast;
    QCOMPARE(value, static_cast<uint32_t>(stored));
    p.WaitForPreview();
    QVERIFY(p.messages.empty());
  }

  // An emptied field asks nothing; the setting stays until a number is
  // typed, and the field shows it again when it is left.
  void anEmptiedFieldAsksNothingAndTheSettingStays() {
    Panel p({{320, 200}});
    // Gives the row a value of its own, so that the field has a known number to come back to after
    // it is emptied.
    p.Type("edit1031Brightness", QStringLiteral("8"));
    p.WaitForPreview();
    p.Type("edit1031Brightness", QString());
    QVERIFY(p.messages.empty());
    QCOMPARE(p.Row(0).settings.brightness, 8u);
    QTest::keyClick(p.Find<QSpinBox>("edit1031Brightness"), Qt::Key_Return);
    QCOMPARE(p.Find<QSpinBox>("edit1031Brightness")->text(), QStringLiteral("8"));
    QCOMPARE(p.Row(0).settings.brightness, 8u);
    QVERIFY(p.messages.empty());
  }

  // A number on its way, below the field's minimum ("3" of 30 in the
  // quality field) or emptied, stays as typed while the window shows its
  // state again: the previous number's preview landing, the status line.
  void aNumberBeingTypedStaysWhileTheWindowShowsItsState_data() {
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("onItsWay");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("stored");
    QTest::newRow("quality 30 after 9") << "9" << "3" << "0" << 30;
    QTest::newRow("quality emptied, then 40") << "9" << "" << "40" << 40;
  }
  void aNumberBeingTypedStaysWhileTheWindowShowsItsState() {
    QFETCH(QString, typedFirst);
    QFETCH(QString, onItsWay);
    QFETCH(QString, then);
    QFETCH(int, stored);
    Panel p({{320, 200}});
    p.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    auto* quality = p.Find<QSpinBox>("edit1018Quality");
    quality->setFocus();
    p.Type("edit1018Quality", typedFirst);
    p.Type("edit1018Quality", onItsWay);
    p.WaitForPreview();
    p.window.push();
    QCOMPARE(quality->text(), onItsWay);
    QTest::keyClicks(quality, then);
    QCOMPARE(p.Row(0).settings.quality, static_cast<uint32_t>(stored));
    QCOMPARE(quality->text(), QString::number(stored));
    // Shown again once left, the field reads what is stored.
    p.Find<QTreeView>("list1006Pictures")->setFocus();
    p.window.push();
    QCOMPARE(quality->text(), QString::number(stored));
    p.WaitForPreview();
  }

  // Enter in a field applies it and presses no button: no file dialog opens.
  void enterInAFieldPressesNoButton() {
    Panel p({{320, 200}});
    bool asked = false;
    CMainDlg::Prompts prompts = CMainDlg::dialogPrompts();
    prompts.message = [&p](QWidget*, const QString& text, const QString&) { p.messages.push_back(text); };
    prompts.openPictures = [&asked](QWidget*) {
      asked = true;
      return std::vector<QString>{};
    };
    p.window.setPrompts(prompts);
    p.window.show();
    for (const char* field : {"edit1018Quality", "edit1028Gamma", "edit1031Brightness", "edit1032Contrast"}) {
      p.Find<QSpinBox>(field)->setFocus();
      p.Type(field, QStringLiteral("20"));
      QTest::keyClick(p.Find<QSpinBox>(field), Qt::Key_Return);
      QTest::keyClick(p.Find<QSpinBox>(field), Qt::Key_Enter);
    }
    QVERIFY(!asked);
    QCOMPARE(p.Row(0).settings.quality, 20u);
    QCOMPARE(p.Row(0).settings.contrast, 20u);
    p.WaitForPreview();
  }

  // With no row selected the number field, the list and the boxes have nothing to store in: no
  // preview starts and the status line keeps its ready text for 0 pictures.
  void anEmptyListChangesNothingButThePreviewSwitch() {
    Panel p({});
    p.Type("edit1028Gamma", QStringLiteral("5"));
    p.Find<QComboBox>("combo1014Resize")->setCurrentIndex(3);
    p.Find<QCheckBox>("check1024Rotate")->click();
    p.Find<QCheckBox>("check1034ManualAdjust")->click();
    QVERIFY(!p.window.previewPending());
    QCOMPARE(p.window.statusText(), Q(ReadyText(SourceWords(), 0)));
    // This switch belongs to the window and not to a picture, so it works without rows. It is on
    // at the start, hence off after one click.
    p.Find<QCheckBox>("check1029PreviewInfo")->click();
    QVERIFY(!p.window.previewInfoEnabled());
  }

  void clickingARowShowsItAndMarksNothing() {
    Panel p({{320, 200}, {100, 80}});
    p.Find<QComboBox>("combo1014Resize")->setCurrentIndex(4);
    p.WaitForPreview();
    // Changing the mode marked row 0. Unless it is measured again first, the last checks could not
    // tell that mark from one made by a click on a row.
    QTRY_VERIFY_WITH_TIMEOUT(p.window.queue().idle(), 30000);
    p.Show(1);
    // Row 1 still has its own mode, 2, so the controls follow the row that is clicked.
    QCOMPARE(p.Find<QComboBox>("combo1014Resize")->currentIndex(), 2);
    p.Show(0);
    QCOMPARE(p.Find<QComboBox>("combo1014Resize")->currentIndex(), 4);
    QCOMPARE(p.Row(0).sizeState, SizeState::Measured);
    QCOMPARE(p.Row(1).sizeState, SizeState::Measured);
    // The ready text, or the queue's summary, which starts with it.
    QVERIFY(p.window.statusText().startsWith(Q(ReadyText(SourceWords(), 2))));
  }

  void previewFiguresAndPictures_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("sourceShown");
    QTest::addColumn<QString>("target");
    // The picture is scaled by the smaller of 240/1024 and 160/768. The second, about 0.208, gives
    // 213 by 160. A smaller picture, as in the next row, is not enlarged.
    QTest::newRow("1024x768 shows whole, fitted") << 1024 << 768 << 2 << QSize(213, 160) << "240x160";
    QTest::newRow("100x80 shows whole, unscaled") << 100 << 80 << 2 << QSize(100, 80) << "240x160";
    // The size 432x288 is 1.8 times 240x160 in both directions.
    QTest::newRow("432x288 stretch counts 1.8 times") << 1024 << 768 << 3 << QSize(213, 160) << "432x288";
    // The source preview scales by 160/240, which gives 224 by 160. For the target, 288/240 is 1.2
    // and 336 times 1.2 is 403, which is raised to the next multiple of 16, 416.
    QTest::newRow("432x288 fit raises 403 to 416") << 336 << 240 << 4 << QSize(224, 160) << "416x288";
  }
  void previewFiguresAndPictures() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, mode);
    QFETCH(QSize, sourceShown);
    QFETCH(QString, target);
    Panel p({{width, height}});
    p.Find<QComboBox>("combo1014Resize")->setCurrentIndex(mode);
    p.WaitForPreview();
    const std::array<unsigned, 6>& f = p.window.figures();
    QCOMPARE(f[0], static_cast<unsigned>(width));
    QCOMPARE(f[1], static_cast<unsigned>(height));
    QCOMPARE(f[2], 24u);
    QCOMPARE(QStringLiteral("%1x%2").arg(f[3]).arg(f[4]), target);
    // The same size must stand in three places: the window's figures, the list's target column
    // and, for the width, the panel's label.
    QCOMPARE(p.window.model().data(p.window.model().index(0, static_cast<int>(Column::Target))).toString(), target);
    QCOMPARE(p.Shown("preview1010Source").size(), sourceShown);
    QCOMPARE(p.Find<QLabel>("edit1019TargetWidth")->text(), QString::number(f[3]));
    QVERIFY(p.window.statusText().startsWith(Q(ReadyText(SourceWords(), 1))));
  }

  // A click on the source preview shows the picture's top-left pixels as
  // they are, another click the whole picture again; with manual adjust on,
  // the crop rectangle is drawn on the whole picture.
  void theSourcePreviewShowsTheWholePictureOrItsCornerUnscaled() {
    Panel p({{1024, 768}});
    QWidget* preview = p.Find<QWidget>("preview1010Source");
    // Read from the file independently of the window, and in the format that Shown returns, so the
    // two can be compared pixel by pixel.
    const QImage picture = QImage(Q(p.Row(0).path)).convertToFormat(QImage::Format_RGB888);
    QCOMPARE(p.Shown("preview1010Source").size(), QSize(213, 160));
    QTest::mouseClick(preview, Qt::LeftButton);
    QCOMPARE(p.Shown("preview1010Source"), picture.copy(0, 0, 240, 160));
    QTest::mouseClick(preview, Qt::LeftButton);
    const QImage whole = p.Shown("preview1010Source");
    QCOMPARE(whole.size(), QSize(213, 160));

    // Switched on, the rectangle covers the grid; its outline shows at once
    // on the picture's edge, and again when the picture is shown next.
    p.Find<QCheckBox>("check1034ManualAdjust")->click();
    // The outline is drawn on the picture already there, without a new preview being made.
    QVERIFY(!p.window.previewPending());
    // Pixel (0, 80) lies on the left edge, halfway down the 160 lines, where the outline runs.
    QCOMPARE(QColor(p.Shown("preview1010Source").pixel(0, 80)), QColor(Qt::white));
    p.Show(0);
    const QImage cropped = p.Shown("preview1010Source");
    QCOMPARE(cropped.size(), whole.size());
    // The middle of the picture is inside the rectangle and must be left untouched by the outline.
    QCOMPARE(cropped.pixel(106, 80), whole.pixel(106, 80));
    QCOMPARE(QColor(cropped.pixel(0, 80)), QColor(Qt::white));
    // Makes sure that the white found on the edge comes from the outline and not from the picture.
    QVERIFY(QColor(whole.pixel(0, 80)) != QColor(Qt::white));
  }

  // The target preview is what the album stores, as the console shows it:
  // the stream the command line writes for the picture, decoded, in the
  // screen's 5 bits a channel, centred on the black screen.
  void theTargetPreviewIsTheStreamTheCommandLineWrites() {
    Panel p({{640, 300}});
    // Whatever is set in the panel here has to be repeated in the options given to the command
    // line below. The settings not touched rely on both sides starting from the same values.
    p.Find<QComboBox>("combo1014Resize")->setCurrentIndex(1);
    p.Type("edit1028Gamma", QStringLiteral("12"));
    p.Find<QCheckBox>("check1036Sharpen")->click();
    p.Type("edit1018Quality", QStringLiteral("30"));
    p.WaitForPreview();
    const std::string picture = p.Row(0).path;
    const fixtures::CliRun cli = fixtures::RunProgram(
        CARTFOLIO_CLI, p.dir,
        {"convert", picture, p.dir / "cli.jpg", "--resize-mode", "1", "--gamma", "12", "--sharpen", "1", "--rotate",
         "0", "--quality", "30"});
    QCOMPARE(cli.code, 0);
    // The written file is decoded and then brought to the screen's form by ScreenImage. The
    // comparison is exact, so a difference in any step of the conversion shows.
    const LoadResult stored = LoadPictureFile(p.dir / "cli.jpg");
    QVERIFY(stored.ok());
    QCOMPARE(p.Shown("preview1011Target"), ScreenImage(stored.picture));
  }

  // Quality 5 against 95 on a photo: the preview shows the difference.
  void theTargetPreviewShowsTheQuality() {
    Panel p({});
    p.window.DropPictures({QStringLiteral(CARTFOLIO_SOURCE_DIR "/examples/photo.jpg")});
    QTRY_VERIFY_WITH_TIMEOUT(!p.window.busy() && p.window.queue().idle(), 30000);
    p.Show(0);
    p.Type("edit1018Quality", QStringLiteral("5"));
    p.WaitForPreview();
    const QImage low = p.Shown("preview1011Target");
    p.Type("edit1018Quality", QStringLiteral("95"));
    p.WaitForPreview();
    const QImage high = p.Shown("preview1011Target");
    // Equal sizes are needed before the loop reads the same position from both pictures.
    QCOMPARE(low.size(), high.size());
    double squares = 0;
    for (int y = 0; y < low.height(); ++y) {
      for (int x = 0; x < low.width(); ++x) {
        const QRgb a = low.pixel(x, y), b = high.pixel(x, y);
        // Adds up the squared differences of red, green and blue, which is why the mean below
        // divides by three times the number of pixels.
        for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) squares += d * d;
      }
    }
    const double mse = squares / (3.0 * low.width() * low.height());
    // Equal pictures would divide by zero. They get a huge figure instead, which fails the check
    // below, as it should when the quality makes no difference.
    const double psnr = mse == 0 ? 1e9 : 10 * std::log10(255.0 * 255.0 / mse);
    // 40 dB corresponds to a mean squared error of 65025 / 10000, about 6.5. The two pictures have
    // to differ by more than that.
    QVERIFY2(psnr < 40, qPrintable(QStringLiteral("PSNR %1 dB").arg(psnr)));
  }

  // A JPEG that goes into the album unchanged ("OK!") is shown as it is,
  // whatever its quality setting says.
  void aPictureStoredUnchangedShowsItself() {
    Panel p({});
    const std::string path = p.dir / "screen.jpg";
    fixtures::WriteJpeg(path, 240, 160);
    p.window.DropPictures({Q(path)});
    QTRY_VERIFY_WITH_TIMEOUT(!p.window.busy() && p.window.queue().idle(), 30000);
    // The precondition of the test: if this picture were to be converted, the comparison at the
    // end would mean nothing.
    QVERIFY(p.Row(0).storeUnchanged);
    p.Show(0);
    // Quality 5 would change the picture plainly if it were applied, so an exact match with the
    // file shows that it was not.
    p.Type("edit1018Quality", QStringLiteral("5"));
    p.WaitForPreview();
    QCOMPARE(p.Shown("preview1011Target"), ScreenImage(LoadPictureFile(path).picture));
  }

  void aPictureThatNoLongerLoadsShowsWhyAndZeroFigures() {
    Panel p({{320, 200}, {300, 200}});
    // The file goes after the row was measured, so the failure is met by the preview and not by
    // loading the list.
    std::remove(p.Row(1).path.c_str());
    p.Show(1);
    QVERIFY(p.Shown("preview1010Source").isNull());
    QVERIFY(p.Shown("preview1011Target").isNull());
    // The target label gives a text with the file's path in place of the picture, while the status
    // line checked below keeps its ready text.
    QVERIFY(p.Find<QLabel>("preview1011Target")->text().contains(Q(p.Row(1).path)));
    for (unsigned figure : p.window.figures()) QCOMPARE(figure, 0u);
    QVERIFY(p.window.statusText().startsWith(Q(ReadyText(SourceWords(), 2))));
  }

  // The kept work gives exactly the pictures previewing afresh gives,
  // whichever setting changes, and a file changed on disk is read again.
  void keptWorkGivesThePicturesOfAFreshPreview() {
    fixtures::TempDir dir;
    const std::string path = dir / "photo.jpg";
    fixtures::WriteJpeg(path, 900, 500);
    PictureSettings s;
    std::vector<std::function<void(PictureSettings&)>> steps = {
        [](PictureSettings&) {},
        [](PictureSettings& x) { x.gamma = 30; },
        [](PictureSettings& x) { x.brightness = 20; x.contrast = 10; },
        [](PictureSettings& x) { x.sharpen = 1; },
        [](PictureSettings& x) { x.quality = 10; },
        [](PictureSettings& x) { x.resizeMode = ResizeMode::LargeFit; },
        [](PictureSettings& x) { x.samplingMode = SamplingMode::BSpline; },
        [](PictureSettings& x) { x.rotate = 1; },
        [](PictureSettings& x) { x.cropRect = {20, 10, 200, 150}; },
        [](PictureSettings& x) { x.gamma = 0; x.samplingMode = SamplingMode::Nearest; },
    };
    PreviewCache cache;
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i](s);
      const Preview kept = cache.make(path, s);
      const Preview fresh = MakePreviewUncached(path, s);
      QVERIFY(kept.loaded && fresh.loaded);
      QVERIFY2(kept.target == fresh.target, qPrintable(QString("step %1").arg(i)));
      QCOMPARE(kept.source, fresh.source);
      QCOMPARE(kept.sourceTopLeft, fresh.sourceTopLeft);
      QCOMPARE(kept.targetWidth, fresh.targetWidth);
      QCOMPARE(kept.targetHeight, fresh.targetHeight);
    }
    // A palette picture is widened as the conversion widens it.
    const std::string palette = std::string(CARTFOLIO_SOURCE_DIR) + "/examples/palette.bmp";  // 320x200, 8 bits
    for (const ResizeMode mode : {ResizeMode::ScreenFill, ResizeMode::ScreenFit}) {
      PictureSettings shrunk;
      shrunk.resizeMode = mode;
      shrunk.rotate = mode == ResizeMode::ScreenFit;
      QVERIFY(cache.make(palette, shrunk).target == MakePreviewUncached(palette, shrunk).target);
    }
    QTest::qWait(20);  // a modification time the file system can tell apart
    fixtures::WriteJpeg(path, 500, 900);
    const Preview changed = cache.make(path, s);
    QCOMPARE(changed.sourceWidth, 500);
    QVERIFY(changed.target == MakePreviewUncached(path, s).target);
  }

 private:
  static const std::vector<HandlerCase>& Cases() {
    static const std::vector<HandlerCase> kCases = {
        {"quality typed", [](Panel& p) { p.Type("edit1018Quality", QStringLiteral("40")); },
         [](const PictureSettings& s) { return s.quality == 40; }, true, true, true},
        {"gamma typed", [](Panel& p) { p.Type("edit1028Gamma", QStringLiteral("7")); },
         [](const PictureSettings& s) { return s.gamma == 7; }, true, true, true},
        {"brightness typed", [](Panel& p) { p.Type("edit1031Brightness", QStringLiteral("9")); },
         [](const PictureSettings& s) { return s.brightness == 9; }, true, true, true},
        {"contrast typed", [](Panel& p) { p.Type("edit1032Contrast", QStringLiteral("11")); },
         [](const PictureSettings& s) { return s.contrast == 11; }, true, true, true},
        {"rotate clicked", [](Panel& p) { p.Find<QCheckBox>("check1024Rotate")->click(); },
         [](const PictureSettings& s) { return s.rotate == 1; }, true, true, true},
        {"sharpen clicked", [](Panel& p) { p.Find<QCheckBox>("check1036Sharpen")->click(); },
         [](const PictureSettings& s) { return s.sharpen == 1; }, true, true, true},
        {"rotate toggled by a screen reader",
         [](Panel& p) { ToggleAsAScreenReader(p.Find<QCheckBox>("check1024Rotate")); },
         [](const PictureSettings& s) { return s.rotate == 1; }, true, true, true},
        {"sharpen toggled by a screen reader",
         [](Panel& p) { ToggleAsAScreenReader(p.Find<QCheckBox>("check1036Sharpen")); },
         [](const PictureSettings& s) { return s.sharpen == 1; }, true, true, true},
        {"resize mode chosen", [](Panel& p) { p.Find<QComboBox>("combo1014Resize")->setCurrentIndex(5); },
         [](const PictureSettings& s) { return s.resizeMode == ResizeMode::LargeFill; }, true, true, true},
        {"sampling mode chosen", [](Panel& p) { p.Find<QComboBox>("combo1015Sampling")->setCurrentIndex(2); },
         [](const PictureSettings& s) { return s.samplingMode == SamplingMode::BSpline; }, true, true, true},
        {"manual adjust switched on", [](Panel& p) { p.Find<QCheckBox>("check1034ManualAdjust")->click(); },
         [](const PictureSettings& s) { return s.cropRect == kCropSwitchedOn; }, false, false, false},
        {"manual adjust switched on by a screen reader",
         [](Panel& p) { ToggleAsAScreenReader(p.Find<QCheckBox>("check1034ManualAdjust")); },
         [](const PictureSettings& s) { return s.cropRect == kCropSwitchedOn; }, false, false, false},
        {"manual adjust switched off",
         [](Panel& p) {
           p.Find<QCheckBox>("check1034ManualAdjust")->click();
           QTRY_VERIFY_WITH_TIMEOUT(p.window.queue().idle(), 30000);
           p.Find<QCheckBox>("check1034ManualAdjust")->click();
         },
         [](const PictureSettings& s) { return s.cropRect == kCropOff; }, true, false, true},
    };
    return kCases;
  }
};

}  // namespace cartfolio::app

// Supplies main() with the QApplication that the window needs. The .moc include after it belongs
// to the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(cartfolio::app::SettingsPanelTest)
#include "settings_panel_test.moc"
