#include "app/options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

#include "app/dialog_units.h"
#include "app/group_frame.h"

namespace cartfolio::app {

namespace {

// Dialog units: each number edit with its arrows, and the arrows' column,
// as wide as they have always been.
constexpr int kNumberWidth = 39;
constexpr int kUpDownWidth = 11;

// The arrow pair beside a number edit. It holds no value of its own: a
// click on an arrow, or the Up or Down key in its edit, asks the dialog to
// step that edit by +1 or -1, and the dialog decides what the edit shows.
class UpDownArrows : public QWidget {
 public:
  UpDownArrows(QLineEdit& buddy, std::function<void(int)> step, QWidget* parent)
      : QWidget(parent), step_(std::move(step)) {
    up_ = MakeArrow(Qt::UpArrow, "up", +1);
    down_ = MakeArrow(Qt::DownArrow, "down", -1);
    buddy.installEventFilter(this);
  }

  // Screen readers name the pair and each arrow by the number they step.
  void nameArrows(const QString& number, const QString& up, const QString& down) {
    setAccessibleName(number);
    up_->setAccessibleName(up);
    down_->setAccessibleName(down);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step_(key == Qt::Key_Up ? +1 : -1);
        return true;
      }
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  QToolButton* MakeArrow(Qt::ArrowType type, const char* name, int direction) {
    auto* arrow = new QToolButton(this);
    arrow->setObjectName(name);
    arrow->setArrowType(type);
    arrow->setAutoRepeat(true);  // held down, it keeps stepping
    arrow->setFocusPolicy(Qt::NoFocus);  // the typing stays in the edit
    QObject::connect(arrow, &QToolButton::clicked, this, [this, direction] { step_(direction); });
    return arrow;
  }

  std::function<void(int)> step_;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

// An unsigned whole number written in ASCII digits, blanks around it
// allowed; nothing when the text is anything else or does not fit.
std::optional<uint32_t> ReadWholeNumber(const QString& text) {
  const QString digits = text.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  bool fits = false;
  const uint value = digits.toUInt(&fits);
  if (!fits) return std::nullopt;
  return static_cast<uint32_t>(value);
}

uint32_t HeldValue(const SettingField& field, const DefaultSettings& values) {
  return static_cast<uint32_t>(field.get(values));
}

QLabel* AddLabel(const QString& text, const QString& name, Qt::Alignment alignment) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setAlignment(alignment);
  return label;
}

// A group holding one drop-down list.
QComboBox* AddDropDown(QGridLayout& layout, int row, const QString& title, const char* groupName, const char* name,
                       const QStringList& items) {
  auto* group = new GroupFrame(title);
  group->setObjectName(groupName);
  auto* combo = new QComboBox;
  combo->setObjectName(name);
  combo->addItems(items);
  auto* inside = new QVBoxLayout(group);
  inside->setContentsMargins(4, 0, 4, 2);
  inside->addWidget(combo);
  layout.addWidget(group, row, 0, 1, 2);
  return combo;
}

QPushButton* AddButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  return button;
}

QCheckBox* AddCheck(const QString& text, const char* name) {
  auto* check = new QCheckBox(text);
  check->setObjectName(name);
  return check;
}

}  // namespace

COptionsDlg::COptionsDlg(const DefaultSettings& settings, QWidget* parent)
    : QDialog(parent), opened_(settings), values_(settings), showMessage_(WarningBoxOver(this)) {
  setWindowTitle(tr("默认 Jpeg 设置"));
  buildControls();
  // As small as its texts allow; it has nothing that would use more room.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  push();
}

const DefaultSettings& COptionsDlg::settings() const { return result() == Accepted ? values_ : opened_; }

