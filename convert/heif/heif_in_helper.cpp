/*
 * Runs the HEIF decoder as a separate program under a budget and turns its answer into a picture
 * or a refusal. DecodeInHelper starts the program and sorts out how it ended; after a normal exit,
 * ReadDecoderAnswer takes the output apart from its end: pixels, Exif block, message, then the
 * trailer that gives their sizes. The budget goes to the program as arguments and also into the
 * refusal texts, so both steps must get the same one.
 */
#include "convert/heif/heif_in_helper.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/helper_process.h"
#include "base/program_files.h"

namespace cartfolio::heif {

namespace {

Error Refusal(std::string reason) { return MakeError(std::move(reason), ErrorCode::Undecodable); }

const Error& Malformed() {
  static const Error error = Refusal("the HEIF decoder gave a malformed answer");
  return error;
}

// libheif's words, kept to printable ASCII; the line end and spaces that
// some of its messages end in are left off.
std::string Printable(const uint8_t* text, size_t size) {
  while (size > 0 && text[size - 1] <= 0x20) --size;
  std::string s(reinterpret_cast<const char*>(text), size);
  for (char& c : s) {
    // Bytes from 0x80 up become '?' whether char is signed (they are negative, so below 0x20) or
    // unsigned (above 0x7E).
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return s.empty() ? "cannot decode the picture" : s;
}

std::string SizeText(uint32_t width, uint32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// Rounds up to whole decimal megabytes: 512 MiB is 536,870,912 bytes and reads "537 MB".
std::string MegabytesText(uint64_t bytes) { return std::to_string((bytes + 999'999) / 1'000'000) + " MB"; }

}  // namespace

Result<HeifPicture> ReadDecoderAnswer(std::vector<uint8_t>&& answer, const DecodeBudget& budget) {
  Trailer trailer{};
  if (answer.size() < sizeof trailer) return Malformed();
  // Copied out because the trailer may start at any offset in the buffer, aligned or not.
  std::memcpy(&trailer, answer.data() + answer.size() - sizeof trailer, sizeof trailer);
  // Checked before the status is cast and before the lengths are added up or used as offsets.
  if (std::memcmp(trailer.magic, kTrailerMagic, sizeof trailer.magic) != 0 ||
      trailer.status >= static_cast<uint32_t>(DecodeStatus::kCount) || trailer.exifBytes > kMaxExifBytes ||
      trailer.messageBytes > kMaxMessageBytes) {
    return Malformed();
  }
  const auto status = static_cast<DecodeStatus>(trailer.status);
  const size_t tail = size_t{trailer.exifBytes} + trailer.messageBytes + sizeof trailer;
  const bool withPixels = status == DecodeStatus::Decoded;
  const bool sized = withPixels || status == DecodeStatus::HeaderRead;
  // The size has to pass before it is multiplied into a byte count below.
  if (sized && !Picture::SizeAllowed(trailer.width, trailer.height)) return Malformed();
  const size_t pixelBytes = withPixels ? size_t{trailer.width} * trailer.height * 3 : 0;
  // The match must be exact: a decoded 100x50 picture without Exif or message is 15,000 bytes plus
  // the trailer. This also keeps the two pointers below inside the buffer.
  if (answer.size() != pixelBytes + tail) return Malformed();

  const uint8_t* exif = answer.data() + pixelBytes;
  const uint8_t* message = exif + trailer.exifBytes;
  switch (status) {
    case DecodeStatus::Decoded:
    case DecodeStatus::HeaderRead:
      break;
    case DecodeStatus::Refused:
      return Refusal(Printable(message, trailer.messageBytes));
    case DecodeStatus::TooLarge:
      return Refusal("picture too large (" + SizeText(trailer.width, trailer.height) + "; the limit is " +
                     std::to_string(kMaxPictureSide) + " pixels a side and " +
                     std::to_string(kMaxPicturePixels / 1'000'000) + " million pixels)");
    case DecodeStatus::OutOfMemory:
      // Width and height are zero when memory ran out before the program knew the picture's size.
      return Refusal("too large to decode in the memory a picture may take (the HEIF decoder needs more than its " +
                     MegabytesText(uint64_t{budget.memoryMib} << 20) + " for " +
                     (trailer.width > 0 && trailer.height > 0
                          ? "the " + SizeText(trailer.width, trailer.height) + " picture"
                          : std::string("this file")) +
                     ")");
    case DecodeStatus::SizeMismatch:
      return Refusal("the coded picture is not the size the file declares (" +
                     SizeText(trailer.width, trailer.height) + ")");
    default:
      return Refusal("the HEIF decoder could not read the file");
  }
  HeifPicture result;
  result.width = static_cast<int>(trailer.width);
  result.height = static_cast<int>(trailer.height);
  // Copied before the resize below cuts off the bytes that exif points to.
  result.exif.assign(exif, exif + trailer.exifBytes);
  if (withPixels) {
    answer.resize(pixelBytes);  // the pixels lead: the buffer becomes the picture's
    result.picture = Picture::FromBgrRows(result.width, result.height, std::move(answer));
    if (!result.picture.IsValid()) return Malformed();
  }
  return result;
}

// The processor time is what the loader's own share, which depends on the megapixels, leaves of
// kSmallFileSeconds. An unknown size (0) counts as the largest picture allowed, and larger
// declared sizes are capped to it.
DecodeBudget BudgetFor(uint64_t fileBytes, uint64_t declaredPixels) {
  const double megapixels =
      static_cast<double>(declaredPixels == 0 ? kMaxPicturePixels : std::min(declaredPixels, kMaxPicturePixels)) / 1e6;
  DecodeBudget budget;
  budget.cpuSeconds = kSmallFileSeconds - (kLoaderSeconds + kLoaderSecondsPerMegapixel * megapixels);
  // From this file size on, the allowance per megapixel applies instead wherever it is the
  // greater.
  if (fileBytes >= kSmallFileBytes) {
    budget.cpuSeconds = std::max(budget.cpuSeconds, kLargeFileSecondsPerMegapixel * megapixels);
  }
  return budget;
}

DecodeBudget HeaderBudget() {
  DecodeBudget budget;
  // Only the processor time is changed; the memory stays at the default of DecodeBudget.
  budget.cpuSeconds = 1;
  return budget;
}

Result<HeifPicture> DecodeInHelper(const uint8_t* data, size_t size, const DecodeBudget& budget, bool headerOnly,
                                   uint64_t expectedPixels, uint64_t mostAnswerBytes) {
  const std::string program = ProgramFilePath(kDecoderProgram);
  const size_t tail = size_t{kMaxExifBytes} + kMaxMessageBytes + sizeof(Trailer);
  // The most a well-formed answer can take: three bytes a pixel, capped by the caller's figure,
  // plus the longest tail. A header-only answer has no pixels.
  const size_t maxAnswer =
      (headerOnly ? 0 : static_cast<size_t>(std::min<uint64_t>(uint64_t{kMaxPicturePixels} * 3, mostAnswerBytes))) +
      tail;
  // For 1,000,000 pixels this is 3,000,000 bytes plus the tail. Counts over the limit give 0, so
  // the product cannot overflow.
  const size_t expected = headerOnly || expectedPixels > kMaxPicturePixels ? 0 : expectedPixels * 3 + tail;
  // Processor time can lag the clock on a busy machine: the wall-clock
  // deadline only catches a decoder that waits instead of working.
  const double wallSeconds = 3.0 * budget.cpuSeconds + 5.0;
  // At least 1, because the program takes 0 as no value and falls back to its default; 2.5 s is
  // sent as 2500.
  const auto milliseconds = static_cast<long long>(std::max(1.0, budget.cpuSeconds * 1000.0));
  std::vector<std::string> arguments = {std::to_string(milliseconds), std::to_string(budget.memoryMib)};
  // The program reads its arguments by position and looks for this word third, after the two
  // numbers.
  if (headerOnly) arguments.emplace_back(kHeaderOnly);
  HelperRun run = RunHelper(program, arguments, data, size, maxAnswer, wallSeconds, expected);
  switch (run.ending) {
    case HelperRun::Ending::NotStarted:
      // Not marked Undecodable, unlike the refusals: the fault lies with the installation and not
      // with the picture.
      return MakeError("the HEIF decoder " + std::string(kDecoderProgram) +
                       " must be installed with this program: " + run.error);
    case HelperRun::Ending::TimedOut:
      return Refusal("the HEIF decoder did not finish within " + std::to_string(static_cast<int>(wallSeconds)) +
                     " s (refused)");
    case HelperRun::Ending::TooMuchOutput:
      return Malformed();
    case HelperRun::Ending::Signalled:
      // SIGXCPU comes from the program's processor-time limits, and SIGKILL from the kernel once
      // the hard limit is passed.
      if (run.signal == SIGXCPU || run.signal == SIGKILL) {
        return Refusal("takes more processor time to decode than a picture may take (the HEIF decoder was stopped "
                       "after " + SecondsText(budget.cpuSeconds) + ")");
      }
      return Refusal("the HEIF decoder stopped on this file (signal " + std::to_string(run.signal) + ")");
    // The exit code is not consulted: the program exits with 3 after reporting that memory ran
    // out, and an answer cut short fails the trailer or size checks.
    case HelperRun::Ending::Exited:
      break;
  }
  return ReadDecoderAnswer(std::move(run.output), budget);
}

}  // namespace cartfolio::heif
