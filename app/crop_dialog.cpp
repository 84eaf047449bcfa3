/*
 * Lets the user crop a picture by moving lines in one view while the other shows the converted
 * result. Each crop change sends a request to the preview maker, and its answer comes back to
 * previewReady, which fills both views or reports the failure. The source view holds the only
 * current rectangle, and OK can be pressed only while the latest answer is a loaded picture.
 */
#include "app/crop_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/crop_target_view.h"

namespace cartfolio::app {

namespace {

QLabel* Text(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A translation longer than the view is wide wraps instead of widening
  // the dialog.
  label->setWordWrap(true);
  return label;
}

}  // namespace

CCropDialog::CCropDialog(const std::string& picturePath, const PictureSettings& settings, QWidget* parent)
    : QDialog(parent), path_(picturePath), settings_(settings) {
  setWindowTitle(tr("手动调整"));
  // Must come before the calls below, which use sourceView_; it is null until the controls are
  // built.
  buildControls();
  connect(&maker_, &PreviewMaker::ready, this, &CCropDialog::previewReady);
  sourceView_->setMessage(tr("正在读取图片..."));
  requestTarget();
}

void CCropDialog::buildControls() {
  sourceView_ = new CropSourceView(settings_.cropRect, this);
  targetView_ = new CropTargetView(this);
  targetView_->setAccessibleName(tr("目标图片 (已固定横纵比)"));
  connect(sourceView_, &CropSourceView::cropChanged, this, &CCropDialog::requestTarget);

  ok_ = new QPushButton(tr("确定"), this);
  ok_->setObjectName("button1Ok");
  ok_->setDefault(true);
  ok_->setEnabled(false);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(tr("取消"), this);
  cancel->setObjectName("button2Cancel");
  // Keeps Enter from pressing Cancel when it has the focus; the key goes to OK, the default
  // button.
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);

  // The views side by side with their texts under them, the buttons at the
  // bottom right; the views take all the room the dialog grows by.
  auto* grid = new QGridLayout(this);
  grid->addWidget(sourceView_, 0, 0);
  grid->addWidget(targetView_, 0, 1);
  grid->addWidget(Text(tr("原始图片 (未固定横纵比)"), "labelSource", this), 1, 0);
  grid->addWidget(Text(tr("目标图片 (已固定横纵比)"), "labelTarget", this), 1, 1);
  grid->addWidget(Text(tr("请使用鼠标拖拉图像边缘以调整大小"), "labelDragHint", this), 2, 0);
  grid->addLayout(buttons, 2, 1, Qt::AlignBottom);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  sourceView_->setFocus();
}

void CCropDialog::requestTarget() {
  // A copy, so settings_ keeps the rectangle the dialog was opened with.
  PictureSettings settings = settings_;
  settings.cropRect = sourceView_->crop();
  maker_.request({0, path_, settings});
}

void CCropDialog::previewReady(const PreviewMaker::Request&, const Preview& preview) {
  if (!preview.loaded) {
    state_ = State::Failed;
    sourceView_->setMessage(tr("无法手动调整这幅图片。") + QLatin1Char('\n') + QString::fromStdString(preview.error));
    // A null image leaves the target's screen area black, so no earlier conversion stays beside
    // the error.
    targetView_->setScreen({});
    ok_->setEnabled(false);
    return;
  }
  // The stretched picture does not depend on the crop, so later answers renew just the target.
  // After a failure this runs again, since setPicture also clears the message.
  if (state_ != State::Loaded) {
    state_ = State::Loaded;
    sourceView_->setPicture(preview.sourceStretched);
    ok_->setEnabled(true);
  }
  targetView_->setScreen(preview.target);
}

}  // namespace cartfolio::app
