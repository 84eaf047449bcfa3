#include "app/main_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

#include "cartfolio_version.h"
#include "app/dialog_units.h"
#include "app/group_frame.h"
#include "app/icons/app_icons.h"
#include "app/number_field.h"
#include "app/source_preview_view.h"
#include "app/window_settings.h"
#include "app/window_words.h"
#include "front/status_texts.h"

namespace cartfolio::app {

namespace {

// 553x307 units: the window's face has a fixed size, like the dialog it
// once was; the menu bar sits above it.
constexpr int kWindowWidthUnits = 553;
constexpr int kWindowHeightUnits = 307;

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int x, int y, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  PlaceAt(*widget, x, y, width, height);
  return widget;
}

// A translation may be longer than the place the window gives a text: a
// right-aligned label then grows to the left, a check box towards its
// text's end, rather than cutting its text off. A box with its text on the
// left first takes what room there is on its right, up to `rightLimit`.
void GrowToFit(QWidget& widget, bool towardsLeft, int rightLimit = 0) {
  const int wanted = widget.sizeHint().width();
  QRect rect = widget.geometry();
  if (wanted <= rect.width()) return;
  if (towardsLeft) {
    rect.setRight(std::max(rect.right(), std::min(rightLimit, rect.left() + wanted - 1)));
    rect.setLeft(std::min(rect.left(), rect.right() + 1 - wanted));
  } else {
    rect.setWidth(wanted);
  }
  widget.setGeometry(rect);
}

QLabel* RightLabel(QWidget* parent, const QString& text, int x, int y, int width, int height) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceAt(*label, x, y, width, height);
  GrowToFit(*label, true);
  return label;
}

QCheckBox* CheckBox(QWidget* parent, const QString& text, const char* name, int x, int y, int width, int height,
                    bool textOnLeft = false) {
  auto* box = Place(new QCheckBox(text, parent), name, x, y, width, height);
  if (textOnLeft) box->setLayoutDirection(Qt::RightToLeft);
  // Inside the summary box's frame, which ends at 551 units.
  GrowToFit(*box, textOnLeft, DluToPixels(549));
  return box;
}

QLineEdit* FigureEdit(QWidget* parent, const char* name, const QString& accessibleName, int x, int y) {
  auto* edit = Place(new QLineEdit(parent), name, x, y, 26, 12);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAccessibleName(accessibleName);
  return edit;
}

// A number field of the panel, named for the accessibility tools.
QSpinBox* PanelNumber(QWidget* parent, const char* name, const QString& accessibleName, int minimum, int maximum,
                      int x, int y, int width) {
  auto* field = Place(new NumberField(minimum, maximum, parent), name, x, y, width, 12);
  field->setAccessibleName(accessibleName);
  return field;
}

// A picture frame drawn as a thin black line, as around the previews.
void BlackFrame(QWidget* parent, const QString& accessibleName, int x, int y, int width, int height) {
  auto* frame = new QFrame(parent);
  frame->setAccessibleName(accessibleName);
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  frame->setStyleSheet(QStringLiteral("QFrame { color: black; }"));
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceAt(*frame, x, y, width, height);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CMainDlg::CMainDlg(QWidget* parent)
    : QMainWindow(parent),
      prompts_(DialogPrompts()),
      model_(WindowWords()),
      queue_(model_, WindowWords()),
      build_(WindowWords()),
      statusText_(Text(ReadyText(WindowWords(), 0))) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  auto* face = new QWidget(this);
  face->setObjectName(QStringLiteral("windowFace"));
  face->setAccessibleName(QStringLiteral("Cartfolio"));
  face->setFixedSize(DluSize(kWindowWidthUnits, kWindowHeightUnits));
  setCentralWidget(face);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  createControls(face);
  createMenus();
  connectControls();
  connectPanel();
  rememberedStateBack();
  showNoPicture();
  updateTitle();
  queue_.start();
}

