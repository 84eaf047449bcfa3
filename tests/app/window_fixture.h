// A main window whose questions the test answers, with what it asked
// and said recorded, and pictures and list files made on the spot.
#pragma once

#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTreeView>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "front/status_texts.h"
#include "front/words.h"
#include "lists/size_figures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// What the window asked and said, with the answers the test gives.
struct Answers {
  std::vector<QString> pictures;
  QString romPath, listToOpen, listToSave;
  bool replace = true;
  std::optional<DefaultSettings> defaults;
  std::optional<RomOptions> romOptions;

  QString romToPlay;

  CMainDlg::SaveChoice saveChoice = CMainDlg::SaveChoice::Discard;

  int asked = 0;
  std::vector<QString> saveQuestions;
  std::vector<std::string> played;
  std::vector<QString> messages;
  std::vector<QString> details;
};

inline CMainDlg::Prompts Recording(Answers& a) {
  CMainDlg::Prompts p;
  p.openPictures = [&a](QWidget*) { ++a.asked; return a.pictures; };
  p.saveRom = [&a](QWidget*) { ++a.asked; return a.romPath; };
  p.openList = [&a](QWidget*) { ++a.asked; return a.listToOpen; };
  p.saveList = [&a](QWidget*) { ++a.asked; return a.listToSave; };
  p.message = [&a](QWidget*, const QString& text, const QString& detail) {
    a.messages.push_back(text);
    a.details.push_back(detail);
  };
  p.ask = [&a](QWidget*, const QString&) { ++a.asked; return a.replace; };
  p.askSave = [&a](QWidget*, const QString& text) {
    a.saveQuestions.push_back(text);
    return a.saveChoice;
  };
  p.editDefaults = [&a](QWidget*, DefaultSettings& s) {
    ++a.asked;
    if (!a.defaults) return false;
    s = *a.defaults;
    return true;
  };
  p.editRomOptions = [&a](QWidget*, RomOptions& o) {
    ++a.asked;
    if (!a.romOptions) return false;
    o = *a.romOptions;
    return true;
  };
  p.openRom = [&a](QWidget*) { ++a.asked; return a.romToPlay; };
  p.play = [&a](QWidget*, const std::string& path) { a.played.push_back(path); };
  return p;
}

struct WindowFixture {
  fixtures::TempDir dir;
  Answers answers;
  CMainDlg window;
  std::string viewer = dir / "viewer.bin";

  WindowFixture() {
    window.setPrompts(Recording(answers));
    fixtures::WriteStandInViewer(viewer);
    window.setViewerPath(viewer);
  }
  // Pictures of different sizes: a landscape PNG, a portrait JPEG, a JPEG
  // the ROM stores as it is, and so on round.
  std::vector<QString> Pictures(int count, const std::string& prefix = "p") {
    std::vector<QString> paths;
    for (int k = 0; k < count; ++k) {
      const std::string stem = dir / (prefix + std::to_string(k));
      switch (k % 3) {
        case 0: fixtures::WritePng(stem + ".png", 320 + 16 * k, 200); paths.push_back(Q(stem + ".png")); break;
        case 1: fixtures::WriteJpeg(stem + ".jpg", 150, 260 + 8 * k); paths.push_back(Q(stem + ".jpg")); break;
        default: fixtures::WriteJpeg(stem + ".jpg", 224, 160); paths.push_back(Q(stem + ".jpg")); break;
      }
    }
    return paths;
  }
  void Add(const std::vector<QString>& paths) {
    answers.pictures = paths;
    window.AddPictures();
    WaitForLongCommand();
  }
  void WaitForLongCommand() { QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000); }
  void WaitForSummary() {
    QTRY_VERIFY_WITH_TIMEOUT(window.queue().idle() && !window.busy(), 60000);
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const PictureEntry& e : window.model().list().entries()) out.push_back(e.path);
    return out;
  }
  // Whether the status line, of the texts `shown` recorded (a spy on
  // CMainDlg::statusShown), said `text` and
  // then at most the queue's summary: with every row sized as it came in,
  // the summary follows a command's own words at once.
  bool SaidThenSummary(const QSignalSpy& shown, const QString& text) const {
    const QString summary = QString::fromStdString(SummaryText(SourceWords(), Summarize(window.model().list().entries())));
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
      const QString said = shown.at(i).at(0).toString();
      if (said == text) return true;
      if (said != summary) return false;
    }
    return false;
  }
  // Whether the status line, once the queue's summary has come, says
  // `report` (a command's words) and the summary after it.
  bool ReportThenSummary(const QString& report) const {
    return QTest::qWaitFor(
        [&] {
          const QString summary =
              QString::fromStdString(SummaryText(SourceWords(), Summarize(window.model().list().entries())));
          return window.queue().idle() && !window.busy() &&
                 window.statusText() == report + QStringLiteral("  ") + summary;
        },
        30000);
  }
  QString AddButtonText() const { return window.findChild<QPushButton*>("button1001Add")->text(); }
  QTreeView* List() const { return window.findChild<QTreeView*>("list1006Pictures"); }
  void Click(size_t row) {
    QTreeView* list = List();
    const QRect rect = list->visualRect(window.model().index(static_cast<int>(row), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // A list file of `count` lines naming one small picture.
  std::string ListOf(int count, const std::string& name = "many.sld") {
    const std::string picture = dir / "small.png";
    fixtures::WritePng(picture, 32, 16);
    std::ofstream out(dir / name, std::ios::binary);
    out << count << "\n0\n0\n0\n85\n0\n2\nMANY\n1\n0\n";
    for (int i = 0; i < count; ++i) out << picture << "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
    return dir / name;
  }
  void Open(const std::string& list) {
    answers.listToOpen = Q(list);
    window.LoadPictureList();
    WaitForLongCommand();
  }
};

}  // namespace cartfolio::app
