// The settings panel: each edit of the selected picture's settings is
// stored at once, puts the picture back in the conversion queue (held back
// two seconds, so that typing does not start a conversion at every
// keystroke), and shows the picture again when its look changed.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "app/crop_dialog.h"
#include "app/main_dlg.h"
#include "app/source_preview_view.h"
#include "app/window_words.h"
#include "front/status_texts.h"

namespace cartfolio::app {

namespace {

PreviewMaker::Request PreviewRequestFor(const PictureEntry& row) {
  return {row.id, row.path, row.settings, row.storeUnchanged ? StoredAs::FileUnchanged : StoredAs::Converted};
}

}  // namespace

void CMainDlg::connectPanel() {
  connect(qualityEdit_, &QLineEdit::textChanged, this, &CMainDlg::qualityEdited);
  connect(gammaEdit_, &QLineEdit::textChanged, this, [this] { colourEdited(panelGamma_, &PictureSettings::gamma); });
  connect(brightnessEdit_, &QLineEdit::textChanged, this,
          [this] { colourEdited(panelBrightness_, &PictureSettings::brightness); });
  connect(contrastEdit_, &QLineEdit::textChanged, this,
          [this] { colourEdited(panelContrast_, &PictureSettings::contrast); });
  connect(rotateCheck_, &QCheckBox::clicked, this, [this] { switchToggled(&PictureSettings::rotate, panelRotate_); });
  connect(sharpenCheck_, &QCheckBox::clicked, this,
          [this] { switchToggled(&PictureSettings::sharpen, panelSharpen_); });
  connect(resizeCombo_, &QComboBox::currentIndexChanged, this, &CMainDlg::modeChosen);
  connect(samplingCombo_, &QComboBox::currentIndexChanged, this, &CMainDlg::modeChosen);
  connect(manualAdjustCheck_, &QCheckBox::clicked, this, &CMainDlg::manualAdjustToggled);
  connect(manualAdjustButton_, &QPushButton::clicked, this, &CMainDlg::EditCrop);
  connect(&previews_, &PreviewMaker::ready, this, &CMainDlg::previewReady);
}

std::optional<size_t> CMainDlg::panelRow() const {
  if (model_.list().empty()) return std::nullopt;
  return selectionMark();
}

void CMainDlg::storeEdit(size_t row, const PictureSettings& settings, bool redraw) {
  model_.setSettings(row, settings);
  queue_.holdBack();
  queue_.wake();
  if (redraw) UpdatePreview();
}

void CMainDlg::qualityEdited() {
  const std::optional<size_t> row = panelRow();
  if (!row) return;
  pull();
  PictureSettings settings = model_.list().at(*row).settings;
  // Stored within the encoder's range; the edit keeps what was typed, so
  // the previews, which show the quality, are made again without the
  // panel being filled again.
  settings.quality = std::clamp(panelQuality_, static_cast<unsigned>(kMinQuality), static_cast<unsigned>(kMaxQuality));
  storeEdit(*row, settings, false);
  previews_.request(PreviewRequestFor(model_.list().at(*row)));
}

void CMainDlg::colourEdited(unsigned& panelValue, uint32_t PictureSettings::*field) {
  const std::optional<size_t> row = panelRow();
  if (!row) return;
  pull();
  panelValue = std::min(panelValue, static_cast<unsigned>(kMaxColorValue));
  PictureSettings settings = model_.list().at(*row).settings;
  settings.*field = panelValue;
  storeEdit(*row, settings, true);
}

void CMainDlg::switchToggled(int32_t PictureSettings::*field, bool& panelValue) {
  const std::optional<size_t> row = panelRow();
  if (!row) return;
  // The stored value turns over, whatever the box showed.
  PictureSettings settings = model_.list().at(*row).settings;
  settings.*field = settings.*field != 0 ? 0 : 1;
  panelValue = settings.*field != 0;
  storeEdit(*row, settings, true);
}

void CMainDlg::modeChosen() {
  const std::optional<size_t> row = panelRow();
  if (!row) return;
  PictureSettings settings = model_.list().at(*row).settings;
  if (resizeCombo_->currentIndex() >= 0) settings.resizeMode = static_cast<ResizeMode>(resizeCombo_->currentIndex());
  if (samplingCombo_->currentIndex() >= 0) {
    settings.samplingMode = static_cast<SamplingMode>(samplingCombo_->currentIndex());
  }
  storeEdit(*row, settings, true);
}

void CMainDlg::manualAdjustToggled() {
  const std::optional<size_t> row = panelRow();
  if (!row) return;
  PictureSettings settings = model_.list().at(*row).settings;
  if (settings.manualAdjust()) {
    settings.cropRect = kCropOff;
    panelManualAdjust_ = false;
    model_.setSettings(*row, settings);
    queue_.wake();
    UpdatePreview();
  } else {
    // Switched on, the crop covers the whole frame; the picture changes
    // only once the manual adjust dialog confirms a crop.
    settings.cropRect = kCropSwitchedOn;
    panelManualAdjust_ = true;
    model_.setSettings(*row, settings, PictureList::Remeasure::No);
    sourcePreview_->setCrop(settings.cropRect);
  }
}

void CMainDlg::EditCrop() {
  const std::optional<size_t> row = panelRow();
  if (!row || !panelManualAdjust_) return;
  const PictureEntry& entry = model_.list().at(*row);
  // The dialog reads the picture itself, and says so when it cannot.
  CCropDialog dialog(entry.path, entry.settings, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PictureSettings settings = model_.list().at(*row).settings;
  settings.cropRect = dialog.cropRect();
  model_.setSettings(*row, settings);
  queue_.wake();
  UpdatePreview();
}

void CMainDlg::UpdatePreview() {
  const std::optional<size_t> mark = selectionMark();
  if (!mark) return;
  const PictureEntry& row = model_.list().at(*mark);
  const PictureSettings& s = row.settings;
  panelRotate_ = s.rotate != 0;
  panelSharpen_ = s.sharpen != 0;
  panelQuality_ = s.quality;
  panelGamma_ = s.gamma;
  panelBrightness_ = s.brightness;
  panelContrast_ = s.contrast;
  panelManualAdjust_ = s.manualAdjust();
  panelResizeMode_ = static_cast<int>(s.resizeMode);
  panelSamplingMode_ = static_cast<int>(s.samplingMode);
  showStatusNow(tr("正在生成预览..."));
  previews_.request(PreviewRequestFor(row));
}

void CMainDlg::previewReady(const PreviewMaker::Request& request, const Preview& preview) {
  const std::optional<size_t> index = model_.list().IndexOf(request.id);
  if (index && preview.loaded) {
    const TargetSize shown = ShownTargetSize(preview.targetWidth, preview.targetHeight, request.settings.resizeMode);
    figures_ = {static_cast<unsigned>(preview.sourceWidth),  static_cast<unsigned>(preview.sourceHeight),
                static_cast<unsigned>(preview.sourceBits),   static_cast<unsigned>(shown.width),
                static_cast<unsigned>(shown.height),         static_cast<unsigned>(preview.targetBits)};
    model_.setTarget(*index, shown);
    const CropRect& crop = request.settings.cropRect;
    sourcePreview_->showPictures(preview.source, preview.sourceTopLeft,
                                 request.settings.manualAdjust() ? std::optional(crop) : std::nullopt);
    targetPreview_->setPixmap(QPixmap::fromImage(preview.target));
    targetPreview_->resize(preview.target.size());
  } else if (index) {
    // The file no longer loads: nothing to show of it but why.
    figures_ = {};
    sourcePreview_->clearPictures();
    targetPreview_->clear();
    targetPreview_->setText(tr("无法读取这幅图片:\n%1").arg(DisplayPath(model_.list().at(*index).path)));
    targetPreview_->resize(targetPreviewArea_);
  }
  setStatus(readyText());
}

}  // namespace cartfolio::app
