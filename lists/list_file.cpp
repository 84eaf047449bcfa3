#include "lists/list_file.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>

#include "base/atomic_file.h"
#include "base/ordered_work.h"
#include "base/same_file.h"
#include "base/whole_file.h"
#include "lists/gb18030.h"
#include "lists/list_encoding.h"
#include "lists/list_fields.h"
#include "lists/picture_probe.h"
#include "rom/rom_options.h"

namespace cartfolio {

namespace {

inline constexpr int kHeaderLines = 10;

// Where each setting sits in the header: lines 2 to 7, the title, then
// lines 9 and 10.
const SettingField* const kHeaderFieldsBeforeTitle[] = {&kGammaField,   &kBrightnessField,   &kContrastField,
                                                        &kQualityField, &kSamplingModeField, &kResizeModeField};
const SettingField* const kHeaderFieldsAfterTitle[] = {&kRotateField, &kSharpenField};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool HasLeadingNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  return i < field.size() && field[i] >= '0' && field[i] <= '9';
}

// A loaded title goes into the cartridge header: its first twelve bytes,
// with line-end and other bytes that are not printable ASCII as spaces.
std::string TitleFromLine(std::string_view line) {
  std::string title(line.substr(0, CARTFOLIO_TITLE_BYTES));
  for (char& c : title) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) c = ' ';
  }
  return title;
}

std::string SizeText(TargetSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

size_t ExistingFiles(const ListFileContents& contents) {
  size_t found = 0;
  for (const ListFileContents::Line& line : contents.lines) {
    std::error_code ec;
    found += line.pathDecoded && std::filesystem::is_regular_file(line.path, ec);
  }
  return found;
}

Error LineError(int line, const std::string& problem) {
  return MakeError("line " + std::to_string(line) + ": " + problem, ErrorCode::InvalidInput);
}

}  // namespace

std::string ListFilePath(const std::string& chosen) {
  return chosen.ends_with(".sld") ? chosen : chosen + ".sld";
}

std::string_view TakeToken(std::string_view& text, char separator, ListEncoding encoding) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == separator) {
      const std::string_view token = text.substr(0, i);
      text.remove_prefix(i + 1);
      return token;
    }
    i += encoding == ListEncoding::Gb18030 && IsGbLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  const std::string_view token = text;
  text = {};
  return token;
}

int32_t ReadNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = std::min(kLimit, value * 10 + (field[i] - '0'));
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

namespace {

// The text (without a byte order mark) read in `encoding`.
Result<ListFileContents> ParseListTextAs(std::string_view text, ListEncoding encoding, bool cutAtReadLimit) {
  size_t lineEnds = 0;
  for (char c : text) lineEnds += c == '\n';
  // A file of another kind must not replace the list: it needs the ten
  // header lines (the last may lack its LF) and a count on the first.
  if (lineEnds < kHeaderLines - 1 || !HasLeadingNumber(text.substr(0, text.find('\n')))) {
    return MakeError("not a picture list file: it does not start with the ten header lines",
                     ErrorCode::Undecodable);
  }
  ListFileContents c;
  c.encoding = encoding;
  c.cutAtReadLimit = cutAtReadLimit;
  std::string_view rest = text;
  int lineNumber = 0;
  const auto takeLine = [&rest, &lineNumber, encoding] {
    ++lineNumber;
    return TakeToken(rest, '\n', encoding);
  };
  const auto readSetting = [&takeLine, &lineNumber](const SettingField& field, DefaultSettings& into) -> Status {
    const std::string_view line = takeLine();
    const Result<int32_t> value = ReadHeaderSetting(line, field, lineNumber);
    if (!value) return value.error();
    field.set(into, *value);
    return {};
  };
  const std::string_view countLine = takeLine();
  const std::optional<int32_t> count = ReadWholeNumber(countLine);
  if (!count || *count < 0) {
    return LineError(1, "the number of pictures needs a whole number, 0 or more, not \"" + QuotedLineText(countLine) +
                            "\"");
  }
  c.announcedRows = *count;
  for (const SettingField* field : kHeaderFieldsBeforeTitle) {
    if (Status read = readSetting(*field, c.defaults); !read) return read.error();
  }
  c.title = TitleFromLine(takeLine());
  for (const SettingField* field : kHeaderFieldsAfterTitle) {
    if (Status read = readSetting(*field, c.defaults); !read) return read.error();
  }

  for (int32_t k = 0; k < c.announcedRows && !rest.empty(); ++k) {
    std::string_view line = takeLine();
    ListFileContents::Line entry;
    entry.number = lineNumber;
    // The read limit may end the text inside a line: its path and numbers
    // are not what the file holds, so it is kept only to be reported.
    entry.cutShort = cutAtReadLimit && rest.empty() && !text.ends_with('\n');
    const size_t lineBytes = line.size();
    const std::string_view rawPath = TakeToken(line, '|', encoding);
    entry.pathDecoded = DecodeListText(rawPath, encoding, entry.path);
    if (!entry.pathDecoded) entry.path.assign(rawPath);
    entry.fields.assign(line);
    if (!entry.cutShort) {
      if (rawPath.find_first_not_of(" \t\r") == std::string_view::npos && line.empty()) {
        return LineError(lineNumber, "picture " + std::to_string(k + 1) + " of " + std::to_string(c.announcedRows) +
                                         " is an empty line");
      }
      if (rawPath.size() == lineBytes) {
        return LineError(lineNumber, "a picture line is a path and its settings separated by \"|\", not \"" +
                                         QuotedLineText(rawPath) + "\" (is a header line missing or one too many?)");
      }
    }
    c.lines.push_back(std::move(entry));
  }
  if (c.lines.size() < static_cast<size_t>(c.announcedRows) && !cutAtReadLimit) {
    const size_t found = c.lines.size();
    const std::string announced = c.announcedRows == 1 ? "1 picture" : std::to_string(c.announcedRows) + " pictures";
    const std::string follow = found == 0   ? "no picture line follows"
                               : found == 1 ? "only 1 picture line follows"
                                            : "only " + std::to_string(found) + " picture lines follow";
    return LineError(1, "the header announces " + announced + ", but " + follow + " it");
  }
  return c;
}

}  // namespace

