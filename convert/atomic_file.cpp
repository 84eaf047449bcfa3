/*
 * Replaces a file's contents in one step: the bytes go to a hidden temporary file beside the
 * target, which is renamed over it once complete. Open, then Write as often as needed, then Commit
 * is the order; `fd_` and `tempPath_` carry the state between them. A failed step discards the
 * temporary file and leaves the target as it was, and so does destroying the writer before Commit.
 */
#include "convert/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The mode a newly created file would get: an existing target keeps its own.
mode_t ModeForTarget(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  // umask can be read only by setting it, so the second call puts it back. A mask of 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const std::string& targetPath, std::string& error) {
  Discard();
  target_ = targetPath;
  struct stat st {};
  if (::stat(targetPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = targetPath + " is a folder";
    return false;
  }
  // The same folder keeps both names on one filesystem, which rename needs: "out/a.gba" gives
  // "out/.a.gba.XXXXXX".
  std::string pattern = FolderOf(targetPath) + "/." + NameOf(targetPath) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp creates the file exclusively, so no file of the user is reused.
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    error = SystemError("cannot create a temporary file in", FolderOf(targetPath));
    return false;
  }
  tempPath_ = name.data();
  // mkstemp makes the file 0600, and the rename would carry that mode to the target.
  if (::fchmod(fd_, ModeForTarget(targetPath)) != 0) {
    error = SystemError("cannot set the permissions of", tempPath_);
    Discard();
    return false;
  }
  return true;
}

bool AtomicFileWriter::Write(std::span<const uint8_t> bytes, std::string& error) {
  if (fd_ < 0) {
    error = "no file is open for writing " + target_;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The message is built before Discard, whose close and unlink may change errno.
      error = SystemError("cannot write", tempPath_);
      Discard();
      return false;
    }
    // write may take fewer bytes than asked; the loop goes on from there.
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "no file is open for writing " + target_;
    return false;
  }
  // Flushed before the rename, so that the target's name does not come to stand for data still
  // unwritten.
  if (::fsync(fd_) != 0) {
    error = SystemError("cannot write", tempPath_);
    Discard();
    return false;
  }
  const int closeResult = ::close(fd_);
  // Cleared even when close failed, so Discard does not close the number again.
  fd_ = -1;
  if (closeResult != 0) {
    error = SystemError("cannot write", tempPath_);
    Discard();
    return false;
  }
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    error = SystemError("cannot replace", target_);
    Discard();
    return false;
  }
  // With the name forgotten, the destructor has nothing to unlink.
  tempPath_.clear();
  return true;
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool ReplaceFileAtomically(const std::string& targetPath, std::span<const uint8_t> bytes, std::string& error) {
  AtomicFileWriter writer;
  return writer.Open(targetPath, error) && writer.Write(bytes, error) && writer.Commit(error);
}

}  // namespace cartfolio