CMainDlg::~CMainDlg() {
  // The workers finish or stop before the list and the window go away.
  adder_.cancel();
  listOpen_.cancel();
  build_.cancel();
  // The stack's commands refer to the window; they go first.
  undoStack_.clear();
}

void CMainDlg::createControls(QWidget* face) {
  createListView(face);

  addButton_ = Place(new QPushButton(Text(WindowWords().addButton), face), "button1001Add", 488, 1, 58, 15);
  deleteButton_ = Place(new QPushButton(tr("删除图片"), face), "button1002Delete", 488, 18, 58, 15);
  clearButton_ = Place(new QPushButton(tr("清空列表"), face), "button1003Clear", 488, 35, 58, 15);
  jpegOptionsButton_ = Place(new QPushButton(tr("Jpeg 选项..."), face), "button1004JpegOptions", 488, 52, 58, 15);
  romOptionsButton_ = Place(new QPushButton(tr("Rom 选项..."), face), "button1030RomOptions", 488, 69, 58, 15);
  // The arrows stand in for the texts "Up" and "Down", which stay as the
  // buttons' accessible names.
  upButton_ = Place(new QPushButton(face), "button1026Up", 488, 87, 25, 12);
  upButton_->setIcon(UpIcon());
  upButton_->setAccessibleName(tr("Up"));
  upButton_->setToolTip(tr("Up"));
  downButton_ = Place(new QPushButton(face), "button1027Down", 488, 102, 25, 12);
  downButton_->setIcon(DownIcon());
  downButton_->setAccessibleName(tr("Down"));
  downButton_->setToolTip(tr("Down"));
  for (QPushButton* arrow : {upButton_, downButton_}) arrow->setIconSize(QSize(16, 12));
  openListButton_ = Place(new QPushButton(tr("打开图片列表"), face), "button1012OpenList", 488, 116, 58, 15);
  saveListButton_ = Place(new QPushButton(tr("保存图片列表"), face), "button1013SaveList", 488, 133, 58, 15);
  buildButton_ = Place(new QPushButton(tr("创建GBA rom.."), face), "button1008Build", 488, 150, 58, 15);
  // Enter never presses a button the focus is not on.
  for (QPushButton* button : face->findChildren<QPushButton*>()) button->setAutoDefault(false);

  createPanel(face);

  statusLine_ = Place(new QLineEdit(face), "edit1025Status", 0, 293, 445, 12);
  statusLine_->setReadOnly(true);
  statusLine_->setFocusPolicy(Qt::NoFocus);
  statusLine_->setAccessibleName(tr("状态"));
  previewInfoCheck_ = CheckBox(face, tr("允许预览图片信息 "), "check1029PreviewInfo", 456, 295, 85, 8);
}

