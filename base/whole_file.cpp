#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace cartfolio {

namespace {

std::string ReadError(const std::string& path, const std::string& reason) {
  return "cannot read " + path + ": " + reason;
}

// "512 MiB" rather than "536870912 bytes" where the limit allows.
std::string LimitText(uint64_t bytes) {
  if (bytes != 0 && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

Error TooLarge(const std::string& path, uint64_t maxBytes, const std::string& size) {
  return MakeError(ReadError(path, "the file is too large (" + size + "the limit is " + LimitText(maxBytes) + ")"),
                   ErrorCode::TooLarge);
}

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

// The first piece of a stream, and the size past which pieces stop doubling.
constexpr size_t kFirstStreamPiece = size_t{1} << 16;
constexpr size_t kLargestStreamPiece = size_t{16} << 20;

// Whole: a file past the limit is refused. Front: reading stops at it.
enum class Extent { Whole, Front };

// One read of at most `size` bytes, again when a signal cut it short; 0 at
// the end of the file.
Result<size_t> ReadSome(int fd, const std::string& path, uint8_t* into, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n >= 0) return static_cast<size_t>(n);
    const int saved = errno;
    if (saved != EINTR) return MakeError(ReadError(path, std::strerror(saved)), ErrorCode::Unreadable);
  }
}

// Reads until `buffer` is full or the file ends; how many bytes it holds.
Result<size_t> ReadFully(int fd, const std::string& path, std::vector<uint8_t>& buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const Result<size_t> n = ReadSome(fd, path, buffer.data() + filled, buffer.size() - filled);
    if (!n) return n.error();
    if (*n == 0) break;
    filled += *n;
  }
  return filled;
}

// The file's first bytes, for `limitFor`. A regular file is read at its
// start without moving on, since it is read whole afterwards in one piece;
// a stream's head is kept and the rest follows it.
struct Head {
  std::vector<uint8_t> bytes;
  bool ended = false;  // the whole file, shorter than the head
};

Result<Head> ReadHead(int fd, const std::string& path, bool regular, size_t headBytes) {
  Head head;
  head.bytes.resize(headBytes);
  size_t filled = 0;
  if (regular) {
    while (filled < headBytes) {
      const ssize_t n = ::pread(fd, head.bytes.data() + filled, headBytes - filled, static_cast<off_t>(filled));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int saved = errno;
        return MakeError(ReadError(path, std::strerror(saved)), ErrorCode::Unreadable);
      }
      if (n == 0) break;
      filled += static_cast<size_t>(n);
    }
  } else {
    Result<size_t> read = ReadFully(fd, path, head.bytes);
    if (!read) return read.error();
    filled = *read;
  }
  head.bytes.resize(filled);
  head.ended = filled < headBytes;
  return head;
}

