// The viewer program at the head of every ROM image ("main.bin").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace cartfolio {

inline constexpr const char* kViewerFileName = "main.bin";

// The "main.bin" installed with the running program (base/program_files.h).
std::string DefaultViewerPath();

// Reads the viewer whole. Fails with "<path> not found!" (NotFound) when
// there is no such file, with a message when it is larger than the viewer
// area (TooLarge), cannot be read or is no regular file, such as a folder,
// a device or a pipe (Unreadable).
Result<std::vector<uint8_t>> LoadViewerRom(const std::string& path);

}  // namespace cartfolio
