// Runs the built cartfolio-cli as a user would, capturing what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_fixtures.h"

namespace cartfolio::fixtures {

struct CliRun {
  int code = -1;
  std::string out, err;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q.append("'\\''");
    } else {
      q.push_back(c);
    }
  }
  return q + "'";
}

// The program's messages in English whatever the environment of the tests.
inline constexpr const char* kEnglishMessages = "LC_ALL=C LANGUAGE=";

// Runs `program` with stdout and stderr going to files (not a terminal),
// under the variables in `environment` ("NAME=value ...").
inline CliRun RunProgram(const std::string& program, const TempDir& dir, const std::vector<std::string>& args,
                         const std::string& environment = kEnglishMessages) {
  std::string command = environment + " " + Quote(program);
  for (const auto& a : args) command.append(" ").append(Quote(a));
  command.append(" >").append(Quote(dir / ".stdout")).append(" 2>").append(Quote(dir / ".stderr"));
  const int status = std::system(command.c_str());
  CliRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto out = ReadBytes(dir / ".stdout");
  const auto err = ReadBytes(dir / ".stderr");
  r.out.assign(out.begin(), out.end());
  r.err.assign(err.begin(), err.end());
  std::remove((dir / ".stdout").c_str());
  std::remove((dir / ".stderr").c_str());
  return r;
}

// Runs the cartfolio-cli built with the tests.
inline CliRun Cli(const TempDir& dir, const std::vector<std::string>& args) { return RunProgram(CARTFOLIO_CLI, dir, args); }

}  // namespace cartfolio::fixtures
