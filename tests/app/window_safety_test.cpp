// The main window keeps in step with the user and keeps their work, on the
// offscreen platform with the window's own (Chinese) texts: the panel
// shows the current row however it moves, the crop dialog keeps its row
// across a list opened under it, long work disables what cannot run,
// unsaved changes are asked about, every kind of edit undoes and redoes,
// the menu bar's commands and keys, and what the window remembers.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>

#include "app/crop_dialog.h"
#include "app/crop_source_view.h"
#include "app/main_dlg.h"
#include "app/window_settings.h"
#include "front/status_texts.h"
#include "front/words.h"
#include "tests/app/accessible_names.h"
#include "tests/app/temporary_settings.h"
#include "tests/app/window_fixture.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

namespace {

using Fixture = WindowFixture;

// Looks the child up by object name and by type, so a widget renamed or changed to another class
// is caught here. qFatal ends the whole test program, which is why callers use the result without
// a null check.
template <typename T>
T* Find(const CMainDlg& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no %s in the window", name);
  return found;
}

// These figures are QLabels although their object names start with "edit", so they are read as
// text and compared with formatted numbers.
QString FigureText(const CMainDlg& window, const char* name) { return Find<QLabel>(window, name)->text(); }

// A window shown on the screen with three pictures of different sizes.
struct Shown : Fixture {
  // Pass 0 to start with an empty list that has no changes. A window that never appears ends the
  // program through qFatal, because a QVERIFY here would merely return from the constructor and
  // let the test carry on.
  explicit Shown(int pictures = 3) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window was not shown");
    if (pictures > 0) Add(Pictures(pictures));
  }
  // Waits until the panel shows the current row with its figures.
  bool PanelShowsCurrentRow() {
    // A single check that does no waiting itself; tests poll it with QTRY_VERIFY_WITH_TIMEOUT,
    // since the preview arrives later through the event loop.
    const std::optional<size_t> mark = window.selectionMark();
    // With no current row the panel is right when it shows no row either, so an emptied list
    // passes too.
    if (!mark) return !window.shownRow().has_value();
    const PictureEntry& row = window.model().list().at(*mark);
    // A matching id alone would not prove that the widgets were refreshed. The preview must also
    // have finished, and the width, height and quality on screen must equal those of the row in
    // the model.
    return window.shownRow() == row.id && !window.previewPending() &&
           FigureText(window, "edit1017SourceWidth") == QString::number(row.sourceWidth) &&
           FigureText(window, "edit1020SourceHeight") == QString::number(row.sourceHeight) &&
           Find<QSpinBox>(window, "edit1018Quality")->value() == static_cast<int>(row.settings.quality);
  }
};

// What a round trip of edits must bring back: the rows with their ids and
// settings, and what the list file keeps beside them.
struct ListState {
  // Rows compare by id as well as by path and settings, so an undo that added the same picture
  // again under a new id would count as a different list.
  struct Row {
    RowId id;
    std::string path;
    PictureSettings settings;
    friend bool operator==(const Row&, const Row&) = default;
  };
  std::vector<Row> rows;
  DefaultSettings defaults;
  std::string title;
  bool passwordEnabled;
  std::string password;
  friend bool operator==(const ListState&, const ListState&) = default;
};

// Copies everything by value, so a snapshot stays as it was while the window is edited further.
// The current row and the measured sizes are left out and so take no part in the comparison.
ListState StateOf(const CMainDlg& window) {
  ListState state;
  for (const PictureEntry& e : window.model().list().entries()) state.rows.push_back({e.id, e.path, e.settings});
  state.defaults = window.defaults();
  state.title = window.romOptions().title;
  state.passwordEnabled = window.romOptions().passwordEnabled;
  state.password = window.romOptions().password;
  return state;
}

// Text for failure messages only. It prints a selection of the state, for example "[7 p1.jpg q40
// g7 crop30] " for one row, and leaves out defaults and password, so two states can differ and
// still print alike.
QString Describe(const ListState& s) {
  QString text;
  for (const ListState::Row& r : s.rows) {
    text += QStringLiteral("[%1 %2 q%3 g%4 crop%5] ")
                .arg(r.id)
                .arg(Q(r.path).section(QLatin1Char('/'), -1))
                .arg(r.settings.quality)
                .arg(r.settings.gamma)
                .arg(r.settings.cropRect.left);
  }
  return text + Q(s.title);
}

// Drags the crop dialog's left line to x 30 and presses OK, once the
// dialog is up; `meanwhile` runs first, with the dialog open.
void CropWhenTheDialogOpens(std::function<void()> meanwhile = {}) {
  // Call this before the click that opens the dialog: that click does not return until the modal
  // dialog closes, so the timer has to fire inside the dialog's own event loop. The function is
  // captured by value because this call has long returned by then; what the function itself refers
  // to must outlive the click.
  QTimer::singleShot(100, [meanwhile] {
    // The cast gives null both when no modal widget is up and when the one that is up is not the
    // crop dialog; either ends the program instead of leaving the test stuck in a modal loop.
    auto* dialog = qobject_cast<CCropDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) qFatal("no crop dialog");
    // Runs before the wait for the picture, so the list can change while the dialog may still be
    // reading.
    if (meanwhile) meanwhile();
    // The dialog reads its picture in the background; OK waits for it.
    if (!QTest::qWaitFor([dialog] { return dialog->loaded(); }, 30000)) qFatal("the crop dialog read no picture");
    // The left line dragged from 0 to 30.
    CropSourceView& view = *dialog->sourceView();
    // Positions are given in the view's own units and converted by pointOfUnit, so the drag does
    // not depend on how large the picture is drawn. The held buttons follow Qt's convention: the
    // press includes the left button, the move names no button but holds the left one, and the
    // release holds none.
    const auto send = [&view](QEvent::Type type, QPoint unit, Qt::MouseButton button, Qt::MouseButtons held) {
      const QPointF at(view.pointOfUnit(unit));
      QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(0, 80), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(30, 80), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(30, 80), Qt::LeftButton, Qt::NoButton);
    // Closes the dialog, after which the click that opened it returns and the test can look at the
    // result at once.
    dialog->findChild<QPushButton*>("button1Ok")->click();
  });
}

