#include "base/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "base/remove_on_signal.h"

namespace cartfolio {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters and digits that make a temporary file's name. O_EXCL makes a
// name that is taken harmless, so they need only differ between calls and
// between processes, not be secret.
std::string RandomSuffix() {
  static std::atomic<uint64_t> calls{0};
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<uint64_t>(::getpid()) << 40);
  }
  bits ^= calls.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15u;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix(6, ' ');
  for (char& c : suffix) {
    c = kChars[bits % (sizeof kChars - 1)];
    bits /= sizeof kChars - 1;
  }
  return suffix;
}

// Tries fresh names until one did not exist. The mode 0666 goes through the
// process's umask (or the folder's default ACL) in the kernel, as for any new
// file, so the umask is never read, which would mean setting it.
int CreateUniqueFile(const std::string& stem, std::string& path) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = stem + RandomSuffix();
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
}

Error SystemError(const std::string& what, const std::string& path) {
  return MakeError(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

Status AtomicFileWriter::Open(const std::string& targetPath) {
  Discard();
  target_ = targetPath;
  struct stat st {};
  const bool targetExists = ::stat(targetPath.c_str(), &st) == 0;
  if (targetExists && S_ISDIR(st.st_mode)) {
    return MakeError(targetPath + " is a folder", ErrorCode::InvalidInput);
  }
  // Exclusive creation: no file of the user, and nothing a symbolic link
  // points to, is ever written.
  std::string path;
  {
    const MarkingWindow window;
    fd_ = CreateUniqueFile(FolderOf(targetPath) + "/." + NameOf(targetPath) + ".", path);
    if (fd_ >= 0) signalMark_ = RemoveOnSignal(path.c_str());
  }
  if (fd_ < 0) return SystemError("cannot create a temporary file in", FolderOf(targetPath));
  tempPath_ = path;
  // A replaced file keeps its permissions; a new one has the defaults.
  if (targetExists && S_ISREG(st.st_mode) && ::fchmod(fd_, st.st_mode & 07777) != 0) {
    return DiscardWith(SystemError("cannot set the permissions of", tempPath_));
  }
  return {};
}

Status AtomicFileWriter::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return MakeError("no file is open for writing " + target_);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DiscardWith(SystemError("cannot write", tempPath_));
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

Status AtomicFileWriter::Commit() {
  if (fd_ < 0) return MakeError("no file is open for writing " + target_);
  if (::fsync(fd_) != 0) return DiscardWith(SystemError("cannot write", tempPath_));
  const int closeResult = ::close(fd_);
  fd_ = -1;
  if (closeResult != 0) return DiscardWith(SystemError("cannot write", tempPath_));
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return DiscardWith(SystemError("cannot replace", target_));
  ForgetOnSignal(signalMark_);
  signalMark_ = -1;
  tempPath_.clear();
  return {};
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    ForgetOnSignal(signalMark_);
    signalMark_ = -1;
    tempPath_.clear();
  }
}

Error AtomicFileWriter::DiscardWith(Error error) {
  Discard();
  return error;
}

Status ReplaceFileAtomically(const std::string& targetPath, std::span<const uint8_t> bytes) {
  AtomicFileWriter writer;
  if (Status opened = writer.Open(targetPath); !opened) return opened;
  if (Status written = writer.Write(bytes); !written) return written;
  return writer.Commit();
}

}  // namespace cartfolio