void CMainDlg::createPanel(QWidget* face) {
  Place(new GroupFrame(tr("原始图片"), face), "groupSource", 2, 167, 172, 122);
  BlackFrame(face, tr("原始图片边框"), 6, 176, 163, 110);
  sourcePreview_ = Place(new SourcePreviewView(face), "preview1010Source", 8, 178, 15, 13);
  sourcePreview_->setAccessibleName(tr("原始图片预览"));
  Place(new GroupFrame(tr("目标图片"), face), "groupTarget", 175, 167, 172, 122);
  BlackFrame(face, tr("目标图片边框"), 179, 176, 163, 110);
  targetPreview_ = Place(new QLabel(face), "preview1011Target", 181, 178, 15, 13);
  targetPreview_->setAccessibleName(tr("目标图片预览"));
  targetPreviewArea_ = DluSize(159, 106);
  targetPreview_->setWordWrap(true);
  targetPreview_->setAlignment(Qt::AlignCenter);

  Place(new GroupFrame(tr("摘要"), face), "groupSummary", 349, 167, 202, 122);
  Place(new QLabel(tr("原始图片", "heading of the source figures"), face), "labelSourceFigures", 393, 174, 35, 8);
  Place(new QLabel(tr("目标图片", "heading of the target figures"), face), "labelTargetFigures", 428, 174, 33, 8);
  QLabel* widthLabel = RightLabel(face, tr("宽度"), 360, 188, 24, 8);
  QLabel* heightLabel = RightLabel(face, tr("高度"), 360, 205, 24, 8);
  QLabel* bitsLabel = RightLabel(face, tr("色彩位数:"), 354, 223, 37, 8);
  // In the order the window exchanges them: source width, height, colour
  // bits, then the target's.
  figureEdits_ = {FigureEdit(face, "edit1017SourceWidth", tr("原始图片宽度"), 395, 186),
                  FigureEdit(face, "edit1020SourceHeight", tr("原始图片高度"), 395, 204),
                  FigureEdit(face, "edit1022SourceBits", tr("原始图片色彩位数"), 395, 222),
                  FigureEdit(face, "edit1019TargetWidth", tr("目标图片宽度"), 430, 186),
                  FigureEdit(face, "edit1021TargetHeight", tr("目标图片高度"), 430, 204),
                  FigureEdit(face, "edit1023TargetBits", tr("目标图片色彩位数"), 430, 222)};
  // Each row's label tells the accessibility tools what the source figure is.
  widthLabel->setBuddy(figureEdits_[0]);
  heightLabel->setBuddy(figureEdits_[1]);
  bitsLabel->setBuddy(figureEdits_[2]);

  QLabel* qualityLabel = RightLabel(face, tr("Jpeg 质量:"), 463, 223, 41, 8);
  qualityField_ = PanelNumber(face, "edit1018Quality", tr("Jpeg 质量"), kMinQuality, kMaxQuality, 508, 222, 27);
  qualityLabel->setBuddy(qualityField_);
  rotateCheck_ = CheckBox(face, tr("旋转"), "check1024Rotate", 469, 176, 32, 11);
  sharpenCheck_ = CheckBox(face, tr("锐化"), "check1036Sharpen", 512, 177, 32, 9, true);
  manualAdjustCheck_ = CheckBox(face, tr("启用手动调整"), "check1034ManualAdjust", 469, 190, 61, 12);
  manualAdjustButton_ = Place(new QPushButton(tr("手动调整"), face), "button1033ManualAdjust", 478, 203, 44, 15);
  manualAdjustButton_->setAutoDefault(false);

  QLabel* resizeLabel = RightLabel(face, tr("调整类型:"), 351, 241, 39, 8);
  resizeCombo_ = Place(new QComboBox(face), "combo1014Resize", 395, 240, 151, 12);
  resizeLabel->setBuddy(resizeCombo_);
  resizeCombo_->setAccessibleName(tr("调整类型"));
  resizeCombo_->addItems({tr("调整大小至240x160"), tr("调整至240x160并保持横纵比"),
                          tr("调整至240x160,保持横纵比并填充空白"), tr("调整大小至432x288"),
                          tr("调整至432x288并保持横纵比"), tr("调整至432x288,保持横纵比并填充空白")});
  QLabel* samplingLabel = RightLabel(face, tr("取样方式:"), 354, 254, 36, 8);
  samplingCombo_ = Place(new QComboBox(face), "combo1015Sampling", 395, 252, 151, 12);
  samplingLabel->setBuddy(samplingCombo_);
  samplingCombo_->setAccessibleName(tr("取样方式"));
  samplingCombo_->addItems({tr("双线性"), tr("点阵"), tr("插值")});
  for (QComboBox* combo : {resizeCombo_, samplingCombo_}) combo->setCurrentIndex(-1);

  QLabel* gammaLabel = RightLabel(face, tr("灰度:"), 363, 272, 27, 8);
  gammaField_ = PanelNumber(face, "edit1028Gamma", tr("灰度"), 0, kMaxColorValue, 395, 269, 20);
  gammaLabel->setBuddy(gammaField_);
  QLabel* brightnessLabel = RightLabel(face, tr("亮度:"), 424, 272, 27, 8);
  brightnessField_ = PanelNumber(face, "edit1031Brightness", tr("亮度"), 0, kMaxColorValue, 455, 269, 20);
  brightnessLabel->setBuddy(brightnessField_);
  QLabel* contrastLabel = RightLabel(face, tr("对比度:"), 482, 272, 30, 8);
  contrastField_ = PanelNumber(face, "edit1032Contrast", tr("对比度"), 0, kMaxColorValue, 515, 269, 20);
  contrastLabel->setBuddy(contrastField_);
}

