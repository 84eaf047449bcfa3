// The program's one window: the picture list across the top, the previews
// and the settings panel below it, the command buttons on the right, the
// status line along the bottom and the menu bar above. It owns the default
// settings, the ROM options, the undo stack of the list's edits, and the
// conversion queue's timer.
//
// The panel always shows the list's current row, and every edit reaches
// its row by id. The long commands (adding pictures, opening a list,
// building the ROM) run their work off the window's thread; while one runs
// the window is busy: what cannot run then is disabled (canRun decides it
// in one place), the command's own button turns into a stop button, and
// Escape stops it. Nothing throws an unsaved list away without asking.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QUndoStack>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/background_work.h"
#include "app/conversion_queue.h"
#include "app/list_edits.h"
#include "app/picture_adder.h"
#include "app/picture_list_model.h"
#include "app/preview_maker.h"
#include "app/skipped_files.h"
#include "convert/picture_settings.h"
#include "rom/rom_options.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace cartfolio::app {

class FigureLabel;
class GroupFrame;
class PictureListView;
class PixelPreview;
class SourcePreviewView;

class CMainDlg : public QMainWindow, private ListEditTarget {
  Q_OBJECT

 public:
  // The answer to "save the changes first?".
  enum class SaveChoice { Save, Discard, Cancel };

  // How the window asks the user things; tests put their own answers here.
  struct Prompts {
    std::function<std::vector<QString>(QWidget*)> openPictures;
    std::function<QString(QWidget*)> saveRom;
    std::function<QString(QWidget*)> openList;
    std::function<QString(QWidget*)> saveList;
    // An OK-only message: what happened and why; `detail` (may be empty)
    // waits behind the box's "Show Details...".
    std::function<void(QWidget*, const QString& text, const QString& detail)> message;
    // A yes/no question; true for yes.
    std::function<bool(QWidget*, const QString& text)> ask;
    // Save / Discard / Cancel before unsaved changes would be lost.
    std::function<SaveChoice(QWidget*, const QString& text)> askSave;
    std::function<bool(QWidget*, DefaultSettings&)> editDefaults;
    std::function<bool(QWidget*, RomOptions&)> editRomOptions;
    // A ROM image to play; empty when none was chosen.
    std::function<QString(QWidget*)> openRom;
    // Runs the ROM image in the console preview, or says why it cannot.
    std::function<void(QWidget*, const std::string& romPath)> play;
  };
  static Prompts dialogPrompts();

  // Everything the window can be asked to do; canRun says what may run now.
  enum class Command {
    Add, Delete, Clear, MoveUp, MoveDown, Defaults, RomSetup, OpenList, SaveList, SaveListAs, Build, Play,
    Undo, Redo, EditPanel, Crop, Sort,
  };

  explicit CMainDlg(QWidget* parent = nullptr);
  ~CMainDlg() override;

  void setPrompts(Prompts prompts) { prompts_ = std::move(prompts); }

  // The commands, as the buttons, the menus, the keys and the drop call
  // them. Each does nothing when canRun says no.
  void AddPictures();
  void DropPictures(const std::vector<QString>& paths);
  void DeletePicture();
  void ClearList();
  void MoveUp();
  void MoveDown();
  // Sorts the list by file name; by the date each picture was taken (read
  // in the background first: the sort comes when the dates are read).
  void sortByName();
  void sortByDateTaken();
  void EditDefaultSettings();
  void EditRomOptions();
  // The manual adjust (crop) dialog for the current picture.
  void editCrop();
  void LoadPictureList();
  // Opens the list file at `path` as the open command does after its dialog.
  void openPictureList(const QString& path);
  // Saves to the list's own file, or asks for one as "save as" does.
  bool SavePictureList();
  bool savePictureListAs();
  void BuildRom();
  // "试玩": a ROM image chosen by the user in the console preview.
  void playRom();
  // Stops the long command that runs, if any.
  void stopLongCommand();
  void undo();
  void redo();

  bool canRun(Command command) const;

