// The window's workers together, as the window runs them: pictures added
// through the adder, sized by the conversion queue on the worker pool,
// previewed while their settings change, and built into a ROM. The core and
// the window's layer are compiled with ThreadSanitizer here, so that an
// access shared between threads without synchronisation fails the run (Qt
// is not: qt_thread_handoffs.h tells the sanitizer how Qt hands work over).
#include <QTest>

#include <string>
#include <vector>

#include "app/background_work.h"
#include "app/conversion_queue.h"
#include "app/list_thumbnails.h"
#include "app/picture_adder.h"
#include "app/picture_list_model.h"
#include "app/preview_maker.h"
#include "front/words.h"
#include "lists/album_source.h"
#include "lists/picture_probe.h"
#include "lists/size_figures.h"
#include "tests/app/qt_thread_handoffs.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

class WorkerThreadsTest : public QObject {
  Q_OBJECT

 private:
  static constexpr int kPictures = 12;

  fixtures::TempDir dir;
  std::string viewer = dir / "main.bin";
  std::vector<std::string> files;  // the pictures, and one file that is none

  // Waits for `done` with the event loop running; false when it never came.
  template <typename Done>
  static bool WaitFor(Done done, int timeoutMs = 60000) {
    for (int waited = 0; !done() && waited < timeoutMs; waited += 5) QTest::qWait(5);
    return done();
  }

 private slots:
  void initTestCase() {
    WatchQueuedCalls();
    fixtures::WriteStandInViewer(viewer);
    for (int k = 0; k < kPictures; ++k) {
      std::string name = "p";
      name += std::to_string(k);
      if (k % 2 == 0) {
        files.push_back(dir / (name + ".png"));
        fixtures::WritePng(files.back(), 320 + 24 * k, 240 - 8 * k);
      } else {
        files.push_back(dir / (name + ".jpg"));
        fixtures::WriteJpeg(files.back(), 200 + 16 * k, 300 + 10 * k);  // taller than wide: turned
      }
    }
    files.push_back(dir / "notes.jpg");
    fixtures::WriteBytes(files.back(), {'n', 'o', 't', 'e', 's'});
  }

  void addSizePreviewAndBuild_data() {
    QTest::addColumn<bool>("sizingWhileAdding");
    QTest::newRow("sized while added") << true;
    QTest::newRow("added by headers, sized by the queue") << false;
  }