// The window's commands and controls as the user reaches them.
const char* const kLongCommandButtons[] = {"button1001Add", "button1012OpenList", "button1008Build"};
// Buttons that start no long command and so must be disabled whichever one is running.
const char* const kOtherButtons[] = {"button1002Delete", "button1003Clear", "button1004JpegOptions",
                                     "button1030RomOptions", "button1026Up", "button1027Down", "button1013SaveList"};
// The menu actions of the three long commands are refused too, even for the command that is
// running; just its button stays usable, as the stop button.
const char* const kRefusedWhileBusy[] = {"actionAddPictures", "actionOpenList", "actionSaveList", "actionSaveListAs",
                                         "actionBuildRom", "actionUndo", "actionRedo", "actionDelete",
                                         "actionClearList", "actionMoveUp", "actionMoveDown", "actionDefaults",
                                         "actionRomSetup"};
// Enabled while long work runs. For actionStop that holds during the work alone: the test checks
// that it is disabled again afterwards.
const char* const kAlwaysThere[] = {"actionPlay", "actionAbout", "actionQuit", "actionStop"};

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data
// supplies the rows for its namesake. Tests that need a window build their own fixture, so no list
// or undo history is carried from one test to the next.
class WindowSafetyTest : public QObject {
  Q_OBJECT

 private slots:
  // --- One current row ---

  void thePanelFollowsTheCurrentRow_data() {
    // A data row carries just an index, and the test looks the case up again in the same vector,
    // which saves passing a std::function through a test column.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < FollowCases().size(); ++i) QTest::newRow(FollowCases()[i].name) << static_cast<int>(i);
  }

  void thePanelFollowsTheCurrentRow() {
    QFETCH(int, index);
    const FollowCase& c = FollowCases()[static_cast<size_t>(index)];
    Shown f(4);
    f.window.setSelectionMark(1);
    // Settles the panel on row 1 first, so that what is seen after the action is the action's
    // doing and not a late preview from the start.
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    c.act(f);
    // Needed for the cases that add, drop or open, whose rows arrive through the event loop.
    f.WaitForLongCommand();
    const std::optional<size_t> mark = f.window.selectionMark();
    // No current row is written as -1, so that one integer column covers the cleared list as well.
    QCOMPARE(mark ? static_cast<int>(*mark) : -1, c.current);
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    // The null path of the "clear" case also guards the dereference of mark, which is empty there.
    if (c.shownPath) {
      QCOMPARE(Q(f.window.model().list().at(*mark).path).section('/', -1), QString::fromUtf8(c.shownPath));
    }
  }

  void withNoCurrentRowThePanelIsDisabledAndShowsNoFigures() {
    Shown f;
    f.window.ClearList();
    QVERIFY(f.window.model().list().empty());
    QVERIFY(!f.window.shownRow());
    for (const char* figure : {"edit1017SourceWidth", "edit1020SourceHeight", "edit1022SourceBits",
                               "edit1019TargetWidth", "edit1021TargetHeight", "edit1023TargetBits"}) {
      QCOMPARE(FigureText(f.window, figure), QString());
    }
    // A spin box has a value even when disabled, so the text is checked: it must be blank, not a
    // number left over from the last picture.
    for (const char* field : {"edit1018Quality", "edit1028Gamma", "edit1031Brightness", "edit1032Contrast"}) {
      QVERIFY(!Find<QSpinBox>(f.window, field)->isEnabled());
      QCOMPARE(Find<QSpinBox>(f.window, field)->text(), QString());
    }
    for (const char* box : {"check1024Rotate", "check1036Sharpen", "check1034ManualAdjust"}) {
      QVERIFY(!Find<QCheckBox>(f.window, box)->isEnabled());
    }
    // Index -1 is Qt's "nothing selected", so no choice of the former picture remains visible.
    for (const char* combo : {"combo1014Resize", "combo1015Sampling"}) {
      QVERIFY(!Find<QComboBox>(f.window, combo)->isEnabled());
      QCOMPARE(Find<QComboBox>(f.window, combo)->currentIndex(), -1);
    }
    QVERIFY(!Find<QPushButton>(f.window, "button1033ManualAdjust")->isEnabled());
    QVERIFY(Find<QLabel>(f.window, "preview1010Source")->pixmap().isNull());
    // This box does not depend on a current row, so it stays usable with an empty list.
    QVERIFY(Find<QCheckBox>(f.window, "check1029PreviewInfo")->isEnabled());
    // Undone, the panel shows a picture again.
    f.window.undo();
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    QVERIFY(Find<QSpinBox>(f.window, "edit1018Quality")->isEnabled());
  }

