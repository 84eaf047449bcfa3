// The program's one window: the picture list across the top, the previews
// and the settings panel below it, the command buttons on the right and the
// status line along the bottom. It owns the default settings, the ROM
// options, the `busy` flag that keeps the long commands apart, and the
// conversion queue's timer.
//
// The long commands (adding pictures, opening a list, building the ROM)
// run their work off the window's thread; while one runs it holds `busy`,
// its own button turns into a stop button, and Escape stops it.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/background_work.h"
#include "app/conversion_queue.h"
#include "app/picture_adder.h"
#include "app/picture_list_model.h"
#include "app/preview_maker.h"
#include "convert/picture_settings.h"
#include "rom/rom_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace cartfolio::app {

class SourcePreviewView;

class CMainDlg : public QDialog {
  Q_OBJECT

 public:
  // How the window asks the user things; tests put their own answers here.
  struct Prompts {
    std::function<std::vector<QString>(QWidget*)> openPictures;
    std::function<QString(QWidget*)> saveRom;
    std::function<QString(QWidget*)> openList;
    std::function<QString(QWidget*)> saveList;
    // An OK-only message; `detail` may be empty.
    std::function<void(QWidget*, const QString& text, const QString& detail)> message;
    // A yes/no question; true for yes.
    std::function<bool(QWidget*, const QString& text)> ask;
    std::function<bool(QWidget*, DefaultSettings&)> editDefaults;
    std::function<bool(QWidget*, RomOptions&)> editRomOptions;
    // A ROM image to play; empty when none was chosen.
    std::function<QString(QWidget*)> openRom;
    // Runs the ROM image in the console preview, or says why it cannot.
    std::function<void(QWidget*, const std::string& romPath)> play;
  };
  static Prompts DialogPrompts();

  explicit CMainDlg(QWidget* parent = nullptr);
  ~CMainDlg() override;

  void setPrompts(Prompts prompts) { prompts_ = std::move(prompts); }

  // The commands, as the buttons, the keys and the drop call them.
  void AddPictures();
  void DropPictures(const std::vector<QString>& paths);
  void DeletePicture();
  void ClearList();
  void MoveUp();
  void MoveDown();
  void EditDefaultSettings();
  void EditRomOptions();
  // The manual adjust dialog for the selected picture (button 1033).
  void EditCrop();
  void LoadPictureList();
  // Opens the list file at `path` as the open command does after its dialog.
  void OpenPictureList(const QString& path);
  void SavePictureList();
  void BuildRom();
  // "试玩": a ROM image chosen by the user in the console preview.
  void PlayRom();
  // Stops the long command that runs, if any.
  void StopLongCommand();

  // What the window holds, for the commands' callers and tests.
  const PictureListModel& model() const { return model_; }
  const ConversionQueue& queue() const { return queue_; }
  bool busy() const { return busy_; }
  bool insertMode() const { return insertMode_; }
  bool previewInfoEnabled() const { return previewInfoEnabled_; }
  const QString& statusText() const { return statusText_; }
  const DefaultSettings& defaults() const { return defaults_; }
  const RomOptions& romOptions() const { return romOptions_; }
  std::optional<size_t> selectionMark() const;
  void setSelectionMark(size_t row);
  // Whether a preview is being made or waits to be.
  bool previewPending() const { return previews_.busy(); }
  // The six figures of the summary box: source width, height, colour bits,
  // then the target's.
  const std::array<unsigned, 6>& figures() const { return figures_; }
  // The viewer the build writes in front of the pictures; empty: main.bin
  // beside the program.
  void setViewerPath(std::string path) { viewerPath_ = std::move(path); }

  // The values the window exchanges with its controls.
  void push();
  bool pull();

 signals:
  // A long command (add, list open, build) has ended.
  void longCommandEnded();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;

 private:
  // Which long command holds `busy`.
  enum class LongCommand { None, Adding, OpeningList, Building };

  void createControls();
  void createListView();
  void addAboutItem();
  void addPlayItem();
  void connectControls();
  void setBusy(bool busy);
  void beginLongCommand(LongCommand command);
  void endLongCommand();
  // Sets the status line and paints it at once, for a text that announces
  // work that follows.
  void showStatusNow(const QString& text);
  void setStatus(const QString& text);
  QString readyText() const;

