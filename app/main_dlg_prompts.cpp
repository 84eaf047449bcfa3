// How the window asks the user: the file dialogs with their filters, the
// message boxes and the two option dialogs.
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/console_preview.h"
#include "app/file_filters.h"
#include "app/main_dlg.h"
#include "app/options_dlg.h"
#include "app/rom_options_wnd.h"
#include "app/window_settings.h"

namespace cartfolio::app {

namespace {

// A file dialog that opens in the folder it was last left in.
QStringList Choose(QWidget* parent, FileDialogKind kind, QFileDialog::AcceptMode mode, QFileDialog::FileMode files,
                   const QStringList& filters) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(files);
  dialog.setNameFilters(filters);
  dialog.setOption(QFileDialog::ReadOnly, false);
  const QString folder = RememberedFolder(kind);
  // With no remembered folder the dialog keeps its own starting directory.
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // Cancelling and an empty selection both come back as an empty list, so callers have one case to
  // test. Leaving here also keeps the remembered folder as it was and guarantees that front()
  // below has an element.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The folder is kept per kind: opening and saving a list share one, while saving a ROM and
  // choosing one to play each use their own.
  RememberFolderOf(kind, dialog.selectedFiles().front());
  return dialog.selectedFiles();
}

// AnyFile lets the user type a name that does not exist yet. A cancelled dialog gives an empty
// string, which is the only sign of it.
QString ChooseToSave(QWidget* parent, FileDialogKind kind, const QStringList& filters) {
  const QStringList chosen = Choose(parent, kind, QFileDialog::AcceptSave, QFileDialog::AnyFile, filters);
  return chosen.isEmpty() ? QString() : chosen.front();
}

// ExistingFile admits a single file that is already there, so front() is the whole choice; empty
// again means cancelled.
QString ChooseToOpen(QWidget* parent, FileDialogKind kind, const QStringList& filters) {
  const QStringList chosen = Choose(parent, kind, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, filters);
  return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

// Builds the table of questions that the commands ask through prompts_. The lambdas capture
// nothing and get their parent at each call, so the table is tied to no particular window.
CMainDlg::Prompts CMainDlg::dialogPrompts() {
  Prompts prompts;
  prompts.openPictures = [](QWidget* parent) {
    // Several files may be picked at once; cancelling gives an empty vector.
    const QStringList chosen = Choose(parent, FileDialogKind::Pictures, QFileDialog::AcceptOpen,
                                      QFileDialog::ExistingFiles, PictureFileFilters());
    return std::vector<QString>(chosen.begin(), chosen.end());
  };
  prompts.saveRom = [](QWidget* parent) { return ChooseToSave(parent, FileDialogKind::Roms, RomFileFilters()); };
  prompts.openList = [](QWidget* parent) { return ChooseToOpen(parent, FileDialogKind::Lists, ListFileFilters()); };
  prompts.saveList = [](QWidget* parent) { return ChooseToSave(parent, FileDialogKind::Lists, ListFileFilters()); };
  prompts.message = [](QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cartfolio"), text, QMessageBox::Ok, parent);
    // Setting a detailed text adds a button that unfolds it, so a message without detail goes
    // without that button.
    if (!detail.isEmpty()) box.setDetailedText(detail);
    box.exec();
  };
  prompts.ask = [](QWidget* parent, const QString& text) {
    // Closing the box or pressing Escape counts as No and gives false.
    return QMessageBox::question(parent, QStringLiteral("Cartfolio"), text) == QMessageBox::Yes;
  };
  prompts.askSave = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cartfolio"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(tr("图片列表中有尚未保存的修改。"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Only an explicit Discard gives up the changes: Escape, closing the box and anything
    // unexpected end in Cancel.
    switch (box.exec()) {
      case QMessageBox::Save: return SaveChoice::Save;
      case QMessageBox::Discard: return SaveChoice::Discard;
      default: return SaveChoice::Cancel;
    }
  };
  // True means the dialog was accepted, not that a value differs; the caller compares. On false
  // the caller's settings are untouched.
  prompts.editDefaults = [](QWidget* parent, DefaultSettings& settings) {
    COptionsDlg dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Read after exec(), because settings() hands out the edited values only once the result is
    // Accepted, and the opening ones otherwise.
    settings = dialog.settings();
    return true;
  };
  prompts.editRomOptions = [](QWidget* parent, RomOptions& options) {
    CRomOptionsWnd dialog(options, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
  };
  prompts.openRom = [](QWidget* parent) {
    return ChooseToOpen(parent, FileDialogKind::PlayRom, RomFileFilters());
  };
  prompts.play = [](QWidget* parent, const std::string& romPath) {
    // Its own window, which goes away (and stops the console) when closed.
    auto* preview = new CConsolePreview(parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Opened before it is shown, so a ROM that fails never flashes up an empty window.
    const Status opened = preview->open(romPath);
    if (!opened) {
      // WA_DeleteOnClose acts on closing, which this window never reaches; without the delete it
      // would linger as a child of its parent.
      delete preview;
      QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cartfolio"),
                      tr("无法试玩 %1").arg(displayPath(romPath)), QMessageBox::Ok, parent);
      box.setInformativeText(QString::fromStdString(opened.message()));
      box.exec();
      return;
    }
    // show() does not block: the prompt returns while the console window stays open, and closing
    // that window frees it.
    preview->show();
    preview->activateWindow();
  };
  return prompts;
}

void CMainDlg::EditDefaultSettings() {
  if (!canRun(Command::Defaults)) return;
  DefaultSettings settings = defaults_;
  // The dialog edits a copy and must run before the comparison. Cancelling, or accepting with
  // equal values, leaves no undo step.
  if (!prompts_.editDefaults(this, settings) || settings == defaults_) return;
  // The list file keeps them: a change is a step that can be undone.
  undoStack_.push(new ValueEdit<DefaultSettings>(tr("Jpeg 选项"), defaults_, settings,
                                                 [this](const DefaultSettings& value) { defaults_ = value; }));
}

// The chosen path is converted from Qt's string to the std::string that play takes; an empty
// choice ends the command quietly.
void CMainDlg::playRom() {
  const QString chosen = prompts_.openRom(this);
  if (!chosen.isEmpty()) prompts_.play(this, fileSystemPath(chosen));
}

void CMainDlg::EditRomOptions() {
  if (!canRun(Command::RomSetup)) return;
  RomOptions options = romOptions_;
  if (!prompts_.editRomOptions(this, options)) return;
  // The comparison and the undo step both use the stored form, not the dialog's raw answer, so a
  // difference that storing removes does not become a step.
  const RomOptions stored = CRomOptionsWnd::storedOptions(options);
  // These four fields alone decide whether anything changed; a field added to RomOptions has to be
  // compared here too, or an edit to it alone is dropped.
  if (stored.title == romOptions_.title && stored.passwordEnabled == romOptions_.passwordEnabled &&
      stored.password == romOptions_.password && stored.logo == romOptions_.logo) {
    return;
  }
  undoStack_.push(new ValueEdit<RomOptions>(tr("Rom 选项"), romOptions_, stored,
                                            [this](const RomOptions& value) { romOptions_ = value; }));
}

}  // namespace cartfolio::app