  // The crop dialog is modal, but a list opened under it (from the
  // command line, a recent list) replaces every row: OK then crops no
  // picture of the new list, and says so.
  void theCropDialogKeepsItsRowWhenAListIsOpenedUnderIt_data() {
    // Both sizes include a row 0, the index being cropped. A dialog that remembered the index
    // instead of the row's id would therefore find a picture to crop, and the wrong one.
    QTest::addColumn<int>("rows");
    QTest::newRow("a shorter list") << 1;
    QTest::newRow("a longer list") << 5;
  }

  void theCropDialogKeepsItsRowWhenAListIsOpenedUnderIt() {
    QFETCH(int, rows);
    Shown f(2);
    f.window.setSelectionMark(0);
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    Find<QCheckBox>(f.window, "check1034ManualAdjust")->click();
    const std::string list = f.ListOf(rows);
    // The lambda runs while the click below is still blocked in the dialog, so the references to f
    // and list stay valid. A failed QTRY_VERIFY inside it returns from the lambda alone, not from
    // the test.
    CropWhenTheDialogOpens([&f, &list] {
      f.window.openPictureList(Q(list));
      QTRY_VERIFY_WITH_TIMEOUT(!f.window.busy(), 30000);
    });
    Find<QPushButton>(f.window, "button1033ManualAdjust")->click();
    QCOMPARE(f.window.model().list().size(), static_cast<size_t>(rows));
    for (const PictureEntry& e : f.window.model().list().entries()) QCOMPARE(e.settings.cropRect, kCropOff);
    QVERIFY2(f.window.statusText().contains(QStringLiteral("手动调整没有保存")), qPrintable(f.window.statusText()));
    // Opening the list leaves no history, and the refused crop must not push a step that would
    // apply to a row no longer there.
    QVERIFY(!f.window.undoStack().canUndo());
  }

  // Pictures added while the dialog is up do not move the crop elsewhere.
  void aCropLandsOnItsRowWhilePicturesAreAdded() {
    Shown f(2);
    f.window.setSelectionMark(0);
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    // The id is noted rather than the index, because rows are about to be inserted around it.
    const RowId cropped = *f.window.shownRow();
    Find<QCheckBox>(f.window, "check1034ManualAdjust")->click();
    const std::vector<QString> more = f.Pictures(3, "more");
    // When adding ends, the last row becomes current. By the time OK is pressed the current row is
    // thus no longer the one being cropped, and a crop applied to the current row would land on
    // the wrong picture.
    CropWhenTheDialogOpens([&f, &more] {
      f.window.DropPictures(more);
      QTRY_VERIFY_WITH_TIMEOUT(!f.window.busy(), 30000);
    });
    Find<QPushButton>(f.window, "button1033ManualAdjust")->click();
    QCOMPARE(f.window.model().list().size(), size_t{5});
    for (const PictureEntry& e : f.window.model().list().entries()) {
      // Checks both directions at once: the row with the noted id has its left edge at 30, and no
      // other row does.
      QCOMPARE(e.settings.cropRect.left == 30, e.id == cropped);
    }
  }

  // --- Long work is one state ---

  void whileLongWorkRunsWhatCannotRunIsDisabled_data() {
    // The number picks the command in the test's switch and is also the position of its button in
    // kLongCommandButtons, so the two orders must agree.
    QTest::addColumn<int>("command");
    QTest::newRow("adding") << 0;
    QTest::newRow("opening a list") << 1;
    QTest::newRow("building") << 2;
  }

  void whileLongWorkRunsWhatCannotRunIsDisabled() {
    QFETCH(int, command);
    Shown f(6);
    // Row 2 of six has neighbours on both sides, so deleting and moving either way would be
    // possible if no work were running; their being disabled then comes from the work.
    f.window.setSelectionMark(2);
    switch (command) {
      case 0:
        f.answers.pictures = f.Pictures(30, "more");
        f.window.AddPictures();
        break;
      case 1:
        f.answers.listToOpen = Q(f.ListOf(400));
        f.window.LoadPictureList();
        break;
      default:
        f.answers.romPath = Q(f.dir / "album.gba");
        f.window.BuildRom();
        break;
    }
    // The work's end can only come through the event loop: it runs.
    QVERIFY(f.window.busy());
    for (const char* name : kRefusedWhileBusy) QVERIFY2(!Find<QAction>(f.window, name)->isEnabled(), name);
    for (const char* name : kAlwaysThere) QVERIFY2(Find<QAction>(f.window, name)->isEnabled(), name);
    // Choosing a recent list would start another opening, so the whole submenu is refused.
    QVERIFY(!Find<QMenu>(f.window, "menuRecentLists")->isEnabled());
    for (const char* name : kOtherButtons) QVERIFY2(!Find<QPushButton>(f.window, name)->isEnabled(), name);
    for (int i = 0; i < 3; ++i) {
      QPushButton* button = Find<QPushButton>(f.window, kLongCommandButtons[i]);
      // Of the three long command buttons just the one that started the work stays enabled, and
      // its text turns into "stop"; the other two are disabled.
      QCOMPARE(button->isEnabled(), i == command);
      if (i == command) QCOMPARE(button->text(), QStringLiteral("停止"));
    }
    // Escape stops it, and everything comes back.
    QTest::keyClick(f.List(), Qt::Key_Escape);
    f.WaitForLongCommand();
    QVERIFY(f.window.isVisible());
    // Undo, redo and the moves are left out because they depend on the history and the current row
    // that the stopped command leaves behind, which differ between the three cases.
    for (const char* name : {"actionAddPictures", "actionOpenList", "actionSaveList", "actionBuildRom",
                             "actionDefaults", "actionRomSetup", "actionDelete", "actionClearList"}) {
      QVERIFY2(Find<QAction>(f.window, name)->isEnabled(), name);
    }
    QVERIFY(!Find<QAction>(f.window, "actionStop")->isEnabled());
    for (const char* name : kLongCommandButtons) QVERIFY2(Find<QPushButton>(f.window, name)->isEnabled(), name);
  }

