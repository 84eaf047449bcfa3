#include "convert/convert_picture.h"

#include "convert/conversion_steps.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace cartfolio {
namespace {

constexpr int kSizeStep = 16;

int RaiseToStep(int v) { return v % kSizeStep == 0 ? v : v + kSizeStep - v % kSizeStep; }

// Both frames are 3:2, so "wider than the frame" is one comparison for both.
bool WiderThanFrame(int w, int h) { return static_cast<double>(h) * 1.5 < static_cast<double>(w); }

struct Scaled {
  int64_t width, height;
};

// w x h scaled with its aspect ratio so that its width meets the frame's
// width (or else its height the frame's height).
Scaled ScaleToFrame(int w, int h, int frameW, int frameH, bool widthMeetsFrame) {
  if (widthMeetsFrame) return {frameW, static_cast<int64_t>(h) * frameW / w};
  return {static_cast<int64_t>(w) * frameH / h, frameH};
}

}  // namespace

CropWindow CropWindowFor(int w, int h, const PictureSettings& settings) {
  const CropRect& r = settings.cropRect;
  // 32-bit products taken as unsigned: a negative bound from a hand-edited
  // list becomes a huge one, which the crop clamps to the edge.
  auto scale = [](int32_t v, int size, uint32_t grid) {
    return static_cast<int>(static_cast<uint32_t>(v) * static_cast<uint32_t>(size) / grid);
  };
  return {scale(r.left, w, kScreenWidth), scale(r.top, h, kScreenHeight), scale(r.right, w, kScreenWidth),
          scale(r.bottom, h, kScreenHeight)};
}

std::optional<TargetSize> ResampleSizeFor(int w, int h, const TargetFrame& frame) {
  switch (frame.geometry) {
    case Geometry::Stretch:
      return TargetSize{frame.width, frame.height};
    case Geometry::Fit:
      return FitSize(w, h, frame.width, frame.height);
    case Geometry::Fill: {
      // Fill is fit with the branches exchanged: the side that would leave a
      // margin meets the frame instead, and the other one sticks out.
      const Scaled s = ScaleToFrame(w, h, frame.width, frame.height, !WiderThanFrame(w, h));
      if (s.width > INT32_MAX || s.height > INT32_MAX) return std::nullopt;
      return TargetSize{static_cast<int>(s.width), static_cast<int>(s.height)};
    }
    case Geometry::Keep:
      break;
  }
  return std::nullopt;
}

void CutToFrame(Picture& picture, const TargetFrame& frame) {
  if (frame.geometry != Geometry::Fill) return;
  // Cut the excess equally from both sides; an odd extra column goes at the
  // right, an odd extra row at the bottom. Measured on the picture as it is,
  // so a resample refused for size still ends in the frame.
  if (picture.Width() > frame.width) {
    const int t = (picture.Width() - frame.width) / 2;
    picture.Crop(t, 0, t + frame.width, frame.height);
  }
  if (picture.Height() > frame.height) {
    const int t = (picture.Height() - frame.height) / 2;
    picture.Crop(0, t, frame.width, t + frame.height);
  }
}

void ApplyFinishingSteps(Picture& picture, const PictureSettings& settings) {
  if (settings.sharpen != 0) {
    static constexpr int kSharpen[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
    picture.Filter(kSharpen, 3, 7, 0);
  }
  if (settings.brightness != 0 || settings.contrast != 0) {
    const uint32_t b = settings.brightness * 255u / 100u;
    picture.Light(static_cast<int32_t>(b), static_cast<int32_t>(settings.contrast));
  }
  if (settings.gamma != 0) {
    picture.Gamma(static_cast<float>(static_cast<double>(settings.gamma) * 0.04 + 1.0));
  }
}


TargetFrame TargetFrameOf(ResizeMode resizeMode, bool forceScreenFrame) {
  const Geometry geometry = GeometryOf(resizeMode);
  if (FrameOf(resizeMode) == Frame::Large && !forceScreenFrame) return {kLargeWidth, kLargeHeight, geometry};
  return {kScreenWidth, kScreenHeight, geometry};
}

TargetSize ExpectedTargetSize(int width, int height, const PictureSettings& settings) {
  const TargetFrame frame = TargetFrameOf(settings.resizeMode, false);
  int w = width, h = height;
  if (settings.rotate != 0) std::swap(w, h);
  switch (frame.geometry) {
    case Geometry::Stretch:
    case Geometry::Fill:
      return {frame.width, frame.height};
    case Geometry::Fit:
      return FitSize(w, h, frame.width, frame.height);
    case Geometry::Keep:
      break;
  }
  return {w, h};
}

TargetSize FitSize(int w, int h, int frameW, int frameH) {
  if (w <= 0 || h <= 0) return {0, 0};
  const Scaled s = ScaleToFrame(w, h, frameW, frameH, WiderThanFrame(w, h));
  const int64_t tw = s.width, th = s.height;
  // A picture hundreds of times wider than high would get a side of 0, which
  // no resampler can make; the smallest step keeps it in the frame instead.
  return {std::max(kSizeStep, RaiseToStep(static_cast<int>(tw))), std::max(kSizeStep, RaiseToStep(static_cast<int>(th)))};
}

TargetSize ShownTargetSize(int width, int height, ResizeMode resizeMode) {
  int64_t w = width, h = height;
  if (FrameOf(resizeMode) == Frame::Large) {
    // 432x288 is 1.8 times 240x160: nine fifths in whole numbers.
    w = w * 9 / 5;
    h = h * 9 / 5;
  }
  return {RaiseToStep(static_cast<int>(w)), RaiseToStep(static_cast<int>(h))};
}

void ConvertPicture(Picture& picture, const PictureSettings& settings, bool forceScreenFrame) {
  if (!picture.IsValid()) return;
  ShapePicture(picture, settings, forceScreenFrame);
  ApplyFinishingSteps(picture, settings);
}

void ShapePicture(Picture& picture, const PictureSettings& settings, bool forceScreenFrame) {
  if (!picture.IsValid()) return;
  picture.IncreaseBpp(24);
  if (settings.manualAdjust()) {
    const CropWindow c = CropWindowFor(picture.Width(), picture.Height(), settings);
    picture.Crop(c.left, c.top, c.right, c.bottom);
  }
  if (settings.rotate != 0) picture.RotateRight();
  const TargetFrame frame = TargetFrameOf(settings.resizeMode, forceScreenFrame);
  if (const std::optional<TargetSize> size = ResampleSizeFor(picture.Width(), picture.Height(), frame)) {
    picture.Resample(size->width, size->height, settings.samplingMode);
  }
  CutToFrame(picture, frame);
}

}  // namespace cartfolio
