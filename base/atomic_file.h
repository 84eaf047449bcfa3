// Replacing a file only once its new content is complete: the content goes
// into a fresh temporary file beside it, which is renamed over the target.
// A failure at any point leaves the target as it was and no temporary file,
// and so does SIGINT, SIGTERM or SIGHUP (see RemoveOnSignal).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace cartfolio {

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFileWriter();

  // Creates the temporary file (a name that did not exist) in the target's
  // folder. A failure of any step removes the temporary file.
  Status Open(const std::string& targetPath);
  Status Write(std::span<const uint8_t> bytes);
  // Flushes to disk and renames the temporary file over the target.
  Status Commit();
  // Removes the temporary file now.
  void Discard();

 private:
  // Discard(), then the error: the way out of every failing step.
  Error DiscardWith(Error error);

  std::string target_;
  std::string tempPath_;
  int fd_ = -1;
  int signalMark_ = -1;  // of RemoveOnSignal
};

// Writes a whole file through AtomicFileWriter.
Status ReplaceFileAtomically(const std::string& targetPath, std::span<const uint8_t> bytes);

}  // namespace cartfolio