void COptionsDlg::buildControls() {
  // The arrangement users know: the two modes across the top; the colour
  // numbers with their hints, and beside them the quality and the buttons;
  // the two switches at the bottom. Created in the order of the keyboard's
  // tab stops.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 4, 8, 8);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  resizeCombo_ = AddDropDown(*grid, 0, tr("对于超过 240 x160 的图片"), "groupResize", "combo1014Resize",
                             {tr("调整大小至240x160"), tr("调整到适合 GBA 屏幕并保持横纵比"),
                              tr("调整到适合 GBA 屏幕,保持横纵比并用空白填充多余部分"), tr("调整大小至432x288"),
                              tr("调整大小至432x288并保持横纵比"),
                              tr("调整大小至432x288,保持横纵比并用空白填充多余部分")});
  samplingCombo_ = AddDropDown(*grid, 1, tr("取样方式:"), "groupSampling", "combo1015Sampling",
                               {tr("双线性取样 (快速, 较好质量,推荐)"), tr("点阵取样 (最高速度, 最低质量)"),
                                tr("插值取样 (最低速度, 最高质量,不适合照片)")});
  // The selection is the value itself; the exchange never reads the combos.
  connect(resizeCombo_, &QComboBox::currentIndexChanged, this,
          [this](int index) { values_.resizeMode = static_cast<ResizeMode>(index); });
  connect(samplingCombo_, &QComboBox::currentIndexChanged, this,
          [this](int index) { values_.samplingMode = static_cast<SamplingMode>(index); });

  auto* colour = new GroupFrame(tr("色彩调整"));
  colour->setObjectName("groupColor");
  auto* colourRows = new QGridLayout(colour);
  colourRows->setContentsMargins(4, 0, 6, 2);
  colourRows->setHorizontalSpacing(6);
  colourRows->setVerticalSpacing(6);
  const std::array<QString, 3> hints = {tr("   0: 模拟器"), tr(" 4-8: GBA SP "), tr("  8-12: GBA")};
  // Where each hint line starts, so that their colons stand nearly under
  // one another.
  const std::array<int, 3> hintIndent = {DluToPixels(9), DluToPixels(8), 0};
  struct ColorRow {
    const SettingField* field;
    QString label, name;
    const char *role, *editName, *arrowsName;
    size_t readOrder;
  };
  const ColorRow rows[] = {
      {&kGammaField, tr("灰度:"), tr("灰度"), "Gamma", "edit1018Gamma", "upDown1020", 1},
      {&kBrightnessField, tr("亮度:"), tr("亮度"), "Brightness", "edit1021Brightness", "upDown1022", 2},
      {&kContrastField, tr("对比度:"), tr("对比度"), "Contrast", "edit1023Contrast", "upDown1025", 3},
  };
  int rowIndex = 0;
  for (const ColorRow& row : rows) {
    const QString role = QString::fromLatin1(row.role);
    colourRows->addWidget(AddLabel(row.label, "label" + role, Qt::AlignRight | Qt::AlignVCenter), rowIndex, 0);
    QLineEdit* edit = nullptr;
    colourRows->addLayout(addNumberEdit(*row.field, row.name, row.editName, row.arrowsName, edit), rowIndex, 1);
    numbers_[row.readOrder] = {row.field, row.name, edit};
    // The three lines of a hint close together, beside the number.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (size_t k = 0; k < 3; ++k) {
      auto* line = new QHBoxLayout;
      line->addSpacing(hintIndent[k]);
      line->addWidget(AddLabel(hints[k], QStringLiteral("hint%1%2").arg(role).arg(k), Qt::AlignLeft | Qt::AlignVCenter));
      lines->addLayout(line);
    }
    colourRows->addLayout(lines, rowIndex, 2);
    ++rowIndex;
  }
  grid->addWidget(colour, 2, 0);

  auto* quality = new GroupFrame(tr("Jpeg 质量"));
  quality->setObjectName("groupQuality");
  auto* qualityRow = new QHBoxLayout(quality);
  qualityRow->setContentsMargins(4, 0, 4, 2);
  QLineEdit* qualityEdit = nullptr;
  qualityRow->addLayout(addNumberEdit(kQualityField, tr("Jpeg 质量"), "edit1017Quality", "upDown1016", qualityEdit));
  qualityRow->addStretch(1);
  numbers_[0] = {&kQualityField, tr("Jpeg 质量"), qualityEdit};
  QPushButton* defaults = AddButton(tr("默认设置"), "button1001Defaults");
  connect(defaults, &QPushButton::clicked, this, &COptionsDlg::restoreStartValues);
  auto* side = new QVBoxLayout;
  side->setSpacing(4);
  side->addWidget(quality);
  side->addStretch(1);
  side->addWidget(defaults);
  grid->addLayout(side, 2, 1);

  sharpenCheck_ = AddCheck(tr("锐化 (注意: 锐化会增加图片大小)"), "check1024Sharpen");
  rotateCheck_ = AddCheck(tr("高度大于宽度时旋转图片"), "check1019Rotate");
  auto* switches = new QVBoxLayout;
  switches->setSpacing(2);
  switches->addWidget(sharpenCheck_);
  switches->addWidget(rotateCheck_);
  grid->addLayout(switches, 3, 0, Qt::AlignBottom);
  QPushButton* ok = AddButton(tr("确定"), "button1Ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &COptionsDlg::takeIfValid);
  QPushButton* cancel = AddButton(tr("取消"), "button2Cancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* answers = new QVBoxLayout;
  answers->setSpacing(4);
  answers->addWidget(ok);
  answers->addWidget(cancel);
  grid->addLayout(answers, 3, 1, Qt::AlignBottom);
  // The buttons are as wide as one another.
  const int width = std::max({defaults->sizeHint().width(), ok->sizeHint().width(), cancel->sizeHint().width(),
                              DluToPixels(60)});
  for (QPushButton* button : {defaults, ok, cancel}) button->setMinimumWidth(width);
}

QLayout* COptionsDlg::addNumberEdit(const SettingField& field, const QString& name, const char* editName,
                                    const char* arrowsName, QLineEdit*& edit) {
  edit = new QLineEdit(this);
  edit->setObjectName(editName);
  edit->setAccessibleName(name);
  edit->setFixedWidth(DluToPixels(kNumberWidth - kUpDownWidth));
  auto* arrows = new UpDownArrows(
      *edit, [this, &field, name, edit](int direction) { step({&field, name, edit}, direction); }, this);
  arrows->setObjectName(arrowsName);
  arrows->nameArrows(name, tr("%1 加一").arg(name), tr("%1 减一").arg(name));
  arrows->setFixedWidth(DluToPixels(kUpDownWidth));
  // The arrows take the edit's right end, as tall as the edit.
  auto* pair = new QHBoxLayout;
  pair->setSpacing(0);
  pair->addWidget(edit);
  pair->addWidget(arrows);
  arrows->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  pair->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return pair;
}

void COptionsDlg::push() {
  for (const NumberEdit& number : numbers_) {
    const QSignalBlocker quiet(number.edit);
    number.edit->setText(QString::number(HeldValue(*number.field, values_)));
  }
  const QSignalBlocker quietResize(resizeCombo_), quietSampling(samplingCombo_);
  const QSignalBlocker quietRotate(rotateCheck_), quietSharpen(sharpenCheck_);
  // A mode outside the lists (a hand-edited list file) selects nothing and
  // stays as it is until the user picks one.
  resizeCombo_->setCurrentIndex(static_cast<int>(values_.resizeMode));
  samplingCombo_->setCurrentIndex(static_cast<int>(values_.samplingMode));
  rotateCheck_->setChecked(values_.rotate != 0);
  sharpenCheck_->setChecked(values_.sharpen != 0);
}

bool COptionsDlg::pull() {
  const NumberEdit* refused = nullptr;
  for (const NumberEdit& number : numbers_) {
    const std::optional<uint32_t> typed = ReadWholeNumber(number.edit->text());
    const auto min = static_cast<uint32_t>(number.field->min), max = static_cast<uint32_t>(number.field->max);
    if (typed && *typed >= min && *typed <= max) {
      number.field->set(values_, static_cast<int32_t>(*typed));
    } else if (refused == nullptr) {
      refused = &number;
    }
  }
  values_.rotate = rotateCheck_->isChecked() ? 1 : 0;
  values_.sharpen = sharpenCheck_->isChecked() ? 1 : 0;
  if (refused == nullptr) return true;

  report(tr("请在“%1”中输入 %2 到 %3 之间的整数。")
             .arg(refused->name)
             .arg(refused->field->min)
             .arg(refused->field->max));
  refused->edit->setFocus();
  refused->edit->selectAll();
  return false;
}

void COptionsDlg::report(const QString& text) {
  // A held arrow steps on its timer. The message box takes the mouse, so
  // the release would never reach the arrow: the hold ends here, or the
  // steps would go on under the box and after it.
  for (QToolButton* arrow : findChildren<QToolButton*>()) arrow->setDown(false);
  showMessage_(text);
}

void COptionsDlg::step(const NumberEdit& number, int direction) {
  // All values are read first; a refused one is reported and the step
  // still happens, from the value held before.
  pull();
  uint32_t value = HeldValue(*number.field, values_);
  // Unsigned on purpose: below 0 wraps far past the top, so the down arrow
  // at 0 lands on the top value instead of stopping.
  auto change = static_cast<uint32_t>(direction);
  const auto min = static_cast<uint32_t>(number.field->min), max = static_cast<uint32_t>(number.field->max);
  if (value + change > max) {
    change = 0;
    value = max;
  }
  if (value + change < min) {
    change = 0;
    value = min;
  }
  number.field->set(values_, static_cast<int32_t>(value + change));
  push();
}

void COptionsDlg::restoreStartValues() {
  values_ = DefaultSettings{};
  push();
}

void COptionsDlg::takeIfValid() {
  if (pull()) accept();
}

}  // namespace cartfolio::app
