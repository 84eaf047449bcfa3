// The viewer program at the head of every ROM image ("main.bin").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cartfolio {

inline constexpr const char* kViewerFileName = "main.bin";

// "main.bin" in the folder of the running executable.
std::string DefaultViewerPath();

// Reads the viewer whole. Fails with "<path> not found!" when it cannot be
// opened, and with a message when it is larger than the viewer area.
bool LoadViewerRom(const std::string& path, std::vector<uint8_t>& viewer, std::string& error);

}  // namespace cartfolio
