// Picture list files (".sld"): ten header lines with the default settings
// and the ROM title, then one line of fourteen "|"-separated fields per
// picture. Text is GB18030, lines end in LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lists/default_settings.h"
#include "lists/picture_list.h"
#include "rom/rom_options.h"

namespace cartfolio {

inline constexpr size_t kListFileReadLimit = 256000;
inline constexpr const char* kListSavedMessage = "列表已保存.";
inline constexpr const char* kReadingListText = "读取图片列表";

// The chosen path with ".sld" appended unless it ends in exactly ".sld".
std::string ListFilePath(const std::string& chosen);

// Takes the text before the first `separator` off the front of `text` (and
// the separator with it). The byte after a GB18030 lead byte is never taken
// for the separator, so "|" as the second byte of a character does not
// split it. Without a separator the whole text is the token.
std::string_view TakeToken(std::string_view& text, char separator);

// A field read as a leading decimal integer: white space skipped, an
// optional sign, digits up to the first other character; no digits read 0.
// Values beyond 32 bits are held at the nearest limit.
int32_t ReadNumber(std::string_view field);

// A list file as read, before anything of the current list is touched.
struct ListFileContents {
  int32_t announcedRows = 0;
  DefaultSettings defaults;
  std::string title;
  struct Line {
    std::string path;        // UTF-8
    bool pathDecoded = true; // false when the bytes are not GB18030
    std::string fields;      // the rest of the line after the path, as in the file
  };
  std::vector<Line> lines;   // at most announcedRows of them
};

// Reads the first 256000 bytes of the file (up to a NUL byte) and parses
// them. False with a message when the file cannot be read or does not start
// with the ten header lines of a list file.
bool ReadPictureListFile(const std::string& path, ListFileContents& contents, std::string& error);
bool ParsePictureListText(std::string_view text, ListFileContents& contents, std::string& error);

struct LoadReport {
  size_t added = 0;
  std::vector<std::pair<std::string, std::string>> skipped;  // path, reason
  bool stoppedAtLimit = false;
  std::string statusText;   // the ready text
  bool wakeQueue = true;    // clear queueIdle
};

// Replaces the list, the defaults and the title with the file's: every
// picture that loads is appended with its saved settings and target text;
// a picture that does not load is skipped. Stops at the row limit.
LoadReport ApplyPictureListFile(const ListFileContents& contents, PictureList& list, DefaultSettings& defaults,
                                RomOptions& options, const StatusCallback& beforeEach = {});

// Reads the file and, only when that worked, applies it. False with a
// message (and the list, defaults and title untouched) when it cannot be
// read or is not a list file.
bool LoadPictureList(const std::string& path, PictureList& list, DefaultSettings& defaults, RomOptions& options,
                     LoadReport& report, std::string& error, const StatusCallback& beforeEach = {});

// The file's bytes; empty with a message when a path or the title cannot be
// written into a list file and read back the same.
std::string FormatPictureListFile(const PictureList& list, const DefaultSettings& defaults, const std::string& title,
                                  std::string& error);
// Writes the file at exactly `path` (see ListFilePath); an existing file is
// replaced only once the new one is complete.
bool SavePictureList(const std::string& path, const PictureList& list, const DefaultSettings& defaults,
                     const std::string& title, std::string& error);

}  // namespace cartfolio
