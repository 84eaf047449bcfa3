#include "app/options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <functional>
#include <optional>

#include "app/dialog_units.h"
#include "app/group_frame.h"

namespace cartfolio::app {

namespace {

// Dialog units: each number edit with its arrows, and the arrows' column.
constexpr int kNumberWidth = 39, kNumberHeight = 13;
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

QLabel* AddLabel(QWidget& parent, const QString& text, const QString& name, int x, int y, int width, int height,
                 Qt::Alignment alignment) {
  auto* label = new QLabel(text, &parent);
  label->setObjectName(name);
  label->setAlignment(alignment);
  PlaceAt(*label, x, y, width, height);
  return label;
}

GroupFrame* AddGroup(QWidget& parent, const QString& title, const char* name, int x, int y, int width, int height) {
  auto* group = new GroupFrame(title, &parent);
  group->setObjectName(name);
  PlaceAt(*group, x, y, width, height);
  return group;
}

// A drop-down list as tall as its font needs; the template's height is
// the length of the list that drops down.
QComboBox* AddDropDown(QWidget& parent, const char* name, const QStringList& items, int x, int y, int width) {
  auto* combo = new QComboBox(&parent);
  combo->setObjectName(name);
  combo->addItems(items);
  const QRect place = DluRect(x, y, width, 1);
  combo->setGeometry(place.x(), place.y(), place.width(), combo->sizeHint().height());
  return combo;
}

QPushButton* AddButton(QWidget& parent, const QString& text, const char* name, int x, int y, int width,
                       int height) {
  auto* button = new QPushButton(text, &parent);
  button->setObjectName(name);
  PlaceAt(*button, x, y, width, height);
  return button;
}

QCheckBox* AddCheck(QWidget& parent, const QString& text, const char* name, int x, int y, int width, int height) {
  auto* check = new QCheckBox(text, &parent);
  check->setObjectName(name);
  PlaceAt(*check, x, y, width, height);
  return check;
}

}  // namespace

COptionsDlg::COptionsDlg(const DefaultSettings& settings, QWidget* parent)
    : QDialog(parent), opened_(settings), values_(settings), showMessage_(WarningBoxOver(this)) {
  setWindowTitle(tr("默认 Jpeg 设置"));
  setFixedSize(DluSize(242, 183));
  buildControls();
  push();
}

const DefaultSettings& COptionsDlg::settings() const { return result() == Accepted ? values_ : opened_; }

void COptionsDlg::buildControls() {
  // Created in the order of the keyboard's tab stops.
  QWidget& self = *this;
  AddGroup(self, tr("对于超过 240 x160 的图片"), "groupResize", 6, 0, 228, 30);
  resizeCombo_ = AddDropDown(self, "combo1014Resize",
                             {tr("调整大小至240x160"), tr("调整到适合 GBA 屏幕并保持横纵比"),
                              tr("调整到适合 GBA 屏幕,保持横纵比并用空白填充多余部分"), tr("调整大小至432x288"),
                              tr("调整大小至432x288并保持横纵比"),
                              tr("调整大小至432x288,保持横纵比并用空白填充多余部分")},
                             12, 12, 216);
  AddGroup(self, tr("取样方式:"), "groupSampling", 6, 30, 228, 30);
  samplingCombo_ = AddDropDown(self, "combo1015Sampling",
                               {tr("双线性取样 (快速, 较好质量,推荐)"), tr("点阵取样 (最高速度, 最低质量)"),
                                tr("插值取样 (最低速度, 最高质量,不适合照片)")},
                               11, 41, 216);
  // The selection is the value itself; the exchange never reads the combos.
  connect(resizeCombo_, &QComboBox::currentIndexChanged, this,
          [this](int index) { values_.resizeMode = static_cast<ResizeMode>(index); });
  connect(samplingCombo_, &QComboBox::currentIndexChanged, this,
          [this](int index) { values_.samplingMode = static_cast<SamplingMode>(index); });

  AddGroup(self, tr("色彩调整"), "groupColor", 6, 61, 168, 90);
  const std::array<QString, 3> hints = {tr("   0: 模拟器"), tr(" 4-8: GBA SP "), tr("  8-12: GBA")};
  const std::array<int, 3> hintLeft = {104, 103, 95};
  struct ColorRow {
    const SettingField* field;
    QString label, name;
    const char *role, *editName, *arrowsName;
    int labelX, labelY, editY;
    std::array<int, 3> hintY;
    size_t readOrder;
  };
  const ColorRow rows[] = {
      {&kGammaField, tr("灰度:"), tr("灰度"), "Gamma", "edit1018Gamma", "upDown1020", 12, 81, 84, {73, 80, 88}, 1},
      {&kBrightnessField, tr("亮度:"), tr("亮度"), "Brightness", "edit1021Brightness", "upDown1022", 11, 105, 102,
       {99, 107, 114}, 2},
      {&kContrastField, tr("对比度:"), tr("对比度"), "Contrast", "edit1023Contrast", "upDown1025", 12, 130, 129,
       {124, 131, 138}, 3},
  };
  for (const ColorRow& row : rows) {
    const QString role = QString::fromLatin1(row.role);
    AddLabel(self, row.label, "label" + role, row.labelX, row.labelY, 36, 12, Qt::AlignRight | Qt::AlignTop);
    QLineEdit* edit = addNumberEdit(*row.field, row.name, row.editName, row.arrowsName, 48, row.editY);
    numbers_[row.readOrder] = {row.field, row.name, edit};
    // The hint lines are closer than a line of the font is tall. Each label
    // reaches a unit below the next one's top and centres its line, so
    // that no glyph is cut; the glyphs themselves do not meet.
    for (size_t k = 0; k < 3; ++k) {
      AddLabel(self, hints[k], QStringLiteral("hint%1%2").arg(role).arg(k), hintLeft[k], row.hintY[k], 68, 9,
               Qt::AlignLeft | Qt::AlignVCenter);
    }
  }

  AddGroup(self, tr("Jpeg 质量"), "groupQuality", 179, 61, 54, 30);
  numbers_[0] = {&kQualityField, tr("Jpeg 质量"),
                 addNumberEdit(kQualityField, tr("Jpeg 质量"), "edit1017Quality", "upDown1016", 185, 73)};

  QPushButton* defaults = AddButton(self, tr("默认设置"), "button1001Defaults", 177, 123, 60, 16);
  connect(defaults, &QPushButton::clicked, this, &COptionsDlg::restoreStartValues);
  sharpenCheck_ = AddCheck(self, tr("锐化 (注意: 锐化会增加图片大小)"), "check1024Sharpen", 12, 158, 154, 11);
  rotateCheck_ = AddCheck(self, tr("高度大于宽度时旋转图片"), "check1019Rotate", 12, 172, 114, 9);
  QPushButton* ok = AddButton(self, tr("确定"), "button1Ok", 177, 146, 60, 14);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &COptionsDlg::takeIfValid);
  QPushButton* cancel = AddButton(self, tr("取消"), "button2Cancel", 177, 165, 60, 14);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* COptionsDlg::addNumberEdit(const SettingField& field, const QString& name, const char* editName,
                                      const char* arrowsName, int x, int y) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(editName);
  // The arrows take the right end of the edit, as wide as their own column.
  PlaceAt(*edit, x, y, kNumberWidth - kUpDownWidth, kNumberHeight);
  auto* arrows = new UpDownArrows(
      *edit, [this, &field, name, edit](int direction) { step({&field, name, edit}, direction); }, this);
  arrows->setObjectName(arrowsName);
  PlaceAt(*arrows, x + kNumberWidth - kUpDownWidth, y, kUpDownWidth, kNumberHeight);
  return edit;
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
