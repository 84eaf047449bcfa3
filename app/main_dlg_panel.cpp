// The settings panel: it shows the list's current row, whatever moved it
// there (a click, the keys, a deletion, an undo, the end of adding). Each
// edit of the shown picture's settings is one undoable step on that row,
// found by its id: it is stored at once, puts the picture back in the
// conversion queue (held back two seconds, so that typing does not start a
// conversion at every keystroke), and shows the picture again when its
// look changed.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "app/crop_dialog.h"
#include "app/main_dlg.h"
#include "app/pixel_preview.h"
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
  const struct {
    QSpinBox* field;
    SettingKind kind;
    uint32_t PictureSettings::*value;
  } numbers[] = {{qualityField_, SettingKind::Quality, &PictureSettings::quality},
                 {gammaField_, SettingKind::Gamma, &PictureSettings::gamma},
                 {brightnessField_, SettingKind::Brightness, &PictureSettings::brightness},
                 {contrastField_, SettingKind::Contrast, &PictureSettings::contrast}};
  for (const auto& n : numbers) {
    connect(n.field, &QSpinBox::valueChanged, this,
            [this, n] { numberEdited(n.kind, n.field, n.value); });
    // A field typed in again after Enter or after it lost the focus is a
    // step of its own.
    connect(n.field, &QSpinBox::editingFinished, this, [this] { ++editSession_; });
  }
  // Toggled, not clicked: a screen reader's toggle action turns a box
  // over without a click, and must change the row as a click does. The
  // window's own setting of the boxes is silent.
  connect(rotateCheck_, &QCheckBox::toggled, this,
          [this] { switchToggled(SettingKind::Rotate, &PictureSettings::rotate); });
  connect(sharpenCheck_, &QCheckBox::toggled, this,
          [this] { switchToggled(SettingKind::Sharpen, &PictureSettings::sharpen); });
  connect(resizeCombo_, &QComboBox::currentIndexChanged, this, [this] { modeChosen(SettingKind::ResizeMode); });
  connect(samplingCombo_, &QComboBox::currentIndexChanged, this, [this] { modeChosen(SettingKind::SamplingMode); });
  connect(manualAdjustCheck_, &QCheckBox::toggled, this, &CMainDlg::manualAdjustToggled);
  connect(manualAdjustButton_, &QPushButton::clicked, this, &CMainDlg::editCrop);
  connect(&previews_, &PreviewMaker::ready, this, &CMainDlg::previewReady);
}

void CMainDlg::followCurrentRow() {
  const std::optional<size_t> mark = selectionMark();
  if (!mark) {
    if (shownId_) showNoPicture();
    return;
  }
  const PictureEntry& row = model_.list().at(*mark);
  // Another row, or this one changed by something else than the panel (an
  // undo): the panel shows it afresh.
  if (shownId_ != row.id) {
    UpdatePreview();
    // As after a click: the summary, which the preview's texts replace, is
    // written anew.
    queue_.wake();
  } else if (!(row.settings == shownSettings_)) {
    UpdatePreview();
  }
}

void CMainDlg::showNoPicture() {
  shownId_.reset();
  ++editSession_;
  figures_ = {};
  figuresShown_ = false;
  panelQuality_ = panelGamma_ = panelBrightness_ = panelContrast_ = 0;
  panelRotate_ = panelSharpen_ = panelManualAdjust_ = false;
  panelResizeMode_ = panelSamplingMode_ = -1;
  sourcePreview_->clearPictures();
  targetPreview_->clear();
  push();
  updateCommands();
}

void CMainDlg::UpdatePreview() {
  const std::optional<size_t> mark = selectionMark();
  if (!mark) {
    showNoPicture();
    return;
  }
  const PictureEntry& row = model_.list().at(*mark);
  const PictureSettings& s = row.settings;
  if (shownId_ != row.id) {
    // Until its preview lands the new row shows what the list knows of it.
    ++editSession_;
    figures_ = {static_cast<unsigned>(row.sourceWidth), static_cast<unsigned>(row.sourceHeight), 0, 0, 0, 0};
    figuresShown_ = false;
  }
  shownId_ = row.id;
  shownSettings_ = s;
  panelRotate_ = s.rotate != 0;
  panelSharpen_ = s.sharpen != 0;
  panelQuality_ = s.quality;
  panelGamma_ = s.gamma;
  panelBrightness_ = s.brightness;
  panelContrast_ = s.contrast;
  panelManualAdjust_ = s.manualAdjust();
  panelResizeMode_ = static_cast<int>(s.resizeMode);
  panelSamplingMode_ = static_cast<int>(s.samplingMode);
  // The status line tells of the preview only when no long command is
  // telling of its own work there.
  if (!busy_) {
    showStatusNow(tr("正在生成预览..."));
  } else {
    push();
  }
  updateCommands();
  previews_.request(PreviewRequestFor(row));
}

