// The picture list's commands: adding (dialog and drop), deleting, clearing,
// moving, and where new pictures go.
#include <QFile>
#include <QPushButton>
#include <QTreeView>

#include "app/main_dlg.h"
#include "app/window_words.h"
#include "front/status_texts.h"

namespace cartfolio::app {

std::string CMainDlg::FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString CMainDlg::DisplayPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

void CMainDlg::AddPictures() {
  if (busy_) return;
  setBusy(true);
  const std::vector<QString> chosen = prompts_.openPictures(this);
  if (chosen.empty()) {
    setStatus(readyText());
    setBusy(false);
    return;
  }
  std::vector<std::string> paths;
  for (const QString& path : chosen) paths.push_back(FileSystemPath(path));
  startAdding(std::move(paths), true);
}

void CMainDlg::DropPictures(const std::vector<QString>& dropped) {
  if (busy_) return;
  // Only as many files as the list has room for are looked at; one that
  // does not load is not replaced by a later one.
  const size_t room = kMaxListRows - model_.list().size();
  std::vector<std::string> paths;
  for (size_t i = 0; i < dropped.size() && i < room; ++i) paths.push_back(FileSystemPath(dropped[i]));
  startAdding(std::move(paths), false);
}

void CMainDlg::startAdding(std::vector<std::string> paths, bool wholeBatch) {
  beginLongCommand(LongCommand::Adding);
  batchWasDialog_ = wholeBatch;
  adder_.start(std::move(paths), [this] { return !model_.list().full(); });
}

void CMainDlg::addProbed(const std::string& path, const PictureProbe& probe) {
  const size_t at = InsertionIndex(model_.list(), selectionMark(), insertMode_);
  if (model_.insertEntry(at, NewEntry(path, probe, defaults_))) setSelectionMark(at);
}

void CMainDlg::markLastRowAndAppend() {
  if (!model_.list().empty()) setSelectionMark(model_.list().size() - 1);
  insertMode_ = false;
  addButton_->setText(QString::fromStdString(WindowWords().addButton));
}

void CMainDlg::addingFinished() {
  markLastRowAndAppend();
  queue_.wake();
  endLongCommand();
  setStatus(readyText());
}

void CMainDlg::DeletePicture() {
  if (busy_) return;
  if (const std::optional<size_t> mark = selectionMark(); mark && *mark < model_.list().size()) {
    model_.removeEntry(*mark);
    const std::optional<size_t> now = selectionMark();
    if (model_.list().empty() || (now && *now + 1 == model_.list().size())) {
      addButton_->setText(QString::fromStdString(WindowWords().addButton));
      insertMode_ = false;
    }
  }
  queue_.wake();
  setStatus(readyText());
}

void CMainDlg::ClearList() {
  if (busy_) return;
  model_.clear();
  addButton_->setText(QString::fromStdString(WindowWords().addButton));
  insertMode_ = false;
  setStatus(QString::fromStdString(WindowWords().listCleared));
}

void CMainDlg::MoveUp() {
  const std::optional<size_t> mark = selectionMark();
  if (busy_ || model_.list().size() < 2 || !mark || *mark < 1) return;
  model_.moveEntry(*mark, *mark - 1);
  setSelectionMark(*mark - 1);
}

void CMainDlg::MoveDown() {
  const std::optional<size_t> mark = selectionMark();
  if (busy_ || model_.list().size() < 2 || !mark || *mark + 1 >= model_.list().size()) return;
  model_.moveEntry(*mark, *mark + 1);
  setSelectionMark(*mark + 1);
}

void CMainDlg::UpdateAddButton() {
  insertMode_ = InsertsAfterSelection(model_.list(), selectionMark());
  addButton_->setText(QString::fromStdString(insertMode_ ? WindowWords().insertButton : WindowWords().addButton));
}

void CMainDlg::listClicked() {
  if (model_.list().empty()) return;
  UpdatePreview();
  queue_.wake();
  if (!busy_) UpdateAddButton();
}


}  // namespace cartfolio::app
