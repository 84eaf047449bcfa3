// The album arguments shared by build, sizes and save-list: a picture list
// file, pictures, and settings flags that change the defaults of the
// pictures named after them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/settings_flags.h"
#include "lists/list_file.h"
#include "lists/picture_list.h"
#include "lists/picture_probe.h"
#include "rom/rom_options.h"

namespace cartfolio::cli {

struct AlbumArgs {
  std::optional<std::string> output, list, title, password, viewer, logoFrom;
  // The list file as read, once: a pipe or /dev/stdin cannot be read again.
  std::optional<ListFileContents> listContents;
  struct PictureArg {
    std::string path;
    DefaultSettings defaults;
    std::optional<CropRect> crop;
  };
  std::vector<PictureArg> pictures;
  DefaultSettings finalDefaults;  // as the last flags left them
  bool quiet = false;
};

// Options a verb takes besides the settings flags.
struct AlbumArgsAccepted {
  bool output = false, list = false, title = false, password = false, viewer = false, logoFrom = false;
};

// Reads the list file first, once (its header's defaults are what the flags
// change); throws UsageError for a mistake, std::runtime_error when the list
// cannot be read.
AlbumArgs ParseAlbumArgs(const std::vector<std::string>& args, const AlbumArgsAccepted& accepted);

struct Album {
  PictureList list;
  DefaultSettings defaults;
  RomOptions options;
  size_t listRows = 0;                    // the first rows came from the list file
  std::vector<std::string> typedPaths;    // then the pictures, as they were typed
  // Warnings about the list file, one a line: rows loaded from lines with
  // fewer than their fourteen fields.
  std::vector<std::string> listWarnings;
};

// The album the arguments describe: the list file's rows with their saved
// settings, then the pictures with the defaults in force where they were
// named. Pictures that cannot be added are errors; rows of the list whose
// pictures no longer load are reported in `skippedListRows`. With
// ProbeDepth::HeaderOnly (verbs that convert every picture) a damaged
// picture is found by its conversion instead.
void AssembleAlbum(const AlbumArgs& args, Album& album, std::vector<std::string>& skippedListRows,
                   ProbeDepth depth);

}  // namespace cartfolio::cli
