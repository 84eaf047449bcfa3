// Picture list files (".sld"): ten header lines with the default settings
// and the ROM title, then one line of fourteen "|"-separated fields per
// picture. Lines end in LF. The text is GB18030, which older programs read,
// or UTF-8, as text editors save it; reading tells them apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/whole_file.h"
#include "convert/picture_settings.h"
#include "lists/list_encoding.h"
#include "lists/picture_list.h"
#include "lists/picture_probe.h"

namespace cartfolio {

inline constexpr size_t kListFileReadLimit = 256000;

// The chosen path with ".sld" appended unless it ends in exactly ".sld".
std::string ListFilePath(const std::string& chosen);

// Takes the text before the first `separator` off the front of `text` (and
// the separator with it). In GB18030 the byte after a lead byte is never
// taken for the separator, so "|" as the second byte of a character does not
// split it; in UTF-8 every byte of a multi-byte character is 0x80 or more,
// so the separator is found byte by byte. Without a separator the whole text
// is the token.
std::string_view TakeToken(std::string_view& text, char separator, ListEncoding encoding);

// A field read as a leading decimal integer: white space skipped, an
// optional sign, digits up to the first other character; no digits read 0.
// Values beyond 32 bits are held at the nearest limit.
int32_t ReadNumber(std::string_view field);

// A list file as read, before anything of the current list is touched.
struct ListFileContents {
  ListEncoding encoding = ListEncoding::Gb18030;  // as the text was read
  int32_t announcedRows = 0;
  DefaultSettings defaults;
  std::string title;
  struct Line {
    int number = 0;          // in the file, counting from 1
    std::string path;        // UTF-8
    bool pathDecoded = true; // false when the bytes are not text in `encoding`
    std::string fields;      // the rest of the line after the path, as in the file
    bool cutShort = false;   // the read limit ends the text inside this line
  };
  std::vector<Line> lines;   // at most announcedRows of them
  // The text filled the read limit: the file may go on past it.
  bool cutAtReadLimit = false;
};

// Reads the first 256000 bytes of the file (up to a NUL byte) and parses
// them in the encoding RecognizeListEncoding finds; a text without a byte
// order mark that reads as UTF-8 and as GB18030 is taken in the encoding
// whose paths name more existing files. An error when the file
// cannot be read or does not start with the ten header lines of a list file
// (Undecodable), and, naming the line, when a header number is not a whole
// number within the range its editor gives, a picture line holds no "|" or
// is empty, or fewer picture lines follow than the header announces while
// the text ends before the read limit (InvalidInput): a header line missing
// or one too many shows up that way. A pipe or a device is read once, up to
// the same limit; with FileKind::RegularOnly it is refused unopened instead
// (the window could not stop a read that waits for a pipe's writer).
Result<ListFileContents> ReadPictureListFile(const std::string& path, FileKind kind = FileKind::RegularOrStream);
Result<ListFileContents> ParsePictureListText(std::string_view bytes, bool cutAtReadLimit = false);

// A list file with its pictures probed, ready to replace the current list
// in one step.
struct LoadedList {
  std::vector<PictureEntry> entries;  // in file order, each with its saved settings
  DefaultSettings defaults;
  std::string title;
  // A row left out: its path, why (in the core's words) and what kind of
  // failure that is, for a front end to say in its own words.
  struct SkippedRow {
    std::string path;
    std::string reason;
    ErrorCode code = ErrorCode::Failed;
    friend bool operator==(const SkippedRow&, const SkippedRow&) = default;
  };
  std::vector<SkippedRow> skipped;
  bool stoppedAtLimit = false;  // lines past the row limit were not read
  // Pictures the header announces that lie past the read limit.
  size_t rowsPastReadLimit = 0;
  // Picture lines loaded with fewer than their fourteen fields (a last one
  // empty counts as missing): the settings they leave out are the list's
  // defaults. Said to the user, naming the line.
  struct ShortRow {
    int line = 0;    // in the file, counting from 1
    int fields = 0;  // the path counted
    std::string path;
  };
  std::vector<ShortRow> shortRows;
  // A small picture of each entry's picture, in the same order (an empty
  // one where none was asked for).
  std::vector<SmallPicture> thumbnails;
};

// What a list's pictures are decoded for besides the probe (see
// ProbeAndMeasure): each row's ROM size with its own settings, and a small
// picture fitting the thumbnail box. Only with ProbeDepth::Decode.
struct ListProbeWants {
  bool measure = false;
  int thumbnailWidth = 0, thumbnailHeight = 0;
};

// Called before each picture with how many are done and how many the file
// names; returning false cancels.
using ListProgressFn = std::function<bool(size_t done, size_t total)>;

// Probes every picture the file names, one per core at a time (pure work:
// touches no list, may run on any thread). A picture that does not load is skipped; the rows that
// load keep their own saved settings, those of a short line the defaults
// for what it leaves out (listed in shortRows); reading stops at the row
// limit. A
// row that loads with a number outside its editor's range refuses the whole
// list (InvalidInput, naming the line and the field): a row whose path
// names no file is skipped before its numbers are looked at, as a path cut
// at the wrong byte shifts the fields that follow it. A
// line cut short by the read limit is skipped: its path and numbers may be
// cut.
// ErrorCode::Cancelled when `progress` asked to stop. `depth` as for
// ProbePicture.
Result<LoadedList> ProbeListFile(const ListFileContents& contents, const ListProgressFn& progress = {},
                                 ProbeDepth depth = ProbeDepth::Decode, const ListProbeWants& wants = {});

// The file's bytes; an error when a path or the title cannot be written
// into a list file and read back the same. GB18030 unless asked otherwise,
// so that older programs can read the file; UTF-8 is written without a byte
// order mark.
Result<std::string> FormatPictureListFile(std::span<const PictureEntry> rows, const DefaultSettings& defaults,
                                          const std::string& title, ListEncoding encoding = ListEncoding::Gb18030);
// Writes the file at exactly `path` (see ListFilePath); an existing file is
// replaced only once the new one is complete.
Status SavePictureList(const std::string& path, std::span<const PictureEntry> rows, const DefaultSettings& defaults,
                       const std::string& title, ListEncoding encoding = ListEncoding::Gb18030);

}  // namespace cartfolio
