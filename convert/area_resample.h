// Area averaging (the box filter that shrinks pictures), for the resampler
// of whole pictures and for the streamed conversion, which feeds it rows as
// the decoder makes them. All sums are whole numbers, so the order in which
// rows arrive does not change a single byte of the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "convert/picture.h"

namespace cartfolio::area {

// Area averaging measures coverage in thousandths of a source pixel.
inline constexpr int64_t kCoverageUnit = 1000;

// The source pixels a target pixel covers along one axis, with how much of
// each (in coverage units).
struct Span {
  int first;
  std::vector<uint32_t> weights;
  uint64_t total;
};

// A shrink fed a source picture's rows as they are decoded: 24-bit rows,
// each source row once, and the result once all have arrived.
class RowShrink {
 public:
  virtual ~RowShrink() = default;
  // Source row `fromTop` (counted from the top row).
  virtual void AddRow(int fromTop, const uint8_t* bgr) = 0;
  virtual Picture Finish() = 0;
};

// The source shrunk to newWidth x newHeight (both smaller), rows arriving
// in the order the file keeps them (from the top, or from the bottom). Holds
// only the column sums of the target rows in progress, never the source.
class StreamedShrink : public RowShrink {
 public:
  StreamedShrink(int sourceWidth, int sourceHeight, int newWidth, int newHeight);
  void AddRow(int fromTop, const uint8_t* bgr) override;
  Picture Finish() override;

 private:
  // The sums of one target row in progress: rows covered whole are added
  // up in 16 bits first (a plain widening add), the others weighed at once.
  struct Band {
    int targetRow = -1;
    size_t rowsToCome = 0;  // source rows of its span not yet added
    bool useFull = false;
    std::vector<uint32_t> narrow;  // the sums, when 32 bits hold them (nearly always)
    std::vector<uint64_t> wide;
    std::vector<uint16_t> full;
  };

  Band& BandFor(int targetRow);
  template <typename Acc>
  void Add(Band& band, std::vector<Acc>& sums, uint32_t weight, const uint8_t* row, const Span& span,
           int targetRow, bool last);

  int sourceWidth_, sourceHeight_;
  std::vector<Span> xs_, ys_;
  bool narrowSums_;
  std::vector<Band> bands_;  // a few: only neighbouring target rows overlap
  Picture out_;
};

// The source turned a quarter clockwise (as Picture::RotateRight turns it)
// and shrunk to newWidth x newHeight, which are both smaller than the turned
// picture. A source row is a column of the turned picture, so every target
// pixel keeps its weighed sum until the last row is in: newWidth x newHeight
// sums, never the source.
class StreamedTurnedShrink : public RowShrink {
 public:
  StreamedTurnedShrink(int sourceWidth, int sourceHeight, int newWidth, int newHeight);
  void AddRow(int fromTop, const uint8_t* bgr) override;
  Picture Finish() override;

 private:
  int sourceWidth_, sourceHeight_, newWidth_, newHeight_;
  std::vector<Span> xs_, ys_;  // over the turned picture
  std::vector<std::vector<std::pair<int, uint32_t>>> columnsOf_;  // per turned column: target columns, weights
  std::vector<uint64_t> sums_;     // per target pixel and channel
  std::vector<uint64_t> rowSums_;  // one source row reduced per target row
};

}  // namespace cartfolio::area