  void addSizePreviewAndBuild() {
    QFETCH(bool, sizingWhileAdding);
    PictureListModel model(SourceWords());
    ConversionQueue queue(model, SourceWords());
    queue.start();

    // Adding, as the window adds a batch: a long command, so the queue waits.
    PictureAdder adder;
    std::vector<std::string> refused;
    bool added = false, cancelled = true;
    connect(&adder, &PictureAdder::probed, this, [&](const std::string& path, const AddedPicture& picture) {
      PictureEntry entry = NewEntry(path, picture.probe, DefaultSettings{});
      TakeMeasurement(entry, picture);
      const std::optional<RowId> id = model.insertEntry(model.list().size(), std::move(entry));
      if (id && !picture.thumbnail.empty()) model.thumbnails().put(*id, picture.thumbnail);
    });
    connect(&adder, &PictureAdder::refused, this,
            [&](const std::string& path, const Error&) { refused.push_back(path); });
    connect(&adder, &PictureAdder::finished, this, [&](bool wasCancelled) {
      cancelled = wasCancelled;
      added = true;
    });
    PictureAdder::Wants wants;
    if (sizingWhileAdding) {
      wants.measureWith = DefaultSettings{};
      wants.thumbnailWidth = ListThumbnails::pixelBox().width();
      wants.thumbnailHeight = ListThumbnails::pixelBox().height();
    }
    queue.setBusy(true);
    adder.start(files, [&] { return !model.list().full(); }, wants);
    QVERIFY(WaitFor([&] { return added; }));
    QVERIFY(!cancelled);
    QCOMPARE(model.list().size(), size_t{kPictures});
    QCOMPARE(refused, std::vector<std::string>{files.back()});
    for (size_t i = 0; i < model.list().size(); ++i) QCOMPARE(model.list().at(i).path, files[i]);

    // Sizing, while the panel previews rows whose settings change under it:
    // each change marks its row again, and every preview but the latest
    // asked for is overtaken.
    queue.setBusy(false);
    queue.wake();
    PreviewMaker previews;
    int shownCount = 0;
    PreviewMaker::Request shown;
    Preview preview;
    connect(&previews, &PreviewMaker::ready, this, [&](const PreviewMaker::Request& r, const Preview& p) {
      ++shownCount;
      shown = r;
      preview = p;
    });
    PreviewMaker::Request last;
    for (size_t i = 0; i < model.list().size(); ++i) {
      PictureSettings settings = model.list().at(i).settings;
      settings.quality = static_cast<uint32_t>(40 + 4 * i);
      settings.brightness = static_cast<uint32_t>(3 * i);
      model.setSettings(i, settings);
      queue.wake();  // as the window does at the end of an edit
      last = {model.list().at(i).id, model.list().at(i).path, settings, StoredAs::Converted};
      previews.request(last);
      QTest::qWait(1);
    }
    QVERIFY(WaitFor([&] { return queue.idle() && !previews.busy(); }));
    for (const PictureEntry& row : model.list().entries()) {
      QCOMPARE(row.sizeState, SizeState::Measured);
      const Result<int64_t> own = MeasurePicture(row);
      QVERIFY(own.ok());
      QCOMPARE(row.romSize, *own);
      QVERIFY(model.thumbnails().has(row.id));
    }
    QVERIFY(shownCount >= 1);
    QCOMPARE(shown.id, last.id);
    QVERIFY(shown.settings == last.settings);
    QVERIFY(preview.loaded);
    QCOMPARE(preview.target, MakePreviewUncached(last.path, last.settings).target);

    // Building, with previews asked for meanwhile: the ROM written is the one
    // the same request builds on this thread.
    BackgroundBuild build(SourceWords());
    std::vector<int> percents;  // read here, as the window's status line reads them
    connect(&build, &BackgroundBuild::progress, this, [&](const QString& text, int percent) {
      QVERIFY(!text.isEmpty());
      percents.push_back(percent);
    });
    bool built = false;
    BackgroundBuild::Outcome outcome;
    connect(&build, &BackgroundBuild::finished, this, [&](const BackgroundBuild::Outcome& o) {
      outcome = o;
      built = true;
    });
    AlbumBuildRequest request;
    request.entries = AlbumEntriesOf(model.list().entries());
    request.options.title = "THREADS";
    request.viewerPath = viewer;
    request.outputPath = dir / "window";
    AlbumBuildRequest same = request;
    same.outputPath = dir / "here";
    build.start(std::move(request));
    for (const PictureEntry& row : model.list().entries()) {
      previews.request({row.id, row.path, row.settings, StoredAs::Converted});
    }
    QVERIFY(WaitFor([&] { return built && !previews.busy(); }));
    QVERIFY2(outcome.ok, outcome.message.c_str());
    QCOMPARE(outcome.album.outputPath, dir / "window.gba");
    QVERIFY(BuildAlbum(same).ok());
    QCOMPARE(fixtures::ReadBytes(dir / "window.gba"), fixtures::ReadBytes(dir / "here.gba"));
    // One report before each picture and one while writing, the last at 100%.
    QTRY_COMPARE_WITH_TIMEOUT(percents.size(), size_t{kPictures + 1}, 2000);
    QCOMPARE(percents.back(), 100);
  }
};

}  // namespace cartfolio::app

QTEST_GUILESS_MAIN(cartfolio::app::WorkerThreadsTest)
#include "worker_threads_test.moc"