void CMainDlg::createListView(QWidget* face) {
  list_ = Place(new QTreeView(face), "list1006Pictures", 0, 0, 480, 164);
  list_->setAccessibleName(tr("图片列表"));
  list_->setModel(&model_);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setTextElideMode(Qt::ElideMiddle);
  list_->setIconSize(ListThumbnails::ShownSize());
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsMovable(false);
  for (int c = 0; c < kColumnCount; ++c) {
    list_->header()->resizeSection(c, kColumnWidths[static_cast<size_t>(c)]);
  }
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
}

void CMainDlg::connectControls() {
  connect(addButton_, &QPushButton::clicked, this, [this] {
    longCommand_ == LongCommand::Adding ? StopLongCommand() : AddPictures();
  });
  connect(deleteButton_, &QPushButton::clicked, this, &CMainDlg::DeletePicture);
  connect(clearButton_, &QPushButton::clicked, this, &CMainDlg::ClearList);
  connect(jpegOptionsButton_, &QPushButton::clicked, this, &CMainDlg::EditDefaultSettings);
  connect(romOptionsButton_, &QPushButton::clicked, this, &CMainDlg::EditRomOptions);
  connect(upButton_, &QPushButton::clicked, this, &CMainDlg::MoveUp);
  connect(downButton_, &QPushButton::clicked, this, &CMainDlg::MoveDown);
  connect(openListButton_, &QPushButton::clicked, this, [this] {
    longCommand_ == LongCommand::OpeningList ? StopLongCommand() : LoadPictureList();
  });
  connect(saveListButton_, &QPushButton::clicked, this, &CMainDlg::SavePictureList);
  connect(buildButton_, &QPushButton::clicked, this, [this] {
    longCommand_ == LongCommand::Building ? StopLongCommand() : BuildRom();
  });
  connect(previewInfoCheck_, &QCheckBox::clicked, this, [this] {
    pull();
    queue_.setPreviewInfoEnabled(previewInfoEnabled_);
  });

  // The panel follows the current row however it moves.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (listEditDepth_ > 0) return;
    followCurrentRow();
    if (!busy_) UpdateAddButton();
    updateCommands();
  });
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    if (listEditDepth_ == 0) followCurrentRow();
  });

  connect(&undoStack_, &QUndoStack::cleanChanged, this, &CMainDlg::updateTitle);
  connect(&undoStack_, &QUndoStack::indexChanged, this, &CMainDlg::updateCommands);
  // The Edit menu says what it would undo and redo.
  connect(&undoStack_, &QUndoStack::undoTextChanged, this, [this](const QString& text) {
    undoAction_->setText(text.isEmpty() ? tr("撤销(&U)") : tr("撤销 %1(&U)").arg(text));
  });
  connect(&undoStack_, &QUndoStack::redoTextChanged, this, [this](const QString& text) {
    redoAction_->setText(text.isEmpty() ? tr("重做(&R)") : tr("重做 %1(&R)").arg(text));
  });

  connect(&queue_, &ConversionQueue::summaryReady, this, [this](const QString& text) { setStatus(text); });
  connect(&adder_, &PictureAdder::reading, this,
          [this](const std::string& path) { showStatusNow(Text(AddingPictureText(WindowWords(), path))); });
  connect(&adder_, &PictureAdder::probed, this, &CMainDlg::addProbed);
  connect(&adder_, &PictureAdder::refused, this, [this](const std::string& path, const Error& error) {
    batchSkipped_.push_back({path, ReasonFor(error.code), error.message});
  });
  connect(&adder_, &PictureAdder::noRoom, this, [this](const std::vector<std::string>& paths) {
    for (const std::string& path : paths) batchSkipped_.push_back({path, SkipReason::ListFull, {}});
  });
  connect(&adder_, &PictureAdder::finished, this, &CMainDlg::addingFinished);
  connect(&listOpen_, &BackgroundListOpen::progress, this, [this](int done, int total) {
    showStatusNow(tr("读取图片列表 (%1/%2)").arg(done).arg(total));
  });
  connect(&listOpen_, &BackgroundListOpen::finished, this, &CMainDlg::listOpened);
  connect(&build_, &BackgroundBuild::progress, this, [this](const QString& text, int) { showStatusNow(text); });
  connect(&build_, &BackgroundBuild::finished, this, &CMainDlg::buildFinished);
}

