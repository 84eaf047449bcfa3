#include "app/rom_options_wnd.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

#include "app/dialog_units.h"
#include "app/figure_label.h"
#include "app/group_frame.h"
#include "app/header_logo_source.h"

namespace cartfolio::app {

namespace {

// What each field lets in: what the cartridge's title field and the
// viewer's password keypad can hold.
constexpr const char* kTitleCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr const char* kPasswordCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Both fields hold at most twelve characters: the title field of the
// cartridge header and the viewer's password slots are that long.
constexpr int kFieldLength = 12;

// Lets in only `allowed` characters, turning letters into capitals as they
// are typed or pasted, the cursor staying where it was: what the field
// shows is what the ROM will hold. A key or a paste with anything else in
// it changes nothing.
class CapitalsValidator : public QValidator {
 public:
  CapitalsValidator(const char* allowed, QObject* parent)
      : QValidator(parent), allowed_(QString::fromLatin1(allowed)) {}

  State validate(QString& input, int&) const override {
    input = QString::fromStdString(UpperCaseAscii(input.toStdString()));
    for (const QChar c : input) {
      if (!allowed_.contains(c)) return Invalid;
    }
    return Acceptable;
  }

 private:
  QString allowed_;
};

QLineEdit* AddCapitalsEdit(QWidget& parent, const char* name, const QString& accessibleName, const char* allowed) {
  auto* edit = new QLineEdit(&parent);
  edit->setObjectName(name);
  edit->setAccessibleName(accessibleName);
  edit->setMaxLength(kFieldLength);
  edit->setValidator(new CapitalsValidator(allowed, edit));
  return edit;
}

QString Capitals(const std::string& text) { return QString::fromStdString(UpperCaseAscii(text)); }

// The lines kept below the password for what is refused: the reason a
// header logo is refused takes three.
constexpr int kMessageLines = 3;

// A group's contents inside its frame.
QVBoxLayout* Inside(GroupFrame& group) {
  auto* layout = new QVBoxLayout(&group);
  layout->setContentsMargins(4, 0, 4, 2);
  layout->setSpacing(4);
  return layout;
}

}  // namespace

CRomOptionsWnd::CRomOptionsWnd(const RomOptions& options, QWidget* parent)
    : QDialog(parent),
      opened_(options),
      values_(options),
      logoSource_(HeaderLogoSource()) {
  setWindowTitle(tr("Rom 选项"));
  chooseRomImage_ = [](QWidget* over, const QString& current) {
    return QFileDialog::getOpenFileName(over, tr("从 ROM 映像取文件头标志"), QFileInfo(current).path(),
                                        tr("Gameboy Advance Rom (*.gba)") + QStringLiteral(";;") + tr("全部文件 (*)"));
  };
  buildControls();
  // As small as its texts allow, and never narrower than below.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // A refusal is said inside the dialog, beside the field at fault.
  showMessage_ = [this](const QString& text) { messageLine_->setFigure(text); };
  push();
}

const RomOptions& CRomOptionsWnd::options() const { return result() == Accepted ? values_ : opened_; }

RomOptions CRomOptionsWnd::storedOptions(const RomOptions& typed) {
  RomOptions stored = typed;
  stored.title = CleanTitle(typed.title);
  return stored;
}

void CRomOptionsWnd::buildControls() {
  // The arrangement users know, top to bottom: the title, the password, a line
  // for what is refused, the header logo, then OK and Cancel at the right.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 8);
  column->setSpacing(4);
  auto* titleGroup = new GroupFrame(tr("Rom内部名(不超过12 字节,不足用空格填满)"), this);
  titleGroup->setObjectName("groupTitle");
  titleEdit_ = AddCapitalsEdit(*this, "edit1031Title", tr("Rom内部名"), kTitleCharacters);
  Inside(*titleGroup)->addWidget(titleEdit_);
  column->addWidget(titleGroup);

  auto* passwordGroup = new GroupFrame(tr("密码控制"), this);
  passwordGroup->setObjectName("groupPassword");
  passwordSwitch_ = new QCheckBox(tr("启用(请在下面输入密码)"), this);
  passwordSwitch_->setObjectName("check1019PasswordOn");
  passwordEdit_ = AddCapitalsEdit(*this, "edit1017Password", tr("密码"), kPasswordCharacters);
  QVBoxLayout* password = Inside(*passwordGroup);
  password->addWidget(passwordSwitch_);
  password->addWidget(passwordEdit_);
  column->addWidget(passwordGroup);
  connect(passwordSwitch_, &QCheckBox::toggled, this, [this] { messageLine_->setFigure({}); });
  connect(passwordEdit_, &QLineEdit::textEdited, this, [this] { messageLine_->setFigure({}); });

  // Named "Message" for screen readers, which read what it says as its
  // text (a plain label named so would hide what it says from them).
  messageLine_ = new FigureLabel(tr("提示"), this);
  messageLine_->setObjectName("labelMessage");
  messageLine_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
  messageLine_->setWordWrap(true);
  messageLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  messageLine_->setMinimumHeight(messageLine_->fontMetrics().lineSpacing() * kMessageLines + 1);
  column->addWidget(messageLine_);

  column->addWidget(buildLogoControls());

  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName("button1Ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CRomOptionsWnd::takeIfValid);
  auto* cancel = new QPushButton(tr("取消"), this);
  cancel->setObjectName("button2Cancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  const int buttonWidth = std::max({ok->sizeHint().width(), cancel->sizeHint().width(), DluToPixels(50)});
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {ok, cancel}) {
    button->setMinimumWidth(buttonWidth);
    buttons->addWidget(button);
  }
  column->addLayout(buttons);
  // No narrower than the dialog has always been: the title takes its twelve
  // characters with room to spare.
  setMinimumWidth(DluToPixels(188));
}

QWidget* CRomOptionsWnd::buildLogoControls() {
  auto* group = new GroupFrame(tr("文件头标志 (真机需要)"), this);
  group->setObjectName("groupHeaderLogo");
  auto* choose = new QPushButton(tr("从 ROM 映像取文件头标志..."), this);
  choose->setObjectName("buttonLogoFrom");
  connect(choose, &QPushButton::clicked, this, [this] {
    const QString chosen = chooseRomImage_(this, logoSource_);
    if (!chosen.isEmpty()) chooseLogoSource(chosen);
  });
  clearLogoButton_ = new QPushButton(tr("清除"), this);
  clearLogoButton_->setObjectName("buttonLogoClear");
  connect(clearLogoButton_, &QPushButton::clicked, this, &CRomOptionsWnd::clearLogoSource);
  logoSourceEdit_ = new QLineEdit(this);
  logoSourceEdit_->setObjectName("editLogoSource");
  logoSourceEdit_->setReadOnly(true);
  logoSourceEdit_->setAccessibleName(tr("文件头标志取自"));
  logoSourceEdit_->setPlaceholderText(tr("无: 只有模拟器能启动相册"));
  // The placeholder shows whole.
  logoSourceEdit_->setMinimumWidth(logoSourceEdit_->fontMetrics().horizontalAdvance(logoSourceEdit_->placeholderText()) +
                                   logoSourceEdit_->fontMetrics().averageCharWidth() * 2);
  QVBoxLayout* inside = Inside(*group);
  inside->addWidget(choose);
  auto* source = new QHBoxLayout;
  source->addWidget(logoSourceEdit_, 1);
  source->addWidget(clearLogoButton_);
  inside->addLayout(source);
  return group;
}

bool CRomOptionsWnd::chooseLogoSource(const QString& path) {
  // The check of the command line's --logo-from: an image whose own header
  // checks and whose logo area is filled.
  const Result<std::optional<HeaderLogo>> logo = ReadLogoForBuild(path);
  if (!logo) {
    showMessage_(tr("不能用这个 ROM 映像的文件头标志:") + QStringLiteral("\n") + QString::fromStdString(logo.message()));
    return false;
  }
  logoSource_ = path;
  showLogoSource();
  // A refusal said before is about a choice no longer there.
  messageLine_->clear();
  return true;
}

void CRomOptionsWnd::clearLogoSource() {
  logoSource_.clear();
  showLogoSource();
  messageLine_->clear();
}

void CRomOptionsWnd::showLogoSource() {
  // The end of a long path shows: the file's own name.
  logoSourceEdit_->setText(logoSource_);
  logoSourceEdit_->setToolTip(logoSource_);
  clearLogoButton_->setEnabled(!logoSource_.isEmpty());
}

void CRomOptionsWnd::push() {
  const QSignalBlocker quietTitle(titleEdit_), quietSwitch(passwordSwitch_), quietPassword(passwordEdit_);
  // Text set from outside skips the validator; the title shows as it will
  // be stored whatever its source (a hand-edited list file's, say).
  titleEdit_->setText(QString::fromStdString(CleanTitle(UpperCaseAscii(values_.title))));
  passwordSwitch_->setChecked(values_.passwordEnabled);
  passwordEdit_->setText(Capitals(values_.password));
  showLogoSource();
}

bool CRomOptionsWnd::pull() {
  values_.title = titleEdit_->text().toStdString();
  values_.passwordEnabled = passwordSwitch_->isChecked();
  values_.password = passwordEdit_->text().toStdString();
  // Checked even when switched off: the password is kept for the next time
  // it is switched on, so it must already be one the viewer can take.
  if (const auto problem = CheckPassword(values_.password)) {
    showMessage_(problem->kind == PasswordProblem::Kind::TooLong ? tr("错误: 密码不能超过 12 个字符")
                                                                 : tr("错误: 密码只能使用 字母[A-Z] 和 数字[0-9]"));
    passwordEdit_->setFocus();
    return false;
  }
  // Switched on with nothing in it, the album would open without one.
  if (values_.passwordEnabled && values_.password.empty()) {
    showMessage_(tr("请输入密码, 或者关闭密码"));
    passwordEdit_->setFocus();
    return false;
  }
  return true;
}

void CRomOptionsWnd::takeIfValid() {
  if (!pull()) return;
  // Kept with the user's settings, not in the list: written only when
  // changed, so that an OK of the rest leaves the settings alone.
  if (logoSource_ != HeaderLogoSource()) SetHeaderLogoSource(logoSource_);
  accept();
}

}  // namespace cartfolio::app