Result<ListFileContents> ParsePictureListText(std::string_view bytes, bool cutAtReadLimit) {
  const RecognizedListText recognized = RecognizeListEncoding(bytes);
  return ParseListTextAs(recognized.text, recognized.encoding, cutAtReadLimit);
}

Result<ListFileContents> ReadPictureListFile(const std::string& path, FileKind kind) {
  const Result<std::vector<uint8_t>> front = ReadFileFront(path, kListFileReadLimit, kind);
  if (!front) return AboutFile(front.error(), path);
  // The text ends at the first NUL byte, if one is among the bytes read.
  const auto end = std::find(front->begin(), front->end(), uint8_t{0});
  const std::string text(front->begin(), end);
  const bool cutAtReadLimit = end == front->end() && front->size() >= kListFileReadLimit;
  Result<ListFileContents> parsed = ParsePictureListText(text, cutAtReadLimit);
  if (!parsed) return AboutFile(MakeError(path + ": " + parsed.message(), parsed.code()), path);
  // GB18030 text is now and then valid UTF-8 as well (U+9009 is D1 A1 in
  // GB18030, and a valid UTF-8 character): a list saved by this program or
  // an older one would then name pictures that do not exist. Without a byte
  // order mark, the reading whose paths name more files wins.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  if (parsed->encoding == ListEncoding::Utf8 && !ascii && !text.starts_with("\xEF\xBB\xBF")) {
    Result<ListFileContents> asGb = ParseListTextAs(text, ListEncoding::Gb18030, cutAtReadLimit);
    if (asGb && ExistingFiles(*asGb) > ExistingFiles(*parsed)) return asGb;
  }
  return parsed;
}

