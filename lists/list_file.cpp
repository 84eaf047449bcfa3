#include "lists/list_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <span>
#include <unistd.h>

#include "lists/gb18030.h"
#include "convert/atomic_file.h"

namespace cartfolio {

namespace {

inline constexpr int kHeaderLines = 10;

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

bool ReadFront(const std::string& path, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  text.assign(kListFileReadLimit, '\0');
  size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(have);
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return true;
}

// Every field is written as a signed 32-bit number, the unsigned ones too.
std::string SignedText(int32_t v) { return std::to_string(v); }
std::string SignedText(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

}  // namespace

std::string ListFilePath(const std::string& chosen) {
  return chosen.ends_with(".sld") ? chosen : chosen + ".sld";
}

std::string_view TakeToken(std::string_view& text, char separator) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == separator) {
      const std::string_view token = text.substr(0, i);
      text.remove_prefix(i + 1);
      return token;
    }
    i += IsGbLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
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

bool ParsePictureListText(std::string_view text, ListFileContents& contents, std::string& error) {
  size_t lineEnds = 0;
  for (char c : text) lineEnds += c == '\n';
  // A file of another kind must not replace the list: it needs the ten
  // header lines (the last may lack its LF) and a count on the first.
  if (lineEnds < kHeaderLines - 1 || !HasLeadingNumber(text.substr(0, text.find('\n')))) {
    error = "not a picture list file: it does not start with the ten header lines";
    return false;
  }
  ListFileContents c;
  std::string_view header[kHeaderLines];
  for (auto& line : header) line = TakeToken(text, '\n');
  c.announcedRows = ReadNumber(header[0]);
  c.defaults.gamma = static_cast<uint32_t>(ReadNumber(header[1]));
  c.defaults.brightness = static_cast<uint32_t>(ReadNumber(header[2]));
  c.defaults.contrast = static_cast<uint32_t>(ReadNumber(header[3]));
  c.defaults.quality = static_cast<uint32_t>(ReadNumber(header[4]));
  c.defaults.samplingMode = ReadNumber(header[5]);
  c.defaults.resizeMode = ReadNumber(header[6]);
  c.title = TitleFromLine(header[7]);
  c.defaults.rotate = ReadNumber(header[8]);
  c.defaults.sharpen = ReadNumber(header[9]);

  for (int32_t k = 0; k < c.announcedRows && !text.empty(); ++k) {
    std::string_view line = TakeToken(text, '\n');
    ListFileContents::Line entry;
    const std::string_view rawPath = TakeToken(line, '|');
    entry.pathDecoded = Gb18030ToUtf8(rawPath, entry.path);
    if (!entry.pathDecoded) entry.path.assign(rawPath);
    entry.fields.assign(line);
    c.lines.push_back(std::move(entry));
  }
  contents = std::move(c);
  return true;
}

bool ReadPictureListFile(const std::string& path, ListFileContents& contents, std::string& error) {
  std::string text;
  if (!ReadFront(path, text, error)) return false;
  if (!ParsePictureListText(text, contents, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

LoadReport ApplyPictureListFile(const ListFileContents& contents, PictureList& list, DefaultSettings& defaults,
                                RomOptions& options, const StatusCallback& beforeEach) {
  LoadReport report;
  list.ClearList();
  defaults = contents.defaults;
  options.title = contents.title;
  for (const auto& line : contents.lines) {
    if (list.IsFull()) {
      report.stoppedAtLimit = true;
      break;
    }
    if (beforeEach) beforeEach(kReadingListText);
    if (!line.pathDecoded) {
      report.skipped.emplace_back(line.path, "the path is not GB18030 text");
      continue;
    }
    const AddResult added = list.AppendPicture(line.path, defaults);
    if (!added.added) {
      report.skipped.emplace_back(line.path, added.error);
      continue;
    }
    // Fields that are missing from a short line keep what the add gave.
    std::string_view rest = line.fields;
    PictureSettings s = list.Settings(added.row);
    const auto next = [&rest](int32_t& into) {
      if (!rest.empty()) into = ReadNumber(TakeToken(rest, '|'));
    };
    const auto nextUnsigned = [&next](uint32_t& into) {
      int32_t v = static_cast<int32_t>(into);
      next(v);
      into = static_cast<uint32_t>(v);
    };
    nextUnsigned(s.gamma);
    nextUnsigned(s.brightness);
    nextUnsigned(s.contrast);
    nextUnsigned(s.quality);
    next(s.samplingMode);
    next(s.resizeMode);
    next(s.rotate);
    next(s.cropRect.left);
    next(s.cropRect.top);
    next(s.cropRect.right);
    next(s.cropRect.bottom);
    if (!rest.empty()) {
      std::string target;
      if (Gb18030ToUtf8(TakeToken(rest, '|'), target)) list.SetText(added.row, kColumnTarget, target);
      // What is left of the line, "|" or not, is the last field.
      if (!rest.empty()) s.sharpen = ReadNumber(rest);
    }
    list.SetSettings(added.row, s);
    ++report.added;
  }
  report.statusText = ReadyText(list.RowCount());
  report.wakeQueue = true;
  return report;
}

bool LoadPictureList(const std::string& path, PictureList& list, DefaultSettings& defaults, RomOptions& options,
                     LoadReport& report, std::string& error, const StatusCallback& beforeEach) {
  ListFileContents contents;
  if (!ReadPictureListFile(path, contents, error)) return false;
  report = ApplyPictureListFile(contents, list, defaults, options, beforeEach);
  return true;
}

std::string FormatPictureListFile(const PictureList& list, const DefaultSettings& d, const std::string& title,
                                  std::string& error) {
  std::string titleBytes;
  if (title.find('\n') != std::string::npos || !Utf8ToGb18030(title, titleBytes)) {
    error = "the ROM title cannot be written into a list file";
    return {};
  }
  std::string out;
  const auto line = [&out](const std::string& text) {
    out += text;
    out += '\n';
  };
  line(std::to_string(list.RowCount()));
  line(SignedText(d.gamma));
  line(SignedText(d.brightness));
  line(SignedText(d.contrast));
  line(SignedText(d.quality));
  line(SignedText(d.samplingMode));
  line(SignedText(d.resizeMode));
  line(titleBytes);
  line(SignedText(d.rotate));
  line(SignedText(d.sharpen));
  for (size_t r = 0; r < list.RowCount(); ++r) {
    const std::string& path = list.Text(r, kColumnPath);
    // Such a path would come back split or on two lines: refuse rather than
    // write a file that loads other pictures than it names.
    if (path.find_first_of("|\n") != std::string::npos) {
      error = "picture " + std::to_string(r + 1) + " (" + path +
              "): a path with \"|\" or a line break cannot be kept in a list file";
      return {};
    }
    std::string pathBytes, targetBytes;
    if (!Utf8ToGb18030(path, pathBytes)) {
      error = "picture " + std::to_string(r + 1) + " (" + path + "): the path is not valid UTF-8 text";
      return {};
    }
    const std::string& target = list.Text(r, kColumnTarget);
    if (target.find_first_of("|\n") != std::string::npos || !Utf8ToGb18030(target, targetBytes)) {
      error = "picture " + std::to_string(r + 1) + " (" + path + "): its target size text cannot be saved";
      return {};
    }
    const PictureSettings s = list.Settings(r);
    std::string l = pathBytes;
    for (const std::string& field :
         {SignedText(s.gamma), SignedText(s.brightness), SignedText(s.contrast), SignedText(s.quality),
          SignedText(s.samplingMode), SignedText(s.resizeMode), SignedText(s.rotate),
          SignedText(s.cropRect.left), SignedText(s.cropRect.top),
          SignedText(s.cropRect.right), SignedText(s.cropRect.bottom), targetBytes,
          SignedText(s.sharpen)}) {
      l += '|';
      l += field;
    }
    line(l);
  }
  return out;
}

bool SavePictureList(const std::string& path, const PictureList& list, const DefaultSettings& defaults,
                     const std::string& title, std::string& error) {
  const std::string bytes = FormatPictureListFile(list, defaults, title, error);
  if (bytes.empty()) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const Status written = ReplaceFileAtomically(path, std::span<const uint8_t>(data, bytes.size()));
  if (!written) error = written.message();
  return written.ok();
}

}  // namespace cartfolio