bool CMainDlg::canRun(Command command) const {
  const bool idle = !busy_ && longCommand_ == LongCommand::None;
  const PictureList& list = model_.list();
  const std::optional<size_t> mark = selectionMark();
  switch (command) {
    case Command::Add:
    case Command::Defaults:
    case Command::RomSetup:
    case Command::OpenList:
    case Command::SaveList:
    case Command::SaveListAs:
    case Command::Build: return idle;
    case Command::Delete: return idle && mark.has_value();
    case Command::Clear: return idle && !list.empty();
    case Command::MoveUp: return idle && mark && *mark > 0;
    case Command::MoveDown: return idle && mark && *mark + 1 < list.size();
    case Command::Play: return true;
    case Command::Undo: return idle && undoStack_.canUndo();
    case Command::Redo: return idle && undoStack_.canRedo();
    // The panel edits the shown row by its id, also while pictures are
    // added or a ROM is built; only a list being opened is about to
    // replace every row.
    case Command::EditPanel: return shownId_.has_value() && longCommand_ != LongCommand::OpeningList;
    case Command::Crop: return canRun(Command::EditPanel) && panelManualAdjust_;
  }
  return false;
}

void CMainDlg::updateCommands() {
  if (addAction_ == nullptr) return;  // still being made
  const auto set = [this](Command command, std::initializer_list<QObject*> controls) {
    const bool on = canRun(command);
    for (QObject* control : controls) {
      if (auto* action = qobject_cast<QAction*>(control)) action->setEnabled(on);
      if (auto* widget = qobject_cast<QWidget*>(control)) widget->setEnabled(on);
    }
  };
  set(Command::Add, {addAction_});
  set(Command::Delete, {deleteButton_, deleteAction_});
  set(Command::Clear, {clearButton_, clearAction_});
  set(Command::Defaults, {jpegOptionsButton_, defaultsAction_});
  set(Command::RomSetup, {romOptionsButton_, romSetupAction_});
  set(Command::MoveUp, {upButton_, moveUpAction_});
  set(Command::MoveDown, {downButton_, moveDownAction_});
  set(Command::OpenList, {openListAction_, recentMenu_});
  set(Command::SaveList, {saveListButton_, saveListAction_});
  set(Command::SaveListAs, {saveListAsAction_});
  set(Command::Build, {buildAction_});
  set(Command::Play, {playAction_});
  set(Command::Undo, {undoAction_});
  set(Command::Redo, {redoAction_});
  set(Command::EditPanel, {static_cast<QObject*>(qualityField_), gammaField_, brightnessField_, contrastField_,
                           rotateCheck_, sharpenCheck_, manualAdjustCheck_, resizeCombo_, samplingCombo_});
  set(Command::Crop, {manualAdjustButton_});
  // A long command's own button is its stop button.
  addButton_->setEnabled(longCommand_ == LongCommand::Adding || canRun(Command::Add));
  openListButton_->setEnabled(longCommand_ == LongCommand::OpeningList || canRun(Command::OpenList));
  buildButton_->setEnabled(longCommand_ == LongCommand::Building || canRun(Command::Build));
  stopAction_->setEnabled(longCommand_ != LongCommand::None);
}

