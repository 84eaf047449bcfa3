/*
 * Makes synthetic pictures, codes them to JPEG with libjpeg, decodes streams back to RGB and
 * measures how far two pictures differ. The pictures depend on size and seed alone, with no
 * outside randomness. Both codec functions handle a libjpeg error by a jump back to their setjmp,
 * where the libjpeg object is destroyed and std::runtime_error thrown. Compare expects pictures of
 * equal size and treats others as a complete mismatch.
 */
#include "tests/support/viewer/libjpeg_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "convert/jpeg_error.h"

namespace viewer_harness {

RgbImage MakeTestPicture(int width, int height, unsigned seed) {
  RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  unsigned noise = seed * 2654435761u + 1;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      noise = noise * 1103515245u + 12345u;
      // Takes the generator's upper bits, as the low bits of such a sequence repeat quickly, and
      // maps them to -8 to 8.
      int grain = static_cast<int>((noise >> 16) % 17) - 8;
      uint8_t* p = &image.rgb[(static_cast<size_t>(y) * width + x) * 3];
      // The gradient runs from 0 to 255 edge to edge; max() keeps a picture one pixel wide or high
      // from dividing by zero.
      int r = x * 255 / std::max(1, width - 1);
      int g = y * 255 / std::max(1, height - 1);
      int b = static_cast<int>(128 + 100 * std::sin((x + y + static_cast<int>(seed)) * 0.11));
      // A hard-edged disc and a checker band give high-frequency content.
      int dx = x - width / 3, dy = y - height / 2;
      if (dx * dx + dy * dy < (height / 4) * (height / 4)) { r = 250; g = 40; b = 30; }
      if (y > height * 3 / 4 && ((x / 4 + y / 4) & 1)) { r = g = b = 16; }
      p[0] = static_cast<uint8_t>(std::clamp(r + grain, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(g + grain, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(b + grain, 0, 255));
    }
  }
  return image;
}

RgbImage MakePhotoLikePicture(int width, int height, unsigned seed) {
  RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  unsigned noise = seed * 2654435761u + 7;
  double phase = seed * 0.7;
  int horizon = height * 5 / 8;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      noise = noise * 1103515245u + 12345u;
      int grain = static_cast<int>((noise >> 16) % 5) - 2;
      double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      double r, g, b;
      if (y < horizon) {  // sky, lighter towards the horizon, a soft sun
        r = 90 + 120 * v;
        g = 140 + 90 * v;
        b = 230 - 20 * v;
        // A Gaussian glow centred three quarters across and a fifth down. At its centre green
        // reaches 140 + 18 + 100 = 258, which the clamp below brings to 255.
        double sun = std::exp(-((u - 0.75) * (u - 0.75) + (v - 0.2) * (v - 0.2)) * 60);
        r += 120 * sun;
        g += 100 * sun;
        b += 20 * sun;
      } else {  // ground with a texture of a few waves
        // t stays within -1.5 to 1.5, so red on the ground runs from 32.5 to 107.5 before grain.
        double t = std::sin(x * 0.31 + phase) * std::sin(y * 0.27 + phase) +
                   0.5 * std::sin(x * 0.07 + y * 0.11 + phase);
        r = 70 + 25 * t;
        g = 110 + 30 * t - 40 * (v - 0.6);
        b = 40 + 15 * t;
      }
      // A house-like block with a hard edge and a soft shadow beside it.
      if (u > 0.15 && u < 0.4 && v > 0.35 && v < 0.7) {
        r = 200 - 60 * v;
        g = 180 - 60 * v;
        b = 160 - 50 * v;
        if (u > 0.22 && u < 0.3 && v > 0.45 && v < 0.6) r = g = b = 60;  // window
      } else if (u >= 0.4 && u < 0.48 && v > 0.6 && v < 0.72) {
        r *= 0.7;
        g *= 0.7;
        b *= 0.7;
      }
      uint8_t* p = &image.rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(static_cast<int>(r) + grain, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(static_cast<int>(g) + grain, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(static_cast<int>(b) + grain, 0, 255));
    }
  }
  return image;
}

