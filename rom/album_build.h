// The album build: every picture of a list and its thumbnail encoded in list
// order, then one ROM image written with the viewer in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/picture_settings.h"
#include "rom/rom_options.h"

namespace cartfolio {

inline constexpr const char* kWritingRomText = "写入 Rom...";
inline constexpr const char* kRomReadyMessage = "恭喜!您的图片rom已经做好了!";

// What the build needs of one row.
struct AlbumEntry {
  std::string path;
  bool storeUnchanged = false;  // status "OK!": the file goes in as it is
  PictureSettings settings;
};

struct BuildProgress {
  size_t row = 0;         // the row about to be converted; == rows while writing
  size_t rows = 0;
  int percent = 0;
  std::string path;       // the row's source; empty while writing
  bool writing = false;
  std::string statusText; // "创建 GBA Rom中 [n%].  正在转换: path" or "写入 Rom..."
};

struct AlbumBuildRequest {
  size_t rows = 0;
  // Read when the build reaches the row, so that a setting changed while
  // earlier rows were converting still takes effect.
  std::function<AlbumEntry(size_t row)> entryAt;
  RomOptions options;
  std::string viewerPath;  // empty: main.bin beside the executable
  std::string outputPath;  // as chosen; ".gba" is appended by RomOutputPath
  // Called before each row and before writing; the window shows the text
  // and handles its waiting messages here.
  std::function<void(const BuildProgress&)> progress;
};

struct AlbumBuildResult {
  bool ok = false;
  std::string error;               // what went wrong, naming the picture
  std::string outputPath;          // the file written (or that would have been)
  std::vector<int64_t> romSizes;   // each picture's bytes in the ROM
  uint64_t imageBytes = 0;
};

// The chosen path with ".gba" appended unless it ends in exactly ".gba".
std::string RomOutputPath(const std::string& chosen);

std::string BuildingStatusText(int percent, const std::string& path);

// Runs the whole build. On failure nothing is written at the output path
// (an existing file stays as it was) and no temporary file is left.
AlbumBuildResult BuildAlbum(const AlbumBuildRequest& request);

}  // namespace cartfolio