void CMainDlg::push() {
  const auto setText = [](QLineEdit* edit, const QString& text) {
    const QSignalBlocker block(edit);
    if (edit->text() != text) edit->setText(text);
  };
  const auto setCheck = [](QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  };
  const auto setIndex = [](QComboBox* combo, int index) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  };
  // With no picture shown the fields show no number at all.
  const bool shown = shownId_.has_value();
  const auto setNumber = [shown](QSpinBox* field, unsigned value) {
    const QSignalBlocker block(field);
    if (!shown) {
      field->clear();
      return;
    }
    field->setValue(static_cast<int>(value));
  };
  for (size_t i = 0; i < figures_.size(); ++i) {
    setText(figureEdits_[i], figuresShown_ || (i < 2 && shown) ? QString::number(figures_[i]) : QString());
  }
  setIndex(resizeCombo_, panelResizeMode_);
  setIndex(samplingCombo_, panelSamplingMode_);
  setNumber(qualityField_, panelQuality_);
  setCheck(rotateCheck_, panelRotate_);
  setText(statusLine_, statusText_);
  statusLine_->setCursorPosition(0);
  setNumber(gammaField_, panelGamma_);
  setCheck(previewInfoCheck_, previewInfoEnabled_);
  setCheck(sharpenCheck_, panelSharpen_);
  setCheck(manualAdjustCheck_, panelManualAdjust_);
  setNumber(brightnessField_, panelBrightness_);
  setNumber(contrastField_, panelContrast_);
}

void CMainDlg::pull() {
  panelResizeMode_ = resizeCombo_->currentIndex();
  panelSamplingMode_ = samplingCombo_->currentIndex();
  panelQuality_ = static_cast<unsigned>(qualityField_->value());
  panelRotate_ = rotateCheck_->isChecked();
  panelGamma_ = static_cast<unsigned>(gammaField_->value());
  previewInfoEnabled_ = previewInfoCheck_->isChecked();
  panelSharpen_ = sharpenCheck_->isChecked();
  panelManualAdjust_ = manualAdjustCheck_->isChecked();
  panelBrightness_ = static_cast<unsigned>(brightnessField_->value());
  panelContrast_ = static_cast<unsigned>(contrastField_->value());
}

std::optional<size_t> CMainDlg::selectionMark() const {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid() || static_cast<size_t>(current.row()) >= model_.list().size()) return std::nullopt;
  return static_cast<size_t>(current.row());
}

void CMainDlg::setSelectionMark(size_t row) {
  if (row >= model_.list().size()) return;
  list_->setCurrentIndex(model_.index(static_cast<int>(row), 0));
}

void CMainDlg::setBusy(bool busy) {
  busy_ = busy;
  queue_.setBusy(busy);
  updateCommands();
}

void CMainDlg::beginLongCommand(LongCommand command) {
  longCommand_ = command;
  QPushButton* button = command == LongCommand::Adding        ? addButton_
                        : command == LongCommand::OpeningList ? openListButton_
                                                              : buildButton_;
  button->setText(tr("停止"));
  setCursor(Qt::BusyCursor);
  setBusy(true);
}

void CMainDlg::endLongCommand() {
  switch (longCommand_) {
    case LongCommand::Adding: addButton_->setText(Text(insertMode_ ? WindowWords().insertButton : WindowWords().addButton)); break;
    case LongCommand::OpeningList: openListButton_->setText(tr("打开图片列表")); break;
    case LongCommand::Building: buildButton_->setText(tr("创建GBA rom..")); break;
    case LongCommand::None: break;
  }
  longCommand_ = LongCommand::None;
  setBusy(false);
  unsetCursor();
  emit longCommandEnded();
}

void CMainDlg::StopLongCommand() {
  switch (longCommand_) {
    case LongCommand::Adding: adder_.cancel(); break;
    case LongCommand::OpeningList: listOpen_.cancel(); break;
    case LongCommand::Building: build_.cancel(); break;
    case LongCommand::None: break;
  }
}

void CMainDlg::waitForLongCommand() {
  if (longCommand_ == LongCommand::None) return;
  QEventLoop loop;
  connect(this, &CMainDlg::longCommandEnded, &loop, &QEventLoop::quit);
  loop.exec();
}

