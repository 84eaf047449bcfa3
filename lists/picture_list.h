// The ordered pictures of an album: one typed row per picture with a stable
// id, and the calls that change the rows. The list belongs to one thread
// (the window's); work on pictures runs elsewhere on copies of rows and
// comes back by row id, so a result never lands on another picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "convert/convert_picture.h"
#include "convert/picture_format.h"
#include "convert/picture_settings.h"
#include "rom/album_layout.h"

namespace cartfolio {

using RowId = uint64_t;

// A list holds what one ROM holds.
inline constexpr size_t kMaxListRows = CARTFOLIO_MAX_PICTURES;

enum class SizeState {
  NotMeasured,  // its ROM size must be worked out (again)
  Measured,     // romSize holds it
  Unreadable,   // the file no longer loads; counts 0
};

// What probing a picture file learns: decoded once, nothing of it kept.
struct PictureProbe {
  uint64_t fileSize = 0;
  int width = 0, height = 0;
  PictureFormat format = PictureFormat::Unknown;
  // A JPEG the viewer shows as it is, at most 240x160, sides multiples of
  // 16: it goes into the ROM unchanged ("OK!"), decided once for good.
  bool storeUnchanged = false;
};

struct PictureEntry {
  RowId id = 0;  // given by the list; 0 until the entry is in one
  std::string path;
  uint64_t fileSize = 0;
  int sourceWidth = 0, sourceHeight = 0;
  PictureFormat format = PictureFormat::Unknown;
  bool storeUnchanged = false;
  TargetSize target;  // what the list shows as the converted size
  PictureSettings settings;
  SizeState sizeState = SizeState::NotMeasured;
  int64_t romSize = 0;  // picture and thumbnail bytes in the ROM, when Measured
};

// A new row for a probed picture added under `defaults`.
PictureEntry NewEntry(const std::string& path, const PictureProbe& probe, const DefaultSettings& defaults);

class PictureList {
 public:
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  bool full() const { return rows_.size() >= kMaxListRows; }

  const PictureEntry& at(size_t index) const { return rows_.at(index); }
  std::span<const PictureEntry> entries() const { return rows_; }
  std::optional<size_t> IndexOf(RowId id) const;

  // Inserts the entry at `index` (at most size()) with a fresh id, which it
  // returns; nothing when the list is full. The Qt model wraps each of these
  // changes in its begin/end row notifications.
  std::optional<RowId> Insert(size_t index, PictureEntry entry);
  std::optional<RowId> Append(PictureEntry entry) { return Insert(rows_.size(), std::move(entry)); }
  void Remove(size_t index);
  // Moves the row at `from` so that it ends up at index `to`.
  void Move(size_t from, size_t to);
  // Puts the rows in the order `order` names them by id (a sort, or its
  // undoing). Refused (false, nothing changed) unless `order` names every
  // row of the list exactly once.
  bool Reorder(const std::vector<RowId>& order);
  // The rows' ids in their order.
  std::vector<RowId> Order() const;
  void Clear() { rows_.clear(); }
  // The whole list at once (a loaded list file): the entries get fresh ids;
  // entries past the row limit are left out.
  void Replace(std::vector<PictureEntry> entries);
  // Puts back an entry this list held before, with its id, settings and
  // size (an undone deletion). Refused (false) when the list is full, the
  // index is past the end, or the id is not one this list gave out or is
  // in it already.
  bool PutBack(size_t index, PictureEntry entry);
  bool MayPutBack(size_t index, const PictureEntry& entry) const;
  // The whole list put back as it was (an undone clear), ids kept; refused
  // like PutBack.
  bool Restore(std::vector<PictureEntry> entries);

  // Stores a row's settings and marks it for measuring, unless told to
  // keep its size as it stands (switching manual adjust on stores the crop
  // frame's full rectangle but leaves the size alone until the crop is
  // confirmed).
  enum class Remeasure { Yes, No };
  void SetSettings(size_t index, const PictureSettings& settings, Remeasure remeasure = Remeasure::Yes);
  void SetTarget(size_t index, TargetSize target) { rows_.at(index).target = target; }

  // The first row waiting for its ROM size.
  std::optional<size_t> NextToMeasure() const;
  // Applies a measuring of row `id` made with `measuredWith`: a ROM size, or
  // Unreadable on an error. Dropped (false) when the row is gone or its
  // settings changed meanwhile, since the result no longer describes it.
  bool ApplyMeasurement(RowId id, const PictureSettings& measuredWith, const Result<int64_t>& romSize);

 private:
  std::vector<PictureEntry> rows_;
  RowId nextId_ = 1;
};

// Where new pictures go: after the selected row while inserting, else at
// the end. `selected` is the current row, if any.
size_t InsertionIndex(const PictureList& list, std::optional<size_t> selected, bool inserting);
// The insertion rule: with the last row (or no row) selected, new pictures
// are appended; with any other row selected, they are inserted after it.
bool InsertsAfterSelection(const PictureList& list, std::optional<size_t> selected);

}  // namespace cartfolio
