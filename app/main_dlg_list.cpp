// The picture list's commands: adding (dialog and drop), deleting, clearing,
// moving, and where new pictures go. Each change is a step on the undo
// stack that finds its rows by id.
#include <QFile>
#include <QPushButton>
#include <QTreeView>

#include "app/main_dlg.h"
#include "app/window_words.h"
#include "front/status_texts.h"

namespace cartfolio::app {

std::string CMainDlg::fileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString CMainDlg::displayPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

void CMainDlg::AddPictures() {
  if (!canRun(Command::Add)) return;
  setBusy(true);
  const std::vector<QString> chosen = prompts_.openPictures(this);
  setBusy(false);
  if (chosen.empty()) {
    setStatus(readyText());
    return;
  }
  std::vector<std::string> paths;
  for (const QString& path : chosen) paths.push_back(fileSystemPath(path));
  startAdding(std::move(paths), {});
}

void CMainDlg::DropPictures(const std::vector<QString>& dropped) {
  if (!canRun(Command::Add)) return;
  // Only as many files as the list has room for are looked at; one that
  // does not load is not replaced by a later one. The rest are reported.
  const size_t room = kMaxListRows - model_.list().size();
  std::vector<std::string> paths;
  std::vector<SkippedFile> noRoom;
  for (size_t i = 0; i < dropped.size(); ++i) {
    if (i < room) {
      paths.push_back(fileSystemPath(dropped[i]));
    } else {
      noRoom.push_back({fileSystemPath(dropped[i]), SkipReason::ListFull, {}});
    }
  }
  startAdding(std::move(paths), std::move(noRoom));
}

void CMainDlg::startAdding(std::vector<std::string> paths, std::vector<SkippedFile> skipped) {
  ++addBatch_;
  batchSize_ = paths.size() + skipped.size();
  batchAdded_ = 0;
  batchSkipped_ = std::move(skipped);
  // The batch goes in one place: after the current row while inserting,
  // else at the end; the current row stays where it is until it ends.
  batchIndex_ = InsertionIndex(model_.list(), selectionMark(), insertMode_);
  beginLongCommand(LongCommand::Adding);
  // With sizing on, each picture's one decode also sizes it (with the
  // settings its row gets) and makes its thumbnail; with sizing off only
  // its headers are read, and the thumbnails follow as the rows are shown.
  PictureAdder::Wants wants;
  if (previewInfoEnabled_) {
    wants.measureWith = defaults_;
    wants.thumbnailWidth = ListThumbnails::pixelBox().width();
    wants.thumbnailHeight = ListThumbnails::pixelBox().height();
  }
  adder_.start(std::move(paths), [this] { return !model_.list().full(); }, std::move(wants));
}

void CMainDlg::addProbed(const std::string& path, const AddedPicture& added) {
  const size_t at = std::min(batchIndex_, model_.list().size());
  const size_t before = model_.list().size();
  PictureEntry entry = NewEntry(path, added.probe, defaults_);
  TakeMeasurement(entry, added);
  // Rows of one batch merge into one undo step.
  undoStack_.push(new InsertRowsEdit(*this, addBatch_, at, std::move(entry)));
  if (model_.list().size() > before) {
    model_.thumbnails().put(model_.list().at(at).id, added.thumbnail);
    ++batchAdded_;
    batchIndex_ = at + 1;
  }
}

void CMainDlg::markLastRowAndAppend() {
  if (!model_.list().empty()) setSelectionMark(model_.list().size() - 1);
  insertMode_ = false;
  addButton_->setText(QString::fromStdString(WindowWords().addButton));
}

void CMainDlg::addingFinished(bool cancelled) {
  markLastRowAndAppend();
  queue_.wake();
  endLongCommand();
  QString done;
  if (cancelled) {
    done = tr("已停止.  ") + AddedText(batchAdded_, batchSize_, batchSkipped_.size());
  } else if (!batchSkipped_.empty()) {
    done = AddedText(batchAdded_, batchSize_, batchSkipped_.size());
  }
  if (done.isEmpty()) {
    setStatus(readyText());
  } else {
    setReport(done);
    reportSkipped(done, batchSkipped_);
  }
  batchSkipped_.clear();
}

void CMainDlg::reportSkipped(const QString& done, const std::vector<SkippedFile>& skipped) {
  if (skipped.empty()) return;
  QString details;
  const QString text = SkippedFilesText(skipped, details);
  prompts_.message(this, done + QStringLiteral("\n\n") + text, details);
}

void CMainDlg::DeletePicture() {
  if (!canRun(Command::Delete)) return;
  const std::optional<size_t> mark = selectionMark();
  undoStack_.push(new RemoveRowEdit(*this, model_.list().at(*mark).id));
  setStatus(readyText());
}

void CMainDlg::ClearList() {
  if (!canRun(Command::Clear)) return;
  if (!maySetListAside(tr("清空列表之前要保存对图片列表的修改吗?"))) return;
  undoStack_.push(new ClearListEdit(*this, shownId_));
  addButton_->setText(QString::fromStdString(WindowWords().addButton));
  insertMode_ = false;
  setStatus(QString::fromStdString(WindowWords().listCleared));
}

void CMainDlg::MoveUp() {
  if (!canRun(Command::MoveUp)) return;
  undoStack_.push(new MoveRowEdit(*this, model_.list().at(*selectionMark()).id, -1));
}

void CMainDlg::MoveDown() {
  if (!canRun(Command::MoveDown)) return;
  undoStack_.push(new MoveRowEdit(*this, model_.list().at(*selectionMark()).id, +1));
}

void CMainDlg::UpdateAddButton() {
  insertMode_ = InsertsAfterSelection(model_.list(), selectionMark());
  addButton_->setText(QString::fromStdString(insertMode_ ? WindowWords().insertButton : WindowWords().addButton));
}

}  // namespace cartfolio::app
