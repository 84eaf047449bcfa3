#include "app/main_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

#include "app/about_dialog.h"
#include "app/dialog_units.h"
#include "app/group_frame.h"
#include "app/icons/app_icons.h"
#include "app/source_preview_view.h"
#include "app/window_words.h"
#include "front/status_texts.h"

namespace cartfolio::app {

namespace {

// 553x307 units: the window has a fixed size, like the dialog it is.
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

QLineEdit* FigureEdit(QWidget* parent, const char* name, int x, int y) {
  auto* edit = Place(new QLineEdit(parent), name, x, y, 26, 12);
  edit->setReadOnly(true);
  return edit;
}

// A picture frame drawn as a thin black line, as around the previews.
void BlackFrame(QWidget* parent, int x, int y, int width, int height) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  frame->setStyleSheet(QStringLiteral("QFrame { color: black; }"));
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceAt(*frame, x, y, width, height);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// An edit's text as an unsigned whole number, as the window's data exchange reads it.
std::optional<unsigned> ReadUnsigned(const QString& text) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

CMainDlg::CMainDlg(QWidget* parent)
    : QDialog(parent),
      prompts_(DialogPrompts()),
      model_(WindowWords()),
      queue_(model_, WindowWords()),
      build_(WindowWords()),
      statusText_(Text(ReadyText(WindowWords(), 0))) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Cartfolio V 1.0  - 由 Cartfolio 团队制作"));
  setWindowIcon(AppIcon());
  setFixedSize(DluSize(kWindowWidthUnits, kWindowHeightUnits));
  setAcceptDrops(true);
  createControls();
  connectControls();
  connectPanel();
  addPlayItem();
  addAboutItem();
  push();
  queue_.start();
}

CMainDlg::~CMainDlg() {
  // The workers finish or stop before the list and the window go away.
  adder_.cancel();
  listOpen_.cancel();
  build_.cancel();
}

void CMainDlg::createControls() {
  createListView();

  addButton_ = Place(new QPushButton(Text(WindowWords().addButton), this), "button1001Add", 488, 1, 58, 15);
  addButton_->setDefault(true);
  deleteButton_ = Place(new QPushButton(tr("删除图片"), this), "button1002Delete", 488, 18, 58, 15);
  clearButton_ = Place(new QPushButton(tr("清空列表"), this), "button1003Clear", 488, 35, 58, 15);
  jpegOptionsButton_ = Place(new QPushButton(tr("Jpeg 选项..."), this), "button1004JpegOptions", 488, 52, 58, 15);
  romOptionsButton_ = Place(new QPushButton(tr("Rom 选项..."), this), "button1030RomOptions", 488, 69, 58, 15);
  // The arrows stand in for the texts "Up" and "Down", which stay as the
  // buttons' accessible names.
  upButton_ = Place(new QPushButton(this), "button1026Up", 488, 87, 25, 12);
  upButton_->setIcon(UpIcon());
  upButton_->setAccessibleName(tr("Up"));
  upButton_->setToolTip(tr("Up"));
  downButton_ = Place(new QPushButton(this), "button1027Down", 488, 102, 25, 12);
  downButton_->setIcon(DownIcon());
  downButton_->setAccessibleName(tr("Down"));
  downButton_->setToolTip(tr("Down"));
  for (QPushButton* arrow : {upButton_, downButton_}) arrow->setIconSize(QSize(16, 12));
  openListButton_ = Place(new QPushButton(tr("打开图片列表"), this), "button1012OpenList", 488, 116, 58, 15);
  saveListButton_ = Place(new QPushButton(tr("保存图片列表"), this), "button1013SaveList", 488, 133, 58, 15);
  buildButton_ = Place(new QPushButton(tr("创建GBA rom.."), this), "button1008Build", 488, 150, 58, 15);
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button != addButton_) button->setAutoDefault(false);
  }

  Place(new GroupFrame(tr("原始图片"), this), "groupSource", 2, 167, 172, 122);
  BlackFrame(this, 6, 176, 163, 110);
  sourcePreview_ = Place(new SourcePreviewView(this), "preview1010Source", 8, 178, 15, 13);
  Place(new GroupFrame(tr("目标图片"), this), "groupTarget", 175, 167, 172, 122);
  BlackFrame(this, 179, 176, 163, 110);
  targetPreview_ = Place(new QLabel(this), "preview1011Target", 181, 178, 15, 13);
  targetPreviewArea_ = DluSize(159, 106);
  targetPreview_->setWordWrap(true);
  targetPreview_->setAlignment(Qt::AlignCenter);

  Place(new GroupFrame(tr("摘要"), this), "groupSummary", 349, 167, 202, 122);
  Place(new QLabel(tr("原始图片", "heading of the source figures"), this), "labelSourceFigures", 393, 174, 35, 8);
  Place(new QLabel(tr("目标图片", "heading of the target figures"), this), "labelTargetFigures", 428, 174, 33, 8);
  RightLabel(this, tr("宽度"), 360, 188, 24, 8);
  RightLabel(this, tr("高度"), 360, 205, 24, 8);
  RightLabel(this, tr("色彩位数:"), 354, 223, 37, 8);
  // In the order the window exchanges them: source width, height, colour
  // bits, then the target's.
  figureEdits_ = {FigureEdit(this, "edit1017SourceWidth", 395, 186), FigureEdit(this, "edit1020SourceHeight", 395, 204),
                  FigureEdit(this, "edit1022SourceBits", 395, 222),  FigureEdit(this, "edit1019TargetWidth", 430, 186),
                  FigureEdit(this, "edit1021TargetHeight", 430, 204), FigureEdit(this, "edit1023TargetBits", 430, 222)};

  RightLabel(this, tr("Jpeg 质量:"), 463, 223, 41, 8);
  qualityEdit_ = Place(new QLineEdit(this), "edit1018Quality", 508, 222, 27, 12);
  qualityEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), qualityEdit_));
  rotateCheck_ = CheckBox(this, tr("旋转"), "check1024Rotate", 469, 176, 32, 11);
  sharpenCheck_ = CheckBox(this, tr("锐化"), "check1036Sharpen", 512, 177, 32, 9, true);
  manualAdjustCheck_ = CheckBox(this, tr("启用手动调整"), "check1034ManualAdjust", 469, 190, 61, 12);
  manualAdjustButton_ = Place(new QPushButton(tr("手动调整"), this), "button1033ManualAdjust", 478, 203, 44, 15);
  manualAdjustButton_->setAutoDefault(false);

  RightLabel(this, tr("调整类型:"), 351, 241, 39, 8);
  resizeCombo_ = Place(new QComboBox(this), "combo1014Resize", 395, 240, 151, 12);
  resizeCombo_->addItems({tr("调整大小至240x160"), tr("调整至240x160并保持横纵比"),
                          tr("调整至240x160,保持横纵比并填充空白"), tr("调整大小至432x288"),
                          tr("调整至432x288并保持横纵比"), tr("调整至432x288,保持横纵比并填充空白")});
  RightLabel(this, tr("取样方式:"), 354, 254, 36, 8);
  samplingCombo_ = Place(new QComboBox(this), "combo1015Sampling", 395, 252, 151, 12);
  samplingCombo_->addItems({tr("双线性"), tr("点阵"), tr("插值")});
  for (QComboBox* combo : {resizeCombo_, samplingCombo_}) combo->setCurrentIndex(-1);

  RightLabel(this, tr("灰度:"), 363, 272, 27, 8);
  gammaEdit_ = Place(new QLineEdit(this), "edit1028Gamma", 395, 269, 20, 12);
  RightLabel(this, tr("亮度:"), 424, 272, 27, 8);
  brightnessEdit_ = Place(new QLineEdit(this), "edit1031Brightness", 455, 269, 20, 12);
  RightLabel(this, tr("对比度:"), 482, 272, 30, 8);
  contrastEdit_ = Place(new QLineEdit(this), "edit1032Contrast", 515, 269, 20, 12);

  statusLine_ = Place(new QLineEdit(this), "edit1025Status", 0, 293, 445, 12);
  statusLine_->setReadOnly(true);
  statusLine_->setFocusPolicy(Qt::NoFocus);
  previewInfoCheck_ = CheckBox(this, tr("允许预览图片信息 "), "check1029PreviewInfo", 456, 295, 85, 8);
}

