// The window's commands on files: building the ROM, opening and saving a
// picture list.
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QStringList>

#include "app/header_logo_source.h"
#include "app/main_dlg.h"
#include "app/window_settings.h"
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
  if (completed == chosen || !QFileInfo::exists(displayPath(completed))) return true;
  return prompts_.ask(this, tr("%1 已存在。\n要替换它吗?").arg(displayPath(completed)));
}

void CMainDlg::showFailure(const QString& what, ErrorCode code, const std::string& file, const std::string& detail) {
  // The reason in the system's or the decoder's own words when there are
  // any (they name the file), else in the window's.
  QString reason = QString::fromStdString(detail);
  if (reason.isEmpty()) {
    switch (code) {
      case ErrorCode::NotFound: reason = tr("文件不存在"); break;
      case ErrorCode::Unreadable: reason = tr("无法读取文件"); break;
      case ErrorCode::Undecodable: reason = tr("无法识别的图片或文件内容"); break;
      case ErrorCode::Unsupported: reason = tr("不支持的图片格式"); break;
      case ErrorCode::TooLarge: reason = tr("超出大小限制"); break;
      case ErrorCode::InvalidInput: reason = tr("内容不符合要求"); break;
      case ErrorCode::Cancelled:
      case ErrorCode::Failed: reason = tr("出错"); break;
    }
    if (!file.empty()) reason = tr("%1: %2").arg(reason, displayPath(file));
  }
  setReport(what);
  prompts_.message(this, what + QLatin1Char('\n') + reason, {});
}

void CMainDlg::BuildRom() {
  if (!canRun(Command::Build)) return;
  if (model_.list().empty()) {
    const QString none = tr("列表中没有图片, 没有创建 ROM。请先添加图片。");
    setStatus(none);
    prompts_.message(this, none, {});
    return;
  }
  // The header logo for real consoles, checked before anything is asked:
  // an image moved or changed since it was chosen is named, with the way out.
  const QString logoSource = HeaderLogoSource();
  const Result<std::optional<HeaderLogo>> logo = ReadLogoForBuild(logoSource);
  if (!logo) {
    showFailure(tr("无法创建 GBA rom: 文件头标志取不到 (在 \"Rom 选项...\" 中另选或清除)。"), logo.code(),
                HeaderLogoFile(logoSource), logo.message());
    return;
  }
  setBusy(true);
  const QString chosen = prompts_.saveRom(this);
  const std::string chosenPath = fileSystemPath(chosen);
  const bool go = !chosen.isEmpty() && mayReplace(chosenPath, RomOutputPath(chosenPath));
  setBusy(false);
  if (!go) {
    setStatus(readyText());
    return;
  }
  beginLongCommand(LongCommand::Building);
  AlbumBuildRequest request;
  request.entries = AlbumEntriesOf(model_.list().entries());
  request.options = romOptions_;
  request.options.logo = *logo;
  // Never written over: the build refuses an output that is the logo's image.
  if (*logo) request.otherInputs.push_back(HeaderLogoFile(logoSource));
  request.viewerPath = viewerPath_;
  request.outputPath = chosenPath;
  build_.start(std::move(request));
}

void CMainDlg::buildFinished(const BackgroundBuild::Outcome& outcome) {
  endLongCommand();
  const std::string viewer = viewerPath_.empty() ? DefaultViewerPath() : viewerPath_;
  if (outcome.ok) {
    const QString path = displayPath(outcome.album.outputPath);
    setReport(tr("ROM 已写入 %1").arg(path));
    prompts_.message(this,
                     QString::fromStdString(WindowWords().romReady) + QLatin1Char('\n') +
                         tr("%1\n%2 字节, %3 幅图片")
                             .arg(path, QLocale().toString(static_cast<qulonglong>(outcome.album.imageBytes)))
                             .arg(outcome.album.romSizes.size()),
                     {});
    // The album as the console will show it, before it leaves the desk.
    prompts_.play(this, outcome.album.outputPath);
  } else if (outcome.cancelled) {
    // Asked for: the folder is as it was, which the status line says.
    setStatus(tr("已停止, 没有写入任何文件.  ") + readyText());
  } else if (outcome.code == ErrorCode::NotFound && outcome.file == viewer) {
    const QString missing = tr("%1 not found!").arg(displayPath(viewer));
    setStatus(missing);
    prompts_.message(this, missing, {});
  } else {
    showFailure(tr("无法创建 GBA rom, 没有写入任何文件。"), outcome.code, outcome.file, outcome.message);
  }
}

bool CMainDlg::SavePictureList() {
  if (!canRun(Command::SaveList)) return false;
  if (listPath_.isEmpty()) return savePictureListAs();
  return saveListTo(fileSystemPath(listPath_));
}

bool CMainDlg::savePictureListAs() {
  if (!canRun(Command::SaveListAs)) return false;
  const QString chosen = prompts_.saveList(this);
  if (chosen.isEmpty()) return false;
  const std::string path = ListFilePath(fileSystemPath(chosen));
  if (!mayReplace(fileSystemPath(chosen), path)) return false;
  return saveListTo(path);
}

