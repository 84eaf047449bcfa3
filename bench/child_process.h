// Runs a program as a child process, reads the lines it prints as they
// come, and gives its peak memory: what a benchmark needs to time a whole
// program from outside, start-up included.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace cartfolio::bench {

struct ChildRun {
  bool started = false;
  int exitCode = -1;    // -1 when it did not exit normally
  long maxRssKb = 0;    // the child's peak resident memory
  double seconds = 0;   // from the start to its exit
};

// Starts `argv` (argv[0] a path) and calls onLine(line, seconds since the
// start) for every line it prints on stdout, as it prints it.
inline ChildRun RunChild(const std::vector<std::string>& argv,
                         const std::function<void(const std::string&, double)>& onLine) {
  ChildRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return run;
  }
  run.started = true;
  const auto since = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::FILE* lines = ::fdopen(out[0], "r");
  char buffer[4096];
  while (lines != nullptr && std::fgets(buffer, sizeof buffer, lines) != nullptr) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    onLine(line, since());
  }
  if (lines != nullptr) std::fclose(lines);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) == pid) {
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKb = usage.ru_maxrss;
  }
  run.seconds = since();
  return run;
}

}  // namespace cartfolio::bench
