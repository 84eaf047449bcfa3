// The planes the HEIF decoder program gets from libheif turned into the
// BGR rows the loader takes, a row at a time, laid over white where they
// are transparent.
//
// libheif turns a coded YCbCr picture into RGB planes (one plane per
// colour, at the coded bit depth) as it decodes it, before it pastes grid
// tiles together or turns the picture; an interleaved RGB picture asked of
// it is one more full-size copy of those planes. Reading the planes
// directly gives the same colours (libheif narrows deeper samples to 8
// bits by dropping their low bits, as done here) at half the memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cartfolio::heif {

struct SamplePlane {
  const uint8_t* data = nullptr;  // nullptr: the plane is missing
  size_t stride = 0;              // bytes from one row to the next
  int width = 0, height = 0;      // in samples
  int bits = 8;                   // 8: a byte a sample; 9 to 16: two bytes (native order)
};

struct DecodedPlanes {
  int width = 0, height = 0;
  // A grey picture gives its one plane as all three.
  SamplePlane red, green, blue;
  SamplePlane alpha;           // no data: opaque
  bool premultiplied = false;  // colours already multiplied by their alpha
};

class BgrRows {
 public:
  // valid() is false unless every plane is there, covers the picture and
  // has 8 to 16 bits, the three colours alike.
  explicit BgrRows(const DecodedPlanes& planes);

  bool valid() const { return valid_; }
  // Row `y` (from the top) as width x 3 bytes of BGR.
  void Row(int y, uint8_t* bgr) const;

 private:
  template <typename Sample>
  void ColourRow(int y, uint8_t* bgr) const;
  void AlphaOverWhite(int y, uint8_t* bgr) const;

  DecodedPlanes planes_;
  bool valid_ = false;
};

}  // namespace cartfolio::heif
