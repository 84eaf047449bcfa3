// Temporary files that SIGINT, SIGTERM or SIGHUP must not leave behind: a
// build stopped with Ctrl-C while the ROM is written would otherwise leave
// a hidden file as large as the ROM beside it. The handler removes every
// file marked here, then ends the process as the signal would have.
#pragma once

#include <csignal>

namespace cartfolio {

// Held while a file is created and marked: this thread takes none of the
// signals meanwhile, and a handler running on another thread waits for the
// mark, so that no moment is left in which the file exists unmarked.
class MarkingWindow {
 public:
  MarkingWindow();
  ~MarkingWindow();
  MarkingWindow(const MarkingWindow&) = delete;
  MarkingWindow& operator=(const MarkingWindow&) = delete;

 private:
  sigset_t before_;
};

// Marks `path` for removal on those signals; the handlers are put in by the
// first MarkingWindow or mark, for each signal whose action is still the default (a signal
// the program ignores or handles itself is left alone). Returns the mark
// for ForgetOnSignal, or -1 when the path is too long or too many files are
// marked at once: that file is then not removed on a signal.
int RemoveOnSignal(const char* path);

// Takes the mark off once the file is renamed or removed.
void ForgetOnSignal(int mark);

}  // namespace cartfolio
