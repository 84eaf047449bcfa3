/*
 * Checks ReadWholeFile against real files, a folder, a device and named pipes in a temporary
 * folder. Known bytes are written and read back under a limit, and the result is compared as a
 * whole: the content on success, the code and full message on failure. One test also measures
 * memory while a read is refused, so a correct answer reached by way of a huge buffer still fails.
 */
#include "convert/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "decode/alloc_tracker.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;
using fixtures::WriteBytes;

// The values repeat only after 256 bytes, as 7 and 256 share no factor, so bytes shifted by less
// than that show up in a comparison.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  return bytes;
}

TEST(ReadWholeFile, ReadsTheWholeFileUpToTheLimit) {
  const TempDir dir;
  // A file exactly as large as its limit is accepted, down to an empty file with a limit of 0.
  const struct {
    size_t size;
    uint64_t limit;
  } cases[] = {{0, 0}, {1, 1}, {300000, 300000}, {300000, uint64_t{512} << 20}};
  for (const auto& c : cases) {
    const std::string path = dir / ("bytes" + std::to_string(c.size));
    WriteBytes(path, Pattern(c.size));
    const auto read = ReadWholeFile(path, c.limit);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(*read, Pattern(c.size)) << c.size << " bytes, limit " << c.limit;
  }
}

// Each failure names the file and says why, with the code a caller tells
// the cases apart by.
TEST(ReadWholeFile, FailuresNameTheFileAndTheReason) {
  const TempDir dir;
  WriteBytes(dir / "five.bin", Pattern(5));
  WriteBytes(dir / "big.bin", Pattern(50000));
  const struct {
    const char* what;
    std::string path;
    // 48 << 10 is 49152, just under the 50000 bytes of big.bin, and is reported as 48 KiB; a limit
    // of 4 is reported in bytes.
    uint64_t limit;
    FileKind kind;
    ErrorCode code;
    std::string message;
  } cases[] = {
      {"missing", dir / "absent.bin", 100, FileKind::RegularOnly, ErrorCode::NotFound,
       "cannot open " + dir / "absent.bin" + ": No such file or directory"},
      {"below a file", dir / "five.bin/x", 100, FileKind::RegularOnly, ErrorCode::NotFound,
       "cannot open " + dir / "five.bin/x" + ": Not a directory"},
      {"a folder", dir.path(), 100, FileKind::RegularOrStream, ErrorCode::NotFound,
       "cannot read " + dir.path() + ": Is a directory"},
      {"one byte over", dir / "five.bin", 4, FileKind::RegularOnly, ErrorCode::TooLarge,
       "cannot read " + dir / "five.bin" + ": the file is too large (5 bytes; the limit is 4 bytes)"},
      {"over a limit in KiB", dir / "big.bin", 48 << 10, FileKind::RegularOnly, ErrorCode::TooLarge,
       "cannot read " + dir / "big.bin" + ": the file is too large (50000 bytes; the limit is 48 KiB)"},
      {"a device when only regular files will do", "/dev/zero", 100, FileKind::RegularOnly, ErrorCode::NotFound,
       "cannot read /dev/zero: not a regular file"},
      {"a stream past the limit", "/dev/zero", 1 << 20, FileKind::RegularOrStream, ErrorCode::TooLarge,
       "cannot read /dev/zero: the file is too large (the limit is 1 MiB)"},
  };
  for (const auto& c : cases) {
    const auto read = ReadWholeFile(c.path, c.limit, c.kind);
    ASSERT_FALSE(read.ok()) << c.what;
    EXPECT_EQ(read.code(), c.code) << c.what;
    EXPECT_EQ(read.message(), c.message) << c.what;
  }
}

TEST(ReadWholeFile, RefusesBeforeAllocatingPastTheLimit) {
  const TempDir dir;
  const std::string sparse = dir / "sparse.bin";
  const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Sets the length to 1 GiB without writing data, 1024 times the limit used below.
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
  ::close(fd);
  const struct {
    std::string path;
    FileKind kind;
  } cases[] = {{sparse, FileKind::RegularOnly}, {"/dev/zero", FileKind::RegularOrStream}};
  for (const auto& c : cases) {
    // Only the read stands between start and stop, so the test's own strings are not counted.
    fixtures::StartAllocationTracking();
    const auto read = ReadWholeFile(c.path, 1 << 20, c.kind);
    const size_t largest = fixtures::StopAllocationTracking();
    EXPECT_EQ(read.code(), ErrorCode::TooLarge) << c.path;
    EXPECT_LE(largest, (size_t{1} << 20) + 1) << c.path;
    // Nor held in all: a stream without end once grew a buffer by doubling
    // and copying, holding half the limit again beside it.
    EXPECT_LE(fixtures::PeakHeldBytes(), (size_t{1} << 20) + (size_t{1} << 16)) << c.path;
  }
}

// A named pipe is read to its end when streams are taken, and refused at
// once, not waited on, when only regular files are.
TEST(ReadWholeFile, NamedPipes) {
  const TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody has the pipe open for writing yet, so a plain blocking open would hang here.
  EXPECT_EQ(ReadWholeFile(fifo, 100, FileKind::RegularOnly).code(), ErrorCode::NotFound);

  const std::vector<uint8_t> sent = Pattern(200000);
  // Opening a pipe to write waits for a reader, so the writer needs its own thread.
  std::thread writer([&] { WriteBytes(fifo, sent); });
  // The limit equals what is sent: a stream ending exactly there is not too large.
  const auto read = ReadWholeFile(fifo, sent.size(), FileKind::RegularOrStream);
  // Joined before the ASSERT, which may return early; destroying a thread still joinable would end
  // the program.
  writer.join();
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, sent);
}

}  // namespace
}  // namespace cartfolio