  // --- Nothing lost silently ---

  void theTitleShowsTheListFileAndUnsavedChanges() {
    Shown f(0);
    // windowTitle() returns the title with Qt's [*] placeholder still in it; Qt draws an asterisk
    // there while the window is marked modified. That is why the mark is checked separately
    // through isWindowModified.
    QVERIFY(f.window.windowTitle().startsWith(QStringLiteral("未命名[*]")));
    QVERIFY(!f.window.isWindowModified());
    f.Add(f.Pictures(2));
    QVERIFY(f.window.isWindowModified());
    // Given without an extension: the title below shows that saving adds .sld.
    f.answers.listToSave = Q(f.dir / "trip");
    QVERIFY(f.window.SavePictureList());
    QVERIFY(f.window.windowTitle().startsWith(QStringLiteral("trip.sld[*]")));
    QVERIFY(!f.window.isWindowModified());
    f.window.MoveUp();
    QVERIFY(f.window.isWindowModified());
    // The change mark follows the position in the undo history, not the mere fact that something
    // was edited: one move and one undo lead back to the saved position.
    f.window.undo();  // back where it was saved
    QVERIFY(!f.window.isWindowModified());
    // Saving again writes the same file without asking for a name.
    f.window.DeletePicture();
    // The fixture counts the questions put to the user, so an unchanged count means that no file
    // dialog came up for a list that already has a name.
    const int asked = f.answers.asked;
    QVERIFY(f.window.SavePictureList());
    QCOMPARE(f.answers.asked, asked);
    QVERIFY(!f.window.isWindowModified());
  }

  void unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("choice");
    // Three actions times three answers give nine rows. The answer travels as an int and is cast
    // back in the test.
    for (const char* what : {"clear", "open", "close"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, save").arg(what))) << what << int(CMainDlg::SaveChoice::Save);
      QTest::newRow(qPrintable(QStringLiteral("%1, discard").arg(what))) << what << int(CMainDlg::SaveChoice::Discard);
      QTest::newRow(qPrintable(QStringLiteral("%1, cancel").arg(what))) << what << int(CMainDlg::SaveChoice::Cancel);
    }
  }

  void unsavedChangesAreAskedAbout() {
    QFETCH(QString, what);
    QFETCH(int, choice);
    // The three pictures just added are the unsaved change that the question is about.
    Shown f(3);
    f.answers.saveChoice = static_cast<CMainDlg::SaveChoice>(choice);
    f.answers.listToSave = Q(f.dir / "saved.sld");
    f.answers.listToOpen = Q(f.ListOf(2, "other.sld"));
    // The wait matters for "open", whose rows arrive after the call has returned. On Cancel no
    // command was started.
    const auto act = [&] {
      if (what == QLatin1String("clear")) f.window.ClearList();
      if (what == QLatin1String("open")) f.window.LoadPictureList();
      if (what == QLatin1String("close")) f.window.close();
      f.WaitForLongCommand();
    };
    act();
    QCOMPARE(f.answers.saveQuestions.size(), size_t{1});
    const bool goesOn = choice != int(CMainDlg::SaveChoice::Cancel);
    // The file must exist after Save and must not after Discard or Cancel, so a silent save fails
    // here too.
    QCOMPARE(fixtures::FileExists(f.dir / "saved.sld"), choice == int(CMainDlg::SaveChoice::Save));
    // The original three rows survive a Cancel. Otherwise clearing leaves 0, and opening leaves
    // the 2 rows of other.sld.
    if (what == QLatin1String("clear")) QCOMPARE(f.window.model().list().size(), goesOn ? size_t{0} : size_t{3});
    if (what == QLatin1String("open")) QCOMPARE(f.window.model().list().size(), goesOn ? size_t{2} : size_t{3});
    if (what == QLatin1String("close")) QCOMPARE(f.window.isVisible(), !goesOn);
    // Cancelling must not count as saving: the changes are still there and still marked.
    if (!goesOn) QVERIFY(f.window.isWindowModified());
  }

  void aSavedListIsNotAskedAbout() {
    Shown f(2);
    f.answers.listToSave = Q(f.dir / "saved.sld");
    QVERIFY(f.window.SavePictureList());
    f.answers.listToOpen = Q(f.ListOf(2, "other.sld"));
    f.window.LoadPictureList();
    f.WaitForLongCommand();
    f.window.ClearList();  // a list just opened is as saved
    // Neither opening after a save nor clearing a list just opened asks anything, since both times
    // the list equals its file.
    QVERIFY(f.answers.saveQuestions.empty());
    QVERIFY(f.window.close());
    QVERIFY(f.answers.saveQuestions.size() == 1);  // the clear was a change
  }

