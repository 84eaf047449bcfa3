// The main window as a user drives it, on the offscreen platform with the
// window's own (Chinese) texts: adding and inserting pictures, deleting and
// moving them, the row limit, commands refused while a long one runs, the
// queue's summary, the option dialogs' results, list files through the
// window, and builds: the same bytes as the command-line program, and a
// stopped build leaving the folder as it was.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/main_dlg.h"
#include "front/status_texts.h"
#include "front/words.h"
#include "lists/size_figures.h"
#include "tests/app/temporary_settings.h"
#include "tests/app/window_fixture.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

namespace {

// Builds the expected status text from the same word table and function the program uses, so a
// check compares whole texts and not a copy typed in here.
std::string Ready(size_t rows) { return ReadyText(SourceWords(), rows); }

// An enhanced metafile's first record: recognised, and not read.
std::vector<uint8_t> EmfHeader() {
  // All other bytes stay zero. The record's length at offset 4 is a little-endian 32-bit number,
  // so 88 fits in its low byte. The signature at offset 40 is what tells this file from any other
  // that begins with a 1.
  std::vector<uint8_t> bytes(88, 0);
  bytes[0] = 1;  // EMR_HEADER
  bytes[4] = 88;
  const uint8_t signature[] = {' ', 'E', 'M', 'F'};
  std::copy(std::begin(signature), std::end(signature), bytes.begin() + 40);
  return bytes;
}

// The headers of a 24-bit bitmap of `width` x `height` pixels, and no pixels.
std::vector<uint8_t> BmpHeader(uint32_t width, uint32_t height) {
  // 54 bytes are the 14-byte file header and the 40-byte info header. The pixel offset written at
  // 10 is 54 too, so the pixels would start just where the file ends.
  std::vector<uint8_t> bytes(54, 0);
  const auto put32 = [&bytes](size_t at, uint32_t v) {
    // Low byte first, as the format wants: 40000 is 0x9C40 and becomes 40 9C 00 00. The 16-bit
    // fields set below hold small values, so their low byte is enough.
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  bytes[26] = 1;   // planes
  bytes[28] = 24;  // bits a pixel
  return bytes;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  using Fixture = WindowFixture;

 private slots:
  // The text is read twice, from the window and from the widget that shows it, so the two cannot
  // drift apart.
  void startsEmptyAndReady() {
    Fixture f;
    QCOMPARE(f.window.statusText(), Q(Ready(0)));
    QCOMPARE(f.window.findChild<QLineEdit*>("edit1025Status")->text(), Q(Ready(0)));
    QCOMPARE(f.AddButtonText(), Q(SourceWords().addButton));
    QVERIFY(!f.window.busy());
    QVERIFY(f.window.queue().idle());
  }

  void addsPicturesSizesThemAndWritesTheSummary() {
    Fixture f;
    const std::vector<QString> pictures = f.Pictures(3);
    // The spy has to be connected before the add, as a signal sent earlier is not recorded. One
    // count for three pictures shows that the batch is one long command.
    QSignalSpy ended(&f.window, &CMainDlg::longCommandEnded);
    f.Add(pictures);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(f.window.model().list().size(), size_t{3});
    QCOMPARE(f.window.selectionMark(), std::optional<size_t>(2));
    const PictureList& list = f.window.model().list();
    // The portrait JPEG is turned by the start defaults; the 224x160 one goes in as it is.
    QCOMPARE(list.at(1).settings.rotate, 1);
    QVERIFY(list.at(2).storeUnchanged);
    f.WaitForSummary();
    for (const PictureEntry& e : list.entries()) {
      QCOMPARE(e.sizeState, SizeState::Measured);
      // The size is measured afresh from the entry, outside the window, and must match what the
      // row holds.
      QCOMPARE(e.romSize, *MeasurePicture(e));
    }
    QCOMPARE(f.window.statusText(), Q(SummaryText(SourceWords(), Summarize(list.entries()))));
  }

  // With sizing on, each picture is decoded once as it is added: that
  // decode gives its row the size and the thumbnail, so the rows come in
  // sized and the queue only writes the summary. A list opens the same way.
  void addingSizesEachPictureFromItsOneDecodeWithItsThumbnail() {
    // Sizes and thumbnails are checked before the wait for the summary. After that wait the queue
    // could have filled them in, and the test would no longer show that the add itself did.
    Fixture f;
    // A landscape photo stored turned: its thumbnail stands upright.
    fixtures::WriteJpeg(f.dir / "turned.jpg", 400, 300);
    // Orientation 6 asks for a quarter turn clockwise, so the stored 400x300 shows as 300x400. The
    // file is read back and written over itself with the tag added.
    fixtures::WriteBytes(f.dir / "turned.jpg",
                         fixtures::WithExifOrientation(fixtures::ReadBytes(f.dir / "turned.jpg"), 6));
    std::vector<QString> pictures = f.Pictures(3);
    pictures.push_back(Q(f.dir / "turned.jpg"));
    f.Add(pictures);
    // Used for the window that added the pictures and for the one that opens the saved list. A
    // failing QCOMPARE here marks the test as failed but leaves only the lambda.
    const auto sizedWithThumbnails = [](const CMainDlg& window) {
      const PictureListModel& model = window.model();
      for (const PictureEntry& e : model.list().entries()) {
        QCOMPARE(e.sizeState, SizeState::Measured);
        QCOMPARE(e.romSize, *MeasurePicture(e));
        QVERIFY(model.thumbnails().has(e.id));
      }
    };
    sizedWithThumbnails(f.window);
    // Row 3 is turned.jpg, put after the three pictures of the fixture.
    const QImage turned = f.window.model().data(f.window.model().index(3, 0), Qt::DecorationRole).value<QImage>();
    // The picture stands in the middle of its room, taller than wide.
    QRect drawn;
    // Finds the box around the pixels that are not fully transparent. `drawn` starts as a null
    // rectangle, and uniting that with a pixel's 1x1 rectangle gives the pixel's own, so the box
    // holds painted pixels only.
    for (int y = 0; y < turned.height(); ++y) {
      for (int x = 0; x < turned.width(); ++x) {
        if (qAlpha(turned.pixel(x, y)) != 0) drawn |= QRect(x, y, 1, 1);
      }
    }
    QVERIFY(drawn.height() > drawn.width());
    QCOMPARE(drawn.center().x(), turned.rect().center().x());
    // A bound on what one row keeps in memory: at four bytes a pixel, 8 KiB is 2048 pixels, or
    // 64x32.
    QVERIFY(turned.sizeInBytes() <= 8 * 1024);
    f.WaitForSummary();
    QCOMPARE(f.window.statusText(),
             Q(SummaryText(SourceWords(), Summarize(f.window.model().list().entries()))));

    // The second window reads the same pictures out of the first one's folder, so `f` must still
    // be there while `g` opens the list.
    f.answers.listToSave = Q(f.dir / "album.sld");
    f.window.SavePictureList();
    Fixture g;
    g.Open(f.dir / "album.sld");
    sizedWithThumbnails(g.window);
  }

  // With sizing off, adding reads the headers alone; a row's thumbnail is
  // made in the background once the list shows the row.
  void withSizingOffThumbnailsFollowAsRowsAreShown() {
    Fixture f;
    // The box starts ticked, so one click turns sizing off. This has to come before the add, which
    // would otherwise size the rows.
    f.window.findChild<QCheckBox*>("check1029PreviewInfo")->click();
    f.Add(f.Pictures(2));
    const PictureListModel& model = f.window.model();
    const RowId first = model.list().at(0).id;
    QCOMPARE(model.list().at(0).sizeState, SizeState::NotMeasured);
    // Until it comes, the row keeps the thumbnail's room.
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).value<QImage>().isNull());
    // Polled, because the thumbnail comes from background work at no fixed moment. The size state
    // is looked at again afterwards: making a thumbnail must not count as measuring.
    QTRY_VERIFY_WITH_TIMEOUT(model.thumbnails().has(first), 10000);
    QCOMPARE(model.list().at(0).sizeState, SizeState::NotMeasured);
  }

