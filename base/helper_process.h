// Running one of the project's helper programs on a piece of data: the data
// goes in as its standard input, its standard output comes back, and a
// helper that outlasts its time is killed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cartfolio {

// `name` in the folder of the running executable, where the helpers are
// built and installed beside the programs.
std::string PathBesideProgram(const std::string& name);

struct HelperRun {
  enum class Ending {
    Exited,        // the helper ended by itself; see exitCode
    Signalled,     // the kernel or the helper's own fault stopped it; see signal
    TimedOut,      // it outlasted the wall-clock deadline and was killed
    TooMuchOutput, // it wrote more than allowed and was killed
    NotStarted,    // the program is missing or could not be started; see error
  };
  Ending ending = Ending::NotStarted;
  int exitCode = 0;
  int signal = 0;
  double cpuSeconds = 0;      // user and system time the helper used
  std::vector<uint8_t> output;
  std::string error;          // why it did not start
};

// Runs `program` with `arguments` on `input` and collects at most
// `maxOutputBytes` of its output, waiting at most `wallSeconds` for it to
// end. Its standard error goes nowhere. Safe from any thread: nothing of
// the calling process is shared with the helper but the two pipes' ends.
// `expectedOutputBytes` (at most `maxOutputBytes` of it) is set aside for
// the output at once, so that a large answer is not copied as it grows.
HelperRun RunHelper(const std::string& program, const std::vector<std::string>& arguments, const uint8_t* input,
                    size_t inputSize, size_t maxOutputBytes, double wallSeconds, size_t expectedOutputBytes = 0);

}  // namespace cartfolio