Result<LoadedList> ProbeListFile(const ListFileContents& contents, const ListProgressFn& progress,
                                 ProbeDepth depth, const ListProbeWants& wants) {
  LoadedList loaded;
  loaded.defaults = contents.defaults;
  loaded.title = contents.title;
  const size_t total = contents.lines.size();
  if (contents.cutAtReadLimit && static_cast<size_t>(contents.announcedRows) > total) {
    loaded.rowsPastReadLimit = static_cast<size_t>(contents.announcedRows) - total;
  }
  // The pictures are probed on every core; their rows are taken in the
  // file's order, so that what is skipped, refused or cut at the row limit
  // is what reading them one by one gives.
  const auto probe = [&](size_t i) -> Result<AddedPicture> {
    const ListFileContents::Line& line = contents.lines[i];
    if (line.cutShort || !line.pathDecoded) return MakeError("not probed");
    if (depth == ProbeDepth::HeaderOnly) {
      Result<PictureProbe> header = ProbePicture(line.path, depth);
      if (!header) return header.error();
      AddedPicture added;
      added.probe = *header;
      return added;
    }
    SettingsForProbe settingsFor;
    if (wants.measure) {
      // The row's own settings, as it will be loaded below; a row whose
      // numbers do not read is not measured (it refuses the list anyway).
      settingsFor = [&](const PictureProbe& probed) -> std::optional<PictureSettings> {
        PictureEntry entry = NewEntry(line.path, probed, contents.defaults);
        if (!ReadRowFields(line.fields, contents.encoding, line.number, entry, nullptr)) return std::nullopt;
        return entry.settings;
      };
    }
    return ProbeAndMeasure(line.path, settingsFor, wants.thumbnailWidth, wants.thumbnailHeight);
  };
  bool cancelled = false;
  std::optional<Error> refused;
  RunInOrder(
      total, WorkWidth(),
      [&](size_t i) {
        cancelled = progress && !progress(i, total);
        return !cancelled;
      },
      probe,
      [&](size_t i, Result<AddedPicture> probed) {
        const ListFileContents::Line& line = contents.lines[i];
        if (loaded.entries.size() >= kMaxListRows) {
          loaded.stoppedAtLimit = true;
          return false;
        }
        if (line.cutShort) {
          loaded.skipped.push_back({line.path,
                                    "line " + std::to_string(line.number) + " is cut short: only the first " +
                                        std::to_string(kListFileReadLimit) + " bytes of a list are read",
                                    ErrorCode::TooLarge});
          return true;
        }
        if (!line.pathDecoded) {
          loaded.skipped.push_back({line.path,
                                    contents.encoding == ListEncoding::Utf8
                                        ? "the path is not UTF-8 text"
                                        : "the path is not GB18030 text, nor is the list UTF-8 throughout",
                                    ErrorCode::Unreadable});
          return true;
        }
        if (!probed) {
          loaded.skipped.push_back({line.path, probed.message(), probed.code()});
          return true;
        }
        PictureEntry entry = NewEntry(line.path, probed->probe, loaded.defaults);
        // A number out of range refuses the whole list: loading the row
        // without it would give settings the file does not hold.
        int fields = 0;
        if (Status read = ReadRowFields(line.fields, contents.encoding, line.number, entry, &fields); !read) {
          refused = read.error();
          return false;
        }
        // A short line is loaded (its path names a picture, and what it
        // leaves out has the list's defaults, as a list written by hand
        // means it), but not without a word: the line may as well have
        // been cut.
        if (fields < kRowFieldCount) loaded.shortRows.push_back({line.number, fields, line.path});
        TakeMeasurement(entry, *probed);
        loaded.entries.push_back(std::move(entry));
        loaded.thumbnails.push_back(std::move(probed->thumbnail));
        return true;
      });
  if (refused) return *refused;
  if (cancelled) return MakeError("the list was not opened", ErrorCode::Cancelled);
  return loaded;
}

Result<std::string> FormatPictureListFile(std::span<const PictureEntry> rows, const DefaultSettings& d,
                                          const std::string& title, ListEncoding encoding) {
  std::string titleBytes;
  if (title.find('\n') != std::string::npos || !EncodeListText(title, encoding, titleBytes)) {
    return MakeError("the ROM title cannot be written into a list file", ErrorCode::InvalidInput);
  }
  std::string out;
  const auto line = [&out](const std::string& text) {
    out += text;
    out += '\n';
  };
  line(std::to_string(rows.size()));
  for (const SettingField* field : kHeaderFieldsBeforeTitle) line(std::to_string(field->get(d)));
  line(titleBytes);
  for (const SettingField* field : kHeaderFieldsAfterTitle) line(std::to_string(field->get(d)));
  for (size_t r = 0; r < rows.size(); ++r) {
    const PictureEntry& row = rows[r];
    const std::string& path = row.path;
    // Such a path would come back split or on two lines: refuse rather than
    // write a file that loads other pictures than it names.
    if (path.find_first_of("|\n") != std::string::npos) {
      return MakeError("picture " + std::to_string(r + 1) + " (" + path +
                           "): a path with \"|\" or a line break cannot be kept in a list file",
                       ErrorCode::InvalidInput);
    }
    std::string l;
    if (!EncodeListText(path, encoding, l)) {
      return MakeError("picture " + std::to_string(r + 1) + " (" + path + "): the path is not valid UTF-8 text",
                       ErrorCode::InvalidInput);
    }
    const PictureSettings& s = row.settings;
    const auto field = [&l](const std::string& text) {
      l += '|';
      l += text;
    };
    for (const SettingField* f : kRowFieldsBeforeCrop) field(std::to_string(f->get(s)));
    for (int32_t CropRect::*value : kRowCropFields) field(std::to_string(s.cropRect.*value));
    field(SizeText(row.target));
    field(std::to_string(kSharpenField.get(s)));
    line(l);
  }
  return out;
}

Status SavePictureList(const std::string& path, std::span<const PictureEntry> rows, const DefaultSettings& defaults,
                       const std::string& title, ListEncoding encoding) {
  std::vector<std::string> pictures;
  for (const PictureEntry& row : rows) pictures.push_back(row.path);
  if (Status distinct = CheckOutputIsNoInput(path, pictures); !distinct) return distinct;
  Result<std::string> bytes = FormatPictureListFile(rows, defaults, title, encoding);
  if (!bytes) return bytes.error();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  return ReplaceFileAtomically(path, std::span<const uint8_t>(data, bytes->size()));
}

}  // namespace cartfolio