void CMainDlg::setStatus(const QString& text) {
  statusText_ = text;
  push();
  emit statusShown(text);
}

void CMainDlg::showStatusNow(const QString& text) {
  setStatus(text);
  statusLine_->repaint();
}

QString CMainDlg::readyText() const { return Text(ReadyText(WindowWords(), model_.list().size())); }

void CMainDlg::updateTitle() {
  const QString name = listPath_.isEmpty() ? tr("未命名") : QFileInfo(listPath_).fileName();
  setWindowTitle(tr("%1[*] - Cartfolio V %2  - 由 Cartfolio 团队制作").arg(name, QStringLiteral(CARTFOLIO_VERSION)));
  setWindowModified(!undoStack_.isClean());
}

void CMainDlg::beginListEdit() { ++listEditDepth_; }

void CMainDlg::endListEdit(std::optional<RowId> current, bool wakeQueue) {
  // The current row is set while the panel is still held, so that it
  // follows once, to where the edit leaves it.
  if (current) {
    if (const std::optional<size_t> index = model_.list().IndexOf(*current)) setSelectionMark(*index);
  }
  --listEditDepth_;
  if (wakeQueue) queue_.wake();
  if (listEditDepth_ > 0) return;
  followCurrentRow();
  if (!busy_) UpdateAddButton();
  updateCommands();
}

bool CMainDlg::maySetListAside(const QString& question) {
  if (undoStack_.isClean()) return true;
  switch (prompts_.askSave(this, question)) {
    case SaveChoice::Save: return SavePictureList();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
  }
  return false;
}

void CMainDlg::Undo() {
  if (!canRun(Command::Undo)) return;
  const QString what = undoStack_.undoText();
  undoStack_.undo();
  setStatus(tr("已撤销: %1").arg(what));
}

void CMainDlg::Redo() {
  if (!canRun(Command::Redo)) return;
  const QString what = undoStack_.redoText();
  undoStack_.redo();
  setStatus(tr("已重做: %1").arg(what));
}

void CMainDlg::rememberedStateBack() {
  const QSettings settings;
  restoreGeometry(settings.value(QString::fromLatin1(kWindowGeometryKey)).toByteArray());
  const QByteArray columns = settings.value(QString::fromLatin1(kListColumnsKey)).toByteArray();
  if (!columns.isEmpty()) list_->header()->restoreState(columns);
}

void CMainDlg::rememberState() const {
  QSettings settings;
  settings.setValue(QString::fromLatin1(kWindowGeometryKey), saveGeometry());
  settings.setValue(QString::fromLatin1(kListColumnsKey), list_->header()->saveState());
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
  // While the window is busy a drop would be lost: it is not taken.
  if (event->mimeData()->hasUrls() && canRun(Command::Add)) event->acceptProposedAction();
}

void CMainDlg::dropEvent(QDropEvent* event) {
  std::vector<QString> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(url.toLocalFile());
  }
  event->acceptProposedAction();
  DropPictures(paths);
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
  // Escape stops a long command; it never closes the window.
  if (event->key() == Qt::Key_Escape) {
    StopLongCommand();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void CMainDlg::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->ignore();
    return;
  }
  closing_ = true;
  // What runs stops first (a stopped build leaves nothing behind); then
  // unsaved changes are asked about.
  StopLongCommand();
  waitForLongCommand();
  const bool mayClose = maySetListAside(tr("关闭之前要保存对图片列表的修改吗?"));
  closing_ = false;
  if (!mayClose) {
    event->ignore();
    return;
  }
  rememberState();
  event->accept();
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key reaches the list as a shortcut when it has the focus;
  // a key sent to the list itself is taken the same way.
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == deleteAction_->shortcut()) {
    DeletePicture();
    return true;
  }
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !model_.list().empty()) {
    // A click on the shown row shows it again (its file may have changed)
    // and has the summary written anew.
    UpdatePreview();
    queue_.wake();
    if (!busy_) UpdateAddButton();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace cartfolio::app
