// Reading a whole file into memory: pictures, viewers, ROM images.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace cartfolio {

enum class FileKind {
  RegularOnly,      // a regular file (or a link to one); anything else is refused unopened
  RegularOrStream,  // also a pipe or a device, read until its end
};

// The whole content of `path`, never more than `maxBytes`: a regular file
// larger than that is refused before anything is allocated, and a stream
// (or a file growing meanwhile) as soon as it passes the limit. Failures
// name the file and the reason, with codes:
//   NotFound    nothing to read under that name: missing, a folder, or not a
//               regular file when only those are taken;
//   Unreadable  the file cannot be opened or read (the system's reason);
//   TooLarge    more than `maxBytes`;
//   Failed      not enough memory.
Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes,
                                           FileKind kind = FileKind::RegularOnly);

// What the first bytes of a file (all of a shorter file) allow: the most
// bytes the whole file may hold, or an error that refuses it without a
// byte more read.
using LimitFromHead = std::function<Result<uint64_t>(std::span<const uint8_t> head)>;

// The whole content of `path`, read once from its start: the first
// `headBytes` first, then, when `limitFor` allows them, the rest up to the
// limit it gives. A stream that is no file of the kind asked for is refused
// after its first bytes rather than read up to a general limit. Failures as
// ReadWholeFile's, and those of `limitFor`.
Result<std::vector<uint8_t>> ReadWholeFileAfterHead(const std::string& path, size_t headBytes,
                                                    const LimitFromHead& limitFor, FileKind kind);

// The first `maxBytes` of `path`, or all of it when shorter: a longer file
// is read in part, not refused. Failures as ReadWholeFile's, without TooLarge.
Result<std::vector<uint8_t>> ReadFileFront(const std::string& path, uint64_t maxBytes,
                                           FileKind kind = FileKind::RegularOnly);

}  // namespace cartfolio
