/*
 * Runs a helper program on a block of bytes and gathers what it prints, within one wall-clock
 * deadline. The input is put in a memory file and the output comes back through a pipe, which is
 * read until it ends, the time runs out or the size limit is passed. The child is then reaped, so
 * a started helper is waited for on every path. How the run ended starts as NotStarted, becomes
 * Exited once the spawn succeeds, and is changed at most once after that.
 */
#include "base/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <thread>

#include "base/write_all.h"

extern char** environ;

namespace cartfolio {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor, with -1 for none, and closes it on every return path. It must not be
// copied, or two owners would close the same number.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The input as a file in memory: the helper reads it at its own pace, and a
// helper that stops reading can never block us (nor a write to it raise
// SIGPIPE here).
int InputFile(const uint8_t* input, size_t size) {
  const int fd = ::memfd_create("cartfolio-helper-input", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // Writing leaves the offset at the end, and the helper shares that offset: without the rewind it
  // would read an empty input.
  if (!WriteAll(fd, input, size) || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

// Returns 0 or an error number, as posix_spawn does; the caller must not look in errno for it.
int Spawn(const std::string& program, const std::vector<std::string>& arguments, int input, int output,
          pid_t& pid) {
  SpawnSetup setup;
  // The duplicates on 0 and 1 lose the close-on-exec flag, while the originals keep it and vanish
  // when the helper starts.
  posix_spawn_file_actions_adddup2(&setup.actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Signals the caller blocks or ignores must not carry over: the helper's
  // processor limit works through SIGXCPU.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGXCPU, SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  // The mask and the default set take effect only with these flags.
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so that vector must be complete before this and
  // outlive the spawn call.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
}

// Waits for the helper to end, killing it at the deadline.
void Reap(pid_t pid, Clock::time_point deadline, HelperRun& run) {
  bool killed = false;
  for (;;) {
    int status = 0;
    rusage usage{};
    // Polls without blocking until the kill, then blocks, since SIGKILL makes the end certain.
    const pid_t got = ::wait4(pid, &status, killed ? 0 : WNOHANG, &usage);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;  // reaped by someone else (SIGCHLD ignored): the output must speak
    if (got == pid) {
      run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      // An ending already set to TimedOut or TooMuchOutput stays, although the status then shows
      // our own SIGKILL.
      if (run.ending == HelperRun::Ending::Exited) {
        if (WIFSIGNALED(status)) {
          run.ending = HelperRun::Ending::Signalled;
          run.signal = WTERMSIG(status);
        } else {
          run.exitCode = WEXITSTATUS(status);
        }
      }
      return;
    }
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      killed = true;
      if (run.ending == HelperRun::Ending::Exited) run.ending = HelperRun::Ending::TimedOut;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

std::string PathBesideProgram(const std::string& name) {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length. For
  // /opt/x/bin/main and the name conv the result is /opt/x/bin/conv.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return name;
  const std::string exe(buffer, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + name;
}

HelperRun RunHelper(const std::string& program, const std::vector<std::string>& arguments, const uint8_t* input,
                    size_t inputSize, size_t maxOutputBytes, double wallSeconds, size_t expectedOutputBytes) {
  HelperRun run;
  if (::access(program.c_str(), X_OK) != 0) {
    run.error = program + " is missing or cannot be run (" + std::strerror(errno) + ")";
    return run;
  }
  // Before the helper starts: a failure to set it aside leaves nothing running.
  run.output.reserve(std::min(expectedOutputBytes, maxOutputBytes));
  Fd in{InputFile(input, inputSize)};
  int pipeEnds[2];
  if (in.fd < 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.error = std::string("cannot prepare the helper's input and output: ") + std::strerror(errno);
    return run;
  }
  Fd readEnd{pipeEnds[0]}, writeEnd{pipeEnds[1]};
  // One deadline covers both reading the output and waiting for the exit.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wallSeconds));
  pid_t pid = 0;
  if (const int failed = Spawn(program, arguments, in.fd, writeEnd.fd, pid); failed != 0) {
    run.error = "cannot start " + program + ": " + std::strerror(failed);
    return run;
  }
  // While our copy of the write end is open, the read below would never see the end of the output.
  writeEnd.Close();
  in.Close();
  run.ending = HelperRun::Ending::Exited;

  uint8_t buffer[1 << 16];
  for (;;) {
    // Rounds down to whole milliseconds, so 0.7 ms left already counts as timed out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.ending = HelperRun::Ending::TimedOut;
      break;
    }
    pollfd watch{readEnd.fd, POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;  // the deadline is checked above
    const ssize_t n = ::read(readEnd.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the helper closed its output (or it failed): it is ending
    // Checked before appending, so the output never exceeds the limit: with a limit of 100000,
    // 65536 bytes held and 40000 more give 105536, which ends the run.
    if (run.output.size() + static_cast<size_t>(n) > maxOutputBytes) {
      run.ending = HelperRun::Ending::TooMuchOutput;
      break;
    }
    run.output.insert(run.output.end(), buffer, buffer + n);
  }
  // Only these two endings drop the output. Reap may still report a signal or a timeout with
  // output kept, so callers must check the ending first.
  if (run.ending != HelperRun::Ending::Exited) {
    ::kill(pid, SIGKILL);
    run.output.clear();
  }
  // Closed before the wait, so that a helper still writing gets SIGPIPE instead of blocking on a
  // full pipe until the deadline.
  readEnd.Close();
  Reap(pid, deadline, run);
  return run;
}

}  // namespace cartfolio
