#include "convert/streamed_conversion.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "convert/area_resample.h"
#include "convert/conversion_steps.h"
#include "convert/decode/decoders.h"

namespace cartfolio {

namespace {

// Takes the source's size when the decode starts, decides whether the
// conversion is the one this way reproduces, and shrinks the rows of the
// crop window as they come.
class ShrinkSink : public decode::RowSink {
 public:
  ShrinkSink(const PictureSettings& settings, bool forceScreenFrame)
      : settings_(settings), frame_(TargetFrameOf(settings.resizeMode, forceScreenFrame)) {}

  bool Start(int width, int height) override {
    if (settings_.samplingMode != SamplingMode::Bilinear) return false;
    window_ = {0, 0, width, height};
    if (settings_.manualAdjust()) {
      const CropWindow c = CropWindowFor(width, height, settings_);
      // As Picture::Crop clamps it; an empty window leaves the picture whole.
      int left = std::clamp(c.left, 0, width), right = std::clamp(c.right, 0, width);
      int top = std::clamp(c.top, 0, height), bottom = std::clamp(c.bottom, 0, height);
      if (left > right) std::swap(left, right);
      if (top > bottom) std::swap(top, bottom);
      if (left != right && top != bottom) window_ = {left, top, right, bottom};
    }
    const int w = window_.right - window_.left, h = window_.bottom - window_.top;
    const bool turned = settings_.rotate != 0;
    // The resize step sees the picture after the quarter turn.
    const int resizedW = turned ? h : w, resizedH = turned ? w : h;
    const std::optional<TargetSize> size = ResampleSizeFor(resizedW, resizedH, frame_);
    // Area averaging is what the resampler does when it shrinks both ways.
    if (!size || size->width >= resizedW || size->height >= resizedH ||
        !Picture::SizeAllowed(size->width, size->height)) {
      return false;
    }
    if (turned) {
      shrink_ = std::make_unique<area::StreamedTurnedShrink>(w, h, size->width, size->height);
    } else {
      shrink_ = std::make_unique<area::StreamedShrink>(w, h, size->width, size->height);
    }
    return true;
  }

  void Row(int fromTop, const uint8_t* bgr) override {
    if (fromTop < window_.top || fromTop >= window_.bottom) return;
    shrink_->AddRow(fromTop - window_.top, bgr + 3 * static_cast<size_t>(window_.left));
  }

  Picture Finish() { return shrink_->Finish(); }
  const TargetFrame& Frame() const { return frame_; }

 private:
  const PictureSettings& settings_;
  TargetFrame frame_;
  CropWindow window_{};
  std::unique_ptr<area::RowShrink> shrink_;
};

}  // namespace

std::optional<Picture> ConvertStreamed(const uint8_t* data, size_t size, const PictureSettings& settings,
                                       bool forceScreenFrame) {
  ShrinkSink sink(settings, forceScreenFrame);
  Picture resolution = Picture::CreateTrueColor(1, 1);
  try {
    if (!decode::StreamJpeg(data, size, sink, resolution)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;  // out of memory, mostly: the ordinary way reports it
  }
  Picture picture = sink.Finish();
  picture.SetDpi(resolution.DpiX(), resolution.DpiY());
  CutToFrame(picture, sink.Frame());
  ApplyFinishingSteps(picture, settings);
  return picture;
}

}  // namespace cartfolio
