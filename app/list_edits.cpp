/*
 * Changes the picture list and takes each change back, as commands that a QUndoStack runs. The
 * constructors only record what to do; the first change happens when the stack calls redo() as the
 * command is pushed. Each change runs inside an EditScope, which tells the window that an edit
 * begins and, on leaving, which row to show and whether to wake the queue. In between, the rows
 * are looked up by id and changed through the window's model. Commands that replace or remove
 * something keep the old state themselves, so undo() needs nothing but the command and the model.
 */
#include "app/list_edits.h"

#include <QCoreApplication>

#include "app/picture_list_model.h"

namespace cartfolio::app {

namespace {

// The context must be the same "ListEdits" that the QT_TRANSLATE_NOOP marks name, or the lookup
// finds no translation and returns the source text.
QString Tr(const char* text) { return QCoreApplication::translate("ListEdits", text); }

// What the Edit menu says it undoes.
QString SettingName(SettingKind kind) {
  // Without a default case the compiler can warn when a new SettingKind has no name here.
  switch (kind) {
    case SettingKind::Quality: return Tr(QT_TRANSLATE_NOOP("ListEdits", "Jpeg 质量"));
    case SettingKind::Gamma: return Tr(QT_TRANSLATE_NOOP("ListEdits", "灰度"));
    case SettingKind::Brightness: return Tr(QT_TRANSLATE_NOOP("ListEdits", "亮度"));
    case SettingKind::Contrast: return Tr(QT_TRANSLATE_NOOP("ListEdits", "对比度"));
    case SettingKind::Rotate: return Tr(QT_TRANSLATE_NOOP("ListEdits", "旋转"));
    case SettingKind::Sharpen: return Tr(QT_TRANSLATE_NOOP("ListEdits", "锐化"));
    case SettingKind::ResizeMode: return Tr(QT_TRANSLATE_NOOP("ListEdits", "调整类型"));
    case SettingKind::SamplingMode: return Tr(QT_TRANSLATE_NOOP("ListEdits", "取样方式"));
    case SettingKind::ManualAdjust: return Tr(QT_TRANSLATE_NOOP("ListEdits", "启用手动调整"));
    case SettingKind::Crop: return Tr(QT_TRANSLATE_NOOP("ListEdits", "手动调整"));
  }
  return {};
}

// Kinds entered as numbers, where each keystroke may make a command; only these get an id that
// lets them merge.
bool Typed(SettingKind kind) {
  return kind == SettingKind::Quality || kind == SettingKind::Gamma || kind == SettingKind::Brightness ||
         kind == SettingKind::Contrast;
}

// Holds the window's panel still for the length of one change.
class EditScope {
 public:
  // Pairs beginListEdit() with endListEdit() on every way out. A method that returns before
  // finish() still ends the edit, with no current row and the queue left asleep.
  explicit EditScope(ListEditTarget& target) : target_(target) { target_.beginListEdit(); }
  ~EditScope() { target_.endListEdit(current_, wake_); }
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;
  void finish(std::optional<RowId> current, bool wake) {
    current_ = current;
    wake_ = wake;
  }

 private:
  ListEditTarget& target_;
  std::optional<RowId> current_;
  bool wake_ = false;
};

}  // namespace

// The target is kept by reference and must outlive the command, as with the other commands here.
InsertRowsEdit::InsertRowsEdit(ListEditTarget& target, int batch, size_t index, PictureEntry entry)
    : QUndoCommand(Tr(QT_TRANSLATE_NOOP("ListEdits", "添加图片"))), target_(target), batch_(batch) {
  // Id 0 marks a row the list has not taken yet; redo() relies on it to choose between inserting
  // and putting back.
  entry.id = 0;
  rows_.push_back({index, std::move(entry)});
}

// The stack has already run redo() on `other` before it offers the merge, so the rows copied here
// carry their ids. The cast relies on kId being used by this class alone.
bool InsertRowsEdit::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const InsertRowsEdit*>(other);
  if (next->batch_ != batch_ || &next->target_ != &target_) return false;
  rows_.insert(rows_.end(), next->rows_.begin(), next->rows_.end());
  return true;
}

// Rows go in by the order of their first insertion, since each index counts the rows inserted
// before it. A row for which insertEntry() returns no id keeps 0.
void InsertRowsEdit::redo() {
  EditScope scope(target_);
  PictureListModel& model = target_.editedModel();
  std::optional<RowId> last;
  bool putBack = false;
  for (Placed& row : rows_) {
    if (row.entry.id == 0) {
      // The first time: the list gives the row its id.
      if (std::optional<RowId> id = model.insertEntry(row.index, row.entry)) row.entry.id = *id;
    } else if (model.putBack(row.index, row.entry)) {
      last = row.entry.id;
      putBack = true;
    }
  }
  // While a batch comes in, the current row stays where the user left it;
  // rows put back by a redo are shown.
  scope.finish(putBack ? last : std::nullopt, true);
}

// Takes the rows out last to first, the reverse of redo(). `first` therefore ends as the position
// of the earliest inserted row still found.
void InsertRowsEdit::undo() {
  EditScope scope(target_);
  PictureListModel& model = target_.editedModel();
  std::optional<size_t> first;
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    const std::optional<size_t> index = model.list().IndexOf(it->entry.id);
    if (!index) continue;
    // Kept as it is now, measured size included, for a redo.
    it->entry = model.list().at(*index);
    model.removeEntry(*index);
    first = *index;
  }
  // The row that took the first inserted row's place, else the one before.
  std::optional<RowId> current;
  const PictureList& list = model.list();
  // Rows 5 to 7 taken out of 8 leave 5 rows: min(5, 4) shows row 4, the one before.
  if (first && !list.empty()) current = list.at(std::min(*first, list.size() - 1)).id;
  scope.finish(current, true);
}

