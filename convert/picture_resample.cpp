// Resampling. Sampling positions are measured from the bottom-left corner of
// both pictures with no half-pixel offset, and rows are stored bottom-up, so
// target row y samples source row y * H / newH directly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "convert/area_resample.h"
#include "convert/picture.h"

namespace cartfolio {
namespace {

// Where a target pixel samples along one axis: the two source pixels around
// the position and how far it lies past the first. The position is a float,
// as the scale is; bilinear mixing runs in double.
struct Tap {
  int i0, i1;
  double frac;
};

std::vector<Tap> LinearTaps(int srcSize, int dstSize) {
  const float scale = static_cast<float>(srcSize) / static_cast<float>(dstSize);
  std::vector<Tap> taps(static_cast<size_t>(dstSize));
  for (int d = 0; d < dstSize; ++d) {
    const float pos = static_cast<float>(d) * scale;
    const int i0 = std::min(static_cast<int>(pos), srcSize - 1);
    taps[static_cast<size_t>(d)] = {i0, std::min(i0 + 1, srcSize - 1),
                                    std::clamp(static_cast<double>(pos) - i0, 0.0, 1.0)};
  }
  return taps;
}

Picture ResampleNearest(const Picture& src, int newW, int newH) {
  // The nearest pixel is the first of the two that bilinear mixing would use.
  Picture out = Picture::CreateTrueColor(newW, newH);
  const std::vector<Tap> xt = LinearTaps(src.Width(), newW);
  const std::vector<Tap> yt = LinearTaps(src.Height(), newH);
  for (int y = 0; y < newH; ++y) {
    const uint8_t* s = src.Row(yt[static_cast<size_t>(y)].i0);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < newW; ++x) {
      const uint8_t* p = s + 3 * static_cast<size_t>(xt[static_cast<size_t>(x)].i0);
      d[3 * x] = p[0];
      d[3 * x + 1] = p[1];
      d[3 * x + 2] = p[2];
    }
  }
  return out;
}

Picture ResampleBilinear(const Picture& src, int newW, int newH) {
  Picture out = Picture::CreateTrueColor(newW, newH);
  const std::vector<Tap> xt = LinearTaps(src.Width(), newW);
  const std::vector<Tap> yt = LinearTaps(src.Height(), newH);
  for (int y = 0; y < newH; ++y) {
    const Tap& ty = yt[static_cast<size_t>(y)];
    const uint8_t* r0 = src.Row(ty.i0);
    const uint8_t* r1 = src.Row(ty.i1);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < newW; ++x) {
      const Tap& tx = xt[static_cast<size_t>(x)];
      const size_t a = 3 * static_cast<size_t>(tx.i0), b = 3 * static_cast<size_t>(tx.i1);
      for (int c = 0; c < 3; ++c) {
        // (1 - f) p + f q written as p + f (q - p): the same weighted sum,
        // but equal pixels give back exactly their value, so a flat area
        // keeps its colour after truncation.
        const double bottom = r0[a + c] + tx.frac * (r0[b + c] - r0[a + c]);
        const double top = r1[a + c] + tx.frac * (r1[b + c] - r1[a + c]);
        d[3 * x + c] = static_cast<uint8_t>(bottom + ty.frac * (top - bottom));
      }
    }
  }
  return out;
}

double BSplineWeight(double t) {
  auto cube = [](double u) { return u > 0.0 ? u * u * u : 0.0; };
  return (cube(t + 2.0) - 4.0 * cube(t + 1.0) + 6.0 * cube(t) - 4.0 * cube(t - 1.0)) / 6.0;
}

struct CubicTaps {
  int index[4];
  double weight[4];
};

std::vector<CubicTaps> BSplineTaps(int srcSize, int dstSize) {
  const float scale = static_cast<float>(srcSize) / static_cast<float>(dstSize);
  std::vector<CubicTaps> taps(static_cast<size_t>(dstSize));
  for (int d = 0; d < dstSize; ++d) {
    const float pos = static_cast<float>(d) * scale;
    const int base = static_cast<int>(std::floor(pos));
    const double frac = static_cast<double>(pos) - base;
    CubicTaps& t = taps[static_cast<size_t>(d)];
    for (int m = -1; m <= 2; ++m) {
      t.index[m + 1] = std::clamp(base + m, 0, srcSize - 1);
      t.weight[m + 1] = BSplineWeight(static_cast<double>(m) - frac);
    }
  }
  return taps;
}

Picture ResampleBSpline(const Picture& src, int newW, int newH) {
  Picture out = Picture::CreateTrueColor(newW, newH);
  const std::vector<CubicTaps> xt = BSplineTaps(src.Width(), newW);
  const std::vector<CubicTaps> yt = BSplineTaps(src.Height(), newH);
  // The weights add up to 1 only up to rounding; a hair of slack keeps a flat
  // area from truncating one level down.
  constexpr double kSlack = 1e-7;
  for (int y = 0; y < newH; ++y) {
    const CubicTaps& ty = yt[static_cast<size_t>(y)];
    uint8_t* d = out.Row(y);
    for (int x = 0; x < newW; ++x) {
      const CubicTaps& tx = xt[static_cast<size_t>(x)];
      double sum[3] = {0, 0, 0};
      for (int j = 0; j < 4; ++j) {
        const uint8_t* row = src.Row(ty.index[j]);
        for (int i = 0; i < 4; ++i) {
          const double w = ty.weight[j] * tx.weight[i];
          const uint8_t* p = row + 3 * static_cast<size_t>(tx.index[i]);
          sum[0] += w * p[0];
          sum[1] += w * p[1];
          sum[2] += w * p[2];
        }
      }
      for (int c = 0; c < 3; ++c) {
        d[3 * x + c] = static_cast<uint8_t>(std::clamp(sum[c] + kSlack, 0.0, 255.0));
      }
    }
  }
  return out;
}

// Box filter: every target pixel is the covered source area's mean. The
// streamed shrink does it, fed the picture's rows; so a picture shrunk whole
// and one shrunk while it decodes are the same by construction.
Picture ResampleArea(const Picture& src, int newW, int newH) {
  area::StreamedShrink shrink(src.Width(), src.Height(), newW, newH);
  for (int y = 0; y < src.Height(); ++y) shrink.AddRow(y, src.RowFromTop(y));
  return shrink.Finish();
}

}  // namespace

bool Picture::Resample(int newWidth, int newHeight, SamplingMode mode) {
  if (!IsValid() || !SizeAllowed(newWidth, newHeight)) return false;
  if (newWidth == width_ && newHeight == height_) return true;
  Picture source = std::move(*this);
  source.IncreaseBpp(24);  // cannot fail on a valid picture
  Picture result;
  if (mode == SamplingMode::Nearest) {
    result = ResampleNearest(source, newWidth, newHeight);
  } else if (mode == SamplingMode::BSpline) {
    result = ResampleBSpline(source, newWidth, newHeight);
  } else if (newWidth < source.width_ && newHeight < source.height_) {
    result = ResampleArea(source, newWidth, newHeight);
  } else {
    result = ResampleBilinear(source, newWidth, newHeight);
  }
  result.dpiX_ = source.dpiX_;
  result.dpiY_ = source.dpiY_;
  *this = std::move(result);
  return true;
}

}  // namespace cartfolio
