#include "app/rom_options_wnd.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

#include "app/dialog_units.h"
#include "app/group_frame.h"

namespace cartfolio::app {

namespace {

// The core's password messages, marked here so that the dialog's
// translation holds them; the dialog shows them through tr(). The context
// is the class's name as the linguist tools write it.
[[maybe_unused]] constexpr const char* kPasswordMessages[] = {
    QT_TRANSLATE_NOOP("CRomOptionsWnd", "错误: 密码只能使用 字母[A-Z] 和 数字[0-9]"),
    QT_TRANSLATE_NOOP("CRomOptionsWnd", "错误: 密码不能超过 12 个字符"),
};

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

QLineEdit* AddCapitalsEdit(QWidget& parent, const char* name, const QString& accessibleName, const char* allowed,
                           int x, int y, int width) {
  auto* edit = new QLineEdit(&parent);
  edit->setObjectName(name);
  edit->setAccessibleName(accessibleName);
  edit->setMaxLength(kFieldLength);
  edit->setValidator(new CapitalsValidator(allowed, edit));
  PlaceAt(*edit, x, y, width, 13);
  return edit;
}

QString Capitals(const std::string& text) { return QString::fromStdString(UpperCaseAscii(text)); }

}  // namespace

CRomOptionsWnd::CRomOptionsWnd(const RomOptions& options, QWidget* parent)
    : QDialog(parent), opened_(options), values_(options) {
  setWindowTitle(tr("Rom 选项"));
  setFixedSize(DluSize(188, 114));
  buildControls();
  // A refusal is said inside the dialog, beside the field at fault.
  showMessage_ = [this](const QString& text) { messageLine_->setText(text); };
  push();
}

const RomOptions& CRomOptionsWnd::options() const { return result() == Accepted ? values_ : opened_; }

RomOptions CRomOptionsWnd::StoredOptions(const RomOptions& typed) {
  RomOptions stored = typed;
  stored.title = CleanTitle(typed.title);
  return stored;
}

void CRomOptionsWnd::buildControls() {
  auto* titleGroup = new GroupFrame(tr("Rom内部名(不超过12 字节,不足用空格填满)"), this);
  titleGroup->setObjectName("groupTitle");
  PlaceAt(*titleGroup, 7, 4, 174, 31);
  titleEdit_ = AddCapitalsEdit(*this, "edit1031Title", tr("Rom内部名"), kTitleCharacters, 14, 17, 160);

  auto* passwordGroup = new GroupFrame(tr("密码控制"), this);
  passwordGroup->setObjectName("groupPassword");
  PlaceAt(*passwordGroup, 7, 38, 174, 42);
  passwordSwitch_ = new QCheckBox(tr("启用(请在下面输入密码)"), this);
  passwordSwitch_->setObjectName("check1019PasswordOn");
  PlaceAt(*passwordSwitch_, 14, 50, 160, 10);
  passwordEdit_ = AddCapitalsEdit(*this, "edit1017Password", tr("密码"), kPasswordCharacters, 14, 62, 160);
  connect(passwordSwitch_, &QCheckBox::toggled, this, [this] { messageLine_->clear(); });
  connect(passwordEdit_, &QLineEdit::textEdited, this, [this] { messageLine_->clear(); });

  messageLine_ = new QLabel(this);
  messageLine_->setObjectName("labelMessage");
  messageLine_->setAccessibleName(tr("提示"));
  messageLine_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
  messageLine_->setWordWrap(true);
  PlaceAt(*messageLine_, 7, 82, 174, 12);

  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName("button1Ok");
  ok->setDefault(true);
  PlaceAt(*ok, 77, 96, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CRomOptionsWnd::takeIfValid);
  auto* cancel = new QPushButton(tr("取消"), this);
  cancel->setObjectName("button2Cancel");
  PlaceAt(*cancel, 131, 96, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CRomOptionsWnd::push() {
  const QSignalBlocker quietTitle(titleEdit_), quietSwitch(passwordSwitch_), quietPassword(passwordEdit_);
  // Text set from outside skips the validator; the title shows as it will
  // be stored whatever its source (a hand-edited list file's, say).
  titleEdit_->setText(QString::fromStdString(CleanTitle(UpperCaseAscii(values_.title))));
  passwordSwitch_->setChecked(values_.passwordEnabled);
  passwordEdit_->setText(Capitals(values_.password));
}

bool CRomOptionsWnd::pull() {
  values_.title = titleEdit_->text().toStdString();
  values_.passwordEnabled = passwordSwitch_->isChecked();
  values_.password = passwordEdit_->text().toStdString();
  // Checked even when switched off: the password is kept for the next time
  // it is switched on, so it must already be one the viewer can take.
  const Status password = CheckPassword(values_.password);
  if (!password.ok()) {
    showMessage_(tr(password.message().c_str()));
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
  if (pull()) accept();
}

}  // namespace cartfolio::app