  // What the window holds, for the commands' callers and tests.
  const PictureListModel& model() const { return model_; }
  const ConversionQueue& queue() const { return queue_; }
  const QUndoStack& undoStack() const { return undoStack_; }
  bool busy() const { return busy_; }
  // Whether the dates of a sort by date taken are being read.
  bool readingDates() const { return readingDates_; }
  bool insertMode() const { return insertMode_; }
  bool previewInfoEnabled() const { return previewInfoEnabled_; }
  const QString& statusText() const { return statusText_; }
  const DefaultSettings& defaults() const { return defaults_; }
  const RomOptions& romOptions() const { return romOptions_; }
  // The list file the list was opened from or last saved to; empty before.
  const QString& listPath() const { return listPath_; }
  std::optional<size_t> selectionMark() const;
  void setSelectionMark(size_t row);
  // The row the panel shows: the current row's, or none.
  std::optional<RowId> shownRow() const { return shownId_; }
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
  void pull();

 signals:
  // A long command (add, list open, build) has ended.
  void longCommandEnded();
  // The status line has been given a text.
  void statusShown(const QString& text);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Which long command holds `busy`.
  enum class LongCommand { None, Adding, OpeningList, Building };

  void createControls(QWidget* face);
  void createListView(QWidget* face);
  QLayout* createButtons();
  QLayout* createPanel();
  // Returns how much narrower the list is than its columns with a typical
  // path whole.
  int sizeColumns();
  // Gives the file name column what the list gains or loses in width (see
  // main_dlg.cpp).
  void followListWidth();
  // Grows or shrinks the previews to the largest whole multiple of the
  // screen the window has room for (see main_dlg.cpp).
  void fitPreviews();
  void createMenus();
  void connectControls();
  void rememberedStateBack();
  void rememberState() const;

  // The one place that enables and disables what cannot run now.
  void updateCommands();
  void setBusy(bool busy);
  void beginLongCommand(LongCommand command);
  void endLongCommand();
  // Runs the event loop until the long command that runs has ended.
  void waitForLongCommand();
  // Sets the status line and paints it at once, for a text that announces
  // work that follows.
  void showStatusNow(const QString& text);
  void setStatus(const QString& text);
  // A command's report of what it did ("41 of 43 pictures added; 2
  // skipped"): the queue's summary, when it follows, comes after it rather
  // than in its place; the next status text replaces both.
  void setReport(const QString& text);
  QString readyText() const;
  void updateTitle();

  // ListEditTarget: the undo stack's commands change the list through these.
  PictureListModel& editedModel() override { return model_; }
  void beginListEdit() override;
  void endListEdit(std::optional<RowId> current, bool wakeQueue) override;

  // Asks Save / Discard / Cancel when the list has unsaved changes; true
  // when the list may go.
  bool maySetListAside(const QString& question);
  void listSavedAs(const QString& path);

  // The list commands' shared steps.
  void startAdding(std::vector<std::string> paths, std::vector<SkippedFile> skipped);
  void addProbed(const std::string& path, const AddedPicture& added);
  void addingFinished(bool cancelled);
  void reportSkipped(const QString& done, const std::vector<SkippedFile>& skipped);
  void UpdateAddButton();
  // After a batch or a list load: the mark on the last row, new pictures
  // appended.
  void markLastRowAndAppend();
  // A path from a dialog or a drop as the file system names it, and back.
  static std::string fileSystemPath(const QString& path);
  static QString displayPath(const std::string& path);

  // The panel (main_dlg_panel.cpp): it shows the current row, whatever
  // moved it there.
  void connectPanel();
  void followCurrentRow();
  // Shows the current picture: its settings in the panel, its previews and
  // figures (made on a worker; they land when ready), its target size in
  // the list.
  void UpdatePreview();
  void showNoPicture();
  void previewReady(const PreviewMaker::Request& request, const Preview& preview);
  // Stores a changed setting of the shown row as one undoable step: marks
  // the row (unless told not to), holds the queue back when asked and
  // shows the picture again when its look changed.
  void editShownRow(SettingKind kind, const std::function<void(PictureSettings&)>& change, bool redraw,
                    bool holdBack, PictureList::Remeasure remeasure = PictureList::Remeasure::Yes);
  void numberEdited(SettingKind kind, QSpinBox* field, uint32_t PictureSettings::*value);
  void switchToggled(SettingKind kind, int32_t PictureSettings::*field);
  void modeChosen(SettingKind kind);
  void manualAdjustToggled();

  // Sorting (main_dlg_sort.cpp).
  void readDatesThenSort();
  // The list put in `order` as one undoable step named `what`; `done` goes
  // to the status line.
  void applyOrder(const std::vector<RowId>& order, const QString& what, const QString& done);

