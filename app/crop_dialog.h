// The manual adjust dialog ("手动调整"): the user moves the four lines over
// the whole picture stretched to 240x160 and sees beside it what the album
// will hold of the part chosen, converted with the picture's settings, as
// the console's screen shows it. The picture is read and converted off the
// window's thread: the dialog opens at once, and a large photo never holds
// the window up.
#pragma once

#include <QDialog>
#include <string>

#include "app/crop_source_view.h"
#include "app/preview_maker.h"
#include "convert/picture_settings.h"

class QLabel;
class QPushButton;

namespace cartfolio::app {

class CropTargetView;

class CCropDialog : public QDialog {
  Q_OBJECT

 public:
  // `settings` are the picture's; their crop rectangle is where the lines
  // start.
  CCropDialog(const std::string& picturePath, const PictureSettings& settings, QWidget* parent = nullptr);

  // Whether the picture has been read; until then, and when it cannot be
  // read (the view then says why), OK is off.
  bool loaded() const { return state_ == State::Loaded; }
  bool loading() const { return state_ == State::Loading; }
  // Whether the target view is being made again.
  bool targetPending() const { return maker_.busy(); }
  // The rectangle as the lines stand now; the caller keeps it only after OK.
  CropRect cropRect() const { return sourceView_->crop(); }

  CropSourceView* sourceView() const { return sourceView_; }
  CropTargetView* targetView() const { return targetView_; }

 private:
  enum class State { Loading, Loaded, Failed };

  void buildControls();
  void requestTarget();
  void previewReady(const PreviewMaker::Request& request, const Preview& preview);

  std::string path_;
  PictureSettings settings_;
  State state_ = State::Loading;
  PreviewMaker maker_;
  CropSourceView* sourceView_ = nullptr;
  CropTargetView* targetView_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace cartfolio::app
