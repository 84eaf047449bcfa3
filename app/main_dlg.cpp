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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "cartfolio_version.h"
#include "app/dialog_units.h"
#include "app/figure_label.h"
#include "app/group_frame.h"
#include "app/icons/app_icons.h"
#include "app/number_field.h"
#include "app/picture_list_view.h"
#include "app/pixel_preview.h"
#include "app/source_preview_view.h"
#include "app/window_settings.h"
#include "app/window_words.h"
#include "front/list_columns.h"
#include "front/status_texts.h"

namespace cartfolio::app {

namespace {

// The window's size when nothing is remembered: 553x307 dialog units, the
// size the program's window has always opened at, with the menu bar above.
constexpr int kDefaultWidthUnits = 553;
constexpr int kDefaultHeightUnits = 307;

// Gaps between the window's parts, in pixels.
constexpr int kGap = 2;

// The previews grow up to this many times the console's screen.
constexpr int kMaxPreviewScale = 4;

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* RightLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A figure of the summary: a number shown, not typed; no Tab stop.
FigureLabel* Figure(const char* name, const QString& accessibleName) {
  auto* figure = Named(new FigureLabel(accessibleName), name);
  figure->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Five digits in place, so that the columns stay put as figures change.
  figure->setMinimumWidth(figure->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
  return figure;
}

// A number field of the panel, named for the accessibility tools, as wide
// as its largest number.
QSpinBox* PanelNumber(const char* name, const QString& accessibleName, int minimum, int maximum) {
  auto* field = Named(new NumberField(minimum, maximum, nullptr), name);
  field->setAccessibleName(accessibleName);
  return field;
}

// A preview in its group: a thin black line around the picture's box.
GroupFrame* PreviewGroup(const QString& title, const char* name, const QString& frameName, QWidget* preview) {
  auto* group = Named(new GroupFrame(title, nullptr, 0), name);
  auto* frame = new QFrame;
  frame->setAccessibleName(frameName);
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  // The line is black; the label inside keeps the window's text colour.
  QPalette black = frame->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  frame->setPalette(black);
  auto* inFrame = new QVBoxLayout(frame);
  inFrame->setContentsMargins(0, 0, 0, 0);
  inFrame->addWidget(preview);
  auto* inGroup = new QVBoxLayout(group);
  inGroup->setContentsMargins(0, 0, 0, 0);
  inGroup->addWidget(frame, 0, Qt::AlignHCenter | Qt::AlignTop);
  inGroup->addStretch(1);
  // No wider than its preview needs; as narrow as the smallest preview.
  group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  return group;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Room either side of a column's text.
int ColumnPadding(const QTreeView& list) {
  return 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) +
         list.fontMetrics().horizontalAdvance(QStringLiteral("  "));
}

// The file name column's width for `path` and its thumbnail.
int PathWidth(const QTreeView& list, const QString& path) {
  return PictureListView::kThumbnail.width() + ColumnPadding(list) + list.fontMetrics().horizontalAdvance(path);
}

// The least the file name column gets: a camera's file name; a longer path
// is shortened in the middle.
int LeastPathWidth(const QTreeView& list) { return PathWidth(list, QStringLiteral("IMG_0001.jpg")); }

}  // namespace

CMainDlg::CMainDlg(QWidget* parent)
    : QMainWindow(parent),
      prompts_(dialogPrompts()),
      model_(WindowWords()),
      queue_(model_, WindowWords()),
      build_(WindowWords()),
      statusText_(Text(ReadyText(WindowWords(), 0))) {
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  auto* face = new QWidget(this);
  face->setObjectName(QStringLiteral("windowFace"));
  face->setAccessibleName(QStringLiteral("Cartfolio"));
  setCentralWidget(face);
  createControls(face);
  // The previews follow the room the window has.
  face->installEventFilter(this);
  createMenus();
  // That first size, unless the texts need more; a place remembered from
  // an earlier run replaces it.
  resize(QSize(DluToPixels(kDefaultWidthUnits), DluToPixels(kDefaultHeightUnits) + menuBar()->sizeHint().height())
             .expandedTo(minimumSizeHint()));
  // Its parts in their places already before the window is first shown,
  // so that what asks for their places then gets the real ones.
  layout()->activate();
  face->layout()->activate();
  // Wider when the columns need it (a large desktop font), as far as the
  // screen allows.
  const int lacking = sizeColumns();
  const QScreen* shownOn = screen();
  const int room = shownOn != nullptr ? shownOn->availableGeometry().width() - width() : 0;
  if (lacking > 0 && room > 0) {
    resize(width() + std::min(lacking, room), height());
    layout()->activate();
    face->layout()->activate();
    sizeColumns();
  }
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
  // The arrangement users know: the list with the column of buttons at its
  // right on top, the previews and the summary below, the status line at
  // the bottom. The list takes the room the window grows by.
  auto* window = new QVBoxLayout(face);
  window->setContentsMargins(kGap, kGap, kGap, kGap);
  window->setSpacing(kGap);
  auto* top = new QHBoxLayout;
  top->setSpacing(kGap + 2);
  createListView(face);
  top->addWidget(list_, 1);
  top->addLayout(createButtons());
  window->addLayout(top, 1);
  window->addLayout(createPanel());

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(kGap * 2);
  statusLine_ = Named(new QLineEdit, "edit1025Status");
  statusLine_->setReadOnly(true);
  statusLine_->setFocusPolicy(Qt::NoFocus);
  statusLine_->setAccessibleName(tr("状态"));
  bottom->addWidget(statusLine_, 1);
  previewInfoCheck_ = Named(new QCheckBox(tr("允许预览图片信息 ")), "check1029PreviewInfo");
  bottom->addWidget(previewInfoCheck_);
  window->addLayout(bottom);

  // Enter never presses a button the focus is not on.
  for (QPushButton* button : face->findChildren<QPushButton*>()) button->setAutoDefault(false);

  // Tab goes through the controls in the order users know (down the
  // buttons, then the panel), whatever order the layouts took them in.
  QWidget* const order[] = {list_, addButton_, deleteButton_, clearButton_, jpegOptionsButton_,
                            romOptionsButton_, upButton_, downButton_, openListButton_, saveListButton_,
                            buildButton_, sourcePreview_, qualityField_, rotateCheck_, sharpenCheck_,
                            manualAdjustCheck_, manualAdjustButton_, resizeCombo_, samplingCombo_,
                            gammaField_, brightnessField_, contrastField_, previewInfoCheck_};
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget::setTabOrder(order[i], order[i + 1]);
  }
}

QLayout* CMainDlg::createButtons() {
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  const auto add = [column](QPushButton* button) {
    // As low as their text allows, so that the column fits a small window.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumHeight(button->fontMetrics().height() + 6);
    column->addWidget(button);
    return button;
  };
  addButton_ = add(Named(new QPushButton(Text(WindowWords().addButton)), "button1001Add"));
  deleteButton_ = add(Named(new QPushButton(tr("删除图片")), "button1002Delete"));
  clearButton_ = add(Named(new QPushButton(tr("清空列表")), "button1003Clear"));
  jpegOptionsButton_ = add(Named(new QPushButton(tr("Jpeg 选项...")), "button1004JpegOptions"));
  romOptionsButton_ = add(Named(new QPushButton(tr("Rom 选项...")), "button1030RomOptions"));
  // The arrows stand in for the texts "Up" and "Down", which stay as the
  // buttons' accessible names.
  upButton_ = Named(new QPushButton, "button1026Up");
  upButton_->setIcon(UpIcon());
  upButton_->setAccessibleName(tr("Up"));
  upButton_->setToolTip(tr("Up"));
  downButton_ = Named(new QPushButton, "button1027Down");
  downButton_->setIcon(DownIcon());
  downButton_->setAccessibleName(tr("Down"));
  downButton_->setToolTip(tr("Down"));
  for (QPushButton* arrow : {upButton_, downButton_}) {
    arrow->setIconSize(QSize(16, 12));
    arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    arrow->setMinimumHeight(18);
    arrow->setFixedWidth(DluToPixels(25));
    column->addWidget(arrow, 0, Qt::AlignLeft);
  }
  openListButton_ = add(Named(new QPushButton(tr("打开图片列表")), "button1012OpenList"));
  saveListButton_ = add(Named(new QPushButton(tr("保存图片列表")), "button1013SaveList"));
  buildButton_ = add(Named(new QPushButton(tr("创建GBA rom..")), "button1008Build"));
  column->addStretch(1);
  // The column is as wide as its widest text, "停止" included, with room
  // either side of it.
  int width = DluToPixels(58);
  for (QPushButton* button : {addButton_, deleteButton_, clearButton_, jpegOptionsButton_, romOptionsButton_,
                              openListButton_, saveListButton_, buildButton_}) {
    const QFontMetrics metrics = button->fontMetrics();
    for (const QString& text : {button->text(), tr("停止"), Text(WindowWords().insertButton)}) {
      width = std::max(width, button->sizeHint().width() - metrics.horizontalAdvance(button->text()) +
                                  metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth());
    }
  }
  for (QPushButton* button : {addButton_, deleteButton_, clearButton_, jpegOptionsButton_, romOptionsButton_,
                              openListButton_, saveListButton_, buildButton_}) {
    button->setMinimumWidth(width);
  }
  return column;
}

QLayout* CMainDlg::createPanel() {
  auto* row = new QHBoxLayout;
  row->setSpacing(kGap);
  sourcePreview_ = Named(new SourcePreviewView, "preview1010Source");
  sourcePreview_->setAccessibleName(tr("原始图片预览"));
  sourceGroup_ = PreviewGroup(tr("原始图片"), "groupSource", tr("原始图片边框"), sourcePreview_);
  row->addWidget(sourceGroup_);
  targetPreview_ = Named(new PixelPreview, "preview1011Target");
  targetPreview_->setAccessibleName(tr("目标图片预览"));
  targetPreview_->setWordWrap(true);
  targetGroup_ = PreviewGroup(tr("目标图片"), "groupTarget", tr("目标图片边框"), targetPreview_);
  row->addWidget(targetGroup_);
  summaryGroup_ = Named(new GroupFrame(tr("摘要"), nullptr, 1), "groupSummary");
  row->addWidget(summaryGroup_, 1);

  // Labels and figures in columns: the source's and the target's figures
  // under their headings; the switches, the manual adjust and the quality
  // beside them; the modes and the colour numbers across the whole box.
  auto* grid = new QGridLayout(summaryGroup_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  grid->addWidget(Named(new QLabel(tr("原始图片", "heading of the source figures")), "labelSourceFigures"), 0, 1);
  grid->addWidget(Named(new QLabel(tr("目标图片", "heading of the target figures")), "labelTargetFigures"), 0, 2);
  // In the order the window exchanges them: source width, height, colour
  // bits, then the target's.
  figureLabels_ = {Figure("edit1017SourceWidth", tr("原始图片宽度")),
                   Figure("edit1020SourceHeight", tr("原始图片高度")),
                   Figure("edit1022SourceBits", tr("原始图片色彩位数")),
                   Figure("edit1019TargetWidth", tr("目标图片宽度")),
                   Figure("edit1021TargetHeight", tr("目标图片高度")),
                   Figure("edit1023TargetBits", tr("目标图片色彩位数"))};
  const QString rowNames[] = {tr("宽度"), tr("高度"), tr("色彩位数:")};
  for (int i = 0; i < 3; ++i) {
    QLabel* label = RightLabel(rowNames[i]);
    // Each row's label tells the accessibility tools what the source figure is.
    label->setBuddy(figureLabels_[static_cast<size_t>(i)]);
    grid->addWidget(label, i + 1, 0);
    grid->addWidget(figureLabels_[static_cast<size_t>(i)], i + 1, 1);
    grid->addWidget(figureLabels_[static_cast<size_t>(i) + 3], i + 1, 2);
  }

  rotateCheck_ = Named(new QCheckBox(tr("旋转")), "check1024Rotate");
  sharpenCheck_ = Named(new QCheckBox(tr("锐化")), "check1036Sharpen");
  auto* switches = new QHBoxLayout;
  switches->setSpacing(6);
  switches->addWidget(rotateCheck_);
  switches->addWidget(sharpenCheck_);
  switches->addStretch(1);
  grid->addLayout(switches, 0, 3, 1, 2);
  manualAdjustCheck_ = Named(new QCheckBox(tr("启用手动调整")), "check1034ManualAdjust");
  grid->addWidget(manualAdjustCheck_, 1, 3, 1, 2);
  manualAdjustButton_ = Named(new QPushButton(tr("手动调整")), "button1033ManualAdjust");
  manualAdjustButton_->setAutoDefault(false);
  // Under its switch's text.
  auto* underSwitch = new QHBoxLayout;
  underSwitch->addSpacing(manualAdjustCheck_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr,
                                                                   manualAdjustCheck_));
  underSwitch->addWidget(manualAdjustButton_);
  underSwitch->addStretch(1);
  grid->addLayout(underSwitch, 2, 3, 1, 2);
  QLabel* qualityLabel = RightLabel(tr("Jpeg 质量:"));
  qualityField_ = PanelNumber("edit1018Quality", tr("Jpeg 质量"), kMinQuality, kMaxQuality);
  qualityLabel->setBuddy(qualityField_);
  grid->addWidget(qualityLabel, 3, 3);
  grid->addWidget(qualityField_, 3, 4, Qt::AlignLeft);

  QLabel* resizeLabel = RightLabel(tr("调整类型:"));
  resizeCombo_ = Named(new QComboBox, "combo1014Resize");
  resizeLabel->setBuddy(resizeCombo_);
  resizeCombo_->setAccessibleName(tr("调整类型"));
  resizeCombo_->addItems({tr("调整大小至240x160"), tr("调整至240x160并保持横纵比"),
                          tr("调整至240x160,保持横纵比并填充空白"), tr("调整大小至432x288"),
                          tr("调整至432x288并保持横纵比"), tr("调整至432x288,保持横纵比并填充空白")});
  QLabel* samplingLabel = RightLabel(tr("取样方式:"));
  samplingCombo_ = Named(new QComboBox, "combo1015Sampling");
  samplingLabel->setBuddy(samplingCombo_);
  samplingCombo_->setAccessibleName(tr("取样方式"));
  samplingCombo_->addItems({tr("双线性"), tr("点阵"), tr("插值")});
  for (QComboBox* combo : {resizeCombo_, samplingCombo_}) combo->setCurrentIndex(-1);
  grid->addWidget(resizeLabel, 4, 0);
  grid->addWidget(resizeCombo_, 4, 1, 1, 4);
  grid->addWidget(samplingLabel, 5, 0);
  grid->addWidget(samplingCombo_, 5, 1, 1, 4);

  QLabel* gammaLabel = RightLabel(tr("灰度:"));
  gammaField_ = PanelNumber("edit1028Gamma", tr("灰度"), 0, kMaxColorValue);
  gammaLabel->setBuddy(gammaField_);
  QLabel* brightnessLabel = RightLabel(tr("亮度:"));
  brightnessField_ = PanelNumber("edit1031Brightness", tr("亮度"), 0, kMaxColorValue);
  brightnessLabel->setBuddy(brightnessField_);
  QLabel* contrastLabel = RightLabel(tr("对比度:"));
  contrastField_ = PanelNumber("edit1032Contrast", tr("对比度"), 0, kMaxColorValue);
  contrastLabel->setBuddy(contrastField_);
  grid->addWidget(gammaLabel, 6, 0);
  grid->addWidget(gammaField_, 6, 1, Qt::AlignLeft);
  auto* colours = new QHBoxLayout;
  colours->setSpacing(kGap);
  colours->addStretch(1);
  colours->addWidget(brightnessLabel);
  colours->addWidget(brightnessField_);
  colours->addStretch(1);
  colours->addWidget(contrastLabel);
  colours->addWidget(contrastField_);
  grid->addLayout(colours, 6, 2, 1, 3);
  // The two columns of figures apart, each heading over its own numbers.
  grid->setColumnMinimumWidth(1, grid->itemAtPosition(0, 1)->sizeHint().width() + 4);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(7, 1);
  return row;
}

void CMainDlg::createListView(QWidget* face) {
  list_ = Named(new PictureListView(face), "list1006Pictures");
  list_->setAccessibleName(tr("图片列表"));
  list_->setModel(&model_);
  list_->setEmptyText(tr("将图片拖放到这里, 或使用“%1”").arg(Text(WindowWords().addButton)));
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setTextElideMode(Qt::ElideMiddle);
  list_->setIconSize(ListThumbnails::shownSize());
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsMovable(false);
  // A few rows at least, however small the window.
  list_->setMinimumHeight(DluToPixels(40));
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
}

void CMainDlg::fitPreviews() {
  // Worked out from the parts' places now: how much wider the summary is
  // than it must be, and how much the list would lose to taller previews.
  // The previews grow while both fit and the list keeps at least half the
  // window's height; the list takes the rest.
  const int now = targetPreview_->scale();
  const QSize screen = PixelPreview::kScreen;
  const int spareWidth = summaryGroup_->width() - summaryGroup_->minimumSizeHint().width();
  const int rowNow = sourceGroup_->height();
  const int previewHeightNow = sourceGroup_->sizeHint().height();
  const int summaryHeight = summaryGroup_->sizeHint().height();
  const int leastListHeight = centralWidget()->height() / 2;
  int fitting = 1;
  for (int scale = 2; scale <= kMaxPreviewScale; ++scale) {
    const int wider = 2 * screen.width() * (scale - now);
    const int row = std::max(summaryHeight, previewHeightNow + screen.height() * (scale - now));
    if (wider > spareWidth || list_->height() + rowNow - row < leastListHeight) break;
    fitting = scale;
  }
  if (fitting == now) return;
  sourcePreview_->setScale(fitting);
  targetPreview_->setScale(fitting);
}

int CMainDlg::sizeColumns() {
  // Each column as wide as the widest text it shows (a 4000x3000 photo, a
  // nine-digit file size), the path's with room for a thumbnail and the
  // rest of the list's width.
  const QFontMetrics metrics = list_->fontMetrics();
  const int padding = ColumnPadding(*list_);
  int others = 0;
  for (int c = 0; c < kColumnCount; ++c) {
    if (c == static_cast<int>(Column::Path)) continue;
    int width = list_->header()->sectionSizeHint(c);
    for (const QString& text : model_.textsToHold(c)) width = std::max(width, metrics.horizontalAdvance(text) + padding);
    list_->header()->resizeSection(c, width);
    others += width;
  }
  columnsWidth_ = list_->contentsRect().width();
  list_->header()->resizeSection(static_cast<int>(Column::Path),
                                 std::max(LeastPathWidth(*list_), columnsWidth_ - others));
  return PathWidth(*list_, QStringLiteral("/home/user/Pictures/IMG_0001.jpg")) - (columnsWidth_ - others);
}

void CMainDlg::followListWidth() {
  // The file name column takes what the list gains or loses in width (a
  // larger or smaller window, a scroll bar coming with more rows) while the
  // columns reach the list's right edge, give or take a scroll bar's
  // width; columns the user left narrower than the list stay as they are.
  // Columns as the user left them are measured against the list as it is
  // first shown.
  QHeaderView* header = list_->header();
  const int width = list_->viewport()->width();
  const int before = columnsWidth_ >= 0 ? columnsWidth_ : width;
  columnsWidth_ = width;
  const int slack = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
  if (header->length() < before - slack) return;
  const int path = static_cast<int>(Column::Path);
  const int others = header->length() - header->sectionSize(path);
  header->resizeSection(path, std::max(LeastPathWidth(*list_), width - others));
}

void CMainDlg::connectControls() {
  connect(addButton_, &QPushButton::clicked, this, [this] {
    longCommand_ == LongCommand::Adding ? stopLongCommand() : AddPictures();
  });
  connect(deleteButton_, &QPushButton::clicked, this, &CMainDlg::DeletePicture);
  connect(clearButton_, &QPushButton::clicked, this, &CMainDlg::ClearList);
  connect(jpegOptionsButton_, &QPushButton::clicked, this, &CMainDlg::EditDefaultSettings);
  connect(romOptionsButton_, &QPushButton::clicked, this, &CMainDlg::EditRomOptions);
  connect(upButton_, &QPushButton::clicked, this, &CMainDlg::MoveUp);
  connect(downButton_, &QPushButton::clicked, this, &CMainDlg::MoveDown);
  connect(openListButton_, &QPushButton::clicked, this, [this] {
    longCommand_ == LongCommand::OpeningList ? stopLongCommand() : LoadPictureList();
  });
  connect(saveListButton_, &QPushButton::clicked, this, &CMainDlg::SavePictureList);
  connect(buildButton_, &QPushButton::clicked, this, [this] {
    longCommand_ == LongCommand::Building ? stopLongCommand() : BuildRom();
  });
  connect(previewInfoCheck_, &QCheckBox::toggled, this, [this] {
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

  connect(&queue_, &ConversionQueue::summaryReady, this, [this](const QString& summary) {
    const QString report = report_;
    setStatus(report.isEmpty() ? summary : report + QStringLiteral("  ") + summary);
    report_ = report;
  });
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
    case Command::Sort: return idle && list.size() > 1 && !readingDates_;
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
  set(Command::Sort, {sortByNameAction_, sortByDateAction_});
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
    // A field being typed in that holds the value already keeps its text:
    // on its way to 30 the quality field reads "3", below its range, and a
    // preview or a status text landing meanwhile must not put the held
    // number back under the user's typing.
    if (field->hasFocus() && field->value() == static_cast<int>(value)) return;
    field->setValue(static_cast<int>(value));
  };
  for (size_t i = 0; i < figures_.size(); ++i) {
    figureLabels_[i]->setFigure(figuresShown_ || (i < 2 && shown) ? QString::number(figures_[i]) : QString());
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

void CMainDlg::stopLongCommand() {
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
  report_.clear();
  statusText_ = text;
  push();
  emit statusShown(text);
}

void CMainDlg::setReport(const QString& text) {
  setStatus(text);
  report_ = text;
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

void CMainDlg::undo() {
  if (!canRun(Command::Undo)) return;
  const QString what = undoStack_.undoText();
  undoStack_.undo();
  setReport(tr("已撤销: %1").arg(what));
}

void CMainDlg::redo() {
  if (!canRun(Command::Redo)) return;
  const QString what = undoStack_.redoText();
  undoStack_.redo();
  setReport(tr("已重做: %1").arg(what));
}

void CMainDlg::rememberedStateBack() {
  QSettings settings;
  settings.remove(QString::fromLatin1(kFixedWindowColumnsKey));
  restoreGeometry(settings.value(QString::fromLatin1(kWindowGeometryKey)).toByteArray());
  const QByteArray columns = settings.value(QString::fromLatin1(kListColumnsKey)).toByteArray();
  if (!columns.isEmpty() && list_->header()->restoreState(columns)) columnsWidth_ = -1;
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
    stopLongCommand();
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
  stopLongCommand();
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
  // The face's parts are in their new places by the time it hears of its
  // new size.
  if (watched == centralWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    fitPreviews();
  }
  // The Delete key reaches the list as a shortcut when it has the focus;
  // a key sent to the list itself is taken the same way.
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == deleteAction_->shortcut()) {
    DeletePicture();
    return true;
  }
  if (watched == list_->viewport() && event->type() == QEvent::Resize) followListWidth();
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
