/*
 * Shrinks pictures by area averaging while their rows arrive one at a time, either upright or
 * turned a quarter clockwise. Both constructors cut each axis into spans of weighed source pixels;
 * AddRow adds weighed bytes to running sums, and a finished pixel is its sum divided by the
 * product of its two span totals. The upright shrink writes a target row as soon as its last
 * source row is in, while the turned one divides everything in Finish. Feed each source row
 * exactly once, then call Finish.
 */
#include "convert/area_resample.h"

#include <algorithm>
#include <stdexcept>

namespace cartfolio::area {

namespace {

// Cuts one axis into dstSize spans. For 5 pixels into 2 the edges are 0, 2500 and 5000: the first
// span starts at 0 with weights 1000, 1000, 500, the second at 2 with 500, 1000, 1000, and both
// total 2500.
std::vector<Span> Spans(int srcSize, int dstSize) {
  std::vector<Span> spans(static_cast<size_t>(dstSize));
  // One span's end is the next one's start, rounded the same way, so spans leave no gap and count
  // nothing twice. The cast comes first to keep the product in 64 bits.
  auto edge = [&](int d) { return static_cast<int64_t>(d) * srcSize * kCoverageUnit / dstSize; };
  for (int d = 0; d < dstSize; ++d) {
    const int64_t lo = edge(d), hi = edge(d + 1);
    Span& s = spans[static_cast<size_t>(d)];
    s.first = static_cast<int>(lo / kCoverageUnit);
    s.total = 0;
    for (int64_t p = s.first; p * kCoverageUnit < hi && p < srcSize; ++p) {
      const int64_t a = std::max(lo, p * kCoverageUnit), b = std::min(hi, (p + 1) * kCoverageUnit);
      s.weights.push_back(static_cast<uint32_t>(b - a));
      s.total += static_cast<uint64_t>(b - a);
    }
  }
  return spans;
}

// Whether 32-bit column sums hold every target row of these spans: they
// vectorise best; only an extreme shrink (over ~16000 rows into one) needs
// the wide ones.
bool NarrowSumsFit(const std::vector<Span>& ys) {
  uint64_t tallest = 0;
  for (const Span& s : ys) tallest = std::max(tallest, s.total);
  // A column sum is at most 255 times the span's total, so totals up to 16,843,009 fit, about
  // 16,843 whole rows.
  return tallest * 255 <= UINT32_MAX;
}

// Target row `y` from the column sums of its source rows (each the rows'
// bytes weighed by their coverage): each pixel the covered area's mean.
template <typename Acc>
void ReduceRow(const Acc* sums, const std::vector<Span>& xs, uint64_t rowsTotal, uint8_t* out) {
  for (size_t x = 0; x < xs.size(); ++x) {
    const Span& sx = xs[x];
    uint64_t sum[3] = {0, 0, 0};
    const Acc* a = sums + 3 * static_cast<size_t>(sx.first);
    for (size_t i = 0; i < sx.weights.size(); ++i, a += 3) {
      const uint64_t w = sx.weights[i];
      sum[0] += w * a[0];
      sum[1] += w * a[1];
      sum[2] += w * a[2];
    }
    // Dividing once, after both axes are summed, rounds down only once. An even area keeps its
    // exact value, and no result can pass 255.
    const uint64_t areaTotal = sx.total * rowsTotal;
    for (int c = 0; c < 3; ++c) out[3 * x + c] = static_cast<uint8_t>(sum[c] / areaTotal);
  }
}

size_t FullRows(const Span& s) {
  return static_cast<size_t>(std::count(s.weights.begin(), s.weights.end(), static_cast<uint32_t>(kCoverageUnit)));
}

// Up to 257 rows of bytes add up in 16 bits without overflow.
constexpr size_t kMostFullRows = 65535 / 255;

}  // namespace

// narrowSums_ is computed from ys_, so ys_ must stay declared before it in the class.
StreamedShrink::StreamedShrink(int sourceWidth, int sourceHeight, int newWidth, int newHeight)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      xs_(Spans(sourceWidth, newWidth)),
      ys_(Spans(sourceHeight, newHeight)),
      narrowSums_(NarrowSumsFit(ys_)),
      out_(Picture::CreateTrueColor(newWidth, newHeight)) {
  // Equal sizes are refused too. With fewer target than source pixels each span totals at least
  // kCoverageUnit, so ReduceRow never divides by zero.
  if (!out_.IsValid() || newWidth >= sourceWidth || newHeight >= sourceHeight) {
    throw std::invalid_argument("StreamedShrink only shrinks");
  }
}

// Finds the target row's band, or sets one up, reusing a finished band's buffers where it can.
// Adding to bands_ may move its elements, so a returned reference holds only until the next call.
StreamedShrink::Band& StreamedShrink::BandFor(int targetRow) {
  for (Band& b : bands_) {
    if (b.targetRow == targetRow) return b;
  }
  auto free = std::find_if(bands_.begin(), bands_.end(), [](const Band& b) { return b.targetRow < 0; });
  if (free == bands_.end()) {
    bands_.emplace_back();
    free = bands_.end() - 1;
  }
  const size_t rowBytes = 3 * static_cast<size_t>(sourceWidth_);
  const size_t fullRows = FullRows(ys_[static_cast<size_t>(targetRow)]);
  free->targetRow = targetRow;
  free->rowsToCome = ys_[static_cast<size_t>(targetRow)].weights.size();
  // A single whole row gains nothing from the 16-bit sums, and more than 257 could overflow them;
  // in both cases Add weighs whole rows like the others.
  free->useFull = fullRows > 1 && fullRows <= kMostFullRows;
  if (narrowSums_) {
    free->narrow.assign(rowBytes, 0);
  } else {
    free->wide.assign(rowBytes, 0);
  }
  if (free->useFull) free->full.assign(rowBytes, 0);
  return *free;
}

void StreamedShrink::AddRow(int fromTop, const uint8_t* s) {
  const int row = sourceHeight_ - 1 - fromTop;  // counted from the bottom, as the spans are
  // Spans move up with the target rows, so only the target rows around the
  // one whose span starts at or below this row can hold it.
  const auto firstAbove = std::upper_bound(ys_.begin(), ys_.end(), row,
                                           [](int r, const Span& span) { return r < span.first; });
  // Walks down from the last span starting at or below this row and stops at the first that ends
  // before it. With 5 rows into 2, row 2 goes to target 1 and then target 0, with weight 500 each.
  for (auto it = firstAbove; it != ys_.begin();) {
    --it;
    const Span& span = *it;
    const int64_t offset = row - span.first;
    if (offset >= static_cast<int64_t>(span.weights.size())) break;
    const int target = static_cast<int>(it - ys_.begin());
    const uint32_t w = span.weights[static_cast<size_t>(offset)];
    Band& band = BandFor(target);
    // A target row is done once every source row of its span is in.
    const bool last = --band.rowsToCome == 0;
    if (narrowSums_) {
      Add(band, band.narrow, w, s, span, target, last);
    } else {
      Add(band, band.wide, w, s, span, target, last);
    }
  }
}

template <typename Acc>
void StreamedShrink::Add(Band& band, std::vector<Acc>& sums, uint32_t w, const uint8_t* s, const Span& span,
                         int targetRow, bool last) {
  const size_t rowBytes = sums.size();
  Acc* a = sums.data();
  if (w == kCoverageUnit && band.useFull) {
    uint16_t* f = band.full.data();
    for (size_t i = 0; i < rowBytes; ++i) f[i] = static_cast<uint16_t>(f[i] + s[i]);
  } else {
    const Acc weight = w;
    for (size_t i = 0; i < rowBytes; ++i) a[i] += weight * s[i];
  }
  if (!last) return;
  // The whole rows get their common weight here in one step: bytes 100 and 200 were kept as 300
  // and now add 300,000.
  if (band.useFull) {
    const uint16_t* f = band.full.data();
    for (size_t i = 0; i < rowBytes; ++i) a[i] += static_cast<Acc>(kCoverageUnit) * f[i];
  }
  ReduceRow(a, xs_, span.total, out_.Row(targetRow));
  // Frees the band for BandFor; its buffers are zeroed when it is next taken.
  band.targetRow = -1;
}

// Moves the picture out, so this can be called only once, after the last row.
Picture StreamedShrink::Finish() { return std::move(out_); }

StreamedTurnedShrink::StreamedTurnedShrink(int sourceWidth, int sourceHeight, int newWidth, int newHeight)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      newWidth_(newWidth),
      newHeight_(newHeight),
      xs_(Spans(sourceHeight, newWidth)),
      ys_(Spans(sourceWidth, newHeight)),
      columnsOf_(static_cast<size_t>(sourceHeight)),
      sums_(3 * static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), 0),
      rowSums_(3 * static_cast<size_t>(newHeight), 0) {
  // The turn swaps the axes, so the new width is checked against the source's height and the new
  // height against its width.
  if (!Picture::SizeAllowed(newWidth, newHeight) || newWidth >= sourceHeight || newHeight >= sourceWidth) {
    throw std::invalid_argument("StreamedTurnedShrink only shrinks");
  }
  // Turns the spans round, from source column to target columns. With 5 into 2, column 2 lists
  // targets 0 and 1, each with weight 500.
  for (int x = 0; x < newWidth; ++x) {
    const Span& span = xs_[static_cast<size_t>(x)];
    for (size_t j = 0; j < span.weights.size(); ++j) {
      columnsOf_[static_cast<size_t>(span.first) + j].emplace_back(x, span.weights[j]);
    }
  }
}

