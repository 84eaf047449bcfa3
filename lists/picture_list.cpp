/*
 * Keeps the picture rows in order and gives each an id that stays with it while its index shifts.
 * Insert and Replace draw new ids from the rising nextId_; PutBack and Restore take rows back
 * under ids drawn earlier. Measuring is a loop through the row's state: SetSettings can mark a row
 * NotMeasured, NextToMeasure finds it, and ApplyMeasurement stores the result by id if the row
 * still has the settings that were measured.
 */
#include "lists/picture_list.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace cartfolio {

PictureEntry NewEntry(const std::string& path, const PictureProbe& probe, const DefaultSettings& defaults) {
  PictureEntry e;
  e.path = path;
  e.fileSize = probe.fileSize;
  e.sourceWidth = probe.width;
  e.sourceHeight = probe.height;
  e.format = probe.format;
  e.storeUnchanged = probe.storeUnchanged;
  e.settings =
      SettingsForNewPicture(defaults, static_cast<uint32_t>(probe.width), static_cast<uint32_t>(probe.height));
  // The expected size depends on the settings, so they must be filled in first. The id is left for
  // the list to assign.
  e.target = ExpectedTargetSize(probe.width, probe.height, e.settings);
  return e;
}

std::optional<size_t> PictureList::IndexOf(RowId id) const {
  const auto it = std::find_if(rows_.begin(), rows_.end(), [id](const PictureEntry& e) { return e.id == id; });
  if (it == rows_.end()) return std::nullopt;
  return static_cast<size_t>(it - rows_.begin());
}

std::optional<RowId> PictureList::Insert(size_t index, PictureEntry entry) {
  // A full list is an ordinary refusal, tested before the index; an index past the end throws
  // instead. An index equal to the row count appends.
  if (full()) return std::nullopt;
  if (index > rows_.size()) throw std::out_of_range("PictureList::Insert past the end");
  // Whatever id the entry came with is overwritten, so inserting a copy of a row cannot duplicate
  // its id.
  entry.id = nextId_++;
  const RowId id = entry.id;
  rows_.insert(rows_.begin() + static_cast<ptrdiff_t>(index), std::move(entry));
  return id;
}

void PictureList::Remove(size_t index) {
  if (index >= rows_.size()) throw std::out_of_range("PictureList::Remove past the end");
  rows_.erase(rows_.begin() + static_cast<ptrdiff_t>(index));
}

// `to` is the index the row has afterwards. With rows A B C D, moving 1 to 3 gives A C D B, and
// moving 3 to 1 gives A D B C; equal indexes change nothing.
void PictureList::Move(size_t from, size_t to) {
  if (from >= rows_.size() || to >= rows_.size()) throw std::out_of_range("PictureList::Move past the end");
  const auto first = rows_.begin();
  if (from < to) {
    std::rotate(first + static_cast<ptrdiff_t>(from), first + static_cast<ptrdiff_t>(from) + 1,
                first + static_cast<ptrdiff_t>(to) + 1);
  } else if (to < from) {
    std::rotate(first + static_cast<ptrdiff_t>(to), first + static_cast<ptrdiff_t>(from),
                first + static_cast<ptrdiff_t>(from) + 1);
  }
}

bool PictureList::Reorder(const std::vector<RowId>& order) {
  if (order.size() != rows_.size()) return false;
  std::unordered_map<RowId, size_t> where;
  where.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) where.emplace(rows_[i].id, i);
  std::vector<bool> taken(rows_.size(), false);
  std::vector<size_t> from;
  from.reserve(order.size());
  for (const RowId id : order) {
    const auto found = where.find(id);
    // With the sizes equal, an order whose ids are all known and none repeated must name every row
    // exactly once.
    if (found == where.end() || taken[found->second]) return false;
    taken[found->second] = true;
    from.push_back(found->second);
  }
  std::vector<PictureEntry> reordered;
  reordered.reserve(rows_.size());
  // Moving empties the old rows, so it starts only after the whole order has been accepted; a
  // refused order leaves the list intact.
  for (const size_t index : from) reordered.push_back(std::move(rows_[index]));
  rows_ = std::move(reordered);
  return true;
}

