// The album build: every picture of a list and its thumbnail encoded in list
// order, then one ROM image written with the viewer in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "convert/picture_settings.h"
#include "rom/rom_options.h"

namespace cartfolio {

// What the build needs of one picture.
struct AlbumEntry {
  std::string path;
  bool storeUnchanged = false;  // the file goes in as it is
  PictureSettings settings;
};

struct BuildProgress {
  size_t row = 0;        // the picture about to be converted; == rows while writing
  size_t rows = 0;
  int percent = 0;       // row * 100 / rows, 100 while writing
  std::string path;      // the picture's source; empty while writing
  bool writing = false;  // every picture is made; the image is being written
};

// Called on the build's thread before each picture and before writing.
// Returning false cancels the build, which then ends as a failure does:
// nothing written, no temporary file left.
using BuildProgressFn = std::function<bool(const BuildProgress&)>;

struct AlbumBuildRequest {
  // A snapshot of the list: the build never reads the live list, so the
  // window may go on editing while it runs on another thread.
  std::vector<AlbumEntry> entries;
  RomOptions options;
  std::string viewerPath;  // empty: the main.bin installed with the program
  std::string outputPath;  // as chosen; ".gba" is appended by RomOutputPath
  // Files the request was made from besides the pictures and the viewer (a
  // list file, the ROM a logo was copied from): the output never replaces
  // one of them, nor a picture or the viewer.
  std::vector<std::string> otherInputs;
  BuildProgressFn progress;
};

struct BuiltAlbum {
  std::string outputPath;          // the file written
  std::vector<int64_t> romSizes;   // each picture's bytes in the ROM
  uint64_t imageBytes = 0;
};

// The chosen path with ".gba" appended unless it ends in exactly ".gba".
std::string RomOutputPath(const std::string& chosen);

// Runs the whole build; it may run on any thread. On failure or cancel
// (ErrorCode::Cancelled) nothing is written at the output path (an existing
// file stays as it was) and no temporary file is left. Messages name the
// picture at fault.
Result<BuiltAlbum> BuildAlbum(const AlbumBuildRequest& request);

}  // namespace cartfolio
