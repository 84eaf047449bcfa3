// Inputs handed to cartfolio-cli as pipes or /dev/stdin, and streams that
// are no file at all: each is read once, or refused at once with a message
// that names it, and nothing waits for a writer that will not come.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::CliRun;
using fixtures::Quote;
using fixtures::ReadBytes;
using fixtures::TempDir;

// Long enough for any of these runs; a program that waits on a pipe for a
// second writer is stopped by it (exit 124) instead of holding the tests.
constexpr const char* kWithTimeout = "LC_ALL=C LANGUAGE= timeout 60";

CliRun RunWithTimeout(const TempDir& dir, const std::vector<std::string>& args) {
  return fixtures::RunProgram(CARTFOLIO_CLI, dir, args, kWithTimeout);
}

// The program with `file` piped into its standard input.
CliRun RunReading(const std::string& file, const TempDir& dir, const std::vector<std::string>& args) {
  return fixtures::RunProgram(CARTFOLIO_CLI, dir, args, "cat " + Quote(file) + " | " + kWithTimeout);
}

// Writes `bytes` into the named pipe once, as soon as a reader opens it (or
// gives up after a minute): the one writer the program gets.
class PipeWriter {
 public:
  PipeWriter(std::string fifo, std::vector<uint8_t> bytes)
      : thread_([fifo = std::move(fifo), bytes = std::move(bytes)] {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
          int fd = -1;
          while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
                 std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          if (fd < 0) return;
          ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
          for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
          }
          ::close(fd);
        }) {}
  ~PipeWriter() { thread_.join(); }

 private:
  std::thread thread_;
};

class CliPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteStandInViewer(viewer);
    fixtures::WriteJpeg(picture, 320, 240);
    ASSERT_EQ(RunWithTimeout(dir, {"save-list", "-o", list, picture}).code, 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  }

  TempDir dir;
  std::string viewer = dir / "main.bin";
  std::string picture = dir / "a.jpg";
  std::string list = dir / "a.sld";
  std::string fifo = dir / "pipe";
};

// A list was read twice, once for its header's defaults and once for its
// rows: the second read of a named pipe waited for ever.
TEST_F(CliPipes, AListFromANamedPipeIsReadOnce) {
  const std::string sizes = RunWithTimeout(dir, {"sizes", "--list", list}).out;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sizes", "--list", fifo},
        std::vector<std::string>{"build", "-o", dir / "album", "--viewer", viewer, "--list", fifo}}) {
    const PipeWriter writer(fifo, ReadBytes(list));
    const CliRun r = RunWithTimeout(dir, args);
    EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    if (args[0] == "sizes") {
      EXPECT_EQ(r.out, sizes);
    }
  }
  EXPECT_TRUE(fixtures::FileExists(dir / "album.gba"));
  const CliRun fromStdin = RunReading(list, dir, {"sizes", "--list", "/dev/stdin"});
  EXPECT_EQ(fromStdin.code, 0) << fromStdin.err;
  EXPECT_EQ(fromStdin.out, sizes);
}

// probe and convert read a piped picture once; probe gives the bytes it
// read as its size, and "-" for a stream it refused unread.
TEST_F(CliPipes, APipedPictureIsReadOnce) {
  const size_t bytes = ReadBytes(picture).size();
  const CliRun probe = RunReading(picture, dir, {"probe", "/dev/stdin"});
  EXPECT_EQ(probe.code, 0) << probe.err;
  EXPECT_EQ(probe.out, "/dev/stdin\tjpg\t" + std::to_string(bytes) + " bytes\t320x240\tloads\n");

  const CliRun zero = RunWithTimeout(dir, {"probe", "/dev/zero"});
  EXPECT_EQ(zero.code, 1);
  EXPECT_EQ(zero.out, "/dev/zero\tunknown\t-\t-\tdoes not load\n");
  EXPECT_EQ(zero.err, "cartfolio-cli probe: /dev/zero: unrecognised picture format\n");

  const CliRun convert = RunReading(picture, dir, {"convert", "/dev/stdin", dir / "out.png"});
  EXPECT_EQ(convert.code, 0) << convert.err;
  EXPECT_TRUE(fixtures::FileExists(dir / "out.png"));
}

// What sizes and build take only from a regular file (the pictures, which
// they read more than once; the viewer; the logo source) is refused at once
// with the file named, and nothing is built.
TEST_F(CliPipes, WhatOnlyAFileWillDoIsRefusedNamingIt) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"sizes", fifo}, fifo + ": is not a regular file"},
      {{"build", "-o", dir / "album", "--viewer", viewer, fifo}, fifo + ": is not a regular file"},
      {{"build", "-o", dir / "album", "--viewer", fifo, picture},
       "cannot read " + fifo + ": not a regular file; the viewer is a GBA program file"},
      {{"build", "-o", dir / "album", "--viewer", viewer, "--logo-from", fifo, picture},
       "cannot read " + fifo + ": not a regular file"},
  };
  for (const auto& c : cases) {
    const CliRun r = RunWithTimeout(dir, c.args);
    EXPECT_EQ(r.code, 1) << c.said << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fixtures::FileExists(dir / "album.gba"));
}

}  // namespace
}  // namespace cartfolio
