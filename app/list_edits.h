// The user's edits of the picture list as undoable commands on the window's
// undo stack. Each command finds its rows by id, so undoing and redoing
// never reach another picture than the one edited, whatever happened to
// the rows' positions meanwhile; a row taken out comes back with its id,
// settings and measured size.
#pragma once

#include <QUndoCommand>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "convert/picture_settings.h"
#include "lists/picture_list.h"

namespace cartfolio::app {

class PictureListModel;

// What the commands need of the window that holds the list.
class ListEditTarget {
 public:
  virtual PictureListModel& editedModel() = 0;
  // Around every change a command makes: the window holds the panel still
  // while rows come and go, then makes `current` the current row (when it
  // is in the list) and, when asked, wakes the conversion queue so that
  // the summary is written anew.
  virtual void beginListEdit() = 0;
  virtual void endListEdit(std::optional<RowId> current, bool wakeQueue) = 0;

 protected:
  ~ListEditTarget() = default;
};

// Which setting a settings edit changes. Typing in one number field of one
// row merges into one step.
enum class SettingKind { Quality, Gamma, Brightness, Contrast, Rotate, Sharpen, ResizeMode, SamplingMode, ManualAdjust,
                         Crop };

// Pictures added or inserted by one batch (a file dialog, a drop, the
// command line): the rows of one batch merge into one step as they arrive.
class InsertRowsEdit : public QUndoCommand {
 public:
  InsertRowsEdit(ListEditTarget& target, int batch, size_t index, PictureEntry entry);

  int id() const override { return kId; }
  bool mergeWith(const QUndoCommand* other) override;
  void redo() override;
  void undo() override;

 private:
  static constexpr int kId = 1;
  struct Placed {
    size_t index;
    PictureEntry entry;  // id 0 until first inserted
  };
  ListEditTarget& target_;
  int batch_;
  std::vector<Placed> rows_;  // in the order they were inserted
};

class RemoveRowEdit : public QUndoCommand {
 public:
  RemoveRowEdit(ListEditTarget& target, RowId id);
  void redo() override;
  void undo() override;

 private:
  ListEditTarget& target_;
  RowId id_;
  size_t index_ = 0;
  std::optional<PictureEntry> removed_;
};

class ClearListEdit : public QUndoCommand {
 public:
  ClearListEdit(ListEditTarget& target, std::optional<RowId> current);
  void redo() override;
  void undo() override;

 private:
  ListEditTarget& target_;
  std::optional<RowId> current_;
  std::vector<PictureEntry> rows_;
};

class MoveRowEdit : public QUndoCommand {
 public:
  MoveRowEdit(ListEditTarget& target, RowId id, int step);
  void redo() override;
  void undo() override;

 private:
  void move(int step);
  ListEditTarget& target_;
  RowId id_;
  int step_;
};

// The list put in another order (sorted by name or by date taken): every
// row stays, only their order changes; the current row stays on its picture.
class ReorderEdit : public QUndoCommand {
 public:
  ReorderEdit(ListEditTarget& target, const QString& text, std::vector<RowId> before, std::vector<RowId> after,
              std::optional<RowId> current);
  void redo() override;
  void undo() override;

 private:
  void apply(const std::vector<RowId>& order);
  ListEditTarget& target_;
  std::vector<RowId> before_, after_;
  std::optional<RowId> current_;
};

class SettingsEdit : public QUndoCommand {
 public:
  // `session` tells typing runs apart: a number typed after the field lost
  // the focus, or after another row was shown, is a step of its own.
  SettingsEdit(ListEditTarget& target, RowId id, SettingKind kind, const PictureSettings& before,
               const PictureSettings& after, int session,
               PictureList::Remeasure remeasure = PictureList::Remeasure::Yes);

  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;
  void redo() override;
  void undo() override;

 private:
  void apply(const PictureSettings& settings);
  ListEditTarget& target_;
  RowId row_;
  SettingKind kind_;
  PictureSettings before_, after_;
  int session_;
  PictureList::Remeasure remeasure_;
};

// A value the list file keeps beside the rows (the default settings, the
// ROM options): `apply` puts a value in place.
template <typename T>
class ValueEdit : public QUndoCommand {
 public:
  ValueEdit(const QString& text, T before, T after, std::function<void(const T&)> apply)
      : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply)) {}
  void redo() override { apply_(after_); }
  void undo() override { apply_(before_); }

 private:
  T before_, after_;
  std::function<void(const T&)> apply_;
};

}  // namespace cartfolio::app
