// The window's long commands off its thread: a build from the list the
// window holds gives the very ROM the command line builds, a cancelled build
// leaves the folder as it was, and a list opens (or fails, or is cancelled)
// without touching the list until the window applies it.
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "app/background_work.h"
#include "app/picture_list_model.h"
#include "front/words.h"
#include "lists/album_source.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

using BuildOutcome = BackgroundBuild::Outcome;
using OpenOutcome = BackgroundListOpen::Outcome;

class BackgroundWorkTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TempDir dir;
  std::string viewer = dir / "main.bin";
  std::vector<std::string> pictures;

  // Opens a list file as the window does and waits for the outcome.
  static OpenOutcome Open(const std::string& path, bool cancelAtOnce = false) {
    BackgroundListOpen open;
    OpenOutcome outcome;
    bool done = false;
    QObject::connect(&open, &BackgroundListOpen::finished, [&](const OpenOutcome& o) {
      outcome = o;
      done = true;
    });
    open.start(path);
    if (cancelAtOnce) open.cancel();
    // The worker always ends: a missing outcome shows as a failed open.
    for (int waited = 0; !done && waited < 20000; waited += 10) QTest::qWait(10);
    return outcome;
  }

  // Runs a build as the window does and waits for its outcome.
  static BuildOutcome Build(BackgroundBuild& build, AlbumBuildRequest request, bool cancelAtOnce = false) {
    BuildOutcome outcome;
    bool done = false;
    QObject::connect(&build, &BackgroundBuild::finished, [&](const BuildOutcome& o) {
      outcome = o;
      done = true;
    });
    build.start(std::move(request));
    if (cancelAtOnce) build.cancel();
    for (int waited = 0; !done && waited < 30000; waited += 10) QTest::qWait(10);
    return outcome;
  }

 private slots:
  void initTestCase() {
    fixtures::WriteStandInViewer(viewer);
    for (int k = 0; k < 6; ++k) {
      std::string name = "p";
      name += std::to_string(k);
      pictures.push_back(dir / (name + ".png"));
      fixtures::WritePng(pictures.back(), 320 + 40 * k, 240 - 10 * k);
    }
    fixtures::WriteJpeg(dir / "ok.jpg", 240, 160);
    pictures.push_back(dir / "ok.jpg");
  }

  void aBuildFromTheWindowIsTheRomTheCommandLineBuilds() {
    std::vector<std::string> args = {"save-list", "-o", dir / "album.sld", "--title", "SAME ROM", "--resize-mode", "4"};
    args.insert(args.end(), pictures.begin(), pictures.end());
    QCOMPARE(fixtures::Cli(dir, args).code, 0);
    QCOMPARE(fixtures::Cli(dir, {"build", "-o", dir / "cli.gba", "--viewer", viewer, "--list", dir / "album.sld"}).code,
             0);

    const OpenOutcome opened = Open(dir / "album.sld");
    QVERIFY2(opened.ok, opened.message.c_str());
    PictureListModel model(SourceWords());
    model.replaceAll(opened.loaded.entries);

    BackgroundBuild build(SourceWords());
    QSignalSpy progress(&build, &BackgroundBuild::progress);
    AlbumBuildRequest request;
    request.entries = AlbumEntriesOf(model.list().entries());
    request.options.title = opened.loaded.title;
    request.viewerPath = viewer;
    request.outputPath = dir / "window";
    const BuildOutcome outcome = Build(build, std::move(request));
    QVERIFY2(outcome.ok, outcome.message.c_str());
    QCOMPARE(fixtures::ReadBytes(dir / "window.gba"), fixtures::ReadBytes(dir / "cli.gba"));
    // One report before each picture and one while writing, the last at 100%.
    QTRY_COMPARE_WITH_TIMEOUT(progress.count(), static_cast<int>(pictures.size()) + 1, 2000);
    QCOMPARE(progress.last().at(1).toInt(), 100);
  }

  void aCancelledBuildLeavesTheFolderAsItWas() {
    const std::string out = dir / "out";
    QDir().mkpath(QString::fromStdString(out));
    fixtures::WriteBytes(out + "/album.gba", {'o', 'l', 'd'});
    BackgroundBuild build(SourceWords());
    AlbumBuildRequest request;
    for (const std::string& p : pictures) request.entries.push_back({p, false, PictureSettings{}});
    request.viewerPath = viewer;
    request.outputPath = out + "/album";
    const BuildOutcome outcome = Build(build, std::move(request), true);
    QVERIFY(!outcome.ok);
    QVERIFY(outcome.cancelled);
    QCOMPARE(fixtures::FileNames(out), std::set<std::string>{"album.gba"});
    QCOMPARE(fixtures::ReadBytes(out + "/album.gba"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  }

  void aListThatCannotBeReadSaysWhyAndACancelledOpenSaysSo() {
    fixtures::WriteBytes(dir / "notes.txt", {'m', 'i', 'l', 'k', '\n'});
    for (const std::string& path : {dir / "absent.sld", dir / "notes.txt"}) {
      const OpenOutcome outcome = Open(path);
      QVERIFY(!outcome.ok);
      QVERIFY(!outcome.cancelled);
      QVERIFY(!outcome.message.empty());
    }
    std::vector<std::string> args = {"save-list", "-o", dir / "many.sld"};
    for (int k = 0; k < 40; ++k) args.push_back(pictures[static_cast<size_t>(k) % pictures.size()]);
    QCOMPARE(fixtures::Cli(dir, args).code, 0);
    const OpenOutcome cancelled = Open(dir / "many.sld", true);
    QVERIFY(!cancelled.ok);
    QVERIFY(cancelled.cancelled);
  }
};

}  // namespace cartfolio::app

QTEST_GUILESS_MAIN(cartfolio::app::BackgroundWorkTest)
#include "background_work_test.moc"
