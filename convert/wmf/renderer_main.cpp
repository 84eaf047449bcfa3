// cartfolio-wmf-decode: renders one Windows metafile from standard input
// to pixels on standard output (render_protocol.h). libwmf cannot be
// interrupted and some damaged metafiles make it loop or allocate without
// end, so it runs here, under limits the kernel enforces: past its
// processor time the program is killed, past its memory its allocations
// fail. It writes no files and leaves no core dump.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "base/write_all.h"
#include "convert/wmf/allocation_watch.h"
#include "convert/wmf/metafile_render.h"
#include "convert/wmf/render_protocol.h"

namespace {

using cartfolio::WriteAll;
using cartfolio::wmf::RenderBudget;
using cartfolio::wmf::RenderStatus;

constexpr size_t kMaxInputBytes = size_t{512} << 20;

bool Reply(RenderStatus status, uint32_t width = 0, uint32_t height = 0) {
  cartfolio::wmf::ReplyHeader header{};
  for (int i = 0; i < 4; ++i) header.magic[i] = cartfolio::wmf::kReplyMagic[i];
  header.status = static_cast<uint32_t>(status);
  header.width = width;
  header.height = height;
  return WriteAll(STDOUT_FILENO, &header, sizeof header);
}

// Also called when an allocation fails past the budget: write() needs no memory.
[[noreturn]] void OutOfMemory() {
  Reply(RenderStatus::OutOfMemory);
  ::_exit(3);
}

// libwmf and the libraries under it do not all check what they allocate:
// past the memory budget the program may crash instead of failing cleanly.
// A crash after a failed allocation is the budget's doing and says so.
void CrashAfterFailedAllocation(int signal) {
  if (cartfolio::wmf::AnAllocationFailed()) OutOfMemory();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  ::setrlimit(resource, &limit);
}

void ApplyBudget(const RenderBudget& budget) {
  // The soft limit sends SIGXCPU, whose default is to end the program; the
  // hard one a second later is SIGKILL, for a program that ignores it.
  Limit(RLIMIT_CPU, budget.cpuSeconds, budget.cpuSeconds + 1);
  const rlim_t bytes = static_cast<rlim_t>(budget.memoryMib) << 20;
  Limit(RLIMIT_AS, bytes, bytes);
  Limit(RLIMIT_CORE, 0, 0);
  Limit(RLIMIT_FSIZE, 0, 0);
  Limit(RLIMIT_NPROC, 0, 0);
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  // Gone with the program that started it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
}

unsigned Argument(int argc, char** argv, int index, unsigned fallback, unsigned most) {
  if (index >= argc) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(argv[index], &end, 10);
  if (end == argv[index] || *end != '\0' || value == 0) return fallback;
  return value > most ? most : static_cast<unsigned>(value);
}

bool ReadInput(std::vector<uint8_t>& input) {
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (input.size() + static_cast<size_t>(n) > kMaxInputBytes) return false;
    input.insert(input.end(), buffer, buffer + n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (::isatty(STDIN_FILENO)) {
    std::fprintf(stderr,
                 "usage: %s [CPU_SECONDS [MEMORY_MIB]] < file.wmf\n"
                 "Renders a Windows metafile for cartfolio and cartfolio-cli, which start it.\n",
                 argv[0]);
    return 2;
  }
  // libwmf may print; with no file size allowed, a write to a file would end it.
  if (std::freopen("/dev/null", "w", stderr) == nullptr) return 1;
  const RenderBudget defaults;
  RenderBudget budget;
  budget.cpuSeconds = Argument(argc, argv, 1, defaults.cpuSeconds, 3600);
  budget.memoryMib = Argument(argc, argv, 2, defaults.memoryMib, 1u << 20);
  ApplyBudget(budget);
  std::set_new_handler(OutOfMemory);
  for (int s : {SIGSEGV, SIGBUS, SIGABRT}) std::signal(s, CrashAfterFailedAllocation);

  std::vector<uint8_t> input;
  if (!ReadInput(input)) return Reply(RenderStatus::BadInput) ? 0 : 1;
  const cartfolio::wmf::Rendering r = cartfolio::wmf::RenderMetafile(input.data(), input.size());
  if (cartfolio::wmf::AnAllocationFailed()) return Reply(RenderStatus::OutOfMemory) ? 0 : 1;
  if (r.status != RenderStatus::Rendered) return Reply(r.status) ? 0 : 1;
  const bool sent = Reply(r.status, static_cast<uint32_t>(r.width), static_cast<uint32_t>(r.height)) &&
                    WriteAll(STDOUT_FILENO, r.bgr.data(), r.bgr.size());
  return sent ? 0 : 1;
}