  void startOpening(const QString& path);
  bool saveListTo(const std::string& path);
  void listOpened(const BackgroundListOpen::Outcome& outcome);
  void buildFinished(const BackgroundBuild::Outcome& outcome);
  // A failure in the window's words: what could not be done, then why, in
  // the message's main text; the status line says it too.
  void showFailure(const QString& what, ErrorCode code, const std::string& file, const std::string& detail);
  // Asks before a name the program completed (".gba", ".sld") replaces a file.
  bool mayReplace(const std::string& chosen, const std::string& completed);
  void rebuildRecentMenu();

  Prompts prompts_;
  PictureListModel model_;
  ConversionQueue queue_;
  PictureAdder adder_;
  PreviewMaker previews_;
  BackgroundListOpen listOpen_;
  BackgroundBuild build_;
  QUndoStack undoStack_;
  std::string viewerPath_;

  DefaultSettings defaults_;
  RomOptions romOptions_;
  QString listPath_;
  QString openingPath_;  // the list file being opened
  bool insertMode_ = false;
  bool busy_ = false;
  bool closing_ = false;
  LongCommand longCommand_ = LongCommand::None;
  QString statusText_;
  QString report_;  // the command's report the status line begins with, if any
  bool previewInfoEnabled_ = true;
  // The current adding batch: what it was given and what it left out.
  int addBatch_ = 0;
  size_t batchSize_ = 0, batchAdded_ = 0;
  size_t batchIndex_ = 0;  // where the batch's next row goes
  std::vector<SkippedFile> batchSkipped_;
  // The row the panel shows, and its settings as shown.
  std::optional<RowId> shownId_;
  PictureSettings shownSettings_;
  int listEditDepth_ = 0;
  // The list's width the columns were last laid out for; -1 for columns as
  // the user left them, until the window is first shown.
  int columnsWidth_ = -1;
  // The dates of a sort by date taken, as they are read.
  bool readingDates_ = false;
  std::unordered_map<RowId, std::optional<std::string>> datesTaken_;
  // Typing runs: a field typed in again after it lost the focus, or after
  // another row was shown, starts a new undo step.
  int editSession_ = 0;
  // The summary box's figures: source and target width, height, colour bits.
  std::array<unsigned, 6> figures_{};
  bool figuresShown_ = false;
  // The panel's values: the shown picture's settings as the panel shows them.
  unsigned panelQuality_ = 0, panelGamma_ = 0, panelBrightness_ = 0, panelContrast_ = 0;
  bool panelRotate_ = false, panelSharpen_ = false, panelManualAdjust_ = false;
  int panelResizeMode_ = -1, panelSamplingMode_ = -1;

  PictureListView* list_ = nullptr;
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
  PixelPreview* targetPreview_ = nullptr;
  GroupFrame* sourceGroup_ = nullptr;
  GroupFrame* targetGroup_ = nullptr;
  GroupFrame* summaryGroup_ = nullptr;
  std::array<FigureLabel*, 6> figureLabels_{};
  QSpinBox* qualityField_ = nullptr;
  QSpinBox* gammaField_ = nullptr;
  QSpinBox* brightnessField_ = nullptr;
  QSpinBox* contrastField_ = nullptr;
  QCheckBox* rotateCheck_ = nullptr;
  QCheckBox* sharpenCheck_ = nullptr;
  QCheckBox* manualAdjustCheck_ = nullptr;
  QPushButton* manualAdjustButton_ = nullptr;
  QComboBox* resizeCombo_ = nullptr;
  QComboBox* samplingCombo_ = nullptr;
  QLineEdit* statusLine_ = nullptr;
  QCheckBox* previewInfoCheck_ = nullptr;

  // The menu bar's commands.
  QAction* addAction_ = nullptr;
  QAction* openListAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* saveListAction_ = nullptr;
  QAction* saveListAsAction_ = nullptr;
  QAction* buildAction_ = nullptr;
  QAction* playAction_ = nullptr;
  QAction* quitAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* deleteAction_ = nullptr;
  QAction* clearAction_ = nullptr;
  QAction* moveUpAction_ = nullptr;
  QAction* moveDownAction_ = nullptr;
  QAction* sortByNameAction_ = nullptr;
  QAction* sortByDateAction_ = nullptr;
  QAction* defaultsAction_ = nullptr;
  QAction* romSetupAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QAction* stopAction_ = nullptr;
};

}  // namespace cartfolio::app
