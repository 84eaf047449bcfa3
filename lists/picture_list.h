// The ordered pictures of an album: one row of seven column texts per
// picture and the nine settings tables beside the rows, with the commands
// that change them. The window shows this model and holds the `busy` flag:
// it calls a command only when it is not busy, and applies what the command
// returns (status text, whether the conversion queue must look again).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "convert/picture_loader.h"
#include "lists/default_settings.h"
#include "lists/settings_tables.h"
#include "rom/rom_layout.h"

namespace cartfolio {

enum ListColumn : int {
  kColumnPath = 0,      // "文件名称": the full path
  kColumnFileSize,      // "大小": the file's length
  kColumnSourceSize,    // "原始": "%dx%d" of the source
  kColumnTarget,        // "目标": "%dx%d" of the converted picture
  kColumnFormat,        // "格式"
  kColumnStatus,        // "状态": "OK!" or "进行转换"
  kColumnRomSize,       // "图片大小": ROM bytes, or "-" while unknown
  kColumnCount
};

inline constexpr std::array<const char*, kColumnCount> kColumnTitles = {
    "文件名称", "大小", "原始", "目标", "格式", "状态", "图片大小"};
inline constexpr std::array<int, kColumnCount> kColumnWidths = {280, 60, 60, 60, 50, 65, 60};

inline constexpr const char* kStatusStoredAsIs = "OK!";
inline constexpr const char* kStatusConvert = "进行转换";
inline constexpr const char* kSizeMark = "-";
inline constexpr const char* kAddButtonText = "添加图片...";
inline constexpr const char* kInsertButtonText = "插入图片...";
inline constexpr const char* kListClearedText = "删除全部项目";
// A list holds what one ROM holds.
inline constexpr size_t kMaxListRows = CARTFOLIO_MAX_PICTURES;

// "准备中.  %d 幅图片需要转换"
std::string ReadyText(size_t rows);
// "正在转换图片: %s 请稍候 ...."
std::string AddingPictureText(const std::string& path);

// Whether the viewer decodes this JPEG: baseline Huffman, 8 bits, one or
// three components, luma sampled 1x1, 2x1, 1x2 or 2x2 and chroma 1x1.
bool ViewerDecodes(const JpegTraits& jpeg);
// Whether a probed picture goes into the ROM unchanged ("OK!"): a JPEG the
// viewer decodes, at most 240x160, both sides multiples of 16.
bool StoresUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height);
// Column 3 for a new picture of width x height under the defaults.
std::string NewTargetSizeText(const DefaultSettings& defaults, int width, int height);

struct AddResult {
  bool added = false;
  size_t row = 0;       // where the row went
  std::string error;    // why nothing was added
};

struct BatchResult {
  size_t added = 0;
  std::vector<std::pair<std::string, std::string>> refused;  // path, reason
  std::string statusText;  // the ready text
  bool wakeQueue = true;   // clear queueIdle
};

struct CommandResult {
  bool changed = false;
  std::string statusText;  // empty: keep the status line
  bool wakeQueue = false;  // clear queueIdle
};

// Called before each picture of a long command with the status text to show;
// the window shows it and handles its waiting messages.
using StatusCallback = std::function<void(const std::string& statusText)>;

class PictureList {
 public:
  size_t RowCount() const { return rows_.size(); }
  bool IsFull() const { return rows_.size() >= kMaxListRows; }

  const std::string& Text(size_t row, int column) const { return rows_.at(row).at(static_cast<size_t>(column)); }
  void SetText(size_t row, int column, std::string text) {
    rows_.at(row).at(static_cast<size_t>(column)) = std::move(text);
  }
  PictureSettings Settings(size_t row) const { return tables_.Get(row); }
  void SetSettings(size_t row, const PictureSettings& settings) { tables_.Set(row, settings); }
  const SettingsTables& Tables() const { return tables_; }
  bool StoredAsIs(size_t row) const { return Text(row, kColumnStatus) == kStatusStoredAsIs; }

  // The selection mark: -1 when no row is marked.
  int SelectionMark() const { return selectionMark_; }
  void SetSelectionMark(int row) { selectionMark_ = row; }
  // 0: new pictures go to the end; 1: right after the selection mark.
  int InsertMode() const { return insertMode_; }
  const char* AddButtonText() const { return insertMode_ == 0 ? kAddButtonText : kInsertButtonText; }

  // Probes the file and adds one row (at the end, or after the mark when
  // inserting), makes it the selection mark. Adds nothing when the file does
  // not load or the list is full.
  AddResult AddPicture(const std::string& path, const DefaultSettings& defaults);
  // The same, always at the end (list loads).
  AddResult AppendPicture(const std::string& path, const DefaultSettings& defaults);

  // The add command: paths in order, stopping at the row limit; afterwards
  // the mark is on the last row and new pictures go to the end.
  BatchResult AddPictures(const std::vector<std::string>& paths, const DefaultSettings& defaults,
                          const StatusCallback& beforeEach = {});
  // Dropped files: only as many as the list still takes are looked at.
  BatchResult DropPictures(const std::vector<std::string>& paths, const DefaultSettings& defaults,
                           const StatusCallback& beforeEach = {});

  CommandResult DeletePicture();
  CommandResult ClearList();
  void SwapRows(size_t a, size_t b);
  bool MoveUp();
  bool MoveDown();
  // The insertion rule: the mark on the last row (or no rows) appends,
  // anywhere else inserts.
  void UpdateAddButton();

 private:
  AddResult AddAt(const std::string& path, const DefaultSettings& defaults, bool atEnd);
  void AddOne(const std::string& path, const DefaultSettings& defaults, const StatusCallback& beforeEach,
              BatchResult& result);
  void EndBatch(BatchResult& result);

  std::vector<std::array<std::string, kColumnCount>> rows_;
  SettingsTables tables_;
  int selectionMark_ = -1;
  int insertMode_ = 0;
};

}  // namespace cartfolio
