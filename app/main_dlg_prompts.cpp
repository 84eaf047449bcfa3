// How the window asks the user: the file dialogs with their filters, the
// message boxes and the two option dialogs.
#include <QFileDialog>
#include <QMessageBox>

#include "app/console_preview.h"
#include "app/main_dlg.h"
#include "app/options_dlg.h"
#include "app/rom_options_wnd.h"

namespace cartfolio::app {

namespace {

// Returns an empty string when the user cancels. No default suffix is set, so callers must not
// count on the name ending in .sld or .gba.
QString ChooseToSave(QWidget* parent, const QStringList& filters) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// Empty on cancel, like `ChooseToSave`. `AnyFile` also accepts a typed name that does not exist,
// so the caller has to cope with a path that has no file behind it.
QString ChooseToOpen(QWidget* parent, const QStringList& filters) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QStringList ListFilters() {
  return {CMainDlg::tr("Cartfolio 图片列表 (*.sld)"), CMainDlg::tr("全部文件 (*.*)")};
}

}  // namespace

// The lambdas capture nothing and get their parent window at each call, so the set is not tied to
// one window. The commands ask through `prompts_` alone and rely on its conventions: an empty
// result means cancelled, and false means no change.
CMainDlg::Prompts CMainDlg::DialogPrompts() {
  Prompts prompts;
  prompts.openPictures = [](QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({tr("Supported files (*.bmp *.gif *.jpg *.jpeg *.png *.ico *.tif *.tiff *.tga *.pcx *.webp *.heic *.heif *.avif)"),
                           tr("All Files (*.*)")});
    std::vector<QString> paths;
    if (dialog.exec() == QDialog::Accepted) {
      for (const QString& path : dialog.selectedFiles()) paths.push_back(path);
    }
    return paths;
  };
  prompts.saveRom = [](QWidget* parent) {
    return ChooseToSave(parent, {tr("Gameboy Advance Rom (*.gba)"), tr("全部文件 (*.*)")});
  };
  prompts.openList = [](QWidget* parent) { return ChooseToOpen(parent, ListFilters()); };
  prompts.saveList = [](QWidget* parent) { return ChooseToSave(parent, ListFilters()); };
  prompts.message = [](QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cartfolio"), text, QMessageBox::Ok, parent);
    // Detailed text gives the box a button that unfolds it, so it is set only when there is
    // something to unfold.
    if (!detail.isEmpty()) box.setDetailedText(detail);
    box.exec();
  };
  prompts.ask = [](QWidget* parent, const QString& text) {
    // The box offers Yes and No; closing it or pressing Escape counts as No.
    return QMessageBox::question(parent, QStringLiteral("Cartfolio"), text) == QMessageBox::Yes;
  };
  prompts.editDefaults = [](QWidget* parent, DefaultSettings& settings) {
    COptionsDlg dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The caller's settings are written only on acceptance, so a cancelled dialog leaves them as
    // they were.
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
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("Gameboy Advance Rom (*.gba)"), tr("全部文件 (*.*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
  };
  prompts.play = [](QWidget* parent, const std::string& romPath) {
    // Its own window, which goes away (and stops the console) when closed.
    auto* preview = new CConsolePreview(parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Opened before it is shown, so a ROM that fails brings up the message box and no empty
    // window.
    const Status opened = preview->Open(romPath);
    if (!opened) {
      // Deleted by hand because `WA_DeleteOnClose` acts only when a window is closed, and this one
      // was never shown.
      delete preview;
      QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cartfolio"),
                      tr("无法试玩 %1").arg(DisplayPath(romPath)), QMessageBox::Ok, parent);
      box.setInformativeText(QString::fromStdString(opened.message()));
      box.exec();
      return;
    }
    preview->show();
    preview->activateWindow();
  };
  return prompts;
}

void CMainDlg::EditDefaultSettings() {
  // `startAdding` measures with the defaults as they were when the batch began, while `addProbed`
  // gives each row the current ones; a change halfway through would set the two apart.
  if (busy_) return;
  DefaultSettings settings = defaults_;
  if (prompts_.editDefaults(this, settings)) defaults_ = settings;
}

void CMainDlg::PlayRom() {
  const QString chosen = prompts_.openRom(this);
  // The preview window is not modal: `play` returns as soon as it is up.
  if (!chosen.isEmpty()) prompts_.play(this, FileSystemPath(chosen));
}

void CMainDlg::EditRomOptions() {
  if (busy_) return;
  RomOptions options = romOptions_;
  if (!prompts_.editRomOptions(this, options)) return;
  // The answer is kept as `StoredOptions` returns it, not as the dialog handed it over.
  romOptions_ = CRomOptionsWnd::StoredOptions(options);
}

}  // namespace cartfolio::app
