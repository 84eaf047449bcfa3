// libjpeg on the test side: making JPEG streams with chosen parameters and
// decoding them as the reference the viewer's decoder is measured against.
#pragma once

#include <cstdint>
#include <vector>

namespace viewer_harness {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top first
};

struct JpegParams {
  int quality = 75;
  bool grey = false;
  int lumaH = 2, lumaV = 2;  // sampling factors of the first component
  int chromaH = 1, chromaV = 1;
  int restartInterval = 0;   // in MCUs
  bool progressive = false;
  bool arithmetic = false;
  bool cmyk = false;
  bool forceBaseline = true;  // false at low quality gives 16-bit tables
  bool optimizeCoding = false;  // Huffman tables fitted to the picture
  bool rgb = false;             // colour stored as RGB (an Adobe marker of transform 0)
  bool scanPerComponent = false;  // sequential, but one scan for each component
};

// A picture with smooth gradients, sharp edges and some texture, so every
// part of the decoder is exercised.
RgbImage MakeTestPicture(int width, int height, unsigned seed);

// A picture closer to a photograph: smooth sky and shading, soft-edged
// shapes, textured ground and a little sensor grain. It codes to about the
// size a real photo of its size does; MakeTestPicture's per-pixel noise codes
// heavier and makes the decoder's worst case.
RgbImage MakePhotoLikePicture(int width, int height, unsigned seed);

std::vector<uint8_t> EncodeWithLibjpeg(const RgbImage& image, const JpegParams& params);

// libjpeg's accurate integer IDCT with plain (not smoothed) chroma
// upsampling, the same upsampling the viewer uses; scaleDenom 2 decodes at
// half size.
RgbImage DecodeWithLibjpeg(const std::vector<uint8_t>& jpeg, int scaleDenom = 1);

struct Difference {
  int largest = 0;
  double psnr = 0;  // dB; 99 for identical images
};
Difference Compare(const RgbImage& a, const RgbImage& b);

}  // namespace viewer_harness