void CMainDlg::previewReady(const PreviewMaker::Request& request, const Preview& preview) {
  const std::optional<size_t> index = model_.list().IndexOf(request.id);
  // A preview of a row no longer shown is not shown.
  if (!index || shownId_ != request.id) return;
  if (preview.loaded) {
    const TargetSize shown = ShownTargetSize(preview.targetWidth, preview.targetHeight, request.settings.resizeMode);
    figures_ = {static_cast<unsigned>(preview.sourceWidth),  static_cast<unsigned>(preview.sourceHeight),
                static_cast<unsigned>(preview.sourceBits),   static_cast<unsigned>(shown.width),
                static_cast<unsigned>(shown.height),         static_cast<unsigned>(preview.targetBits)};
    figuresShown_ = true;
    model_.setTarget(*index, shown);
    const CropRect& crop = request.settings.cropRect;
    sourcePreview_->showPictures(preview.source, preview.sourceTopLeft,
                                 request.settings.manualAdjust() ? std::optional(crop) : std::nullopt);
    targetPreview_->setPixmap(QPixmap::fromImage(preview.target));
  } else {
    // The file no longer loads: nothing to show of it but why.
    figures_ = {};
    figuresShown_ = true;
    sourcePreview_->clearPictures();
    targetPreview_->clear();
    targetPreview_->setText(tr("无法读取这幅图片:\n%1").arg(displayPath(model_.list().at(*index).path)));
  }
  // The preview's own text gives way to the ready text; any other text
  // (a command's, the queue's summary) stays.
  if (statusText_ == tr("正在生成预览...")) {
    setStatus(readyText());
  } else {
    push();
  }
}

void CMainDlg::editShownRow(SettingKind kind, const std::function<void(PictureSettings&)>& change, bool redraw,
                            bool holdBack, PictureList::Remeasure remeasure) {
  if (!canRun(Command::EditPanel)) return;
  const std::optional<size_t> index = model_.list().IndexOf(*shownId_);
  if (!index) return;
  const PictureSettings before = model_.list().at(*index).settings;
  PictureSettings after = before;
  change(after);
  if (after == before) return;
  // The panel shows it already: the edit's return to the panel changes nothing.
  shownSettings_ = after;
  if (holdBack) queue_.holdBack();
  undoStack_.push(new SettingsEdit(*this, *shownId_, kind, before, after, editSession_, remeasure));
  if (redraw) UpdatePreview();
}

void CMainDlg::numberEdited(SettingKind kind, QSpinBox* field, uint32_t PictureSettings::*value) {
  if (field->text().isEmpty()) return;  // cleared while no picture is shown
  const auto typed = static_cast<uint32_t>(field->value());
  pull();
  // The target preview shows the JPEG quality too: every number redraws.
  editShownRow(kind, [value, typed](PictureSettings& s) { s.*value = typed; }, true, true);
}

void CMainDlg::switchToggled(SettingKind kind, int32_t PictureSettings::*field) {
  // The stored value turns over, whatever the box showed.
  editShownRow(kind, [field](PictureSettings& s) { s.*field = s.*field != 0 ? 0 : 1; }, true, true);
  push();
}

void CMainDlg::modeChosen(SettingKind kind) {
  const int chosen = (kind == SettingKind::ResizeMode ? resizeCombo_ : samplingCombo_)->currentIndex();
  if (chosen < 0) return;
  editShownRow(
      kind,
      [kind, chosen](PictureSettings& s) {
        if (kind == SettingKind::ResizeMode) {
          s.resizeMode = static_cast<ResizeMode>(chosen);
        } else {
          s.samplingMode = static_cast<SamplingMode>(chosen);
        }
      },
      true, true);
}

void CMainDlg::manualAdjustToggled() {
  if (!canRun(Command::EditPanel)) return;
  const std::optional<size_t> index = model_.list().IndexOf(*shownId_);
  if (!index) return;
  if (model_.list().at(*index).settings.manualAdjust()) {
    panelManualAdjust_ = false;
    editShownRow(SettingKind::ManualAdjust, [](PictureSettings& s) { s.cropRect = kCropOff; }, true, false);
  } else {
    // Switched on, the crop covers the whole frame; the picture changes
    // only once the manual adjust dialog confirms a crop.
    panelManualAdjust_ = true;
    editShownRow(SettingKind::ManualAdjust, [](PictureSettings& s) { s.cropRect = kCropSwitchedOn; }, false, false,
                 PictureList::Remeasure::No);
    sourcePreview_->setCrop(kCropSwitchedOn);
  }
  push();
  updateCommands();
}

void CMainDlg::editCrop() {
  if (!canRun(Command::Crop)) return;
  // The dialog is modal, but adding, opening a list and the conversion
  // queue go on under it: the row is held by its id, not by its place.
  const RowId id = *shownId_;
  const std::optional<size_t> index = model_.list().IndexOf(id);
  if (!index) return;
  const PictureEntry entry = model_.list().at(*index);
  // The dialog reads the picture itself, and says so when it cannot.
  CCropDialog dialog(entry.path, entry.settings, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::optional<size_t> now = model_.list().IndexOf(id);
  if (!now) {
    setReport(tr("手动调整没有保存: %1 已不在列表中.").arg(displayPath(entry.path)));
    return;
  }
  const PictureSettings before = model_.list().at(*now).settings;
  PictureSettings after = before;
  after.cropRect = dialog.cropRect();
  if (after == before) return;
  // The cropped row becomes the current one, and the panel shows it.
  undoStack_.push(new SettingsEdit(*this, id, SettingKind::Crop, before, after, editSession_));
}

}  // namespace cartfolio::app
