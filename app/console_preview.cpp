#include "app/console_preview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

#include "app/console_keys_dialog.h"
#include "base/whole_file.h"
#include "rom/album_layout.h"
#include "rom/rom_layout.h"

namespace cartfolio::app {

namespace {

constexpr int kSmallestScale = 1;
constexpr int kLargestScale = 4;
constexpr int kDefaultScale = 2;
const char* const kScaleSetting = "console/scale";

}  // namespace

// The console's screen at the largest whole multiple of its size that the
// view holds, centred on black: every console pixel a square of screen
// pixels, never smoothed.
class ConsoleScreenView : public QWidget {
 public:
  explicit ConsoleScreenView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("consoleScreen"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = QImage(kConsoleWidth, kConsoleHeight, QImage::Format_RGBX8888);
    frame_.fill(Qt::black);
  }
  // The multiple the view asks for; the window may give it more or less.
  void setWantedScale(int scale) {
    wanted_ = scale;
    updateGeometry();
  }
  int scale() const { return std::max(1, std::min(width() / kConsoleWidth, height() / kConsoleHeight)); }
  QRect screenRect() const {
    const QSize size(kConsoleWidth * scale(), kConsoleHeight * scale());
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  }
  QSize sizeHint() const override { return {kConsoleWidth * wanted_, kConsoleHeight * wanted_}; }
  QSize minimumSizeHint() const override { return {kConsoleWidth, kConsoleHeight}; }
  void setFrame(QImage frame) {
    frame_ = std::move(frame);
    update(screenRect());
  }
  const QImage& frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect screen = screenRect();
    const QRegion around = QRegion(rect()) - screen;
    for (const QRect& part : around) painter.fillRect(part, Qt::black);
    painter.drawImage(screen, frame_);
  }

 private:
  QImage frame_;
  int wanted_ = kDefaultScale;
};

