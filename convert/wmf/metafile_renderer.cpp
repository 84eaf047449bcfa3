/*
 * Has a separate helper program turn a Windows metafile into a Picture, and turns whatever goes
 * wrong there into an Error with a readable reason. RenderInHelper passes the file's bytes and the
 * budget to the helper, then sorts the ways the run can end. Only a helper that exited by itself
 * gets its output read by ReadReply, which checks the header and the length before it copies
 * pixels.
 */
#include "convert/wmf/metafile_renderer.h"

#include <csignal>
#include <cstring>
#include <string>

#include "base/helper_process.h"
#include "base/program_files.h"

namespace cartfolio::wmf {

namespace {

const char* StatusText(RenderStatus status) {
  switch (status) {
    case RenderStatus::Corrupt: return "corrupt metafile";
    case RenderStatus::NoFont:
      return "no font for the metafile renderer (install fonts-urw-base35 or fonts-dejavu-core)";
    case RenderStatus::CannotStart: return "cannot start the metafile renderer";
    case RenderStatus::NoBitmaps: return "the metafile renderer cannot make bitmaps";
    case RenderStatus::EmptyFrame: return "the metafile's frame is empty";
    case RenderStatus::NoDrawingArea: return "the metafile has no drawing area";
    case RenderStatus::BadInput: return "the metafile renderer could not read the file";
    // Rendered and OutOfMemory never get here from ReadReply, which deals with both first.
    default: return "cannot render the metafile";
  }
}

// Marks the failure as Undecodable; a missing helper or a failed picture allocation goes through
// MakeError without that code.
Error Refusal(std::string reason) { return MakeError(std::move(reason), ErrorCode::Undecodable); }

Error OverTime(const RenderBudget& budget) {
  return Refusal("the metafile needs more than " + std::to_string(budget.cpuSeconds) +
                 " s of processor time to render (refused)");
}

Error OverMemory(const RenderBudget& budget) {
  return Refusal("the metafile needs more than " + std::to_string(budget.memoryMib) +
                 " MiB of memory to render (refused)");
}

// The renderer's answer, trusted no further than it checks.
Result<Picture> ReadReply(const std::vector<uint8_t>& reply, const RenderBudget& budget) {
  const Error malformed = Refusal("the metafile renderer gave a malformed answer");
  ReplyHeader header{};
  if (reply.size() < sizeof header) return malformed;
  std::memcpy(&header, reply.data(), sizeof header);
  // The status must be in range before the cast to RenderStatus below.
  if (std::memcmp(header.magic, kReplyMagic, sizeof header.magic) != 0 ||
      header.status >= static_cast<uint32_t>(RenderStatus::kCount)) {
    return malformed;
  }
  const auto status = static_cast<RenderStatus>(header.status);
  // Handled apart from StatusText because its message quotes the budget.
  if (status == RenderStatus::OutOfMemory) return OverMemory(budget);
  if (status != RenderStatus::Rendered) return Refusal(StatusText(status));
  // The sides are bounded before they are multiplied, and the subtraction cannot wrap since
  // shorter replies were turned away above. A 2 x 2 picture needs exactly 12 bytes after the
  // header.
  if (header.width == 0 || header.height == 0 || header.width > kMaxRenderSide || header.height > kMaxRenderSide ||
      reply.size() - sizeof header != size_t{header.width} * header.height * 3) {
    return malformed;
  }
  const int w = static_cast<int>(header.width), h = static_cast<int>(header.height);
  Picture picture = Picture::CreateTrueColor(w, h);
  if (!picture.IsValid()) return MakeError("not enough memory to decode the picture");
  const uint8_t* rows = reply.data() + sizeof header;
  // RowBytes is also the step through the reply, so it has to equal w * 3, the packing the length
  // check counted.
  for (int y = 0; y < h; ++y) std::memcpy(picture.RowFromTop(y), rows + picture.RowBytes() * y, picture.RowBytes());
  return picture;
}

}  // namespace

Result<Picture> RenderInHelper(const uint8_t* data, size_t size, const RenderBudget& budget) {
  const std::string program = ProgramFilePath(kRendererProgram);
  const size_t maxReply = sizeof(ReplyHeader) + size_t{kMaxRenderSide} * kMaxRenderSide * 3;
  // Processor time can lag the clock on a busy machine: the wall-clock
  // deadline only catches a renderer that waits instead of working.
  const double wallSeconds = 3.0 * budget.cpuSeconds + 5.0;
  const HelperRun run = RunHelper(program, {std::to_string(budget.cpuSeconds), std::to_string(budget.memoryMib)},
                                  data, size, maxReply, wallSeconds);
  switch (run.ending) {
    case HelperRun::Ending::NotStarted:
      return MakeError("the metafile renderer " + std::string(kRendererProgram) +
                       " must be installed with this program: " + run.error);
    case HelperRun::Ending::TimedOut:
      return Refusal("the metafile renderer did not finish within " + std::to_string(static_cast<int>(wallSeconds)) +
                     " s (refused)");
    case HelperRun::Ending::TooMuchOutput:
      return Refusal("the metafile renderer gave a malformed answer");
    case HelperRun::Ending::Signalled:
      // SIGKILL can come from elsewhere, so it counts as over time only when the processor time
      // used has reached the budget.
      if (run.signal == SIGXCPU || (run.signal == SIGKILL && run.cpuSeconds >= budget.cpuSeconds)) {
        return OverTime(budget);
      }
      return Refusal("the metafile renderer stopped on this file (signal " + std::to_string(run.signal) + ")");
    // No exit code is looked at: the reply's status decides, and an empty reply is malformed.
    case HelperRun::Ending::Exited:
      break;
  }
  return ReadReply(run.output, budget);
}

}  // namespace cartfolio::wmf
