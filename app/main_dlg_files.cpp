// The window's commands on files: building the ROM, opening and saving a
// picture list.
#include <QFile>
#include <QPushButton>
#include <QFileInfo>

#include "app/main_dlg.h"
#include "app/window_words.h"
#include "front/status_texts.h"
#include "lists/album_source.h"
#include "lists/list_file.h"
#include "rom/album_build.h"
#include "rom/viewer_rom.h"

namespace cartfolio::app {

namespace {

// The rows of a list just opened whose lines lack fields, named by line and
// file name (the first few; every one with its full path in the details);
// the settings they leave out took the list's defaults.
struct ShortRowsMessage {
  QString text, detail;
};

ShortRowsMessage ShortRowsText(const std::vector<LoadedList::ShortRow>& rows) {
  constexpr size_t kShown = 8;
  ShortRowsMessage message{CMainDlg::tr("图片列表中有不完整的行, 缺少的设置取列表的默认设置:"), {}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(rows[i].path));
    const QString line = CMainDlg::tr("第 %1 行只有 %2 个字段 (图片行有 14 个): %3").arg(rows[i].line).arg(rows[i].fields);
    if (i < kShown) message.text += QLatin1Char('\n') + line.arg(QFileInfo(path).fileName());
    message.detail += line.arg(path) + QLatin1Char('\n');
  }
  if (rows.size() > kShown) message.text += QLatin1Char('\n') + CMainDlg::tr("另有 %1 行也不完整。").arg(rows.size() - kShown);
  return message;
}

}  // namespace

bool CMainDlg::mayReplace(const std::string& chosen, const std::string& completed) {
  // The file dialog asked about the name as chosen; the completed name is
  // another file, which must not be replaced without a word.
  if (completed == chosen || !QFileInfo::exists(DisplayPath(completed))) return true;
  return prompts_.ask(this, tr("%1 已存在。\n要替换它吗?").arg(DisplayPath(completed)));
}

void CMainDlg::showFailure(const QString& what, ErrorCode code, const std::string& file, const std::string& detail) {
  QString reason;
  switch (code) {
    case ErrorCode::NotFound: reason = tr("文件不存在"); break;
    case ErrorCode::Unreadable: reason = tr("无法读取文件"); break;
    case ErrorCode::Undecodable: reason = tr("无法识别的图片或文件内容"); break;
    case ErrorCode::TooLarge: reason = tr("超出大小限制"); break;
    case ErrorCode::InvalidInput: reason = tr("内容不符合要求"); break;
    case ErrorCode::Cancelled:
    case ErrorCode::Failed: reason = tr("出错"); break;
  }
  const QString text = file.empty() ? tr("%1\n%2").arg(what, reason)
                                    : tr("%1\n%2: %3").arg(what, reason, DisplayPath(file));
  prompts_.message(this, text, QString::fromStdString(detail));
}

void CMainDlg::BuildRom() {
  if (busy_ || model_.list().empty()) return;
  setBusy(true);
  const QString chosen = prompts_.saveRom(this);
  const std::string chosenPath = FileSystemPath(chosen);
  if (chosen.isEmpty() || !mayReplace(chosenPath, RomOutputPath(chosenPath))) {
    setBusy(false);
    return;
  }
  beginLongCommand(LongCommand::Building);
  AlbumBuildRequest request;
  request.entries = AlbumEntriesOf(model_.list().entries());
  request.options = romOptions_;
  request.viewerPath = viewerPath_;
  request.outputPath = chosenPath;
  build_.start(std::move(request));
}

void CMainDlg::buildFinished(const BackgroundBuild::Outcome& outcome) {
  endLongCommand();
  const std::string viewer = viewerPath_.empty() ? DefaultViewerPath() : viewerPath_;
  if (outcome.ok) {
    prompts_.message(this, QString::fromStdString(WindowWords().romReady), {});
    // The album as the console will show it, before it leaves the desk.
    prompts_.play(this, outcome.album.outputPath);
  } else if (outcome.cancelled) {
    // Asked for: the folder is as it was, which the status line says.
  } else if (outcome.code == ErrorCode::NotFound && outcome.file == viewer) {
    prompts_.message(this, tr("%1 not found!").arg(DisplayPath(viewer)), {});
  } else {
    showFailure(tr("无法创建 GBA rom, 没有写入任何文件。"), outcome.code, outcome.file, outcome.message);
  }
  setStatus(outcome.cancelled ? tr("已停止, 没有写入任何文件.  ") + readyText() : readyText());
}

void CMainDlg::SavePictureList() {
  if (busy_ || model_.list().empty()) return;
  const QString chosen = prompts_.saveList(this);
  if (chosen.isEmpty()) return;
  const std::string path = ListFilePath(FileSystemPath(chosen));
  if (!mayReplace(FileSystemPath(chosen), path)) return;
  const Status saved = cartfolio::SavePictureList(path, model_.list().entries(), defaults_, romOptions_.title);
  if (saved) {
    prompts_.message(this, QString::fromStdString(WindowWords().listSaved), {});
  } else {
    showFailure(tr("无法保存图片列表。"), saved.code(), saved.error().file.empty() ? path : saved.error().file,
                saved.message());
  }
}

void CMainDlg::LoadPictureList() {
  if (busy_) return;
  setBusy(true);
  const QString chosen = prompts_.openList(this);
  if (chosen.isEmpty()) {
    queue_.wake();
    setBusy(false);
    setStatus(readyText());
    return;
  }
  startOpening(chosen);
}

void CMainDlg::OpenPictureList(const QString& path) {
  if (busy_) return;
  startOpening(path);
}

void CMainDlg::startOpening(const QString& path) {
  beginLongCommand(LongCommand::OpeningList);
  showStatusNow(QString::fromStdString(WindowWords().readingList));
  listOpen_.start(FileSystemPath(path));
}

void CMainDlg::listOpened(const BackgroundListOpen::Outcome& outcome) {
  if (outcome.ok) {
    // The old list goes only now that the new one is complete.
    model_.replaceAll(outcome.loaded.entries);
    defaults_ = outcome.loaded.defaults;
    romOptions_.title = outcome.loaded.title;
    markLastRowAndAppend();
  }
  queue_.wake();
  endLongCommand();
  setStatus(readyText());
  if (!outcome.ok && !outcome.cancelled) {
    showFailure(tr("无法打开图片列表, 列表保持不变。"), outcome.code, outcome.file, outcome.message);
  }
  if (outcome.ok && !outcome.loaded.shortRows.empty()) {
    const ShortRowsMessage shortRows = ShortRowsText(outcome.loaded.shortRows);
    prompts_.message(this, shortRows.text, shortRows.detail);
  }
}

}  // namespace cartfolio::app
