// The conversion queue as the window drives it, with the real encoder on
// worker threads: rows sized one per core at a time, each finished one
// starting the next, results landing by row id, the window's flags
// obeyed, and edits made while rows are being measured.
#include <QSignalSpy>
#include <QTest>

#include "app/conversion_queue.h"
#include "app/picture_list_model.h"
#include "front/status_texts.h"
#include "front/words.h"
#include "lists/picture_probe.h"
#include "lists/size_figures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

class ConversionQueueTest : public QObject {
  Q_OBJECT

 private:
  // A list of `count` pictures of different sizes, and its queue, awake.
  struct Fixture {
    fixtures::TempDir dir;
    PictureListModel model{SourceWords()};
    ConversionQueue queue{model, SourceWords()};

    explicit Fixture(int count, bool withTimer = true) {
      for (int k = 0; k < count; ++k) {
        std::string name = "p";
        name += std::to_string(k);
        const std::string path = dir / (name + ".png");
        fixtures::WritePng(path, 300 + 37 * k, 200 + 11 * k);
        const Result<PictureProbe> probe = ProbePicture(path);
        if (probe.ok()) model.insertEntry(model.list().size(), NewEntry(path, *probe, DefaultSettings{}));
      }
      if (withTimer) queue.start();
      queue.wake();
    }

    bool AllMeasured() const {
      for (const PictureEntry& e : model.list().entries()) {
        if (e.sizeState != SizeState::Measured) return false;
      }
      return true;
    }
    // Every row holds the size its own picture and settings give.
    void CheckSizes() const {
      for (const PictureEntry& e : model.list().entries()) {
        const Result<int64_t> own = MeasurePicture(e);
        QVERIFY(own.ok());
        QCOMPARE(e.romSize, *own);
      }
    }
  };

 private slots:
  void sizesEveryRowThenWritesTheSummaryAndTurnsIdle() {
    Fixture f(3);
    QSignalSpy summary(&f.queue, &ConversionQueue::summaryReady);
    QTRY_VERIFY_WITH_TIMEOUT(f.queue.idle(), 10000);
    QVERIFY(f.AllMeasured());
    f.CheckSizes();
    QCOMPARE(summary.count(), 1);
    QCOMPARE(summary.at(0).at(0).toString().toStdString(),
             SummaryText(SourceWords(), Summarize(f.model.list().entries())));
    // Idle: ticks change nothing until something wakes the queue.
    f.queue.tick();
    QCOMPARE(summary.count(), 1);
    f.queue.wake();
    QTRY_COMPARE_WITH_TIMEOUT(summary.count(), 2, 2000);
  }

  void theWindowsFlagsHoldItBack() {
    Fixture f(2);
    f.queue.setPreviewInfoEnabled(false);
    QTest::qWait(400);
    QCOMPARE(f.model.list().at(0).sizeState, SizeState::NotMeasured);
    f.queue.setPreviewInfoEnabled(true);
    f.queue.setBusy(true);
    QTest::qWait(400);
    QCOMPARE(f.model.list().at(0).sizeState, SizeState::NotMeasured);
    QVERIFY(!f.queue.idle());
    f.queue.setBusy(false);
    QTRY_VERIFY_WITH_TIMEOUT(f.queue.idle(), 10000);
    QVERIFY(f.AllMeasured());
  }

  void anEmptyListChangesNothing() {
    Fixture f(0);
    QSignalSpy summary(&f.queue, &ConversionQueue::summaryReady);
    QTest::qWait(300);
    QCOMPARE(summary.count(), 0);
    QVERIFY(!f.queue.idle());
  }

  void editsWhileARowIsMeasuredLandOnTheRightRows() {
    Fixture f(6);
    // The first row goes to the worker; its result can only land through the
    // event loop, so these edits come first: the row changes, the second row
    // goes, the last moves to the top.
    f.queue.tick();
    QVERIFY(f.queue.measuring());
    PictureSettings s = f.model.list().at(0).settings;
    s.quality = 40;
    f.model.setSettings(0, s);
    f.model.removeEntry(1);
    f.model.moveEntry(f.model.list().size() - 1, 0);
    f.queue.holdBack();
    QCOMPARE(f.queue.interval(), ConversionQueue::kHoldBackMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.queue.idle(), 20000);
    QCOMPARE(f.queue.interval(), ConversionQueue::kTickMs);
    QCOMPARE(f.model.list().size(), size_t{5});
    QVERIFY(f.AllMeasured());
    f.CheckSizes();
  }

  void measuresOnEveryCoreAndEachResultStartsTheNext() {
    // No timer at all: waking starts the first rows, and every result the
    // next, until the summary.
    Fixture f(7, false);
    f.queue.tick();
    QCOMPARE(f.queue.measuringCount(), std::min(ConversionQueue::width(), 7));
    QSignalSpy summary(&f.queue, &ConversionQueue::summaryReady);
    QTRY_VERIFY_WITH_TIMEOUT(f.queue.idle(), 20000);
    QCOMPARE(summary.count(), 1);
    QVERIFY(f.AllMeasured());
    f.CheckSizes();
    // Rows added without a thumbnail got theirs from the same decode.
    for (const PictureEntry& e : f.model.list().entries()) QVERIFY(f.model.thumbnails().has(e.id));
  }

  void aPictureThatNoLongerLoadsIsMarkedAndPassedOver() {
    Fixture f(2);
    std::remove(f.model.list().at(1).path.c_str());
    QTRY_VERIFY_WITH_TIMEOUT(f.queue.idle(), 10000);
    QCOMPARE(f.model.list().at(1).sizeState, SizeState::Unreadable);
    QCOMPARE(f.model.data(f.model.index(1, static_cast<int>(Column::RomSize))).toString(), QString("无法读取"));
    QCOMPARE(f.model.list().at(0).sizeState, SizeState::Measured);
  }
};

}  // namespace cartfolio::app

QTEST_GUILESS_MAIN(cartfolio::app::ConversionQueueTest)
#include "conversion_queue_test.moc"