  // Each file that is not taken is named, with its reason, in one message
  // when the batch ends, and the status line counts them.
  void everyFileNotTakenIsNamedWithItsReason_data() {
    QTest::addColumn<bool>("dropped");
    QTest::newRow("chosen in the dialog") << false;
    QTest::newRow("dropped") << true;
  }
  void everyFileNotTakenIsNamedWithItsReason() {
    QFETCH(bool, dropped);
    Fixture f;
    std::vector<QString> pictures = f.Pictures(2);
    const struct {
      const char* name;
      std::vector<uint8_t> bytes;  // none: no such file
      const char* reason;
    } refused[] = {
        {"broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, "不是图片, 或图片已损坏"},
        {"notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'}, "不是图片, 或图片已损坏"},
        {"missing.png", {}, "无法读取"},
        {"drawing.emf", EmfHeader(), "不支持的图片格式"},
        {"huge.bmp", BmpHeader(40000, 40000), "太大"},
    };
    for (const auto& r : refused) {
      if (!r.bytes.empty()) fixtures::WriteBytes(f.dir / r.name, r.bytes);
      pictures.insert(pictures.begin() + 1, Q(f.dir / r.name));
    }
    if (dropped) {
      f.window.DropPictures(pictures);
      f.WaitForLongCommand();
    } else {
      f.Add(pictures);
    }
    QCOMPARE(f.Paths(), (std::vector<std::string>{f.dir / "p0.png", f.dir / "p1.jpg"}));
    QVERIFY2(f.ReportThenSummary(QStringLiteral("已添加 2 幅图片 (共 7 个文件); 略过 5 个")),
             qPrintable(f.window.statusText()));
    QCOMPARE(f.answers.messages.size(), size_t{1});
    for (const auto& r : refused) {
      QVERIFY2(f.answers.messages[0].contains(QStringLiteral("%1: %2").arg(r.name, QString::fromUtf8(r.reason))),
               qPrintable(f.answers.messages[0]));
      QVERIFY(f.answers.details[0].contains(Q(f.dir / r.name)));
    }
  }

  void filesPastTheRowLimitAreNamedToo() {
    Fixture f;
    f.Open(f.ListOf(static_cast<int>(kMaxListRows) - 1));
    f.window.DropPictures(f.Pictures(3));
    f.WaitForLongCommand();
    QCOMPARE(f.window.model().list().size(), kMaxListRows);
    QVERIFY2(f.ReportThenSummary(QStringLiteral("已添加 1 幅图片 (共 3 个文件); 略过 2 个")),
             qPrintable(f.window.statusText()));
    QVERIFY(f.answers.messages.back().contains(QStringLiteral("p1.jpg: 列表已满")));
    QVERIFY(f.answers.messages.back().contains(QStringLiteral("p2.jpg: 列表已满")));
  }

  void aListsRowsThatDoNotLoadAreNamedWhenItOpens() {
    Fixture f;
    const std::string picture = f.dir / "small.png";
    fixtures::WritePng(picture, 32, 16);
    std::ofstream(f.dir / "two.sld", std::ios::binary)
        << "2\n0\n0\n0\n85\n0\n2\nTWO\n1\n0\n"
        << picture << "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n"
        << (f.dir / "gone.png") << "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
    f.Open(f.dir / "two.sld");
    QCOMPARE(f.window.model().list().size(), size_t{1});
    QVERIFY2(f.ReportThenSummary(QStringLiteral("已添加 1 幅图片 (共 2 个文件); 略过 1 个")),
             qPrintable(f.window.statusText()));
    QCOMPARE(f.answers.messages.size(), size_t{1});
    QVERIFY(f.answers.messages[0].contains(QStringLiteral("gone.png: 无法读取")));
  }

  // A list longer than the window holds opens its first rows and says
  // that the rest were not read, in a message and in the status line.
  void aListPastTheRowLimitSaysTheRestWereNotRead() {
    Fixture f;
    f.Open(f.ListOf(static_cast<int>(kMaxListRows) + 2));
    QCOMPARE(f.window.model().list().size(), kMaxListRows);
    const QString said = QStringLiteral("列表最多 %1 幅图片, 其余的没有读取.").arg(kMaxListRows);
    QCOMPARE(f.answers.messages, std::vector<QString>{said});
    QVERIFY2(f.ReportThenSummary(said), qPrintable(f.window.statusText()));
  }

  // An empty choice stands for a cancelled dialog. The summary is awaited first, so that the ready
  // text seen afterwards can only come from the cancelled command.
  void aCancelledAddDialogChangesNothingButTheStatusLine() {
    Fixture f;
    f.Add(f.Pictures(1));
    f.WaitForSummary();
    f.Add({});
    QCOMPARE(f.window.model().list().size(), size_t{1});
    QCOMPARE(f.window.statusText(), Q(Ready(1)));
    QVERIFY(f.window.queue().idle());  // the summary comes back only after a command wakes the queue
  }

  void insertsABatchAfterTheClickedRow() {
    Fixture f;
    f.Add(f.Pictures(3));
    // Clicking a row turns insert mode on, and the next batch goes in behind that row. Setting the
    // selection mark alone is what other tests use when they want no insert mode.
    f.Click(0);
    QCOMPARE(f.AddButtonText(), Q(SourceWords().insertButton));
    QVERIFY(f.window.insertMode());
    f.Add(f.Pictures(2, "new"));
    QCOMPARE(f.Paths(), (std::vector<std::string>{f.dir / "p0.png", f.dir / "new0.png", f.dir / "new1.jpg",
                                                  f.dir / "p1.jpg", f.dir / "p2.jpg"}));
    // Afterwards the mark is on the list's last row, 4 of 0 to 4, and not on the last inserted
    // picture, which is row 2. Insert mode lasts for one batch.
    QCOMPARE(f.window.selectionMark(), std::optional<size_t>(4));
    QCOMPARE(f.AddButtonText(), Q(SourceWords().addButton));
    QVERIFY(!f.window.insertMode());
  }

  // Three rows go one by one: p0 by the command after a click, p2 by the Delete key on the list,
  // then p1. The button text is checked again after the last, since an empty list has no row to
  // insert after.
  void deletesAtTheSelectionMarkByButtonAndKey() {
    Fixture f;
    f.Add(f.Pictures(3));
    f.WaitForSummary();
    f.Click(0);
    f.window.DeletePicture();
    QCOMPARE(f.Paths(), (std::vector<std::string>{f.dir / "p1.jpg", f.dir / "p2.jpg"}));
    QCOMPARE(f.window.statusText(), Q(Ready(2)));
    QVERIFY(!f.window.queue().idle());  // the summary is written anew
    f.window.setSelectionMark(1);
    f.List()->setFocus();
    QTest::keyClick(f.List(), Qt::Key_Delete);
    QCOMPARE(f.Paths(), (std::vector<std::string>{f.dir / "p1.jpg"}));
    QCOMPARE(f.AddButtonText(), Q(SourceWords().addButton));
    f.window.setSelectionMark(0);
    f.window.DeletePicture();
    QVERIFY(f.window.model().list().empty());
    QCOMPARE(f.AddButtonText(), Q(SourceWords().addButton));
    QVERIFY(!f.window.insertMode());
  }

  void movesCarryAPictureWithItsSettingsAndSize() {
    Fixture f;
    f.Add(f.Pictures(3));
    f.window.setSelectionMark(0);
    f.WaitForSummary();
    // A copy, not a reference, because the moves below change the list under it. The row is then
    // followed by its id.
    const PictureEntry first = f.window.model().list().at(0);
    const QString summary = f.window.statusText();
    f.window.MoveUp();  // the first row stays
    QCOMPARE(f.window.model().list().at(0).id, first.id);
    f.window.MoveDown();
    f.window.MoveDown();
    QCOMPARE(f.window.model().list().at(2).id, first.id);
    QCOMPARE(f.window.model().list().at(2).romSize, first.romSize);
    QCOMPARE(f.window.selectionMark(), std::optional<size_t>(2));
    f.window.MoveDown();  // the last row stays
    QCOMPARE(f.window.model().list().at(2).id, first.id);
    // Changing the order leaves the totals alone, so a move must not wake the queue or touch the
    // summary. This only tells something because the queue was idle before the moves.
    QVERIFY(f.window.queue().idle());
    QCOMPARE(f.window.statusText(), summary);
  }

  void clearEmptiesTheListAndSaysSo() {
    Fixture f;
    f.Add(f.Pictures(2));
    // The click puts the window in insert mode first, so the check on the button shows that
    // clearing also ends it.
    f.Click(0);
    f.window.ClearList();
    QVERIFY(f.window.model().list().empty());
    QCOMPARE(f.window.statusText(), Q(SourceWords().listCleared));
    QCOMPARE(f.AddButtonText(), Q(SourceWords().addButton));
  }

  // The same limit as for a drop, reached through the dialog: with one place left, the first of
  // three pictures is taken.
  void addingStopsAtTheRowLimit() {
    Fixture f;
    f.Open(f.ListOf(static_cast<int>(kMaxListRows) - 1));
    QCOMPARE(f.window.model().list().size(), kMaxListRows - 1);
    f.Add(f.Pictures(3));
    QCOMPARE(f.window.model().list().size(), kMaxListRows);
    QCOMPARE(f.window.model().list().at(kMaxListRows - 1).path, f.dir / "p0.png");
  }

  // The batch is cut to the free places before its files are read. Five files come for three
  // places, so p2 and p3 are out from the start and are not called in when missing.png fails. That
  // leaves one place empty: the limit less 3, plus 2.
  void aDropTakesOnlyWhatFitsAndAFailingFileIsNotReplaced() {
    Fixture f;
    f.Open(f.ListOf(static_cast<int>(kMaxListRows) - 3));
    std::vector<QString> dropped = f.Pictures(4);
    dropped.insert(dropped.begin(), Q(f.dir / "missing.png"));
    f.window.DropPictures(dropped);
    f.WaitForLongCommand();
    // Three places: the missing file takes one, p0 and p1 the others.
    QCOMPARE(f.window.model().list().size(), kMaxListRows - 1);
    QCOMPARE(f.window.model().list().at(kMaxListRows - 2).path, f.dir / "p1.jpg");
  }

  void commandsAreRefusedWhileAListLoads() {
    Fixture f;
    f.Add(f.Pictures(2));
    // The queue has to be done first. Otherwise its summary could replace the reading text that is
    // compared below.
    f.WaitForSummary();
    const std::vector<std::string> before = f.Paths();
    f.answers.listToOpen = Q(f.ListOf(12));
    QSignalSpy shown(&f.window, &CMainDlg::statusShown);
    f.window.LoadPictureList();
    // The load's result can only arrive through the event loop: until then it runs.
    QVERIFY(f.window.busy());
    QCOMPARE(f.window.statusText(), Q(SourceWords().readingList));
    // Counted after the load has asked for its own file. A command that got past the refusal would
    // ask for something, show a message or change the rows, and each of these is checked below.
    const int asked = f.answers.asked;
    // Gives the delete and the move a row to work on, so that they are refused for the running
    // load and not for want of a row.
    f.window.setSelectionMark(0);
    f.window.DeletePicture();
    f.window.ClearList();
    f.window.MoveDown();
    f.window.AddPictures();
    f.window.DropPictures(f.Pictures(1, "dropped"));
    f.window.BuildRom();
    f.window.SavePictureList();
    f.window.EditDefaultSettings();
    f.window.EditRomOptions();
    f.window.LoadPictureList();
    QCOMPARE(f.answers.asked, asked);
    QVERIFY(f.answers.messages.empty());
    QCOMPARE(f.Paths(), before);
    QCOMPARE(f.window.statusText(), Q(SourceWords().readingList));
    f.WaitForLongCommand();
    QCOMPARE(f.window.model().list().size(), size_t{12});
    QCOMPARE(f.window.romOptions().title, std::string("MANY"));
    QVERIFY(f.SaidThenSummary(shown, Q(Ready(12))));
    f.WaitForSummary();
  }

  void escapeStopsALoadAndTheListStaysAsItWas() {
    Fixture f;
    f.Add(f.Pictures(1));
    // The 400 rows give the load enough work to be stopped in the middle. The key is sent before
    // the test waits, so it arrives while the load is still the running command.
    f.answers.listToOpen = Q(f.ListOf(400));
    f.window.LoadPictureList();
    QTest::keyClick(&f.window, Qt::Key_Escape);
    f.WaitForLongCommand();
    QCOMPARE(f.Paths(), (std::vector<std::string>{f.dir / "p0.png"}));
    // Stopping is the user's wish, not a failure, so no message may appear.
    QVERIFY(f.answers.messages.empty());
  }

  // Clicked, or toggled as a screen reader toggles it (without a click).
  void previewInfoSwitchHoldsTheQueue_data() {
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("clicked") << false;
    QTest::newRow("toggled by a screen reader") << true;
  }
  void previewInfoSwitchHoldsTheQueue() {
    QFETCH(bool, screenReader);
    Fixture f;
    auto* box = f.window.findChild<QCheckBox*>("check1029PreviewInfo");
    const auto turnOver = [box, screenReader] {
      if (!screenReader) {
        box->click();
        return;
      }
      QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(
          QAccessibleActionInterface::toggleAction());
    };
    turnOver();
    f.Add(f.Pictures(2));
    QTest::qWait(500);
    QCOMPARE(f.window.model().list().at(0).sizeState, SizeState::NotMeasured);
    QCOMPARE(f.window.statusText(), Q(Ready(2)));
    turnOver();
    f.WaitForSummary();
    QCOMPARE(f.window.model().list().at(1).sizeState, SizeState::Measured);
  }

  void optionDialogsResultsReachTheWindow() {
    Fixture f;
    f.Add(f.Pictures(2));
    // Copied before the dialog, to show that new defaults apply to pictures added later and not to
    // rows already in the list.
    const PictureSettings before = f.window.model().list().at(0).settings;
    DefaultSettings defaults;
    defaults.quality = 40;
    defaults.rotate = 0;
    f.answers.defaults = defaults;
    f.window.EditDefaultSettings();
    QCOMPARE(f.window.defaults(), defaults);
    QCOMPARE(f.window.model().list().at(0).settings, before);  // pictures already there keep theirs
    f.Add(f.Pictures(2, "later"));
    // Row 3 is the second of the later pair, a portrait JPEG like row 1, which the start defaults
    // turned.
    QCOMPARE(f.window.model().list().at(3).settings.quality, 40u);
    QCOMPARE(f.window.model().list().at(3).settings.rotate, 0);  // a portrait, not turned now

    RomOptions options;
    options.title = "MY-ALBUM 2024!";
    options.passwordEnabled = true;
    options.password = "ABC123";
    f.answers.romOptions = options;
    f.window.EditRomOptions();
    // The window does not take the title as typed: the hyphen becomes a space, and the text is cut
    // to 12 characters, so "MY-ALBUM 2024!" loses its last two.
    QCOMPARE(f.window.romOptions().title, std::string("MY ALBUM 202"));
    QVERIFY(f.window.romOptions().passwordEnabled);
    QCOMPARE(f.window.romOptions().password, std::string("ABC123"));
    f.answers.romOptions.reset();  // cancelled: nothing changes
    f.window.EditRomOptions();
    QCOMPARE(f.window.romOptions().title, std::string("MY ALBUM 202"));
  }

  void aSavedListOpensAsItWasSaved() {
    Fixture f;
    f.Add(f.Pictures(3));
    RomOptions options;
    options.title = "TRIP";
    f.answers.romOptions = options;
    f.window.EditRomOptions();
    // Changed after the pictures were added, so the rows' own settings and the list's defaults
    // differ. The file has to carry both, and the second window has to keep them apart.
    DefaultSettings defaults;
    defaults.gamma = 7;
    f.answers.defaults = defaults;
    f.window.EditDefaultSettings();
    f.answers.listToSave = Q(f.dir / "album");  // ".sld" is added
    f.window.SavePictureList();
    QCOMPARE(f.answers.messages, std::vector<QString>{Q(SourceWords().listSaved) + '\n' + Q(f.dir / "album.sld")});
    // The rows are copied out so that they can be compared one by one with those of the second
    // window.
    const std::vector<PictureEntry> saved(f.window.model().list().entries().begin(),
                                          f.window.model().list().entries().end());

    Fixture g;
    g.Open(f.dir / "album.sld");
    QCOMPARE(g.window.model().list().size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
      QCOMPARE(g.window.model().list().at(i).path, saved[i].path);
      QCOMPARE(g.window.model().list().at(i).settings, saved[i].settings);
      QCOMPARE(g.window.model().list().at(i).target, saved[i].target);
    }
    QCOMPARE(g.window.defaults(), defaults);
    QCOMPARE(g.window.romOptions().title, std::string("TRIP"));
    QCOMPARE(g.window.selectionMark(), std::optional<size_t>(2));
    g.WaitForSummary();
  }

  // One file exists but is no list, the other does not exist. Each gives one message, and neither
  // may clear the two rows before the failure is known.
  void aListFileThatCannotBeReadLeavesTheListAsItWas() {
    Fixture f;
    f.Add(f.Pictures(2));
    fixtures::WriteBytes(f.dir / "notalist.sld", {'h', 'e', 'l', 'l', 'o'});
    f.Open(f.dir / "notalist.sld");
    f.Open(f.dir / "absent.sld");
    QCOMPARE(f.window.model().list().size(), size_t{2});
    QCOMPARE(f.answers.messages.size(), size_t{2});
    for (const QString& message : f.answers.messages) QVERIFY(message.contains(QStringLiteral("列表保持不变")));
    QVERIFY(f.answers.messages[1].contains(Q(f.dir / "absent.sld")));
    // The status line says it too, until the next thing happens.
    QCOMPARE(f.window.statusText(), QStringLiteral("无法打开图片列表, 列表保持不变。"));
  }

  // A list that is a pipe nobody writes to is refused at once, naming it:
  // read, it would hold the opening past Stop and past the window's end.
  void aListThatIsAPipeIsRefusedWithoutWaitingForAWriter() {
    Fixture f;
    f.Add(f.Pictures(2));
    const std::string fifo = f.dir / "pipe.sld";
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    f.answers.listToOpen = Q(fifo);
    f.window.LoadPictureList();
    const bool answered = QTest::qWaitFor([&] { return !f.window.busy(); }, 5000);
    // Should it wait all the same, a writer that comes and goes lets the
    // read end, so that the fixture can close the window.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    QVERIFY(answered);
    QCOMPARE(f.window.model().list().size(), size_t{2});
    QCOMPARE(f.answers.messages.size(), size_t{1});
    QVERIFY2(f.answers.messages[0].contains(Q(fifo + ": not a regular file")), qPrintable(f.answers.messages[0]));
  }

  void aListWhoseNumbersOrLinesDoNotAddUpLeavesTheListAsItWasAndNamesTheLine() {
    Fixture f;
    f.Add(f.Pictures(2));
    const std::string picture = f.dir / "small.png";
    fixtures::WritePng(picture, 32, 16);
    const std::string header = "0\n0\n0\n85\n0\n2\nBAD\n1\n0\n";
    const struct {
      std::string text;
      const char* line;
    } cases[] = {
        {"1\n" + header + picture + "|0|0|0|85|0|6|0|-1|0|0|0|640x480|0\n", "line 11, field 7"},
        {"3\n" + header + picture + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n", "line 1"},
    };
    for (const auto& c : cases) {
      fixtures::WriteBytes(f.dir / "bad.sld", std::vector<uint8_t>(c.text.begin(), c.text.end()));
      // The fixture is shared by both cases, so the earlier message must go before the next one is
      // counted.
      f.answers.messages.clear();
      f.answers.details.clear();
      f.Open(f.dir / "bad.sld");
      QCOMPARE(f.window.model().list().size(), size_t{2});
      QCOMPARE(f.answers.messages.size(), size_t{1});
      QVERIFY(f.answers.messages[0].contains(QStringLiteral("列表保持不变")));
      // The reason is in the message itself, not behind its details.
      QVERIFY2(f.answers.messages[0].contains(QString::fromUtf8(c.line)), qPrintable(f.answers.messages[0]));
    }
  }

  // A picture line with fewer than its fourteen fields is loaded with the
  // list's defaults for what it leaves out, and the window says so, naming
  // the line, as the command-line program does.
  void aListWithShortLinesLoadsThemAndNamesTheLines() {
    Fixture f;
    const std::string picture = f.dir / "small.png";
    fixtures::WritePng(picture, 32, 16);
    const std::string text = "3\n0\n0\n0\n70\n0\n2\nSHORT\n1\n0\n" + picture + "|0\n" + picture +
                             "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" + picture + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|\n";
    fixtures::WriteBytes(f.dir / "short.sld", std::vector<uint8_t>(text.begin(), text.end()));
    f.Open(f.dir / "short.sld");
    QCOMPARE(f.window.model().list().size(), size_t{3});
    QCOMPARE(f.window.model().list().at(0).settings.quality, 70);
    QCOMPARE(f.answers.messages.size(), size_t{1});
    const QString& message = f.answers.messages[0];
    QVERIFY2(message.contains(QStringLiteral("第 11 行只有 2 个字段 (图片行有 14 个): small.png")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("第 13 行只有 13 个字段")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("第 12 行")), qPrintable(message));
    QVERIFY2(f.answers.details[0].contains(Q(picture)), qPrintable(f.answers.details[0]));
  }

  void savingAskedBeforeTheCompletedNameReplacesAFile() {
    Fixture f;
    f.Add(f.Pictures(1));
    fixtures::WriteBytes(f.dir / "keep.sld", {'x'});
    // The name is given without its ending. The question about replacing must be put for keep.sld,
    // the file really written, and not for the typed name, which does not exist.
    f.answers.listToSave = Q(f.dir / "keep");
    f.answers.replace = false;
    f.window.SavePictureList();
    QCOMPARE(fixtures::ReadBytes(f.dir / "keep.sld"), std::vector<uint8_t>{'x'});
    QVERIFY(f.answers.messages.empty());
  }

  void aBuildWritesTheBytesTheCommandLineWrites() {
    Fixture f;
    f.Add(f.Pictures(4));
    RomOptions options;
    options.title = "SAME";
    options.passwordEnabled = true;
    options.password = "XYZ9";
    f.answers.romOptions = options;
    f.window.EditRomOptions();
    f.answers.listToSave = Q(f.dir / "album.sld");
    f.window.SavePictureList();
    f.answers.romPath = Q(f.dir / "window");
    f.window.BuildRom();
    QVERIFY(f.window.busy());
    f.WaitForLongCommand();
    // Where the ROM went, how large it is and how many pictures it holds.
    const QString ready = f.answers.messages.back();
    QVERIFY2(ready.startsWith(Q(SourceWords().romReady)), qPrintable(ready));
    QVERIFY2(ready.contains(Q(f.dir / "window.gba")), qPrintable(ready));
    QVERIFY2(ready.contains(QLocale().toString(static_cast<qulonglong>(fixtures::ReadBytes(f.dir / "window.gba").size()))),
             qPrintable(ready));
    QVERIFY2(ready.contains(QStringLiteral("4 幅图片")), qPrintable(ready));
    QCOMPARE(f.window.statusText(), QStringLiteral("ROM 已写入 ") + Q(f.dir / "window.gba"));
    // The album built is the one the console preview then plays.
    QCOMPARE(f.answers.played, std::vector<std::string>{f.dir / "window.gba"});

    // "试玩" plays any ROM image the user picks, and nothing when none is.
    f.window.playRom();
    QCOMPARE(f.answers.played.size(), size_t{1});
    f.answers.romToPlay = Q(f.dir / "other.gba");
    f.window.findChild<QAction*>(QStringLiteral("actionPlay"))->trigger();
    QCOMPARE(f.answers.played.back(), f.dir / "other.gba");

    const fixtures::CliRun cli = fixtures::RunProgram(
        CARTFOLIO_CLI, f.dir,
        {"build", "-o", f.dir / "cli.gba", "--list", f.dir / "album.sld", "--viewer", f.viewer, "--password", "XYZ9"});
    QCOMPARE(cli.code, 0);
    QVERIFY(fixtures::ReadBytes(f.dir / "window.gba") == fixtures::ReadBytes(f.dir / "cli.gba"));
  }

  void aStoppedBuildLeavesTheFolderAsItWas() {
    Fixture f;
    f.Add(f.Pictures(6));
    // The output has a folder of its own, apart from pictures and viewer. Comparing its file names
    // before and after then shows any half-written file left behind, and the old album's bytes
    // show that it was not replaced.
    fixtures::TempDir out;
    fixtures::WriteBytes(out / "album.gba", {'o', 'l', 'd'});
    const std::set<std::string> before = fixtures::FileNames(out.path());
    f.answers.romPath = Q(out / "album.gba");
    f.window.BuildRom();
    QCOMPARE(f.window.findChild<QPushButton*>("button1008Build")->text(), QStringLiteral("停止"));
    // While a build runs, the same button stops it. Its text is checked first, so that the click
    // is known to mean stop and not a second build.
    f.window.findChild<QPushButton*>("button1008Build")->click();
    f.WaitForLongCommand();
    QCOMPARE(fixtures::FileNames(out.path()), before);
    QCOMPARE(fixtures::ReadBytes(out / "album.gba"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    QVERIFY(f.answers.messages.empty());
    QCOMPARE(f.window.findChild<QPushButton*>("button1008Build")->text(), QStringLiteral("创建GBA rom.."));
    QVERIFY(f.window.statusText().endsWith(Q(Ready(6))));
  }

  void aMissingViewerIsNamedAndNothingIsWritten() {
    Fixture f;
    f.Add(f.Pictures(1));
    // Points the window at a viewer file that was not written. The message must name this path,
    // and no ROM may be left.
    f.window.setViewerPath(f.dir / "main.bin");
    f.answers.romPath = Q(f.dir / "album.gba");
    f.window.BuildRom();
    f.WaitForLongCommand();
    QCOMPARE(f.answers.messages, std::vector<QString>{Q(f.dir / "main.bin") + QStringLiteral(" not found!")});
    QVERIFY(!fixtures::FileExists(f.dir / "album.gba"));
  }

  void aPictureThatNoLongerLoadsStopsTheBuildNamingIt() {
    Fixture f;
    f.Add(f.Pictures(2));
    // Removed after it was added, so the row is still in the list with its size. The build reads
    // the picture from its file again, and has to fail as a whole and not leave it out.
    std::remove((f.dir / "p1.jpg").c_str());
    f.answers.romPath = Q(f.dir / "album.gba");
    f.window.BuildRom();
    f.WaitForLongCommand();
    QCOMPARE(f.answers.messages.size(), size_t{1});
    QVERIFY(f.answers.messages[0].contains(Q(f.dir / "p1.jpg")));
    QVERIFY(!fixtures::FileExists(f.dir / "album.gba"));
    QVERIFY(!f.window.busy());
  }

  void aboutOpensFromTheWindowsMenuAndF1() {
    Fixture f;
    f.window.show();
    QAction* about = f.window.findChild<QAction*>("actionAbout");
    QVERIFY(about != nullptr);
    QVERIFY(f.window.actions().contains(about));  // the window's context menu
    QCOMPARE(about->shortcut(), QKeySequence(Qt::Key_F1));
    QString shown;
    // Set before the trigger, which does not return while the modal dialog is open. The dialog's
    // own event loop fires the timer, which notes the title and closes the window so that the test
    // can go on.
    QTimer::singleShot(200, [&shown] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = modal->windowTitle();
        modal->close();
      }
    });
    about->trigger();
    QCOMPARE(shown, QStringLiteral("关于 Cartfolio"));
  }

  void aBuildOfAnEmptyListSaysSoAndAsksNothing() {
    Fixture f;
    f.window.BuildRom();
    // Deleting from an empty list must be silent: the message list below still holds the build's
    // message alone.
    f.window.DeletePicture();
    QCOMPARE(f.answers.asked, 0);
    QCOMPARE(f.answers.messages, std::vector<QString>{QStringLiteral("列表中没有图片, 没有创建 ROM。请先添加图片。")});
    QCOMPARE(f.window.statusText(), f.answers.messages[0]);
  }
};

}  // namespace cartfolio::app

// Supplies main(), which sets up the application object and runs the slots. The class is declared
// in a source file, so the moc output has to be included after it.
QTEST_MAIN(cartfolio::app::MainWindowTest)
#include "main_window_test.moc"
