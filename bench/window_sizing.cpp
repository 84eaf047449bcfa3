// window_sizing [--reps N] [--list N] [--pictures DIR]: the desktop
// program's window, started offscreen with 24 different 4000x3000 photos
// (JPEG, quality 90) on its command line, timed until every row is sized
// and the summary is written, against the decoding floor measured in the
// same run: the sum of `djpeg -outfile /dev/null` times over the same
// files, divided by the number of cores.
//
//   start to every row sized          the whole program from outside    goal <= 1.3x floor
//   adding to every row sized         from the add to the summary       goal <= 1.3x floor
//   adding with "Size pictures" off   the add alone (no sizes wanted)   goal <= 0.3x floor
//   the longest event-loop gap        while it adds and sizes           goal <= 50 ms
//   peak memory                       with N photos (default 200) added and sized  goal <= 300 MB
//
// The cores are those this program may run on, which the window counts as
// it does: `taskset -c 0,1 window_sizing` gives the figures of two cores.
//
// Each run of the window is a process of its own (this program started
// again with --child), so that its start-up and its peak memory are the
// program's own. The figures are medians of N runs (default 3), the floor
// measured in every run beside them; so are the same djpeg runs one per
// core at once, which on a busy machine shows what other programs leave.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_app.h"
#include "app/main_dlg.h"
#include "app/memory_reuse.h"
#include "base/atomic_file.h"
#include "base/ordered_work.h"
#include "bench/bench_window.h"
#include "bench/child_process.h"
#include "bench/event_loop_gaps.h"
#include "bench/photo_like.h"
#include "convert/jpeg_encoder.h"
#include "tests/support/test_fixtures.h"

namespace {

using cartfolio::app::CMainDlg;

constexpr int kPhotos = 24;
constexpr int kWidth = 4000, kHeight = 3000, kQuality = 90;

// ---- the window, in a process of its own ----

bool EveryRowSized(const CMainDlg& window, size_t rows) {
  const auto entries = window.model().list().entries();
  if (entries.size() != rows) return false;
  return std::all_of(entries.begin(), entries.end(),
                     [](const cartfolio::PictureEntry& e) { return e.sizeState != cartfolio::SizeState::NotMeasured; });
}

void Say(const char* key, double value) {
  std::printf("%s %.6f\n", key, value);
  std::fflush(stdout);
}

// Starts the program as main() does, and adds the pictures as its command
// line does. With `sizing` off, the user has unchecked "Size pictures"
// first.
int RunWindow(int argc, char** argv, bool sizing, const std::vector<QString>& pictures) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  cartfolio::app::KeepFreedMemoryForReuse();
  cartfolio::app::CMainApp app(argc, argv);
  cartfolio::fixtures::TempDir dir;
  CMainDlg window;
  window.setPrompts(cartfolio::bench::BenchPrompts(dir));
  window.show();
  if (!sizing) {
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("check1029PreviewInfo"));
    if (box == nullptr) return 1;
    box->click();
  }
  QElapsedTimer clock;
  clock.start();
  window.DropPictures(pictures);
  bool added = false;
  const cartfolio::bench::LoopFigures loop = cartfolio::bench::RunEventLoopUntil([&] {
    if (!added && !window.busy()) {
      added = true;
      Say("added", static_cast<double>(clock.nsecsElapsed()) / 1e9);
      if (!sizing) return true;
    }
    return added && window.queue().idle() && EveryRowSized(window, pictures.size());
  });
  if (sizing) Say("sized", static_cast<double>(clock.nsecsElapsed()) / 1e9);
  Say("gap_ms", loop.longestGapMs);
  Say("rows", static_cast<double>(window.model().list().size()));
  std::printf("status %s\n", qPrintable(window.statusText()));
  std::fflush(stdout);
  return 0;
}

// ---- the pictures and the floor ----

// The names and pictures make_bench_pictures gives its JPEGs, so that the
// folder bench/whole_process.sh makes serves both.
std::string PhotoPath(const std::string& dir, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "/photo12mp_%02d.jpg", i);
  return dir + name;
}