void CMainDlg::addAboutItem() {
  // Desktops here have no window menu to put it in: the window's context
  // menu holds it, and F1 opens it too.
  auto* about = new QAction(tr("关于 Cartfolio (&A)..."), this);
  about->setObjectName(QStringLiteral("actionAbout"));
  about->setShortcut(QKeySequence(Qt::Key_F1));
  about->setShortcutContext(Qt::WindowShortcut);
  connect(about, &QAction::triggered, this, [this] {
    CAboutDialog dialog(this);
    dialog.exec();
  });
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CMainDlg::addPlayItem() {
  auto* play = new QAction(tr("试玩 ROM (&P)..."), this);
  play->setObjectName(QStringLiteral("actionPlay"));
  play->setShortcut(QKeySequence(Qt::Key_F5));
  play->setShortcutContext(Qt::WindowShortcut);
  connect(play, &QAction::triggered, this, &CMainDlg::PlayRom);
  addAction(play);
}

void CMainDlg::createListView() {
  list_ = Place(new QTreeView(this), "list1006Pictures", 0, 0, 480, 164);
  list_->setModel(&model_);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setTextElideMode(Qt::ElideMiddle);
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
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!busy_) UpdateAddButton();
  });

  connect(&queue_, &ConversionQueue::summaryReady, this, [this](const QString& text) {
    statusText_ = text;
    push();
  });
  connect(&adder_, &PictureAdder::reading, this,
          [this](const std::string& path) { showStatusNow(Text(AddingPictureText(WindowWords(), path))); });
  connect(&adder_, &PictureAdder::probed, this, &CMainDlg::addProbed);
  connect(&adder_, &PictureAdder::finished, this, &CMainDlg::addingFinished);
  connect(&listOpen_, &BackgroundListOpen::progress, this, [this](int done, int total) {
    showStatusNow(tr("读取图片列表 (%1/%2)").arg(done).arg(total));
  });
  connect(&listOpen_, &BackgroundListOpen::finished, this, &CMainDlg::listOpened);
  connect(&build_, &BackgroundBuild::progress, this, [this](const QString& text, int) { showStatusNow(text); });
  connect(&build_, &BackgroundBuild::finished, this, &CMainDlg::buildFinished);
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
  for (size_t i = 0; i < figures_.size(); ++i) setText(figureEdits_[i], QString::number(figures_[i]));
  setIndex(resizeCombo_, panelResizeMode_);
  setIndex(samplingCombo_, panelSamplingMode_);
  setText(qualityEdit_, QString::number(panelQuality_));
  setCheck(rotateCheck_, panelRotate_);
  setText(statusLine_, statusText_);
  statusLine_->setCursorPosition(0);
  setText(gammaEdit_, QString::number(panelGamma_));
  setCheck(previewInfoCheck_, previewInfoEnabled_);
  setCheck(sharpenCheck_, panelSharpen_);
  setCheck(manualAdjustCheck_, panelManualAdjust_);
  setText(brightnessEdit_, QString::number(panelBrightness_));
  setText(contrastEdit_, QString::number(panelContrast_));
}