  // The list commands' shared steps.
  void startAdding(std::vector<std::string> paths, bool wholeBatch);
  void addProbed(const std::string& path, const PictureProbe& probe);
  void addingFinished();
  void UpdateAddButton();
  // After a batch or a list load: the mark on the last row, new pictures
  // appended.
  void markLastRowAndAppend();
  // A path from a dialog or a drop as the file system names it, and back.
  static std::string FileSystemPath(const QString& path);
  static QString DisplayPath(const std::string& path);
  void listClicked();
  // Shows the selected picture: its settings in the panel, its previews
  // and figures (made on a worker; they land when ready), its target size
  // in the list.
  void UpdatePreview();
  void previewReady(const PreviewMaker::Request& request, const Preview& preview);

  // The settings panel's handlers (main_dlg_panel.cpp).
  void connectPanel();
  // The row the panel's edits change: the selection mark's, if any.
  std::optional<size_t> panelRow() const;
  // Stores a row's changed settings: marks it, holds the queue back and
  // wakes it, and shows the picture again when its look changed.
  void storeEdit(size_t row, const PictureSettings& settings, bool redraw);
  void qualityEdited();
  void colourEdited(unsigned& panelValue, uint32_t PictureSettings::*field);
  void switchToggled(int32_t PictureSettings::*field, bool& panelValue);
  void modeChosen();
  void manualAdjustToggled();

  void startOpening(const QString& path);
  void listOpened(const BackgroundListOpen::Outcome& outcome);
  void buildFinished(const BackgroundBuild::Outcome& outcome);
  void showFailure(const QString& what, ErrorCode code, const std::string& file, const std::string& detail);
  // Asks before a name the program completed (".gba", ".sld") replaces a file.
  bool mayReplace(const std::string& chosen, const std::string& completed);

  Prompts prompts_;
  PictureListModel model_;
  ConversionQueue queue_;
  PictureAdder adder_;
  PreviewMaker previews_;
  BackgroundListOpen listOpen_;
  BackgroundBuild build_;
  std::string viewerPath_;

  DefaultSettings defaults_;
  RomOptions romOptions_;
  bool insertMode_ = false;
  bool busy_ = false;
  bool batchWasDialog_ = false;
  LongCommand longCommand_ = LongCommand::None;
  QString statusText_;
  bool previewInfoEnabled_ = true;
  // The summary box's figures: source and target width, height, colour bits.
  std::array<unsigned, 6> figures_{};
  // The panel's values: the selected picture's settings as the panel shows them.
  unsigned panelQuality_ = 0, panelGamma_ = 0, panelBrightness_ = 0, panelContrast_ = 0;
  bool panelRotate_ = false, panelSharpen_ = false, panelManualAdjust_ = false;
  int panelResizeMode_ = -1, panelSamplingMode_ = -1;

  QTreeView* list_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* jpegOptionsButton_ = nullptr;
  QPushButton* romOptionsButton_ = nullptr;
  QPushButton* upButton_ = nullptr;
  QPushButton* downButton_ = nullptr;
  QPushButton* openListButton_ = nullptr;
  QPushButton* saveListButton_ = nullptr;
  QPushButton* buildButton_ = nullptr;
  SourcePreviewView* sourcePreview_ = nullptr;
  QLabel* targetPreview_ = nullptr;
  QSize targetPreviewArea_;  // inside the target preview's frame
  std::array<QLineEdit*, 6> figureEdits_{};
  QLineEdit* qualityEdit_ = nullptr;
  QLineEdit* gammaEdit_ = nullptr;
  QLineEdit* brightnessEdit_ = nullptr;
  QLineEdit* contrastEdit_ = nullptr;
  QCheckBox* rotateCheck_ = nullptr;
  QCheckBox* sharpenCheck_ = nullptr;
  QCheckBox* manualAdjustCheck_ = nullptr;
  QPushButton* manualAdjustButton_ = nullptr;
  QComboBox* resizeCombo_ = nullptr;
  QComboBox* samplingCombo_ = nullptr;
  QLineEdit* statusLine_ = nullptr;
  QCheckBox* previewInfoCheck_ = nullptr;
};

}  // namespace cartfolio::app