// Different photos (a seed each), made once on every core; those a folder
// holds already are used as they are.
bool MakePhotos(const std::string& dir, int count) {
  std::filesystem::create_directories(dir);
  std::atomic<int> next{1};
  std::atomic<bool> ok{true};
  const auto worker = [&] {
    for (int i = next++; i <= count; i = next++) {
      const std::string path = PhotoPath(dir, i);
      if (std::filesystem::exists(path)) continue;
      const auto jpeg = cartfolio::EncodeJpeg(cartfolio::bench::PhotoLike(kWidth, kHeight, 1000 + i), kQuality);
      if (!jpeg || !cartfolio::ReplaceFileAtomically(path, *jpeg)) ok = false;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < std::max(1u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  return ok;
}

// The sum of one djpeg run per file, each a whole process.
std::optional<double> DjpegSeconds(const std::vector<std::string>& files) {
  double sum = 0;
  for (const std::string& f : files) {
    const cartfolio::bench::ChildRun run =
        cartfolio::bench::RunChild({"/usr/bin/djpeg", "-outfile", "/dev/null", f}, [](const std::string&, double) {});
    if (run.exitCode != 0) return std::nullopt;
    sum += run.seconds;
  }
  return sum;
}

// The wall time of the same djpeg runs, as many at once as there are
// cores: the floor as the machine gives it now, other programs' load
// included (the figure to hold ours against on a busy machine).
std::optional<double> DjpegSecondsOnEveryCore(const std::vector<std::string>& files, unsigned cores) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  const auto start = std::chrono::steady_clock::now();
  const auto worker = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      const cartfolio::bench::ChildRun run = cartfolio::bench::RunChild(
          {"/usr/bin/djpeg", "-outfile", "/dev/null", files[i]}, [](const std::string&, double) {});
      if (run.exitCode != 0) ok = false;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < cores; ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  if (!ok) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What one run of the window printed, and what it took from outside.
struct WindowRun {
  std::map<std::string, double> figures;
  double sizedFromStart = 0;  // seconds from the process start to "every row sized"
  double exitSeconds = 0;
  long maxRssKb = 0;
  std::string status;
  bool ok = false;
};

WindowRun RunWindowChild(const std::string& self, const char* mode, const std::vector<std::string>& files) {
  std::vector<std::string> argv = {self, "--child", mode};
  argv.insert(argv.end(), files.begin(), files.end());
  WindowRun run;
  const cartfolio::bench::ChildRun child = cartfolio::bench::RunChild(argv, [&](const std::string& line, double at) {
    if (line.rfind("status ", 0) == 0) {
      run.status = line.substr(7);
      return;
    }
    const size_t space = line.find(' ');
    if (space == std::string::npos) return;
    const std::string key = line.substr(0, space);
    run.figures[key] = std::atof(line.c_str() + space + 1);
    if (key == "sized") run.sizedFromStart = at;
  });
  run.exitSeconds = child.seconds;
  run.maxRssKb = child.maxRssKb;
  run.ok = child.exitCode == 0 && run.figures.count("rows") && run.figures["rows"] == static_cast<double>(files.size());
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Row(const char* what, double ours, const char* unit, double floor, double goal, bool ratioGoal, int& met,
         int& goals) {
  char ratio[16] = "-";
  bool meets = false;
  if (ratioGoal) {
    std::snprintf(ratio, sizeof ratio, "%.2f", ours / floor);
    meets = ours / floor <= goal;
  } else {
    meets = ours <= goal;
  }
  ++goals;
  met += meets ? 1 : 0;
  char goalText[24];
  std::snprintf(goalText, sizeof goalText, ratioGoal ? "<= %.1fx" : "<= %.0f", goal);
  char floorText[24] = "-";
  if (floor > 0) std::snprintf(floorText, sizeof floorText, "%.0f", floor);
  std::printf("%-52s %9.0f %-3s %8s %6s %9s  %s\n", what, ours, unit, floorText, ratio, goalText, meets ? "yes" : "NO");
}

int Usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--reps N] [--list N] [--pictures DIR]\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    std::vector<QString> pictures;
    for (int i = 3; i < argc; ++i) pictures.push_back(QString::fromLocal8Bit(argv[i]));
    return RunWindow(argc, argv, std::strcmp(argv[2], "off") != 0, pictures);
  }
  if (argc == 4 && std::strcmp(argv[1], "--make-photos") == 0) return MakePhotos(argv[2], std::atoi(argv[3])) ? 0 : 1;
  int reps = 3, listSize = 200;
  std::string pictures;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage(argv[0]);
    if (a == "--reps") {
      reps = std::atoi(argv[++i]);
    } else if (a == "--list") {
      listSize = std::atoi(argv[++i]);
    } else if (a == "--pictures") {
      pictures = argv[++i];
    } else {
      return Usage(argv[0]);
    }
  }
  if (reps < 1 || listSize < 0 || listSize > 999) return Usage(argv[0]);
  if (!std::filesystem::exists("/usr/bin/djpeg")) {
    std::fprintf(stderr, "window_sizing: djpeg is missing (apt-get install libjpeg-turbo-progs)\n");
    return 1;
  }
  // Each run of the window gets settings of its own, not the user's.
  cartfolio::fixtures::TempDir scratch;
  setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  std::filesystem::create_directories(scratch / "runtime");
  std::filesystem::permissions(scratch / "runtime", std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
  if (pictures.empty()) pictures = scratch / "pictures";
  const int made = std::max(kPhotos, listSize);
  std::fprintf(stderr, "window_sizing: making %d photos in %s (kept there)\n", made, pictures.c_str());
  // Made by a process of their own: the children this one starts inherit
  // its peak memory as theirs (a child started by vfork and exec takes its
  // parent's high-water mark with it), which making them here would raise.
  const std::string maker = std::filesystem::canonical("/proc/self/exe");
  if (cartfolio::bench::RunChild({maker, "--make-photos", pictures, std::to_string(made)},
                                 [](const std::string&, double) {})
          .exitCode != 0) {
    std::fprintf(stderr, "window_sizing: could not make the photos\n");
    return 1;
  }
  std::vector<std::string> photos, list;
  for (int i = 1; i <= kPhotos; ++i) photos.push_back(PhotoPath(pictures, i));
  for (int i = 1; i <= listSize; ++i) list.push_back(PhotoPath(pictures, i));
  const std::string self = std::filesystem::canonical("/proc/self/exe");
  const unsigned cores = cartfolio::WorkWidth();  // the cores this run may use, as the window counts them

  std::vector<double> floors, parallelFloors, fromStart, addToSized, addOff, gaps, rss24;
  bool allOk = true;
  std::string status;
  for (int rep = 1; rep <= reps; ++rep) {
    std::fprintf(stderr, "window_sizing: run %d of %d\n", rep, reps);
    const std::optional<double> djpeg = DjpegSeconds(photos);
    if (!djpeg) {
      std::fprintf(stderr, "window_sizing: djpeg failed\n");
      return 1;
    }
    floors.push_back(*djpeg / cores);
    if (const std::optional<double> together = DjpegSecondsOnEveryCore(photos, cores)) {
      parallelFloors.push_back(*together);
    }
    const WindowRun sized = RunWindowChild(self, "sized", photos);
    const WindowRun off = RunWindowChild(self, "off", photos);
    allOk = allOk && sized.ok && off.ok;
    fromStart.push_back(sized.sizedFromStart);
    addToSized.push_back(sized.figures.count("sized") ? sized.figures.at("sized") : 0);
    gaps.push_back(std::max(sized.figures.count("gap_ms") ? sized.figures.at("gap_ms") : 0,
                            off.figures.count("gap_ms") ? off.figures.at("gap_ms") : 0));
    addOff.push_back(off.figures.count("added") ? off.figures.at("added") : 0);
    rss24.push_back(static_cast<double>(sized.maxRssKb) / 1024);
    status = sized.status;
  }
  std::optional<WindowRun> many;
  if (listSize > 0) {
    std::fprintf(stderr, "window_sizing: %d photos in the list\n", listSize);
    many = RunWindowChild(self, "sized", list);
    allOk = allOk && many->ok;
  }

  const double floorMs = Median(floors) * 1000;
  std::printf("\nThe window with %d different %dx%d JPEGs (quality %d) on its command line, offscreen; "
              "median of %d runs, %u cores\n",
              kPhotos, kWidth, kHeight, kQuality, reps, cores);
  std::printf("Floor: the sum of %d `djpeg -outfile /dev/null` runs divided by %u cores: %.0f ms "
              "(runs: ", kPhotos, cores, floorMs);
  for (size_t i = 0; i < floors.size(); ++i) std::printf("%s%.0f", i ? ", " : "", floors[i] * 1000);
  std::printf(")\nThe same djpeg runs %u at a time took %.0f ms: on a quiet machine about the floor, on a busy "
              "one more (other programs take cores from both)\n",
              cores, Median(parallelFloors) * 1000);
  std::printf("Last summary: %s\n\n", status.c_str());
  std::printf("%-52s %13s %8s %6s %9s  %s\n", "what", "ours", "floor ms", "ratio", "goal", "meets");
  int met = 0, goals = 0;
  Row("start to every row sized and the summary written", Median(fromStart) * 1000, "ms", floorMs, 1.3, true, met,
      goals);
  Row("adding to every row sized and the summary written", Median(addToSized) * 1000, "ms", floorMs, 1.3, true, met,
      goals);
  const double togetherMs = Median(parallelFloors) * 1000;
  if (togetherMs > 0) {
    std::printf("%-52s %9.0f %-3s %8.0f %6.2f %9s  %s\n", "  the same against djpeg on every core at once",
                Median(addToSized) * 1000, "ms", togetherMs, Median(addToSized) * 1000 / togetherMs, "-", "-");
  }
  Row("adding with \"Size pictures\" off", Median(addOff) * 1000, "ms", floorMs, 0.3, true, met, goals);
  Row("longest event-loop gap, adding and sizing", Median(gaps), "ms", 0, 50, false, met, goals);
  std::printf("%-52s %9.0f %-3s\n", "peak memory with the 24 photos", Median(rss24), "MB");
  if (many) {
    char what[80];
    std::snprintf(what, sizeof what, "peak memory with %d photos added and sized", listSize);
    Row(what, static_cast<double>(many->maxRssKb) / 1024, "MB", 0, 300, false, met, goals);
    std::printf("%-52s %9.0f %-3s\n", "  their adding to every row sized",
                (many->figures.count("sized") ? many->figures.at("sized") : 0) * 1000, "ms");
    std::printf("%-52s %9.0f %-3s\n", "  the longest event-loop gap meanwhile",
                many->figures.count("gap_ms") ? many->figures.at("gap_ms") : 0, "ms");
  }
  std::printf("\nGoals met: %d of %d.%s\n", met, goals, allOk ? "" : "  Some run did not end as it should.");
  return allOk ? 0 : 1;
}
