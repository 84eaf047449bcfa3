// Reading a whole file into memory: pictures, viewers, ROM images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/result.h"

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

// The first `maxBytes` of `path`, or all of it when shorter: a longer file
// is read in part, not refused. Failures as ReadWholeFile's, without TooLarge.
Result<std::vector<uint8_t>> ReadFileFront(const std::string& path, uint64_t maxBytes,
                                           FileKind kind = FileKind::RegularOnly);

}  // namespace cartfolio