bool CMainDlg::saveListTo(const std::string& path) {
  const Status saved = cartfolio::SavePictureList(path, model_.list().entries(), defaults_, romOptions_.title);
  if (!saved) {
    showFailure(tr("无法保存图片列表。"), saved.code(), saved.error().file.empty() ? path : saved.error().file,
                saved.message());
    return false;
  }
  listSavedAs(displayPath(path));
  setStatus(tr("列表已保存到 %1").arg(listPath_));
  prompts_.message(this, QString::fromStdString(WindowWords().listSaved) + QLatin1Char('\n') + listPath_, {});
  return true;
}

void CMainDlg::listSavedAs(const QString& path) {
  listPath_ = QFileInfo(path).absoluteFilePath();
  undoStack_.setClean();
  AddRecentList(listPath_);
  updateTitle();
}

void CMainDlg::LoadPictureList() {
  if (!canRun(Command::OpenList)) return;
  if (!maySetListAside(tr("打开另一个图片列表之前要保存对这个列表的修改吗?"))) return;
  setBusy(true);
  const QString chosen = prompts_.openList(this);
  setBusy(false);
  if (chosen.isEmpty()) {
    queue_.wake();
    setStatus(readyText());
    return;
  }
  startOpening(chosen);
}

void CMainDlg::openPictureList(const QString& path) {
  if (!canRun(Command::OpenList)) return;
  if (!maySetListAside(tr("打开另一个图片列表之前要保存对这个列表的修改吗?"))) return;
  startOpening(path);
}

void CMainDlg::startOpening(const QString& path) {
  openingPath_ = path;
  beginLongCommand(LongCommand::OpeningList);
  showStatusNow(QString::fromStdString(WindowWords().readingList));
  // As adding: with sizing on, each picture's one decode also sizes its
  // row and makes its thumbnail.
  ListProbeWants wants;
  if (previewInfoEnabled_) {
    wants.measure = true;
    wants.thumbnailWidth = ListThumbnails::pixelBox().width();
    wants.thumbnailHeight = ListThumbnails::pixelBox().height();
  }
  listOpen_.start(fileSystemPath(path), wants);
}

void CMainDlg::listOpened(const BackgroundListOpen::Outcome& outcome) {
  std::vector<SkippedFile> skipped;
  if (outcome.ok) {
    // The old list goes only now that the new one is complete; its undo
    // steps go with it.
    model_.replaceAll(outcome.loaded.entries);
    for (size_t i = 0; i < outcome.loaded.thumbnails.size() && i < model_.list().size(); ++i) {
      model_.thumbnails().put(model_.list().at(i).id, outcome.loaded.thumbnails[i]);
    }
    defaults_ = outcome.loaded.defaults;
    romOptions_.title = outcome.loaded.title;
    undoStack_.clear();
    listSavedAs(openingPath_);
    markLastRowAndAppend();
    for (const LoadedList::SkippedRow& row : outcome.loaded.skipped) {
      skipped.push_back({row.path, ReasonFor(row.code), row.reason});
    }
  }
  // A list that did not open changed nothing: the summary stands, and the
  // status line says why until the next thing happens.
  if (outcome.ok) queue_.wake();
  endLongCommand();
  if (outcome.ok) {
    const size_t opened = model_.list().size();
    // What did not go in, if anything did not; else the ready text.
    QStringList report;
    if (!skipped.empty()) report << AddedText(opened, opened + skipped.size(), skipped.size());
    if (outcome.loaded.stoppedAtLimit) {
      report << tr("列表最多 %1 幅图片, 其余的没有读取.").arg(kMaxListRows);
    } else if (outcome.loaded.rowsPastReadLimit > 0) {
      report << tr("列表只读前 %1 字节; 它列出的图片中有 %2 幅在这之后, 没有读取.")
                    .arg(kListFileReadLimit)
                    .arg(outcome.loaded.rowsPastReadLimit);
    }
    const QString done = report.join(QStringLiteral("  "));
    if (done.isEmpty()) {
      setStatus(readyText());
    } else {
      setReport(done);
      if (skipped.empty()) {
        prompts_.message(this, done, {});
      } else {
        reportSkipped(done, skipped);
      }
    }
  } else if (outcome.cancelled) {
    setStatus(tr("已停止, 列表保持不变.  ") + readyText());
  } else {
    if (outcome.code == ErrorCode::NotFound) ForgetRecentList(openingPath_);
    showFailure(tr("无法打开图片列表, 列表保持不变。"), outcome.code, outcome.file, outcome.message);
  }
  if (outcome.ok && !outcome.loaded.shortRows.empty()) {
    const ShortRowsMessage shortRows = ShortRowsText(outcome.loaded.shortRows);
    prompts_.message(this, shortRows.text, shortRows.detail);
  }
}

}  // namespace cartfolio::app
