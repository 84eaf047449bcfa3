#include "app/rom_options_wnd.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

#include "app/dialog_units.h"
#include "app/group_frame.h"
#include "app/header_logo_source.h"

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

// Where the header logo's row starts, in dialog units: below the password,
// the OK and Cancel buttons below it.
constexpr int kLogoRowTop = 83;
constexpr int kLogoRowHeight = 48;

}  // namespace

CRomOptionsWnd::CRomOptionsWnd(const RomOptions& options, QWidget* parent)
    : QDialog(parent),
      opened_(options),
      values_(options),
      showMessage_(WarningBoxOver(this)),
      logoSource_(HeaderLogoSource()) {
  setWindowTitle(tr("Rom 选项"));
  setFixedSize(DluSize(188, 102 + kLogoRowHeight));
  chooseRomImage_ = [](QWidget* over, const QString& current) {
    return QFileDialog::getOpenFileName(over, tr("从 ROM 映像取文件头标志"), QFileInfo(current).path(),
                                        tr("Gameboy Advance Rom (*.gba)") + QStringLiteral(";;") + tr("全部文件 (*)"));
  };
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

  buildLogoControls(kLogoRowTop);

  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName("button1Ok");
  ok->setDefault(true);
  PlaceAt(*ok, 77, 84 + kLogoRowHeight, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CRomOptionsWnd::takeIfValid);
  auto* cancel = new QPushButton(tr("取消"), this);
  cancel->setObjectName("button2Cancel");
  PlaceAt(*cancel, 131, 84 + kLogoRowHeight, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CRomOptionsWnd::buildLogoControls(int top) {
  auto* group = new GroupFrame(tr("文件头标志 (真机需要)"), this);
  group->setObjectName("groupHeaderLogo");
  PlaceAt(*group, 7, top, 174, 45);
  auto* choose = new QPushButton(tr("从 ROM 映像取文件头标志..."), this);
  choose->setObjectName("buttonLogoFrom");
  PlaceAt(*choose, 14, top + 11, 160, 14);
  connect(choose, &QPushButton::clicked, this, [this] {
    const QString chosen = chooseRomImage_(this, logoSource_);
    if (!chosen.isEmpty()) chooseLogoSource(chosen);
  });
  clearLogoButton_ = new QPushButton(tr("清除"), this);
  clearLogoButton_->setObjectName("buttonLogoClear");
  PlaceAt(*clearLogoButton_, 136, top + 28, 38, 14);
  connect(clearLogoButton_, &QPushButton::clicked, this, &CRomOptionsWnd::clearLogoSource);
  logoSourceEdit_ = new QLineEdit(this);
  logoSourceEdit_->setObjectName("editLogoSource");
  logoSourceEdit_->setReadOnly(true);
  logoSourceEdit_->setAccessibleName(tr("文件头标志取自"));
  logoSourceEdit_->setPlaceholderText(tr("无: 只有模拟器能启动相册"));
  PlaceAt(*logoSourceEdit_, 14, top + 28, 118, 14);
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
  return true;
}

void CRomOptionsWnd::clearLogoSource() {
  logoSource_.clear();
  showLogoSource();
}

void CRomOptionsWnd::showLogoSource() {
  // The end of a long path shows: the file's own name.
  logoSourceEdit_->setText(logoSource_);
  logoSourceEdit_->setToolTip(logoSource_);
  clearLogoButton_->setEnabled(!logoSource_.isEmpty());
}

void CRomOptionsWnd::push() {
  const QSignalBlocker quietTitle(titleEdit_), quietSwitch(passwordSwitch_), quietPassword(passwordEdit_);
  // Text set from outside skips the validator; the edits show capitals
  // whatever their source (a hand-edited list file's title, say).
  titleEdit_->setText(Capitals(values_.title));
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
  const Status password = CheckPassword(values_.password);
  if (password.ok()) return true;
  showMessage_(tr(password.message().c_str()));
  passwordEdit_->setFocus();
  return false;
}

void CRomOptionsWnd::takeIfValid() {
  if (!pull()) return;
  // Kept with the user's settings, not in the list: written only when
  // changed, so that an OK of the rest leaves the settings alone.
  if (logoSource_ != HeaderLogoSource()) SetHeaderLogoSource(logoSource_);
  accept();
}

}  // namespace cartfolio::app