std::vector<uint8_t> EncodeWithLibjpeg(const RgbImage& image, const JpegParams& params) {
  jpeg_compress_struct cinfo{};
  cartfolio::JpegErrorManager err;
  cinfo.err = cartfolio::UseJpegErrorManager(err);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row;  // before setjmp, which a failure returns to
  // Sequential scans of one component each: whole spectrum, no approximation.
  jpeg_scan_info scanPerComponent[3] = {{1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
  // libjpeg's error exit must not return, so it jumps here; throwing from this point keeps the
  // exception from passing through libjpeg's own C frames.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    throw std::runtime_error(std::string("libjpeg could not encode: ") + err.message);
  }
  jpeg_create_compress(&cinfo);
  // Given a null buffer, libjpeg allocates one itself and leaves freeing it to the caller.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = params.cmyk ? 4 : 3;
  cinfo.in_color_space = params.cmyk ? JCS_CMYK : JCS_RGB;
  // Needs in_color_space set first, and resets the other coding parameters, so the choices from
  // params have to follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, params.quality, params.forceBaseline ? TRUE : FALSE);
  cinfo.density_unit = 1;
  cinfo.X_density = cinfo.Y_density = 96;
  // Changing the colour space resets the sampling factors, so this comes before they are set. Grey
  // and CMYK keep libjpeg's own factors.
  if (params.grey) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  if (params.rgb) jpeg_set_colorspace(&cinfo, JCS_RGB);
  if (!params.grey && !params.cmyk) {
    cinfo.comp_info[0].h_samp_factor = params.lumaH;
    cinfo.comp_info[0].v_samp_factor = params.lumaV;
    for (int c = 1; c < 3; c++) {
      cinfo.comp_info[c].h_samp_factor = params.chromaH;
      cinfo.comp_info[c].v_samp_factor = params.chromaV;
    }
  }
  cinfo.restart_interval = static_cast<unsigned>(params.restartInterval);
  cinfo.arith_code = params.arithmetic ? TRUE : FALSE;
  cinfo.optimize_coding = params.optimizeCoding ? TRUE : FALSE;
  // The scan script is built from the components and colour space, so both must be settled by now.
  if (params.progressive) jpeg_simple_progression(&cinfo);
  if (params.scanPerComponent) {
    // Replaces a progression script set just above. The three scans name components 0 to 2, so the
    // picture must have three components; libjpeg reads the array while it codes, so it has to
    // live until the finish.
    cinfo.scan_info = scanPerComponent;
    cinfo.num_scans = 3;
  }
  jpeg_start_compress(&cinfo, TRUE);
  row.resize(static_cast<size_t>(image.width) * cinfo.input_components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = &image.rgb[static_cast<size_t>(cinfo.next_scanline) * image.width * 3];
    for (int x = 0; x < image.width; x++) {
      // The source has three channels; a CMYK row gets them as its first three, with the fourth at
      // 0.
      for (int c = 0; c < cinfo.input_components; c++)
        row[static_cast<size_t>(x) * cinfo.input_components + c] = c < 3 ? src[x * 3 + c] : 0;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // buffer and size hold their final values only once jpeg_finish_compress has run.
  std::vector<uint8_t> out(buffer, buffer + size);
  free(buffer);
  return out;
}

RgbImage DecodeWithLibjpeg(const std::vector<uint8_t>& jpeg, int scaleDenom) {
  jpeg_decompress_struct cinfo{};
  cartfolio::JpegErrorManager err;
  cinfo.err = cartfolio::UseJpegErrorManager(err);
  RgbImage image;  // before setjmp, which a failure returns to
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error(std::string("libjpeg could not decode: ") + err.message);
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header fills in default decoding settings, so these overrides belong between it and
  // jpeg_start_decompress.
  cinfo.out_color_space = JCS_RGB;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.do_fancy_upsampling = FALSE;
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(scaleDenom);
  jpeg_start_decompress(&cinfo);
  // The output size is known now, with scaling applied and rounded up: 301x199 at scaleDenom 2
  // gives 151x100.
  image.width = static_cast<int>(cinfo.output_width);
  image.height = static_cast<int>(cinfo.output_height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {&image.rgb[static_cast<size_t>(cinfo.output_scanline) * image.width * 3]};
    jpeg_read_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

Difference Compare(const RgbImage& a, const RgbImage& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    // psnr stays 0, so a size mismatch fails a limit on either figure.
    d.largest = 255;
    return d;
  }
  double squares = 0;
  for (size_t i = 0; i < a.rgb.size(); i++) {
    int diff = std::abs(a.rgb[i] - b.rgb[i]);
    d.largest = std::max(d.largest, diff);
    squares += diff * diff;
  }
  double mse = squares / static_cast<double>(a.rgb.size());
  // Identical pictures would divide by zero, hence the fixed 99. A difference of 1 in each byte
  // gives an mse of 1 and about 48.1 dB.
  d.psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
  return d;
}

}  // namespace viewer_harness
