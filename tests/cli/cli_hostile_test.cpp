// Files that must not fool cartfolio-cli: an output that is also an input,
// list files whose numbers or lines do not add up, and a build stopped by a
// signal while the ROM is written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/cli/cli_runner.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

extern char** environ;

namespace cartfolio {
namespace {

using fixtures::Cli;
using fixtures::CliRun;
using fixtures::FileNames;
using fixtures::ReadBytes;
using fixtures::TempDir;

// Each case names its output among its inputs, in its own spelling.
struct SameFileCase {
  const char* name;
  std::vector<std::string> args;  // "{dir}" stands for the test's folder
  const char* replaced;           // the file that must keep its bytes
};

class CliOutputIsAnInput : public ::testing::TestWithParam<SameFileCase> {
 protected:
  void SetUp() override {
    fixtures::WriteStandInViewer(dir / "main.bin");
    fixtures::WriteStandInViewer(dir / "owned.gba");
    fixtures::WriteJpeg(dir / "a.jpg", 240, 160);
    fixtures::WritePng(dir / "b.png", 64, 48);
    // Pictures are found by their content, whatever their names.
    fixtures::WriteJpeg(dir / "pic.gba", 64, 48);
    fixtures::WritePng(dir / "x.sld", 64, 48);
    std::filesystem::create_hard_link(dir / "a.jpg", dir / "hard.jpg");
  }
  TempDir dir;
};

TEST_P(CliOutputIsAnInput, IsRefusedAndNothingIsWritten) {
  std::vector<std::string> args;
  for (std::string a : GetParam().args) {
    if (const size_t at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir.path());
    args.push_back(a);
  }
  const std::string replaced = dir / GetParam().replaced;
  const std::vector<uint8_t> before = ReadBytes(replaced);
  const std::set<std::string> files = FileNames(dir.path());
  const CliRun r = Cli(dir, args);
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("is also an input"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(replaced), before);
  EXPECT_EQ(FileNames(dir.path()), files);
}

const SameFileCase kSameFileCases[] = {
    {"BuildOverItsPicture", {"build", "-o", "{dir}/pic.gba", "--viewer", "{dir}/main.bin", "{dir}/pic.gba"}, "pic.gba"},
    {"BuildOverItsViewer", {"build", "-o", "{dir}/owned.gba", "--viewer", "{dir}/owned.gba", "{dir}/a.jpg"}, "owned.gba"},
    {"BuildOverTheLogoSource",
     {"build", "-o", "{dir}/./owned", "--viewer", "{dir}/main.bin", "--logo-from", "{dir}/owned.gba", "{dir}/a.jpg"},
     "owned.gba"},
    {"ConvertJpegOverItself", {"convert", "{dir}/a.jpg", "{dir}/a.jpg"}, "a.jpg"},
    {"ConvertPngOverItself", {"convert", "{dir}/b.png", "{dir}/b.png"}, "b.png"},
    {"ConvertOverAHardLink", {"convert", "{dir}/a.jpg", "{dir}/hard.jpg"}, "a.jpg"},
    {"SaveListOverItsPicture", {"save-list", "-o", "{dir}/x.sld", "{dir}/x.sld"}, "x.sld"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CliOutputIsAnInput, ::testing::ValuesIn(kSameFileCases), fixtures::CaseName());

TEST(CliListChecks, AListThatDoesNotAddUpBuildsNothing) {
  TempDir dir;
  fixtures::WriteStandInViewer(dir / "main.bin");
  fixtures::WriteJpeg(dir / "a.jpg", 320, 240);
  const std::string header = "0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
  const std::string row = dir / "a.jpg" + "|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n";
  const struct {
    std::string text;
    std::string said;
  } cases[] = {
      {"1\n" + header + dir / "a.jpg" + "|0|0|0|85|0|6|0|-1|0|0|0|640x480|0\n",
       "line 11, field 7: resize-mode 6 is outside 0 to 5"},
      {"3\n" + header + row + row, "announces 3 pictures, but only 2 picture lines follow"},
      {"2\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n" + row + row, "line 10: sharpen needs a whole number"},
  };
  for (const auto& c : cases) {
    fixtures::WriteBytes(dir / "l.sld", std::vector<uint8_t>(c.text.begin(), c.text.end()));
    const CliRun r = Cli(dir, {"build", "-o", dir / "album", "--viewer", dir / "main.bin", "--list", dir / "l.sld"});
    EXPECT_EQ(r.code, 1) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(fixtures::FileExists(dir / "album.gba")) << c.said;
  }
}

// Waits for the build's second hidden file in `folder`: the first is the
// trial of the output folder at the start, the second the ROM being
// written. Keeps reading the child's output so that it never blocks.
bool WaitForRomTemporaryFile(int watch, int childOutput) {
  int hiddenSeen = 0;
  alignas(inotify_event) char events[4096];
  char sink[4096];
  for (;;) {
    pollfd fds[] = {{watch, POLLIN, 0}, {childOutput, POLLIN, 0}};
    if (::poll(fds, 2, 20000) <= 0) return false;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      if (::read(childOutput, sink, sizeof sink) <= 0) return false;  // the child ended first
    }
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->len > 0 && e->name[0] == '.' && ++hiddenSeen == 2) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }
}

class CliBuildSignalled : public ::testing::TestWithParam<int> {};

TEST_P(CliBuildSignalled, WhileTheRomIsWrittenLeavesNoHiddenFile) {
  const int signal = GetParam();
  TempDir dir;
  const std::string out = dir / "out";
  std::filesystem::create_directory(out);
  fixtures::WriteStandInViewer(dir / "main.bin");
  // An "OK!" JPEG goes in unchanged: many of them make a large ROM quickly.
  fixtures::JpegOptions sharp;
  sharp.quality = 100;
  fixtures::WriteJpeg(dir / "p.jpg", 240, 160, sharp);
  std::vector<std::string> args = {CARTFOLIO_CLI, "build", "-o", out + "/album", "--viewer", dir / "main.bin"};
  for (int k = 0; k < 400; ++k) args.push_back(dir / "p.jpg");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A build may finish before the signal comes; then it is tried again.
  bool signalled = false;
  for (int attempt = 0; attempt < 4 && !signalled; ++attempt) {
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, out.c_str(), IN_CREATE), 0);
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // The child starts with the signal's default action, whatever this
    // test was started with (nohup ignores SIGHUP).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, CARTFOLIO_CLI, &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(output[1]);

    if (WaitForRomTemporaryFile(watch, output[0])) ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(output[0]);
    ::close(watch);
    signalled = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    if (!signalled) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "attempt " << attempt;
      std::filesystem::remove(out + "/album.gba");
    }
    for (const std::string& name : FileNames(out)) EXPECT_NE(name[0], '.') << name << ", attempt " << attempt;
    EXPECT_FALSE(signalled && fixtures::FileExists(out + "/album.gba"));
  }
  EXPECT_TRUE(signalled) << "every build finished before the signal reached it";
}

std::string SignalName(const ::testing::TestParamInfo<int>& signal) {
  return signal.param == SIGINT ? "Sigint" : signal.param == SIGTERM ? "Sigterm" : "Sighup";
}
INSTANTIATE_TEST_SUITE_P(Signals, CliBuildSignalled, ::testing::Values(SIGINT, SIGTERM, SIGHUP), SignalName);

}  // namespace
}  // namespace cartfolio