Result<std::vector<uint8_t>> ReadUnguarded(const std::string& path, uint64_t maxBytes, FileKind kind, Extent extent,
                                           size_t headBytes = 0, const LimitFromHead* limitFor = nullptr) {
  // Without O_NONBLOCK a pipe with no writer would hold open() until one
  // came; a file that must be regular is refused below instead.
  const int flags = O_RDONLY | O_CLOEXEC | (kind == FileKind::RegularOnly ? O_NONBLOCK : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    const int saved = errno;
    return MakeError("cannot open " + path + ": " + std::strerror(saved),
                     saved == ENOENT || saved == ENOTDIR ? ErrorCode::NotFound : ErrorCode::Unreadable);
  }
  const FileCloser closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int saved = errno;
    return MakeError(ReadError(path, std::strerror(saved)), ErrorCode::Unreadable);
  }
  if (S_ISDIR(st.st_mode)) return MakeError(ReadError(path, std::strerror(EISDIR)), ErrorCode::NotFound);
  const bool regular = S_ISREG(st.st_mode);
  if (!regular && kind == FileKind::RegularOnly) {
    return MakeError(ReadError(path, "not a regular file"), ErrorCode::NotFound);
  }
  const bool whole = extent == Extent::Whole;
  std::vector<std::vector<uint8_t>> pieces;
  size_t total = 0;
  size_t filled = 0;  // of the last piece
  bool ended = false;
  if (limitFor != nullptr) {
    Result<Head> head = ReadHead(fd, path, regular, headBytes);
    if (!head) return head.error();
    const Result<uint64_t> limit = (*limitFor)(head->bytes);
    if (!limit) return limit.error();
    maxBytes = *limit;
    if (!regular) {
      ended = head->ended;
      total = filled = head->bytes.size();
      pieces.push_back(std::move(head->bytes));
    }
  }
  if (whole && regular && static_cast<uint64_t>(st.st_size) > maxBytes) {
    return TooLarge(path, maxBytes, std::to_string(st.st_size) + " bytes; ");
  }

  // One byte past the limit is the most ever held: enough to tell that a
  // stream, or a file that grows meanwhile, is too large.
  const size_t ceiling = static_cast<size_t>(std::min<uint64_t>(maxBytes, SIZE_MAX - 1)) + (whole ? 1 : 0);
  // A head past the limit (the limit may be smaller than the head).
  if (whole && total > maxBytes) return TooLarge(path, maxBytes, "");
  // One read for a regular file of known size (the extra byte sees it end).
  // A stream, or a file that grows meanwhile, is read into pieces of growing
  // size that are never copied while reading: what is held never passes
  // the ceiling, and a stream without end (/dev/zero) is refused after
  // reading up to the limit once, not after doubling and copying a buffer.
  size_t nextPiece = regular ? static_cast<size_t>(st.st_size) + 1 : kFirstStreamPiece;
  while (!ended) {
    if (pieces.empty() || filled == pieces.back().size()) {
      if (total >= ceiling) {
        if (!whole) break;
        return TooLarge(path, maxBytes, "");
      }
      pieces.emplace_back(std::min(nextPiece, ceiling - total));
      filled = 0;
      nextPiece = std::min(nextPiece * 2, std::max(nextPiece, kLargestStreamPiece));
    }
    std::vector<uint8_t>& piece = pieces.back();
    const Result<size_t> n = ReadSome(fd, path, piece.data() + filled, piece.size() - filled);
    if (!n) return n.error();
    if (*n == 0) break;
    filled += *n;
    total += *n;
  }
  if (!pieces.empty()) pieces.back().resize(filled);
  if (pieces.size() <= 1) return pieces.empty() ? std::vector<uint8_t>{} : std::move(pieces.front());
  std::vector<uint8_t> out;
  out.reserve(total);
  for (std::vector<uint8_t>& piece : pieces) {
    out.insert(out.end(), piece.begin(), piece.end());
    std::vector<uint8_t>().swap(piece);
  }
  return out;
}

}  // namespace

Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes, FileKind kind) {
  try {
    return ReadUnguarded(path, maxBytes, kind, Extent::Whole);
  } catch (const std::bad_alloc&) {
    return MakeError(ReadError(path, "not enough memory"));
  }
}

Result<std::vector<uint8_t>> ReadWholeFileAfterHead(const std::string& path, size_t headBytes,
                                                    const LimitFromHead& limitFor, FileKind kind) {
  try {
    return ReadUnguarded(path, 0, kind, Extent::Whole, headBytes, &limitFor);
  } catch (const std::bad_alloc&) {
    return MakeError(ReadError(path, "not enough memory"));
  }
}

Result<std::vector<uint8_t>> ReadFileFront(const std::string& path, uint64_t maxBytes, FileKind kind) {
  try {
    return ReadUnguarded(path, maxBytes, kind, Extent::Front);
  } catch (const std::bad_alloc&) {
    return MakeError(ReadError(path, "not enough memory"));
  }
}

}  // namespace cartfolio
