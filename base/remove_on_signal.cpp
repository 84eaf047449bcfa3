#include "base/remove_on_signal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace cartfolio {

namespace {

// The handler may only call async-signal-safe functions: it cannot
// allocate, so the paths live in slots made before any signal comes.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;
enum SlotState : int { kFree, kFilling, kArmed, kRemoving };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kPathBytes];
};
Slot g_slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slot states");

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Threads inside a MarkingWindow.
std::atomic<int> g_marking{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the count");

void RemoveArmed() {
  for (Slot& slot : g_slots) {
    // Taken from kArmed, so that no thread puts another path into the slot
    // while it is read.
    int armed = kArmed;
    if (slot.state.compare_exchange_strong(armed, kRemoving)) ::unlink(slot.path);
  }
}

void RemoveMarkedFilesAndEnd(int signal) {
  const int savedErrno = errno;
  RemoveArmed();
  // A file just created on another thread is marked within microseconds;
  // waiting at most a second keeps a stuck thread from holding the end.
  const timespec millisecond{0, 1000000};
  for (int waited = 0; g_marking.load() > 0 && waited < 1000; ++waited) ::nanosleep(&millisecond, nullptr);
  RemoveArmed();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  // Blocked while this handler runs; delivered, with its default action,
  // as soon as the handler returns.
  ::raise(signal);
  errno = savedErrno;
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

void PutInHandlers() {
  struct sigaction ours {};
  ours.sa_handler = RemoveMarkedFilesAndEnd;
  ours.sa_mask = EndingSignals();
  ours.sa_flags = SA_RESTART;
  for (int s : kSignals) {
    struct sigaction current {};
    if (::sigaction(s, nullptr, &current) != 0) continue;
    const bool byDefault = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (byDefault) ::sigaction(s, &ours, nullptr);
  }
}

void PutInHandlersOnce() {
  static std::once_flag handlers;
  std::call_once(handlers, PutInHandlers);
}

}  // namespace

MarkingWindow::MarkingWindow() {
  PutInHandlersOnce();
  const sigset_t ending = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
  g_marking.fetch_add(1);
}

MarkingWindow::~MarkingWindow() {
  const int savedErrno = errno;  // the caller reports why a creation failed
  g_marking.fetch_sub(1);
  // A signal that came meanwhile is taken here, with the file marked.
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  errno = savedErrno;
}

int RemoveOnSignal(const char* path) {
  PutInHandlersOnce();
  const size_t length = std::strlen(path);
  if (length >= kPathBytes) return -1;
  for (int k = 0; k < kSlots; ++k) {
    int free = kFree;
    if (!g_slots[k].state.compare_exchange_strong(free, kFilling)) continue;
    std::memcpy(g_slots[k].path, path, length + 1);
    g_slots[k].state.store(kArmed, std::memory_order_release);
    return k;
  }
  return -1;
}

void ForgetOnSignal(int mark) {
  if (mark < 0 || mark >= kSlots) return;
  // A slot the handler is removing stays taken: the process is ending.
  int armed = kArmed;
  g_slots[mark].state.compare_exchange_strong(armed, kFree);
}

}  // namespace cartfolio
