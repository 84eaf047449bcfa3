#include "app/rom_options_wnd.h"

#include <QCheckBox>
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

// Both fields hold at most twelve characters: the title field of the
// cartridge header and the viewer's password slots are that long.
constexpr int kFieldLength = 12;

// Turns letters into capitals as they are typed or pasted, the cursor
// staying where it was. It refuses nothing: what is not allowed is dealt
// with on OK.
class CapitalsValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int&) const override {
    input = QString::fromStdString(UpperCaseAscii(input.toStdString()));
    return Acceptable;
  }
};

QLineEdit* AddCapitalsEdit(QWidget& parent, const char* name, int x, int y, int width) {
  auto* edit = new QLineEdit(&parent);
  edit->setObjectName(name);
  edit->setMaxLength(kFieldLength);
  edit->setValidator(new CapitalsValidator(edit));
  PlaceAt(*edit, x, y, width, 13);
  return edit;
}

QString Capitals(const std::string& text) { return QString::fromStdString(UpperCaseAscii(text)); }

}  // namespace

CRomOptionsWnd::CRomOptionsWnd(const RomOptions& options, QWidget* parent)
    : QDialog(parent), opened_(options), values_(options), showMessage_(WarningBoxOver(this)) {
  setWindowTitle(tr("Rom 选项"));
  setFixedSize(DluSize(188, 102));
  buildControls();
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
  titleEdit_ = AddCapitalsEdit(*this, "edit1031Title", 14, 17, 160);

  auto* passwordGroup = new GroupFrame(tr("密码控制"), this);
  passwordGroup->setObjectName("groupPassword");
  PlaceAt(*passwordGroup, 7, 38, 174, 42);
  passwordSwitch_ = new QCheckBox(tr("启用(请在下面输入密码)"), this);
  passwordSwitch_->setObjectName("check1019PasswordOn");
  PlaceAt(*passwordSwitch_, 14, 50, 160, 10);
  passwordEdit_ = AddCapitalsEdit(*this, "edit1017Password", 14, 62, 160);

  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName("button1Ok");
  ok->setDefault(true);
  PlaceAt(*ok, 77, 84, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CRomOptionsWnd::takeIfValid);
  auto* cancel = new QPushButton(tr("取消"), this);
  cancel->setObjectName("button2Cancel");
  PlaceAt(*cancel, 131, 84, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CRomOptionsWnd::push() {
  const QSignalBlocker quietTitle(titleEdit_), quietSwitch(passwordSwitch_), quietPassword(passwordEdit_);
  // Text set from outside skips the validator; the edits show capitals
  // whatever their source (a hand-edited list file's title, say).
  titleEdit_->setText(Capitals(values_.title));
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
  if (password.ok()) return true;
  showMessage_(tr(password.message().c_str()));
  passwordEdit_->setFocus();
  return false;
}

void CRomOptionsWnd::takeIfValid() {
  if (pull()) accept();
}

}  // namespace cartfolio::app
