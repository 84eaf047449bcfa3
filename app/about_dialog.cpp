#include "app/about_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/icons/app_icons.h"

namespace cartfolio::app {

namespace {

// The picture's colours for quiet text and for the main line.
const QColor kQuiet(0x74, 0x71, 0x88);
const QColor kText(0x3a, 0x37, 0x4e);

// The width the words have over the picture.
constexpr int kWordsWidth = 550 - 2 * 12;

// A line of words over the picture: its colours and sizes are the
// picture's, so the sizes are in pixels, as the picture's are. A line
// longer than the picture is wide is set smaller, down to two thirds of
// its size, before it wraps.
QLabel* Words(const QString& text, const char* name, int pixels, QColor color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(pixels);
  while (font.pixelSize() > pixels * 2 / 3 && QFontMetrics(font).horizontalAdvance(text) > kWordsWidth) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("关于 Cartfolio"));

  auto* picture = new QLabel(this);
  picture->setObjectName("picture1032");
  picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture->setAccessibleName(QStringLiteral("Cartfolio"));
  // Without its picture the box still opens, with an empty frame of the
  // picture's size.
  const QPixmap about = AboutPicture(devicePixelRatioF());
  if (!about.isNull()) {
    picture->setPixmap(about);
  } else {
    picture->setMinimumSize(550 + 2 * picture->frameWidth(), 500 + 2 * picture->frameWidth());
  }

  // The words, laid over the empty lower part of the picture.
  auto* words = new QWidget(this);
  words->setObjectName("aboutWords");
  const QString version = QCoreApplication::applicationVersion();
  auto* versionLine = Words(version.isEmpty() ? QString() : tr("版本 %1").arg(version), "labelVersion", 14, kQuiet,
                            words);
  versionLine->setVisible(!version.isEmpty());
  auto* purpose = Words(tr("把照片和图画装进掌机卡带，做成随身翻看的相册"), "labelPurpose", 19, kText, words);
  auto* credit = Words(tr("Cartfolio 团队"), "labelCredit", 12, kQuiet, words);
  credit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* ok = new QPushButton(tr("确定"), words);
  ok->setObjectName("button1Ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(credit, 1);
  bottom->addWidget(ok);
  // The same margin either side keeps the centred lines under the name;
  // the credit stands in from it as far as the button does from the edge.
  credit->setIndent(10);
  auto* column = new QVBoxLayout(words);
  column->setContentsMargins(12, 0, 12, 12);
  column->setSpacing(0);
  column->addWidget(versionLine);
  column->addSpacing(16);
  column->addWidget(purpose);
  column->addSpacing(18);
  column->addLayout(bottom);

  // The picture and its words share one cell, the words at its bottom.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(picture, 0, 0);
  layout->addWidget(words, 0, 0, Qt::AlignBottom);
  words->raise();
}

}  // namespace cartfolio::app
