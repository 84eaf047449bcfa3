/*
 * Checks reading a file into memory under a byte limit, both with the limit known beforehand and
 * with one chosen by a callback that sees the first bytes. Regular files, folders, devices and
 * named pipes are read, and the results compared by content, error code and full message. Where
 * memory matters, the read is bracketed by allocation tracking, so that refusing a huge or endless
 * input is shown to be cheap. The pipe tests feed the reader from a second thread.
 */
#include "base/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <span>
#include <thread>

#include "tests/support/alloc_tracker.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;
using fixtures::WriteBytes;

// Byte i holds i * 7 modulo 256, so index 37 gives 259, stored as 3. Neighbours differ and the
// values repeat only every 256 bytes, so a dropped or doubled byte shows up in a comparison.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  return bytes;
}

TEST(ReadWholeFile, ReadsTheWholeFileUpToTheLimit) {
  const TempDir dir;
  const struct {
    size_t size;
    // The limit is inclusive: a file of exactly that many bytes is read, down to an empty file
    // with a limit of 0.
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
    uint64_t limit;
    FileKind kind;
    ErrorCode code;
    // Compared whole, wording included. In the rows below, / binds tighter than +, so the path is
    // joined before the text is added around it. A limit of 48 << 10 is told as 48 KiB and one of
    // 4 in bytes; the stream's message gives the limit alone, with no size.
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
  // Extends the empty file to 1 GiB without writing data, so its reported size is 1024 times the
  // limit used below while it needs hardly any disk space.
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
  ::close(fd);
  const struct {
    std::string path;
    FileKind kind;
  } cases[] = {{sparse, FileKind::RegularOnly}, {"/dev/zero", FileKind::RegularOrStream}};
  for (const auto& c : cases) {
    // Only the read stands between start and stop, which keeps the test's own strings and messages
    // out of the figures.
    fixtures::StartAllocationTracking();
    const auto read = ReadWholeFile(c.path, 1 << 20, c.kind);
    const size_t largest = fixtures::StopAllocationTracking();
    EXPECT_EQ(read.code(), ErrorCode::TooLarge) << c.path;
    // One byte beyond the limit is allowed for, enough to tell a stream that ends at the limit
    // from one that goes on.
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
  // Nobody has the pipe open for writing yet, so a plain blocking open would hang here; this check
  // has to come before the writer starts.
  EXPECT_EQ(ReadWholeFile(fifo, 100, FileKind::RegularOnly).code(), ErrorCode::NotFound);

  const std::vector<uint8_t> sent = Pattern(200000);
  // The writer needs its own thread: opening a pipe for writing waits for a reader, and 200000
  // bytes are more than a Linux pipe holds by default, so both ends must run at once.
  std::thread writer([&] { WriteBytes(fifo, sent); });
  const auto read = ReadWholeFile(fifo, sent.size(), FileKind::RegularOrStream);
  // Joined before any ASSERT, since leaving the test with a joinable thread would end the program.
  writer.join();
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, sent);
}

// The first bytes decide how much more is read: nothing more when they are
// refused (an endless stream costs only its head), the rest up to the limit
// they give otherwise, a regular file's size checked before any of the rest
// is read.
TEST(ReadWholeFileAfterHead, TheHeadDecidesWhatMoreIsRead) {
  const TempDir dir;
  const std::vector<uint8_t> pattern = Pattern(300000);
  WriteBytes(dir / "pattern.bin", pattern);
  // Stands for a format check that rejects the head; the code it returns is the one the caller of
  // the read must get back.
  const LimitFromHead refuse = [](std::span<const uint8_t> head) -> Result<uint64_t> {
    return MakeError("no kind of file this reader reads (" + std::to_string(head.size()) + " bytes looked at)",
                     ErrorCode::Undecodable);
  };
  // Makes a callback that gives a fixed limit whatever the head holds. The limit is captured by
  // value because the callback outlives this call.
  const auto limitOf = [](uint64_t limit) {
    return [limit](std::span<const uint8_t>) -> Result<uint64_t> { return limit; };
  };
  const struct {
    const char* name;
    std::string path;
    LimitFromHead limitFor;
    std::optional<ErrorCode> refused;  // nothing: read whole
    // Upper bound on the bytes held at one time. 4096 leaves room for the 512-byte head but not
    // for the 300000-byte file, so those rows show that the rest was never loaded. A file read
    // whole may take twice its size, 600000 bytes.
    size_t mostHeld;
  } cases[] = {
      {"endless stream, head refused", "/dev/zero", refuse, ErrorCode::Undecodable, 4096},
      {"endless stream, past the limit", "/dev/zero", limitOf(1 << 20), ErrorCode::TooLarge,
       (size_t{1} << 20) + (size_t{1} << 16)},
      {"file, head refused", dir / "pattern.bin", refuse, ErrorCode::Undecodable, 4096},
      {"file past the limit", dir / "pattern.bin", limitOf(pattern.size() - 1), ErrorCode::TooLarge, 4096},
      {"file within a limit smaller than the head", dir / "pattern.bin", limitOf(100), ErrorCode::TooLarge, 4096},
      {"file at the limit", dir / "pattern.bin", limitOf(pattern.size()), std::nullopt, 2 * pattern.size()},
  };
  for (const auto& c : cases) {
    fixtures::StartAllocationTracking();
    // The head is 512 bytes, so the row with a limit of 100 has already read more than it may keep
    // and must still end as TooLarge.
    const auto read = ReadWholeFileAfterHead(c.path, 512, c.limitFor, FileKind::RegularOrStream);
    fixtures::StopAllocationTracking();
    EXPECT_LE(fixtures::PeakHeldBytes(), c.mostHeld) << c.name;
    if (c.refused) {
      // The message is taken only from a failed result; a read that wrongly succeeded prints
      // "read" instead.
      EXPECT_EQ(read.code(), *c.refused) << c.name << ": " << (read ? "read" : read.message());
    } else {
      ASSERT_TRUE(read.ok()) << c.name << ": " << read.message();
      EXPECT_EQ(*read, pattern) << c.name;
    }
  }
}

// A pipe is read once: its head, then the rest after it, in order.
TEST(ReadWholeFileAfterHead, ReadsAPipeOnce) {
  const TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<uint8_t> sent = Pattern(200000);
  std::vector<uint8_t> head;
  std::thread writer([&] { WriteBytes(fifo, sent); });
  const auto read = ReadWholeFileAfterHead(
      fifo, 512,
      [&head](std::span<const uint8_t> h) -> Result<uint64_t> {
        // Copied because a span does not own the bytes it shows, and they are compared after the
        // read has returned.
        head.assign(h.begin(), h.end());
        // 1 MiB is well above the 200000 bytes sent, so the end of the pipe, not the limit, ends
        // the read.
        return uint64_t{1} << 20;
      },
      FileKind::RegularOrStream);
  writer.join();
  ASSERT_TRUE(read.ok()) << read.message();
  // A pipe cannot be rewound, so the bytes shown to the callback must also open the result; losing
  // them would leave it 512 bytes short.
  EXPECT_EQ(*read, sent);
  EXPECT_EQ(head, std::vector<uint8_t>(sent.begin(), sent.begin() + 512));
}

}  // namespace
}  // namespace cartfolio
