// Running a helper program: its input in, its output back, and every way it
// can end told apart (the metafile renderer relies on each).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/helper_process.h"
#include "tests/support/case_names.h"

namespace cartfolio {
namespace {

using Ending = HelperRun::Ending;

struct HelperCase {
  const char* name;
  std::string program;
  std::vector<std::string> arguments;
  size_t inputBytes;
  size_t maxOutputBytes;
  double wallSeconds;
  Ending ending;
  int exitCodeOrSignal;   // the exit code, or the signal for Signalled
  bool outputIsInput;
};

const HelperCase kCases[] = {
    {"output_comes_back", "/bin/cat", {}, 5, 100, 10, Ending::Exited, 0, true},
    // Far more than a pipe holds: the input never blocks the caller.
    {"large_input_comes_back", "/bin/cat", {}, 8 << 20, 8 << 20, 30, Ending::Exited, 0, true},
    {"exit_code_is_kept", "/bin/sh", {"-c", "exit 3"}, 0, 100, 10, Ending::Exited, 3, false},
    {"signal_is_told", "/bin/sh", {"-c", "kill -SEGV $$"}, 0, 100, 10, Ending::Signalled, 11, false},
    {"past_the_deadline_is_killed", "/bin/sleep", {"30"}, 0, 100, 0.3, Ending::TimedOut, 0, false},
    {"too_much_output_is_cut_off", "/bin/cat", {}, 100000, 1000, 10, Ending::TooMuchOutput, 0, false},
    {"helper_that_stops_reading", "/bin/true", {}, 1 << 20, 100, 10, Ending::Exited, 0, false},
};

class RunHelperCases : public ::testing::TestWithParam<HelperCase> {};

TEST_P(RunHelperCases, EndsAsExpected) {
  const HelperCase& c = GetParam();
  std::vector<uint8_t> input(c.inputBytes);
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 7 + 1);
  const HelperRun run = RunHelper(c.program, c.arguments, input.data(), input.size(), c.maxOutputBytes, c.wallSeconds);
  ASSERT_EQ(run.ending, c.ending) << run.error;
  if (c.ending == Ending::Exited) {
    EXPECT_EQ(run.exitCode, c.exitCodeOrSignal);
  } else if (c.ending == Ending::Signalled) {
    EXPECT_EQ(run.signal, c.exitCodeOrSignal);
  }
  if (c.outputIsInput) {
    EXPECT_EQ(run.output, input);
  }
  if (c.ending != Ending::Exited) {
    EXPECT_TRUE(run.output.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Helper, RunHelperCases, ::testing::ValuesIn(kCases), fixtures::CaseName());

TEST(RunHelper, MissingProgramIsNamed) {
  const uint8_t byte = 0;
  const HelperRun run = RunHelper("/nonexistent/cartfolio-helper", {}, &byte, 1, 100, 1);
  EXPECT_EQ(run.ending, Ending::NotStarted);
  EXPECT_NE(run.error.find("/nonexistent/cartfolio-helper is missing"), std::string::npos) << run.error;
}

}  // namespace
}  // namespace cartfolio
