// Sorting the window's list: by file name as a file manager does, by the
// date each picture was taken (its Exif date, else its file's time), each
// one step to undo and redo, with the current row kept on its picture.
#include <QAction>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "tests/app/temporary_settings.h"
#include "tests/app/window_fixture.h"

namespace cartfolio::app {

namespace {

std::vector<std::string> Names(const CMainDlg& window) {
  std::vector<std::string> names;
  for (const PictureEntry& row : window.model().list().entries()) {
    names.push_back(std::filesystem::path(row.path).filename().string());
  }
  return names;
}

QAction* Action(const CMainDlg& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// The file's time, `days` after a fixed day.
void SetFileDay(const std::string& path, int days) {
  const auto day = std::chrono::system_clock::from_time_t(1600000000) + std::chrono::hours(24 * days);
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(day));
}

}  // namespace

class ListSortTest : public QObject {
  Q_OBJECT

 private slots:
  void sortsByNameAsAFileManagerDoes() {
    WindowFixture f;
    std::vector<QString> paths;
    for (const char* name : {"img10.png", "b/img2.png", "IMG1.png", "a/img2.png", "Zebra.png", "apple.png"}) {
      std::filesystem::create_directories(std::filesystem::path(f.dir / name).parent_path());
      fixtures::WritePng(f.dir / name, 8, 8);
      paths.push_back(Q(f.dir / name));
    }
    f.Add(paths);
    QVERIFY(Action(f.window, "actionSortByName")->isEnabled());
    f.window.setSelectionMark(0);  // img10.png
    const std::vector<std::string> added = Names(f.window);
    const int steps = f.window.undoStack().count();

    Action(f.window, "actionSortByName")->trigger();
    const std::vector<std::string> sorted = {"apple.png", "IMG1.png", "img2.png", "img2.png", "img10.png", "Zebra.png"};
    QCOMPARE(Names(f.window), sorted);
    // The two img2.png by their folders: a/ before b/.
    QVERIFY(f.window.model().list().at(2).path < f.window.model().list().at(3).path);
    QCOMPARE(f.window.selectionMark(), std::optional<size_t>(4));  // still img10.png
    QCOMPARE(f.window.undoStack().count(), steps + 1);

    // Sorted again: nothing to do, no step.
    Action(f.window, "actionSortByName")->trigger();
    QCOMPARE(f.window.undoStack().count(), steps + 1);

    f.window.undo();
    QCOMPARE(Names(f.window), added);
    QCOMPARE(f.window.selectionMark(), std::optional<size_t>(0));
    f.window.redo();
    QCOMPARE(Names(f.window), sorted);
  }

  void sortsByTheDateTakenThenTheFilesTime() {
    WindowFixture f;
    // Cameras' dates, files' times (the JPEG without a date has only its
    // file's), one picture taken twice at the same time.
    const struct {
      const char* name;
      const char* taken;  // nullptr: none
      int fileDay;
    } pictures[] = {
        {"late.jpg", "2021:06:01 10:00:00", 0},       {"drawing.png", nullptr, 300},
        {"early.jpg", "2019:01:01 08:00:00", 900},    {"b-same.jpg", "2020:05:05 05:05:05", 0},
        {"a-same.jpg", "2020:05:05 05:05:05", 0},     {"undated.jpg", nullptr, 10},
    };
    std::vector<QString> paths;
    for (const auto& p : pictures) {
      const std::string path = f.dir / p.name;
      if (std::string(p.name).ends_with(".png")) {
        fixtures::WritePng(path, 8, 8);
      } else {
        fixtures::WriteJpeg(path, 16, 16);
        if (p.taken != nullptr) fixtures::WriteBytes(path, fixtures::WithExifDateTaken(fixtures::ReadBytes(path), p.taken));
      }
      SetFileDay(path, p.fileDay);
      paths.push_back(Q(path));
    }
    f.Add(paths);
    const std::vector<std::string> added = Names(f.window);

    Action(f.window, "actionSortByDate")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window.readingDates(), 20000);
    // 2020-09-13 and 2020-09-23 are the files' times (day 0 and day 10);
    // 2021-07-10 is day 300.
    QCOMPARE(Names(f.window), (std::vector<std::string>{"early.jpg", "a-same.jpg", "b-same.jpg", "undated.jpg",
                                                        "late.jpg", "drawing.png"}));
    QVERIFY(f.window.undoStack().undoText().contains(Action(f.window, "actionSortByDate")->text().remove(
        QRegularExpression(QStringLiteral("\\(&.\\)|&")))));
    f.window.undo();
    QCOMPARE(Names(f.window), added);
  }

  // One picture has no order to change; nor has a window that is busy.
  void aSortNeedsTwoPicturesAndAnIdleWindow() {
    WindowFixture f;
    QVERIFY(!Action(f.window, "actionSortByName")->isEnabled());
    QVERIFY(!Action(f.window, "actionSortByDate")->isEnabled());
    f.Add(f.Pictures(1));
    QVERIFY(!Action(f.window, "actionSortByName")->isEnabled());
    f.Add(f.Pictures(2, "q"));
    QVERIFY(Action(f.window, "actionSortByName")->isEnabled());
    QVERIFY(Action(f.window, "actionSortByDate")->isEnabled());
    Action(f.window, "actionSortByDate")->trigger();
    QVERIFY(!Action(f.window, "actionSortByDate")->isEnabled());  // while the dates are read
    QTRY_VERIFY_WITH_TIMEOUT(!f.window.readingDates(), 20000);
    QVERIFY(Action(f.window, "actionSortByDate")->isEnabled());
  }
};

}  // namespace cartfolio::app

QTEST_MAIN(cartfolio::app::ListSortTest)
#include "list_sort_test.moc"
