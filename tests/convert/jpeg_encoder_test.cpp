/*
 * Checks the JPEG encoder and the conversions built on it, from single header bytes up to files on
 * disk. The early tests encode small generated pictures and read the stream at fixed offsets, or
 * expect a refusal. A decoder built on libjpeg then turns a stream back into pixels, so that
 * picture and stream can be compared by their error. The later tests run whole conversions and
 * compare streams byte for byte: thumbnails from different sources with each other, and the
 * combined conversion with the separate ones. The last one checks the error codes and that a
 * failed conversion leaves no file behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "convert/convert_picture.h"
#include "convert/jpeg_encoder.h"
#include "convert/jpeg_error.h"
#include "convert/picture_loader.h"
#include "rom/album_layout.h"
#include "test_pictures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::MakePhotoLike;

// Reads two bytes high byte first, the order JPEG uses for markers and lengths: FF D8 gives
// 0xFFD8. The caller must make sure that at + 1 lies inside the stream.
int Word(const std::vector<uint8_t>& s, size_t at) { return s[at] << 8 | s[at + 1]; }

TEST(EncoderQuality, LowByteOfQualityLessThree) {
  // 85 - 3 gives 82, and 0 - 3 wraps to 253 in a byte. For 3 the difference would be 0, and there
  // the stored 3 is expected back unchanged.
  const std::pair<uint32_t, int> cases[] = {{5, 2},   {85, 82}, {99, 96},  {3, 3},
                                            {4, 1},   {0, 253}, {1, 254},  {2, 255}};
  for (auto [stored, handed] : cases) EXPECT_EQ(EncoderQuality(stored), handed) << stored;
}

// The stream or, after a failure the test reports, nothing.
std::vector<uint8_t> Expect(Result<std::vector<uint8_t>> stream) {
  // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void.
  EXPECT_TRUE(stream.ok()) << stream.message();
  return stream.ok() ? std::move(*stream) : std::vector<uint8_t>{};
}

std::vector<uint8_t> Encode(const Picture& p, int quality) { return Expect(EncodeJpeg(p, quality)); }

TEST(EncodeJpeg, StreamLayout) {
  Picture p = MakePhotoLike(224, 160);
  p.SetDpi(300, 72);
  const std::vector<uint8_t> s = Encode(p, 82);
  // Fatal, because the checks below index up to byte 622 without looking at the size again.
  ASSERT_GT(s.size(), 700u);

  struct Segment {
    size_t offset;
    int marker, length;
  };
  // A length counts its own two bytes but not the marker's two, so each segment starts at the
  // previous offset + 2 + length: 2 + 2 + 16 = 20, 20 + 2 + 67 = 89, and so on to the scan at 609,
  // whose data ends at 623.
  const Segment layout[] = {
      {2, 0xFFE0, 16},   {20, 0xFFDB, 67},  {89, 0xFFDB, 67},   {158, 0xFFC0, 17}, {177, 0xFFC4, 31},
      {210, 0xFFC4, 181}, {393, 0xFFC4, 31}, {426, 0xFFC4, 181}, {609, 0xFFDA, 12},
  };
  EXPECT_EQ(Word(s, 0), 0xFFD8);
  for (const Segment& seg : layout) {
    EXPECT_EQ(Word(s, seg.offset), seg.marker) << seg.offset;
    EXPECT_EQ(Word(s, seg.offset + 2), seg.length) << seg.offset;
  }
  // JFIF 1.01, dots per inch, the picture's own resolution, no thumbnail.
  EXPECT_EQ(std::string(s.begin() + 6, s.begin() + 11), std::string("JFIF\0", 5));
  EXPECT_EQ(s[11], 1);
  EXPECT_EQ(s[12], 1);
  EXPECT_EQ(s[13], 1);
  EXPECT_EQ(Word(s, 14), 300);
  EXPECT_EQ(Word(s, 16), 72);
  EXPECT_EQ(s[18], 0);
  EXPECT_EQ(s[19], 0);
  // Quantisation tables 0 and 1.
  EXPECT_EQ(s[24], 0);
  // The table number follows marker and length, four bytes into the segment: 89 + 4 = 93. The
  // Huffman checks below find their class and number byte in the same way, as in 177 + 4 = 181.
  EXPECT_EQ(s[93], 1);
  // Frame: 8 bits, height, width, Y 2x2 table 0, Cb and Cr 1x1 table 1.
  EXPECT_EQ(s[162], 8);
  EXPECT_EQ(Word(s, 163), 160);
  EXPECT_EQ(Word(s, 165), 224);
  const uint8_t components[] = {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
  EXPECT_EQ(std::vector<uint8_t>(s.begin() + 167, s.begin() + 177), std::vector<uint8_t>(std::begin(components), std::end(components)));
  // Huffman tables in the order DC 0, AC 0, DC 1, AC 1.
  EXPECT_EQ(s[181], 0x00);
  EXPECT_EQ(s[214], 0x10);
  EXPECT_EQ(s[397], 0x01);
  EXPECT_EQ(s[430], 0x11);
  // Scan: three components, tables 0/0, 1/1, 1/1, spectral 0..63, no approximation.
  const uint8_t scan[] = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
  EXPECT_EQ(std::vector<uint8_t>(s.begin() + 613, s.begin() + 623), std::vector<uint8_t>(std::begin(scan), std::end(scan)));
  EXPECT_EQ(Word(s, s.size() - 2), 0xFFD9);
}

TEST(EncodeJpeg, QualityScalesTheStandardTables) {
  // The standard luminance table starts 16, 11, 12 in zig-zag order.
  struct Case {
    int quality;
    int first, second;
  };
  // The numbers follow libjpeg's usual scaling. Quality 82 means 200 - 2 * 82 = 36 percent: (16 *
  // 36 + 50) / 100 = 6 and (11 * 36 + 50) / 100 = 4. Quality 50 leaves the table as it is, 100 and
  // above end at the lower limit 1, and 1 and 2 exceed the upper limit 255.
  const Case cases[] = {{50, 16, 11}, {100, 1, 1}, {253, 1, 1}, {1, 255, 255}, {2, 255, 255}, {82, 6, 4}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> s = Encode(Picture::CreateTrueColor(16, 16), c.quality);
    EXPECT_EQ(s[25], c.first) << c.quality;
    EXPECT_EQ(s[26], c.second) << c.quality;
  }
}

TEST(EncodeJpeg, RefusesColourPalettesAndEmptyPictures) {
  // The one palette entry is pure red, so the picture cannot pass as greyscale.
  const auto palette = EncodeJpeg(Picture::CreatePalette(8, 8, 8, {Bgr{0, 0, 255}}), 50);
  ASSERT_FALSE(palette.ok());
  EXPECT_EQ(palette.message(), "JPEG can save only RGB or GreyScale images");
  EXPECT_EQ(palette.code(), ErrorCode::InvalidInput);
  const auto empty = EncodeJpeg(Picture(), 50);
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.code(), ErrorCode::InvalidInput);
}

// Decodes with libjpeg into top-down RGB; empty when libjpeg refuses the stream.
std::vector<uint8_t> DecodeRgb(const std::vector<uint8_t>& jpeg, int& w, int& h) {
  jpeg_decompress_struct cinfo{};
  JpegErrorManager err;
  cinfo.err = UseJpegErrorManager(err);
  std::vector<uint8_t> rgb;  // before setjmp, which a failure returns to
  // A libjpeg error in a later call comes back here with a nonzero value. Zeroing cinfo at its
  // declaration matters for this path: jpeg_destroy_decompress can then cope even if creation
  // itself failed.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    ADD_FAILURE() << "libjpeg: " << err.message;
    w = h = 0;
    return {};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  // Must stand between the two calls around it: reading the header sets a default output colour
  // space, and starting the decompression fixes the choice and computes the output size.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  w = static_cast<int>(cinfo.output_width);
  h = static_cast<int>(cinfo.output_height);
  rgb.resize(static_cast<size_t>(w) * h * 3);
  // jpeg_read_scanlines advances output_scanline itself, which moves both the loop and the row
  // address on.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * w * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

TEST(EncodeJpeg, DecodesBackToTheConvertedPicture) {
  // Checks orientation and channel order as well as fidelity: a flipped or
  // red/blue-swapped stream would be far off.
  Picture p = MakePhotoLike(640, 480);
  PictureSettings settings;
  settings.resizeMode = ResizeMode::ScreenFit;
  ConvertPicture(p, settings, false);
  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = DecodeRgb(Encode(p, EncoderQuality(99)), w, h);
  // Fatal, since the loops below use w and h for both the decoded bytes and the picture; a failed
  // decode arrives here as 0 by 0.
  ASSERT_EQ(w, p.Width());
  ASSERT_EQ(h, p.Height());
  double squared = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // PixelColor counts rows from the bottom while the decoded rows run from the top, hence h -
      // 1 - y.
      const Bgr c = p.PixelColor(x, h - 1 - y);
      const uint8_t* d = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
      const int diff[3] = {d[0] - c.r, d[1] - c.g, d[2] - c.b};
      for (int e : diff) squared += e * e;
    }
  }
  // 35 dB allows a mean squared error of about 20.6 per channel, some 4.5 levels. Identical
  // pictures would divide by zero in floating point, giving infinity, which passes too.
  const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / (w * h * 3.0)));
  EXPECT_GT(psnr, 35.0);
}

TEST(Thumbnails, ShareTheirFirst611BytesButTheDensity) {
  struct Source {
    int w, h, dpi, mode, rotate, sharpen;
  };
  // Size, shape, resolution and settings all vary, so a prefix byte that depended on one of them
  // would show up in the comparison.
  const Source sources[] = {{640, 480, 96, 2, 0, 0}, {300, 900, 300, 1, 1, 1}, {100, 50, 72, 5, 0, 0}};
  std::vector<std::vector<uint8_t>> thumbs;
  for (const Source& src : sources) {
    Picture p = MakePhotoLike(src.w, src.h);
    p.SetDpi(src.dpi, src.dpi);
    PictureSettings s;
    s.resizeMode = static_cast<ResizeMode>(src.mode);
    s.rotate = src.rotate;
    s.sharpen = src.sharpen;
    Result<JpegStreams> streams = EncodeConvertedPair(std::move(p), s, WantedStreams::ThumbnailOnly);
    ASSERT_TRUE(streams.ok()) << streams.message();
    EXPECT_TRUE(streams->picture.empty());
    std::vector<uint8_t> thumb = std::move(streams->thumbnail);
    EXPECT_EQ(Word(thumb, 163), kThumbnailHeight);
    EXPECT_EQ(Word(thumb, 165), kThumbnailWidth);
    // The scan header, marker and length 12, has to begin at 609 whatever the source, or the
    // prefix would not end at the same place in each thumbnail.
    EXPECT_EQ(thumb[609], 0xFF);
    EXPECT_EQ(thumb[610], 0xDA);
    EXPECT_EQ(thumb[611], 0x00);
    EXPECT_EQ(thumb[612], 0x0C);
    thumbs.push_back(std::move(thumb));
  }
  for (size_t k = 1; k < thumbs.size(); ++k) {
    for (size_t i = 0; i < CARTFOLIO_THUMBNAIL_PREFIX_BYTES; ++i) {
      // Bytes 14 to 17 hold the horizontal and vertical density, which differ here by design: 96,
      // 300 and 72.
      if (i >= 14 && i <= 17) continue;
      ASSERT_EQ(thumbs[0][i], thumbs[k][i]) << "thumbnail " << k << " byte " << i;
    }
  }
}

class FileStreams : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so the tests do not share a directory.
  fixtures::TempDir dir_;
};

TEST_F(FileStreams, OneConversionGivesTheSameBytesAsTwo) {
  const std::string source = dir_ / "photo.jpg";
  ASSERT_TRUE(ReplaceFileAtomically(source, Encode(MakePhotoLike(800, 600), 90)).ok());
  PictureSettings s;
  s.resizeMode = ResizeMode::LargeFit;
  s.sharpen = 1;
  s.gamma = 5;
  const std::vector<uint8_t> picture = Expect(MakePictureJpeg(source, s));
  std::vector<uint8_t> thumbnail;
  {
    // The thumbnail made on its own, step by step: load, 24 bits, convert,
    // squeeze to 64x40, encode at 65.
    LoadResult loaded = LoadPictureFile(source);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    loaded.picture.IncreaseBpp(24);
    ConvertPicture(loaded.picture, s, false);
    ASSERT_TRUE(loaded.picture.Resample(kThumbnailWidth, kThumbnailHeight, SamplingMode::Bilinear));
    thumbnail = Encode(loaded.picture, kThumbnailQuality);
  }
  // Byte equality holds only if both routes take the same steps in the same order with the same
  // quality; a change to one of them has to be made in the other.
  EXPECT_EQ(Expect(MakeThumbnailJpeg(source, s)), thumbnail);
  const Result<JpegStreams> pair = MakePictureAndThumbnailJpeg(source, s);
  ASSERT_TRUE(pair.ok()) << pair.message();
  EXPECT_EQ(pair->picture, picture);
  EXPECT_EQ(pair->thumbnail, thumbnail);
  // The frame header keeps the height at byte 163: the 600 rows of the source become 288.
  EXPECT_EQ(Word(picture, 163), 288);

  const std::string out = dir_ / "out.jpg";
  const Status written = MakePictureJpegFile(source, s, out);
  ASSERT_TRUE(written.ok()) << written.message();
  // Compares the size alone; the file's contents are not read back.
  EXPECT_EQ(std::filesystem::file_size(out), picture.size());
}

// The loader's code comes through: a caller tells a picture that is gone
// from one that is damaged.
TEST_F(FileStreams, AMissingOrBrokenSourceGivesNoStream) {
  const std::string broken = dir_ / "broken.jpg";
  std::vector<uint8_t> half = Encode(MakePhotoLike(64, 64), 80);
  // By the segment offsets checked in StreamLayout, 100 bytes end inside the second quantisation
  // table, before the frame header, so not even the picture's size can be read.
  half.resize(100);
  ASSERT_TRUE(ReplaceFileAtomically(broken, half).ok());
  const struct {
    std::string path;
    ErrorCode code;
  } cases[] = {{dir_ / "missing.png", ErrorCode::NotFound}, {broken, ErrorCode::Undecodable}};
  for (const auto& c : cases) {
    const auto picture = MakePictureJpeg(c.path, PictureSettings{});
    ASSERT_FALSE(picture.ok()) << c.path;
    EXPECT_FALSE(picture.message().empty());
    EXPECT_EQ(picture.code(), c.code) << c.path;
    const auto pair = MakePictureAndThumbnailJpeg(c.path, PictureSettings{});
    ASSERT_FALSE(pair.ok()) << c.path;
    EXPECT_EQ(pair.code(), c.code) << c.path;
    // Both cases use the same target name, so the file must be absent after each failure.
    const std::string target = dir_ / "never.jpg";
    EXPECT_FALSE(MakeThumbnailJpegFile(c.path, PictureSettings{}, target).ok());
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

}  // namespace
}  // namespace cartfolio