RemoveRowEdit::RemoveRowEdit(ListEditTarget& target, RowId id)
    : QUndoCommand(Tr(QT_TRANSLATE_NOOP("ListEdits", "删除图片"))), target_(target), id_(id) {}

// Position and contents are recorded anew on each redo, before the row goes, because both may
// differ from the last time.
void RemoveRowEdit::redo() {
  EditScope scope(target_);
  PictureListModel& model = target_.editedModel();
  const std::optional<size_t> index = model.list().IndexOf(id_);
  if (!index) return;
  index_ = *index;
  removed_ = model.list().at(*index);
  model.removeEntry(*index);
  // The next row takes its place in the panel, or the last when it was last.
  const PictureList& list = model.list();
  std::optional<RowId> next;
  if (!list.empty()) next = list.at(std::min(index_, list.size() - 1)).id;
  scope.finish(next, true);
}

void RemoveRowEdit::undo() {
  EditScope scope(target_);
  // removed_ is empty if redo() never found the row, and then there is nothing to put back.
  if (!removed_ || !target_.editedModel().putBack(index_, *removed_)) return;
  scope.finish(id_, true);
}

ClearListEdit::ClearListEdit(ListEditTarget& target, std::optional<RowId> current)
    : QUndoCommand(Tr(QT_TRANSLATE_NOOP("ListEdits", "清空列表"))), target_(target), current_(current) {}

void ClearListEdit::redo() {
  EditScope scope(target_);
  PictureListModel& model = target_.editedModel();
  // The copy must be taken before clear(); undo() hands the whole of it to restore().
  rows_.assign(model.list().entries().begin(), model.list().entries().end());
  model.clear();
  scope.finish(std::nullopt, true);
}

void ClearListEdit::undo() {
  EditScope scope(target_);
  if (!target_.editedModel().restore(rows_)) return;
  scope.finish(current_, true);
}

MoveRowEdit::MoveRowEdit(ListEditTarget& target, RowId id, int step)
    : QUndoCommand(Tr(QT_TRANSLATE_NOOP("ListEdits", "移动图片"))), target_(target), id_(id), step_(step) {}

void MoveRowEdit::move(int step) {
  EditScope scope(target_);
  PictureListModel& model = target_.editedModel();
  const std::optional<size_t> index = model.list().IndexOf(id_);
  if (!index) return;
  // Signed arithmetic lets a step up from row 0 give -1, which the check below rejects, instead of
  // wrapping to a huge index.
  const auto to = static_cast<int64_t>(*index) + step;
  if (to < 0 || to >= static_cast<int64_t>(model.list().size())) return;
  model.moveEntry(*index, static_cast<size_t>(to));
  // A move changes no size: the queue sleeps on.
  scope.finish(id_, false);
}

void MoveRowEdit::redo() { move(step_); }
// The row is found by id where it now stands: moved from 3 to 5 by a step of 2, it goes back by -2
// to 3.
void MoveRowEdit::undo() { move(-step_); }

ReorderEdit::ReorderEdit(ListEditTarget& target, const QString& text, std::vector<RowId> before,
                         std::vector<RowId> after, std::optional<RowId> current)
    : QUndoCommand(text), target_(target), before_(std::move(before)), after_(std::move(after)), current_(current) {}

// Both directions set a complete order, so nothing has to be worked out from the current one.
void ReorderEdit::apply(const std::vector<RowId>& order) {
  EditScope scope(target_);
  if (!target_.editedModel().reorder(order)) return;
  // An order changes no size: the queue sleeps on.
  scope.finish(current_, false);
}

void ReorderEdit::redo() { apply(after_); }
void ReorderEdit::undo() { apply(before_); }

SettingsEdit::SettingsEdit(ListEditTarget& target, RowId id, SettingKind kind, const PictureSettings& before,
                           const PictureSettings& after, int session, PictureList::Remeasure remeasure)
    : QUndoCommand(SettingName(kind)),
      target_(target),
      row_(id),
      kind_(kind),
      before_(before),
      after_(after),
      session_(session),
      remeasure_(remeasure) {}

// Gives each typed kind its own id, such as 100 for Quality and 103 for Contrast, clear of the 1
// used by InsertRowsEdit. The stack never merges commands whose id is -1.
int SettingsEdit::id() const { return Typed(kind_) ? 100 + static_cast<int>(kind_) : -1; }

bool SettingsEdit::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const SettingsEdit*>(other);
  if (next->row_ != row_ || next->kind_ != kind_ || next->session_ != session_ || &next->target_ != &target_) {
    return false;
  }
  // before_ stays that of the first command: 80 to 7 followed by 7 to 75 becomes one step from 80
  // to 75.
  after_ = next->after_;
  // Typed back to where it started: no step left.
  if (after_ == before_) setObsolete(true);
  return true;
}

// Puts the complete settings in place, not just the field that kind_ names. remeasure_ also
// decides whether the queue wakes.
void SettingsEdit::apply(const PictureSettings& settings) {
  EditScope scope(target_);
  PictureListModel& model = target_.editedModel();
  const std::optional<size_t> index = model.list().IndexOf(row_);
  if (!index) return;
  model.setSettings(*index, settings, remeasure_);
  scope.finish(row_, remeasure_ == PictureList::Remeasure::Yes);
}

void SettingsEdit::redo() { apply(after_); }
void SettingsEdit::undo() { apply(before_); }

}  // namespace cartfolio::app