CConsolePreview::CConsolePreview(QWidget* parent) : QWidget(parent, Qt::Window), keys_(ConsoleKeyMap::stored()) {
  setObjectName(QStringLiteral("consolePreview"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  view_ = new ConsoleScreenView(this);
  view_->setAccessibleName(tr("游戏机屏幕"));

  scaleBox_ = new QComboBox(this);
  scaleBox_->setObjectName(QStringLiteral("consoleScale"));
  scaleBox_->setAccessibleName(tr("大小:"));
  // The keys are the console's: nothing else in the window takes them.
  scaleBox_->setFocusPolicy(Qt::NoFocus);
  for (int s = kSmallestScale; s <= kLargestScale; ++s) scaleBox_->addItem(QStringLiteral("%1x").arg(s), s);
  auto* keysButton = new QPushButton(tr("按键..."), this);
  keysButton->setObjectName(QStringLiteral("consoleKeysButton"));
  keysButton->setFocusPolicy(Qt::NoFocus);
  keysLabel_ = new QLabel(this);
  keysLabel_->setObjectName(QStringLiteral("consoleKeysLabel"));
  keysLabel_->setWordWrap(true);

  auto* controls = new QHBoxLayout;
  auto* scaleLabel = new QLabel(tr("大小:"), this);
  scaleLabel->setBuddy(scaleBox_);
  controls->addWidget(scaleLabel);
  controls->addWidget(scaleBox_);
  controls->addStretch(1);
  controls->addWidget(keysButton);
  // The screen takes whatever room the window is given; the size chosen
  // sets the window to it.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(controls);
  layout->addWidget(keysLabel_);

  connect(scaleBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    setScale(scaleBox_->itemData(index).toInt());
    QSettings().setValue(QString::fromLatin1(kScaleSetting), scaleBox_->itemData(index).toInt());
  });
  connect(keysButton, &QPushButton::clicked, this, &CConsolePreview::editKeys);
  connect(&runner_, &ConsoleRunner::frameReady, this, [this] { view_->setFrame(runner_.takeFrame()); });

  bool ok = false;
  const int stored = QSettings().value(QString::fromLatin1(kScaleSetting)).toInt(&ok);
  // The keys' text first: the window's size is worked out with it.
  setKeyMap(keys_);
  setScale(ok ? std::clamp(stored, kSmallestScale, kLargestScale) : kDefaultScale);
  view_->setFocus();
}

CConsolePreview::~CConsolePreview() { runner_.stop(); }

Status CConsolePreview::open(const std::string& romPath) {
  Result<std::vector<uint8_t>> rom = ReadWholeFile(romPath, CARTFOLIO_MAX_ROM_IMAGE_BYTES);
  if (!rom) return rom.error();
  // The emulator starts any bytes at all, to a blank screen.
  if (!CartridgeHeaderChecks(*rom)) {
    return MakeError(romPath + " is not a Game Boy Advance ROM image: its cartridge header does not check",
                     ErrorCode::Undecodable);
  }
  const Status started = runner_.start(std::move(*rom));
  if (!started) return started;
  setWindowTitle(tr("试玩 - %1").arg(QFileInfo(QString::fromStdString(romPath)).fileName()));
  return {};
}

QImage CConsolePreview::shownFrame() const { return view_->frame(); }

int CConsolePreview::scale() const { return view_->scale(); }

QRect CConsolePreview::screenRect() const { return view_->screenRect(); }

void CConsolePreview::setScale(int scale) {
  view_->setWantedScale(scale);
  // Sizes are right only once the style has had its say, which it has
  // before a window is first shown.
  ensurePolished();
  // The window fitted to the screen at that size, as far as the desktop
  // has room for it; a larger size than fits shows the largest that does.
  layout()->activate();
  QSize wanted = sizeHint();
  // The keys' text wraps, and takes the lines it needs at that width.
  if (layout()->hasHeightForWidth()) wanted.setHeight(layout()->totalHeightForWidth(wanted.width()));
  if (const QScreen* desk = screen()) {
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
    wanted = wanted.boundedTo(desk->availableGeometry().size() - frame);
  }
  resize(wanted.expandedTo(minimumSizeHint()));
  // A window not shown yet lays out its view only when shown; the size it
  // will show is known now.
  layout()->invalidate();
  layout()->activate();
  showScale();
}

void CConsolePreview::showScale() {
  const QSignalBlocker blocker(scaleBox_);
  scaleBox_->setCurrentIndex(scaleBox_->findData(view_->scale()));
}

void CConsolePreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  showScale();
}

void CConsolePreview::setKeyMap(const ConsoleKeyMap& keys) {
  keys_ = keys;
  keysLabel_->setText(keys_.description());
  releaseAll();
}

void CConsolePreview::editKeys() {
  releaseAll();
  CConsoleKeysDialog dialog(keys_, this);
  if (dialog.exec() == QDialog::Accepted && !(dialog.keys() == keys_)) {
    setKeyMap(dialog.keys());
    keys_.store();
  }
  view_->setFocus();
}

void CConsolePreview::keyPressEvent(QKeyEvent* event) {
  const uint16_t buttons = keys_.buttonsOf(event->key());
  if (buttons == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // A held key repeats; the console sees one long press.
  held_ = static_cast<uint16_t>(held_ | buttons);
  runner_.setKeys(held_);
}

void CConsolePreview::keyReleaseEvent(QKeyEvent* event) {
  const uint16_t buttons = keys_.buttonsOf(event->key());
  if (buttons == 0 || event->isAutoRepeat()) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  held_ = static_cast<uint16_t>(held_ & ~buttons);
  runner_.setKeys(held_);
}

// A key let go while another window had the keyboard would stay held.
void CConsolePreview::focusOutEvent(QFocusEvent* event) {
  releaseAll();
  QWidget::focusOutEvent(event);
}

void CConsolePreview::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) releaseAll();
  QWidget::changeEvent(event);
}

void CConsolePreview::closeEvent(QCloseEvent* event) {
  runner_.stop();
  QWidget::closeEvent(event);
}

void CConsolePreview::releaseAll() {
  held_ = 0;
  runner_.setKeys(0);
}

}  // namespace cartfolio::app