bool CMainDlg::pull() {
  bool allRead = true;
  const auto readNumber = [&](QLineEdit* edit, unsigned& into) {
    if (const std::optional<unsigned> value = ReadUnsigned(edit->text())) {
      into = *value;
    } else if (allRead) {
      // One message for the first number that cannot be read, like the
      // data exchange that stops at the first failing field.
      allRead = false;
      prompts_.message(this, tr("请输入一个正整数。"), {});
    }
  };
  panelResizeMode_ = resizeCombo_->currentIndex();
  panelSamplingMode_ = samplingCombo_->currentIndex();
  readNumber(qualityEdit_, panelQuality_);
  panelRotate_ = rotateCheck_->isChecked();
  readNumber(gammaEdit_, panelGamma_);
  previewInfoEnabled_ = previewInfoCheck_->isChecked();
  panelSharpen_ = sharpenCheck_->isChecked();
  panelManualAdjust_ = manualAdjustCheck_->isChecked();
  readNumber(brightnessEdit_, panelBrightness_);
  readNumber(contrastEdit_, panelContrast_);
  return allRead;
}

std::optional<size_t> CMainDlg::selectionMark() const {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return static_cast<size_t>(current.row());
}

void CMainDlg::setSelectionMark(size_t row) {
  if (row >= model_.list().size()) return;
  list_->setCurrentIndex(model_.index(static_cast<int>(row), 0));
}

void CMainDlg::setBusy(bool busy) {
  busy_ = busy;
  queue_.setBusy(busy);
}

void CMainDlg::beginLongCommand(LongCommand command) {
  setBusy(true);
  longCommand_ = command;
  QPushButton* button = command == LongCommand::Adding        ? addButton_
                        : command == LongCommand::OpeningList ? openListButton_
                                                              : buildButton_;
  button->setText(tr("停止"));
  setCursor(Qt::BusyCursor);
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

void CMainDlg::setStatus(const QString& text) {
  statusText_ = text;
  push();
}

void CMainDlg::showStatusNow(const QString& text) {
  setStatus(text);
  statusLine_->repaint();
}

QString CMainDlg::readyText() const { return Text(ReadyText(WindowWords(), model_.list().size())); }

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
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
  // Escape stops a long command instead of closing the window under it.
  if (event->key() == Qt::Key_Escape && longCommand_ != LongCommand::None) {
    StopLongCommand();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CMainDlg::reject() {
  if (longCommand_ != LongCommand::None) {
    StopLongCommand();
    return;
  }
  QDialog::reject();
}

void CMainDlg::closeEvent(QCloseEvent* event) {
  // Closing the window stops what runs; a stopped build leaves nothing behind.
  StopLongCommand();
  QDialog::done(QDialog::Rejected);
  event->accept();
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeletePicture();
    return true;
  }
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    listClicked();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace cartfolio::app
