// The conversion queue as the window runs it: rows measured on a worker
// thread from copies, results applied on the list's own thread by row id,
// while the user moves, deletes, inserts and edits rows; and a list's
// pictures probed and measured on every core. Built with ThreadSanitizer,
// so a shared access without synchronisation fails it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "lists/list_file.h"
#include "lists/picture_list.h"
#include "lists/picture_probe.h"
#include "lists/size_figures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

struct Measured {
  RowId id;
  PictureSettings settings;
  Result<int64_t> romSize;
};

// One worker, fed copies of rows; what it measures comes back in a queue
// that only the list's thread reads.
class Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Submit(PictureEntry row) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(row));
    }
    wake_.notify_all();
  }

  std::vector<Measured> TakeResults() {
    std::lock_guard lock(mutex_);
    std::vector<Measured> out(std::make_move_iterator(results_.begin()), std::make_move_iterator(results_.end()));
    results_.clear();
    return out;
  }

 private:
  void Run() {
    for (;;) {
      PictureEntry row;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        row = std::move(jobs_.front());
        jobs_.pop_front();
      }
      Result<int64_t> size = MeasurePicture(row);
      std::lock_guard lock(mutex_);
      results_.push_back({row.id, row.settings, std::move(size)});
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<PictureEntry> jobs_;
  std::deque<Measured> results_;
  bool stopping_ = false;
  std::thread thread_;
};

TEST(MeasureOnAWorker, EveryResultLandsOnItsOwnRowOrIsDropped) {
  fixtures::TempDir dir;
  PictureList list;
  // Pictures of different sizes, so that each has a ROM size of its own.
  const auto add = [&](size_t at, int k) {
    std::string name = "p";
    name += std::to_string(k);  // built in steps: GCC 12 warns wrongly about "p" + ... + ".png"
    const std::string path = dir / (name + ".png");
    fixtures::WritePng(path, 40 + 7 * k, 30 + 5 * k);
    const Result<PictureProbe> probe = ProbePicture(path);
    EXPECT_TRUE(probe.ok()) << probe.message();
    return *list.Insert(at, NewEntry(path, *probe, DefaultSettings{}));
  };
  for (int k = 0; k < 20; ++k) add(list.size(), k);

  Worker worker;
  std::set<RowId> submitted;
  std::set<RowId> removed;
  size_t dropped = 0;
  std::map<std::pair<std::string, uint32_t>, int64_t> landed;  // path and quality: the size it got
  const auto apply = [&] {
    for (Measured& m : worker.TakeResults()) {
      submitted.erase(m.id);
      const std::optional<size_t> index = list.IndexOf(m.id);
      const bool applied = list.ApplyMeasurement(m.id, m.settings, m.romSize);
      ASSERT_EQ(applied, index.has_value() && list.at(*index).settings == m.settings);
      if (!applied) {
        ++dropped;
        continue;
      }
      const PictureEntry& row = list.at(*index);
      ASSERT_TRUE(m.romSize.ok()) << m.romSize.message();
      landed[{row.path, row.settings.quality}] = row.romSize;
    }
  };
  const auto feed = [&] {
    for (const PictureEntry& row : list.entries()) {
      if (row.sizeState == SizeState::NotMeasured && !submitted.count(row.id)) {
        submitted.insert(row.id);
        worker.Submit(row);
      }
    }
  };

  feed();
  std::mt19937 random(7);
  for (int edit = 0; edit < 40; ++edit) {
    const size_t n = list.size();
    switch (edit % 4) {
      case 0:
        list.Move(random() % n, random() % n);
        break;
      case 1: {
        const size_t at = random() % n;
        removed.insert(list.at(at).id);
        list.Remove(at);
        break;
      }
      case 2:
        add(random() % (n + 1), 20 + edit);
        break;
      case 3: {
        const size_t at = random() % n;
        PictureSettings s = list.at(at).settings;
        s.quality = 30 + static_cast<uint32_t>(edit);
        list.SetSettings(at, s);
        break;
      }
    }
    apply();
    feed();
    std::this_thread::yield();
  }
  while (list.NextToMeasure() || !submitted.empty()) {
    apply();
    feed();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Every row ended measured, with the size its own picture and settings give.
  for (const PictureEntry& row : list.entries()) {
    ASSERT_EQ(row.sizeState, SizeState::Measured) << row.path;
    const Result<int64_t> own = MeasurePicture(row);
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(row.romSize, *own) << row.path;
    EXPECT_EQ(removed.count(row.id), 0u);
  }
  // Sizes differ from picture to picture, so a result on the wrong row would show.
  std::set<int64_t> sizes;
  for (const auto& [key, size] : landed) sizes.insert(size);
  EXPECT_GT(sizes.size(), 20u);
  RecordProperty("dropped", static_cast<int>(dropped));
}

// Opening a list probes, measures and makes the thumbnails of its pictures
// on every core; the rows come out in the file's order, each measured with
// its own settings.
TEST(ProbeListOnEveryCore, RowsComeInOrderEachMeasuredWithItsOwnSettings) {
  fixtures::TempDir dir;
  std::string text = "12\n0\n0\n0\n85\n0\n2\nLIST\n1\n0\n";
  for (int k = 0; k < 12; ++k) {
    std::string name = "p";
    name += std::to_string(k);
    const std::string path = dir / (name + ".png");
    fixtures::WritePng(path, 300 + 9 * k, 200 + 5 * k);
    text += path;
    text += "|0|0|0|";
    text += std::to_string(20 + 5 * k);
    text += "|0|2|0|-1|0|0|0||0\n";
  }
  const Result<ListFileContents> contents = ParsePictureListText(text);
  ASSERT_TRUE(contents.ok()) << contents.message();
  const Result<LoadedList> loaded = ProbeListFile(*contents, {}, ProbeDepth::Decode, {true, 32, 20});
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  ASSERT_EQ(loaded->entries.size(), 12u);
  for (size_t k = 0; k < 12; ++k) {
    const PictureEntry& row = loaded->entries[k];
    EXPECT_EQ(row.sourceWidth, 300 + 9 * static_cast<int>(k));
    EXPECT_EQ(row.settings.quality, 20 + 5 * k);
    ASSERT_EQ(row.sizeState, SizeState::Measured);
    EXPECT_EQ(row.romSize, *MeasurePicture(row));
    EXPECT_FALSE(loaded->thumbnails[k].empty());
  }
}

}  // namespace
}  // namespace cartfolio