void StreamedTurnedShrink::AddRow(int fromTop, const uint8_t* s) {
  // Source row c from the bottom is column c of the turned picture, and its
  // pixel at x is the turned picture's row sourceWidth - 1 - x from the bottom.
  const int column = sourceHeight_ - 1 - fromTop;
  const auto& targets = columnsOf_[static_cast<size_t>(column)];
  if (targets.empty()) return;
  // Reduces the row along its length once, undivided, so that each target column below can reuse
  // it. The pointer runs backwards because a higher y lies further left in the source: at width 5,
  // the span from 0 reads pixels 4, 3, 2.
  for (int y = 0; y < newHeight_; ++y) {
    const Span& span = ys_[static_cast<size_t>(y)];
    uint64_t sum[3] = {0, 0, 0};
    const uint8_t* p = s + 3 * static_cast<size_t>(sourceWidth_ - 1 - span.first);
    for (size_t j = 0; j < span.weights.size(); ++j, p -= 3) {
      const uint64_t w = span.weights[j];
      sum[0] += w * p[0];
      sum[1] += w * p[1];
      sum[2] += w * p[2];
    }
    std::copy(sum, sum + 3, rowSums_.begin() + 3 * y);
  }
  for (const auto& [x, weight] : targets) {
    for (int y = 0; y < newHeight_; ++y) {
      uint64_t* t = sums_.data() + 3 * (static_cast<size_t>(y) * static_cast<size_t>(newWidth_) + static_cast<size_t>(x));
      const uint64_t* r = rowSums_.data() + 3 * static_cast<size_t>(y);
      t[0] += weight * r[0];
      t[1] += weight * r[1];
      t[2] += weight * r[2];
    }
  }
}

Picture StreamedTurnedShrink::Finish() {
  Picture out = Picture::CreateTrueColor(newWidth_, newHeight_);
  for (int y = 0; y < newHeight_; ++y) {
    uint8_t* d = out.Row(y);
    for (int x = 0; x < newWidth_; ++x) {
      // The same divisor as in ReduceRow. The sums are only read, so calling Finish again gives
      // the same picture.
      const uint64_t area = xs_[static_cast<size_t>(x)].total * ys_[static_cast<size_t>(y)].total;
      const uint64_t* t = sums_.data() + 3 * (static_cast<size_t>(y) * static_cast<size_t>(newWidth_) + static_cast<size_t>(x));
      for (int c = 0; c < 3; ++c) d[3 * x + c] = static_cast<uint8_t>(t[c] / area);
    }
  }
  return out;
}

}  // namespace cartfolio::area