  void closingWhileABuildRunsStopsItFirst() {
    Shown f(6);
    // A folder of its own for the output, so that comparing its file names before and after shows
    // whatever a stopped build leaves behind.
    fixtures::TempDir out;
    const std::set<std::string> before = fixtures::FileNames(out.path());
    f.answers.romPath = Q(out / "album.gba");
    f.window.BuildRom();
    QVERIFY(f.window.busy());
    QVERIFY(f.window.close());
    // Checked right after close() with no waiting in between: closing itself has to see the build
    // to its end before it returns.
    QVERIFY(!f.window.busy());
    QCOMPARE(fixtures::FileNames(out.path()), before);
    QCOMPARE(f.answers.saveQuestions.size(), size_t{1});
  }

  void escapeNeverClosesTheWindow() {
    Shown f(1);
    // Sent to the window and to the list, because the key may arrive at either; with no long work
    // running there is nothing for it to stop.
    QTest::keyClick(&f.window, Qt::Key_Escape);
    QTest::keyClick(f.List(), Qt::Key_Escape);
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.window.model().list().size(), size_t{1});
  }

  // --- Undo and redo ---

  // Every kind of edit, undone step by step, gives back the list as it
  // was (rows, ids, settings, defaults, title); redone, the list after
  // the edits.
  void everyEditUndoesAndRedoesBackToTheSameList() {
    Shown f(3);
    f.WaitForSummary();
    const ListState start = StateOf(f.window);
    // The three starting pictures are already in the list at this index. The rounds below undo
    // down to it and no further, or they would take those pictures out as well.
    const int base = f.window.undoStack().index();

    f.window.setSelectionMark(0);  // inserting after the first row
    f.Add(f.Pictures(2, "inserted"));
    f.Add(f.Pictures(1, "added"));  // the end of adding leaves the last row current: appended
    // The rows are now p0, two inserted, p1, p2 and the added one. Deleting row 1 removes the
    // first inserted picture, which puts p1 at row 2; up, down and down again then take it through
    // row 1 and row 2 to row 3, where it stays current.
    f.window.setSelectionMark(1);
    f.window.DeletePicture();
    f.window.setSelectionMark(2);
    f.window.MoveUp();
    f.window.MoveDown();
    f.window.MoveDown();
    // The fields must show the moved row before they are set, so that the edits below go to that
    // picture.
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    // Qt signals a change only when the value differs from the old one, so these numbers have to
    // differ from the row's present settings to make an edit. They also differ from each other, so
    // mixed-up fields would show.
    Find<QSpinBox>(f.window, "edit1018Quality")->setValue(40);
    Find<QSpinBox>(f.window, "edit1028Gamma")->setValue(7);
    Find<QSpinBox>(f.window, "edit1031Brightness")->setValue(9);
    Find<QSpinBox>(f.window, "edit1032Contrast")->setValue(11);
    Find<QCheckBox>(f.window, "check1024Rotate")->click();
    Find<QCheckBox>(f.window, "check1036Sharpen")->click();
    Find<QComboBox>(f.window, "combo1014Resize")->setCurrentIndex(4);
    Find<QComboBox>(f.window, "combo1015Sampling")->setCurrentIndex(2);
    Find<QCheckBox>(f.window, "check1034ManualAdjust")->click();
    // Has to be armed before the next click, which blocks until the dialog is closed.
    CropWhenTheDialogOpens();
    Find<QPushButton>(f.window, "button1033ManualAdjust")->click();
    QCOMPARE(f.window.model().list().at(*f.window.selectionMark()).settings.cropRect.left, 30);
    f.window.setSelectionMark(0);
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    Find<QCheckBox>(f.window, "check1034ManualAdjust")->click();
    Find<QCheckBox>(f.window, "check1034ManualAdjust")->click();  // and off again
    // The fixture hands these answers back in place of the dialogs, so defaults and ROM options
    // are edited without any being opened.
    DefaultSettings defaults;
    defaults.quality = 33;
    f.answers.defaults = defaults;
    f.window.EditDefaultSettings();
    RomOptions options;
    options.title = "UNDONE";
    options.passwordEnabled = true;
    options.password = "ABC";
    f.answers.romOptions = options;
    f.window.EditRomOptions();
    // Clearing comes last, so the first undo has to bring back the whole list with its ids before
    // the earlier steps can find their rows again.
    f.window.ClearList();
    const ListState end = StateOf(f.window);
    QVERIFY(end.rows.empty());

    // The second round undoes steps that were themselves redone, which catches a redo that gives
    // rows new ids or loses part of a step.
    for (int round = 0; round < 2; ++round) {
      while (f.window.undoStack().index() > base) {
        // Triggering a disabled action does nothing, so without this check an action wrongly
        // disabled would keep the loop running for ever.
        QVERIFY(Find<QAction>(f.window, "actionUndo")->isEnabled());
        Find<QAction>(f.window, "actionUndo")->trigger();
      }
      QVERIFY2(StateOf(f.window) == start, qPrintable(Describe(StateOf(f.window)) + " / " + Describe(start)));
      QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
      while (f.window.undoStack().canRedo()) Find<QAction>(f.window, "actionRedo")->trigger();
      QVERIFY2(StateOf(f.window) == end, qPrintable(Describe(StateOf(f.window))));
    }
  }

  void undoOfADeletionBringsBackTheRowWithItsIdSettingsAndSize() {
    Shown f(3);
    f.WaitForSummary();
    f.window.setSelectionMark(1);
    const PictureEntry deleted = f.window.model().list().at(1);
    // Makes sure there is a measured size to lose; with an unmeasured row the later comparison
    // would prove nothing.
    QCOMPARE(deleted.sizeState, SizeState::Measured);
    f.window.DeletePicture();
    QCOMPARE(f.window.model().list().size(), size_t{2});
    f.window.undo();
    const PictureEntry back = f.window.model().list().at(1);
    QCOMPARE(back.id, deleted.id);
    QCOMPARE(back.settings, deleted.settings);
    // Looked at straight after undo(), with no event loop run in between, so the size has come
    // back with the row and was not measured anew.
    QCOMPARE(back.sizeState, SizeState::Measured);
    QCOMPARE(back.romSize, deleted.romSize);
    QCOMPARE(f.window.selectionMark(), std::optional<size_t>(1));
    QVERIFY2(f.window.statusText().startsWith(QStringLiteral("已撤销: 删除图片")), qPrintable(f.window.statusText()));
  }

  // Typing a number is one step per field and row; a field typed in again
  // after Enter is a new one.
  void typingInOneFieldIsOneStep() {
    Shown f(2);
    // Adding leaves the last picture current, so the fields belong to row 1, the row read
    // throughout this test.
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    const uint32_t startQuality = f.window.model().list().at(1).settings.quality;
    const int base = f.window.undoStack().index();
    auto* quality = Find<QSpinBox>(f.window, "edit1018Quality");
    auto* gamma = Find<QSpinBox>(f.window, "edit1028Gamma");
    quality->setFocus();
    quality->selectAll();
    // The two keys change the value twice, to 4 and then to 42, yet must be a single step in the
    // history.
    QTest::keyClicks(quality, "42");
    gamma->setFocus();
    gamma->selectAll();
    QTest::keyClicks(gamma, "17");
    QTest::keyClick(gamma, Qt::Key_Return);
    // Return leaves the whole text of a spin box selected, so without End the 5 would replace the
    // 17 instead of following it.
    QTest::keyClick(gamma, Qt::Key_End);
    QTest::keyClicks(gamma, "5");  // now 175, shown as 99 at once
    QCOMPARE(f.window.model().list().at(1).settings.gamma, 99u);
    // Three steps: quality 42, gamma 17, and gamma 99 after Return. The undos below take them back
    // in reverse, gamma going from 99 to 17 to 0 and then quality to its first value.
    QCOMPARE(f.window.undoStack().index(), base + 3);
    f.window.undo();
    QCOMPARE(f.window.model().list().at(1).settings.gamma, 17u);
    QCOMPARE(gamma->value(), 17);
    f.window.undo();
    QCOMPARE(f.window.model().list().at(1).settings.gamma, 0u);
    f.window.undo();
    QCOMPARE(f.window.model().list().at(1).settings.quality, startQuality);
    QCOMPARE(quality->value(), static_cast<int>(startQuality));
  }

  // --- The menu bar ---

  // Each control says what it is to a screen reader, with pictures in the
  // panel and with none.
  void everyControlOfTheWindowHasAName() {
    Shown f(2);
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    QCOMPARE(accessible_names::NamelessControls(f.window), QStringList());
    // Emptying the list disables and blanks the panel's fields, and they must keep their names in
    // that state.
    f.window.ClearList();
    QCOMPARE(accessible_names::NamelessControls(f.window), QStringList());
  }

  void theMenuBarHasTheCommandsWithTheirKeys_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("key");
    const auto row = [](const char* menu, const char* action, QKeySequence key) {
      QTest::newRow(action) << menu << action << key;
    };
    row("menuFile", "actionAddPictures", QKeySequence(Qt::CTRL | Qt::Key_I));
    row("menuFile", "actionOpenList", QKeySequence::Open);
    row("menuFile", "actionSaveList", QKeySequence::Save);
    row("menuFile", "actionSaveListAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    row("menuFile", "actionBuildRom", QKeySequence(Qt::CTRL | Qt::Key_B));
    row("menuFile", "actionPlay", QKeySequence(Qt::Key_F5));
    row("menuFile", "actionQuit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    row("menuEdit", "actionUndo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo has two keys, so it has two rows; each checks that its key is among the action's
    // shortcuts.
    row("menuEdit", "actionRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    row("menuEdit", "actionRedo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    row("menuEdit", "actionDelete", QKeySequence(Qt::Key_Delete));
    // An empty sequence means that no key is checked: such a row asks just that the action exists
    // and is in its menu.
    row("menuEdit", "actionClearList", QKeySequence());
    row("menuEdit", "actionMoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up));
    row("menuEdit", "actionMoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down));
    row("menuEdit", "actionDefaults", QKeySequence());
    row("menuEdit", "actionRomSetup", QKeySequence());
    row("menuHelp", "actionAbout", QKeySequence(Qt::Key_F1));
  }

  void theMenuBarHasTheCommandsWithTheirKeys() {
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(QKeySequence, key);
    // The window is not shown, because the menus and shortcuts are read from the objects and no
    // key is sent.
    Fixture f;
    auto* m = f.window.menuBar()->findChild<QMenu*>(menu);
    QVERIFY(m != nullptr);
    QAction* a = f.window.findChild<QAction*>(action);
    QVERIFY(a != nullptr);
    QVERIFY(m->actions().contains(a));
    if (!key.isEmpty()) QVERIFY2(a->shortcuts().contains(key), qPrintable(key.toString()));
  }

  void theKeysReachTheCommands() {
    Shown f(3);
    f.window.setSelectionMark(1);
    // The same keys mean different things in different widgets, so the list gets the focus before
    // Delete is pressed.
    f.List()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    const RowId second = f.window.model().list().at(1).id;
    QTest::keyClick(f.List(), Qt::Key_Delete);
    QCOMPARE(f.window.model().list().size(), size_t{2});
    QTest::keyClick(f.List(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.window.model().list().at(1).id, second);
    QTest::keyClick(f.List(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.window.model().list().size(), size_t{2});
    // Undoes once more so that Ctrl+Shift+Z has something to redo: the list goes from 2 rows to 3
    // and back to 2.
    QTest::keyClick(f.List(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.List(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.window.model().list().size(), size_t{2});
    // Delete in a number field deletes a digit, not the picture.
    QSpinBox* quality = Find<QSpinBox>(f.window, "edit1018Quality");
    quality->setFocus();
    // Puts the cursor in front of the first digit, so that Delete has a digit to remove.
    QTest::keyClick(quality, Qt::Key_Home);
    QTest::keyClick(quality, Qt::Key_Delete);
    QCOMPARE(f.window.model().list().size(), size_t{2});
  }

  void recentListsKeepTheLastEight() {
    Shown f(1);
    // Ten saves under ten names, list0 to list9. With room for eight, newest first, list9 leads,
    // list2 comes last, and list0 and list1 have dropped out.
    for (int i = 0; i < 10; ++i) {
      f.answers.listToSave = Q(f.dir / ("list" + std::to_string(i) + ".sld"));
      QVERIFY(f.window.savePictureListAs());
    }
    const QStringList recent = RecentLists();
    QCOMPARE(recent.size(), kRecentListCount);
    QCOMPARE(recent.front(), Q(f.dir / "list9.sld"));
    QCOMPARE(recent.back(), Q(f.dir / "list2.sld"));
    auto* menu = Find<QMenu>(f.window, "menuRecentLists");
    // Stands for the user opening the menu, without putting a popup on the screen.
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), kRecentListCount);
    // Makes the list differ from its file, so that opening another one has something to ask about.
    f.Add(f.Pictures(2, "more"));
    // Counting from 0 in the order list9, list8, list7, list6, entry 3 is list6. Opening it moves
    // it to the front of the recent lists.
    menu->actions().at(3)->trigger();  // list6: asks first, then opens it
    f.WaitForLongCommand();
    QCOMPARE(f.answers.saveQuestions.size(), size_t{1});
    QCOMPARE(f.window.listPath(), Q(f.dir / "list6.sld"));
    QCOMPARE(RecentLists().front(), Q(f.dir / "list6.sld"));
  }

  // --- Remembered ---

  void oldSettingsAreMovedOnce() {
    // "Unknown Organization" is the folder Qt falls back on when a program sets no organization
    // name.
    QSettings old(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Unknown Organization"),
                  QStringLiteral("Cartfolio"));
    old.setValue(QStringLiteral("consolePreview/scale"), 3);
    old.setValue(QStringLiteral("kept"), 2);
    // Writes the file now; QSettings otherwise delays it, and the check that the old file exists
    // could fail.
    old.sync();
    const QString oldFile = old.fileName();
    QVERIFY(QFile::exists(oldFile));
    // The same key with another value in the new place: moving must keep the newer 1 and not
    // overwrite it with the old 2, while the scale, found just in the old file, is carried over.
    QSettings().setValue(QStringLiteral("kept"), 1);
    MoveOldSettings();
    QVERIFY(!QFile::exists(oldFile));
    QCOMPARE(QSettings().value(QStringLiteral("consolePreview/scale")).toInt(), 3);
    QCOMPARE(QSettings().value(QStringLiteral("kept")).toInt(), 1);
    QVERIFY(QSettings().fileName().contains(QStringLiteral("Cartfolio/Cartfolio.conf")));
    MoveOldSettings();  // nothing left to move
    QCOMPARE(QSettings().value(QStringLiteral("consolePreview/scale")).toInt(), 3);
  }

  void theWindowRemembersItsPlaceAndColumns() {
    QRect place;
    {
      Shown f(0);
      f.List()->header()->resizeSection(0, 123);
      f.window.move(37, 41);
      QVERIFY(f.window.close());
      // Read after closing, so it is the window's last geometry that the next one has to match.
      place = f.window.geometry();
    }
    // A plain fixture: place and column width must already be restored on a window that has not
    // been shown.
    Fixture g;
    QCOMPARE(g.List()->header()->sectionSize(0), 123);
    QCOMPARE(g.window.geometry(), place);
  }

  void eachFileDialogRemembersItsFolder() {
    fixtures::TempDir pictures, lists;
    // Takes the path of the chosen file and remembers the folder it lies in; the file itself need
    // not exist.
    RememberFolderOf(FileDialogKind::Pictures, Q(pictures / "a.png"));
    RememberFolderOf(FileDialogKind::Lists, Q(lists / "b.sld"));
    QCOMPARE(RememberedFolder(FileDialogKind::Pictures), Q(pictures.path()));
    QCOMPARE(RememberedFolder(FileDialogKind::Lists), Q(lists.path()));
    // Nothing was remembered for this kind yet, and the folders of the other two must not stand in
    // for it.
    QCOMPARE(RememberedFolder(FileDialogKind::Roms), QString());
    RememberFolderOf(FileDialogKind::Roms, QStringLiteral("/no/such/folder/x.gba"));
    QCOMPARE(RememberedFolder(FileDialogKind::Roms), QString());  // a folder that is gone is not offered
  }

  // --- Messages ---

  void aStatusTextGivesWayToTheNextThing() {
    Shown f(6);
    f.answers.romPath = Q(f.dir / "album.gba");
    f.window.BuildRom();
    // Stops the build before the event loop has run again, so it cannot have finished first.
    f.window.stopLongCommand();
    f.WaitForLongCommand();
    QVERIFY(f.window.statusText().startsWith(QStringLiteral("已停止")));
    // With a viewer path that leads nowhere the next build ends in a message naming absent.bin,
    // which must replace the "stopped" text.
    f.window.setViewerPath(f.dir / "absent.bin");
    f.window.BuildRom();
    f.WaitForLongCommand();
    QVERIFY2(!f.window.statusText().contains(QStringLiteral("已停止")), qPrintable(f.window.statusText()));
    QVERIFY(f.window.statusText().contains(QStringLiteral("absent.bin")));
  }

  // A command's report stays at the head of the status line when the
  // queue's summary follows it, until the next thing happens.
  void aReportStaysBeforeTheSummaryUntilTheNextThing() {
    Shown f(0);
    std::vector<QString> pictures = f.Pictures(2);
    // Six bytes under a .jpg name, a file that adding has to skip: three files are offered, two
    // are added and one is skipped, as the expected report says.
    fixtures::WriteBytes(f.dir / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    pictures.push_back(Q(f.dir / "broken.jpg"));
    f.Add(pictures);
    QVERIFY2(f.ReportThenSummary(QStringLiteral("已添加 2 幅图片 (共 3 个文件); 略过 1 个")),
             qPrintable(f.window.statusText()));
    f.window.setSelectionMark(0);
    f.window.DeletePicture();
    // Waits for the status line to settle after the deletion, so that the old report is looked for
    // in the final text.
    f.WaitForSummary();
    QVERIFY2(!f.window.statusText().contains(QStringLiteral("略过")), qPrintable(f.window.statusText()));
    f.window.undo();
    QVERIFY2(f.ReportThenSummary(QStringLiteral("已撤销: 删除图片")), qPrintable(f.window.statusText()));
    // A click shows another picture: its preview's words, then the figures alone.
    f.Click(1);
    QTRY_VERIFY_WITH_TIMEOUT(f.PanelShowsCurrentRow(), 30000);
    // The whole line must equal the summary, so any report still in front of it fails the
    // comparison.
    QTRY_COMPARE_WITH_TIMEOUT(f.window.statusText(),
                              Q(SummaryText(SourceWords(), Summarize(f.window.model().list().entries()))), 30000);
  }

 private:
  // One way of moving the current row, with the outcome expected when it starts from row 1 of
  // four.
  struct FollowCase {
    const char* name;
    std::function<void(Shown&)> act;
    int current;             // the current row after it, -1 for none
    const char* shownPath;   // the picture the panel then shows, when it matters
  };

  // Built on first use and shared by the data slot and the test, so an index means the same case
  // in both. Adding makes the last row current wherever the pictures went: one inserted after row
  // 1 gives p0, p1, new0, p2, p3, hence row 4 showing p3.png, and two dropped give row 5, again
  // p3.png.
  static const std::vector<FollowCase>& FollowCases() {
    // Four pictures p0..p3 of different sizes; row 1 is current to start with.
    static const std::vector<FollowCase> kCases = {
        {"Down key", [](Shown& f) { QTest::keyClick(f.List(), Qt::Key_Down); }, 2, "p2.jpg"},
        {"Up key", [](Shown& f) { QTest::keyClick(f.List(), Qt::Key_Up); }, 0, "p0.png"},
        {"Home key", [](Shown& f) { QTest::keyClick(f.List(), Qt::Key_Home); }, 0, "p0.png"},
        {"End key", [](Shown& f) { QTest::keyClick(f.List(), Qt::Key_End); }, 3, "p3.png"},
        {"Page Down key", [](Shown& f) { QTest::keyClick(f.List(), Qt::Key_PageDown); }, 3, "p3.png"},
        {"Page Up key", [](Shown& f) { QTest::keyClick(f.List(), Qt::Key_PageUp); }, 0, "p0.png"},
        {"click", [](Shown& f) { f.Click(2); }, 2, "p2.jpg"},
        {"Delete shows the next row", [](Shown& f) { f.window.DeletePicture(); }, 1, "p2.jpg"},
        {"Delete of the last row shows the one before",
         [](Shown& f) {
           // Moves from the usual row 1 to the last row first. Deleting row 3 leaves no next row,
           // so row 2 becomes current.
           f.window.setSelectionMark(3);
           f.window.DeletePicture();
         },
         2, "p2.jpg"},
        {"move down", [](Shown& f) { f.window.MoveDown(); }, 2, "p1.jpg"},
        {"undo of a delete", [](Shown& f) { f.window.DeletePicture(); f.window.undo(); }, 1, "p1.jpg"},
        {"end of adding", [](Shown& f) { f.window.setSelectionMark(3); f.Add(f.Pictures(1, "new")); }, 4, "new0.png"},
        {"end of inserting", [](Shown& f) { f.Add(f.Pictures(1, "new")); }, 4, "p3.png"},
        {"drop", [](Shown& f) { f.window.DropPictures(f.Pictures(2, "dropped")); }, 5, "p3.png"},
        {"open list", [](Shown& f) { f.Open(f.ListOf(3)); }, 2, "small.png"},
        {"clear", [](Shown& f) { f.window.ClearList(); }, -1, nullptr},
    };
    return kCases;
  }
};

}  // namespace cartfolio::app

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(cartfolio::app::WindowSafetyTest)
#include "window_safety_test.moc"