std::vector<RowId> PictureList::Order() const {
  std::vector<RowId> order;
  order.reserve(rows_.size());
  for (const PictureEntry& row : rows_) order.push_back(row.id);
  return order;
}

void PictureList::Replace(std::vector<PictureEntry> entries) {
  if (entries.size() > kMaxListRows) entries.resize(kMaxListRows);
  // Ids go on counting instead of restarting, so a measurement still under way for a replaced row
  // finds no row here.
  for (PictureEntry& e : entries) e.id = nextId_++;
  rows_ = std::move(entries);
}

bool PictureList::MayPutBack(size_t index, const PictureEntry& entry) const {
  // An id not yet handed out is refused, because a later Insert would give the same id to a second
  // row. So is one that is still in the list.
  return !full() && index <= rows_.size() && entry.id != 0 && entry.id < nextId_ && !IndexOf(entry.id);
}

bool PictureList::PutBack(size_t index, PictureEntry entry) {
  if (!MayPutBack(index, entry)) return false;
  rows_.insert(rows_.begin() + static_cast<ptrdiff_t>(index), std::move(entry));
  return true;
}

bool PictureList::Restore(std::vector<PictureEntry> entries) {
  if (entries.size() > kMaxListRows) return false;
  std::vector<RowId> ids;
  for (const PictureEntry& e : entries) {
    if (e.id == 0 || e.id >= nextId_) return false;
    ids.push_back(e.id);
  }
  // The ids are sorted apart from the entries, which keep their order; duplicates then lie next to
  // each other. The present rows do not matter, as all of them are replaced.
  std::sort(ids.begin(), ids.end());
  if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return false;
  rows_ = std::move(entries);
  return true;
}

void PictureList::SetSettings(size_t index, const PictureSettings& settings, Remeasure remeasure) {
  PictureEntry& e = rows_.at(index);
  e.settings = settings;
  // Without remeasuring, the row keeps its size and state under the new settings.
  if (remeasure == Remeasure::Yes) e.sizeState = SizeState::NotMeasured;
}

std::optional<size_t> PictureList::NextToMeasure() const {
  const auto it = std::find_if(rows_.begin(), rows_.end(),
                               [](const PictureEntry& e) { return e.sizeState == SizeState::NotMeasured; });
  if (it == rows_.end()) return std::nullopt;
  return static_cast<size_t>(it - rows_.begin());
}

bool PictureList::ApplyMeasurement(RowId id, const PictureSettings& measuredWith, const Result<int64_t>& romSize) {
  const std::optional<size_t> index = IndexOf(id);
  if (!index) return false;
  PictureEntry& e = rows_[*index];
  // The settings may have changed while the picture was being measured; that result is dropped and
  // the row's state stays as it is.
  if (!(e.settings == measuredWith)) return false;
  if (romSize.ok()) {
    e.sizeState = SizeState::Measured;
    e.romSize = *romSize;
  } else {
    // A failed measurement is still applied and returns true; the old size is cleared.
    e.sizeState = SizeState::Unreadable;
    e.romSize = 0;
  }
  return true;
}

size_t InsertionIndex(const PictureList& list, std::optional<size_t> selected, bool inserting) {
  if (!inserting) return list.size();
  // No selection reads as "before the first row", as the list view's mark of -1 does.
  const size_t after = selected ? *selected + 1 : 0;
  // In a list of five, selected row 2 gives 3, and a selection beyond the end is held at 5.
  return std::min(after, list.size());
}

bool InsertsAfterSelection(const PictureList& list, std::optional<size_t> selected) {
  const size_t mark = selected ? *selected + 1 : 0;
  // False when the new row would land at the end anyway: row 4 of five selected, or an empty list
  // without a selection.
  return mark != list.size();
}

}  // namespace cartfolio
