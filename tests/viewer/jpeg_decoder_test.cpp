// The viewer's JPEG decoder, built for the host, against libjpeg's decode of
// the same streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "jpeg_decoder.h"
#include "lists/picture_probe.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"
#include "tests/support/viewer/libjpeg_reference.h"
#include "tests/support/viewer/rgb_png.h"
#include "thumbnail_prefix.h"

namespace viewer_test {
using namespace viewer_harness;
namespace {

struct Decoded {
  jd_status status = JD_CORRUPT;
  RgbImage image;
  std::vector<uint16_t> rgb555;
};

// Both outputs of the viewer's decoder, at full or (half) at half size.
Decoded DecodeWithViewer(const std::vector<uint8_t>& data, const uint8_t* prefix = nullptr,
                         uint32_t prefixSize = 0, bool half = false) {
  auto decoder = std::make_unique<jd_decoder>();
  Decoded out;
  out.status = jd_read_header(decoder.get(), prefix, prefixSize, data.data(),
                                static_cast<uint32_t>(data.size()));
  if (out.status != JD_OK) return out;
  int w = decoder->width, h = decoder->height;
  if (half) {
    w = (w + 1) / 2;
    h = (h + 1) / 2;
  }
  out.image = {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  // A decode uses up the header it read: the second output decodes a copy.
  jd_decoder second = *decoder;
  out.status = half ? jd_decode_half_rgb888(decoder.get(), out.image.rgb.data(), w * 3)
                    : jd_decode_rgb888(decoder.get(), out.image.rgb.data(), w * 3);
  if (out.status != JD_OK) return out;
  out.rgb555.resize(static_cast<size_t>(w) * h);
  EXPECT_EQ(half ? jd_decode_half_rgb555(&second, out.rgb555.data(), w)
                 : jd_decode_rgb555(&second, out.rgb555.data(), w),
            JD_OK);
  return out;
}

Decoded DecodeHalfWithViewer(const std::vector<uint8_t>& data) {
  return DecodeWithViewer(data, nullptr, 0, true);
}

// A full-size decode against libjpeg's: only the IDCTs' rounding may differ.
Difference ExpectNearLibjpeg(const std::string& what, const RgbImage& ours, const RgbImage& reference) {
  Difference diff = Compare(ours, reference);
  std::printf("[ figures  ] %-24s largest difference %d, PSNR %.1f dB\n", what.c_str(), diff.largest,
              diff.psnr);
  EXPECT_LE(diff.largest, 6) << what;
  EXPECT_GE(diff.psnr, 45.0) << what;
  return diff;
}

// The 15-bit output is the 8-bit output with each channel cut to 5 bits.
void ExpectRgb555MatchesRgb888(const Decoded& d) {
  for (size_t i = 0; i < d.rgb555.size(); i++) {
    const uint8_t* p = &d.image.rgb[i * 3];
    uint16_t expected = static_cast<uint16_t>(p[0] >> 3 | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
    ASSERT_EQ(d.rgb555[i], expected) << "pixel " << i % d.image.width << "," << i / d.image.width;
  }
}

struct Case {
  const char* name;
  int width, height;
  JpegParams params;
};

JpegParams Sampled(int quality, int h, int v, int restart = 0) {
  JpegParams p;
  p.quality = quality;
  p.lumaH = h;
  p.lumaV = v;
  p.restartInterval = restart;
  return p;
}

// Huffman tables fitted to the picture: code lengths other than the
// standard tables', down to one bit, in the decoder's lookups.
JpegParams Optimised(int quality, int h, int v) {
  JpegParams p = Sampled(quality, h, v);
  p.optimizeCoding = true;
  return p;
}

JpegParams Grey(int quality, int restart = 0) {
  JpegParams p;
  p.quality = quality;
  p.grey = true;
  p.restartInterval = restart;
  return p;
}

class DecoderMatchesLibjpeg : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderMatchesLibjpeg, WithinIdctRounding) {
  const Case& c = GetParam();
  RgbImage source = MakeTestPicture(c.width, c.height, 7);
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(source, c.params);
  RgbImage reference = DecodeWithLibjpeg(jpeg);
  Decoded ours = DecodeWithViewer(jpeg);
  ASSERT_EQ(ours.status, JD_OK);
  Difference diff = ExpectNearLibjpeg(c.name, ours.image, reference);
  RecordProperty("largest_difference", diff.largest);
  RecordProperty("psnr_db", std::to_string(diff.psnr));
  ExpectRgb555MatchesRgb888(ours);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DecoderMatchesLibjpeg,
    ::testing::Values(
        Case{"screen_q82_2x2", 240, 160, Sampled(82, 2, 2)},
        Case{"large_q82_2x2", 432, 288, Sampled(82, 2, 2)},
        Case{"q96_2x2", 240, 160, Sampled(96, 2, 2)},
        Case{"q100_2x2", 128, 96, Sampled(100, 2, 2)},
        Case{"q2_2x2", 128, 96, Sampled(2, 2, 2)},
        Case{"odd_size_2x2", 61, 37, Sampled(75, 2, 2)},
        Case{"sampling_1x1", 100, 70, Sampled(85, 1, 1)},
        Case{"sampling_2x1", 100, 70, Sampled(85, 2, 1)},
        Case{"sampling_1x2", 100, 70, Sampled(85, 1, 2)},
        Case{"restart_every_mcu", 96, 64, Sampled(80, 2, 2, 1)},
        Case{"restart_every_7", 240, 160, Sampled(80, 2, 1, 7)},
        Case{"optimised_q82_2x2", 240, 160, Optimised(82, 2, 2)},
        Case{"optimised_q20_1x1", 100, 70, Optimised(20, 1, 1)},
        Case{"optimised_q100_2x1", 100, 70, Optimised(100, 2, 1)},
        Case{"grey", 83, 59, Grey(90)},
        Case{"grey_restarts", 64, 48, Grey(70, 3)},
        Case{"one_pixel", 1, 1, Sampled(75, 2, 2)}),
    cartfolio::fixtures::CaseName());

// Half size, used to fit 432x288 pictures to the screen quickly: libjpeg's
// own half-size decode is the reference. Its reduced IDCT weighs the upper
// frequencies in where ours leaves them out, so the match is looser.
class HalfSizeMatchesLibjpeg : public ::testing::TestWithParam<Case> {};

TEST_P(HalfSizeMatchesLibjpeg, Closely) {
  const Case& c = GetParam();
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakePhotoLikePicture(c.width, c.height, 3), c.params);
  Decoded ours = DecodeHalfWithViewer(jpeg);
  ASSERT_EQ(ours.status, JD_OK);
  Difference diff = Compare(ours.image, DecodeWithLibjpeg(jpeg, 2));
  std::printf("[ figures  ] half %-19s largest difference %d, PSNR %.1f dB\n", c.name, diff.largest,
              diff.psnr);
  EXPECT_GE(diff.psnr, 36.0);
  ExpectRgb555MatchesRgb888(ours);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, HalfSizeMatchesLibjpeg,
    ::testing::Values(Case{"large_q82_2x2", 432, 288, Sampled(82, 2, 2)},
                      Case{"odd_size_2x2", 301, 199, Sampled(75, 2, 2)},
                      Case{"sampling_1x1_restarts", 250, 170, Sampled(85, 1, 1, 3)},
                      Case{"sampling_2x1", 250, 170, Sampled(85, 2, 1)},
                      Case{"grey", 250, 170, Grey(90)}),
    cartfolio::fixtures::CaseName());

JpegParams Thumbnail() {
  return Sampled(65, 2, 2);
}

// Thumbnails are stored without their first 611 bytes; the viewer's own copy
// of those bytes must make every thumbnail whole again, whatever its content.
TEST(ThumbnailPrefix, RestoresStrippedThumbnails) {
  for (unsigned seed = 1; seed <= 3; seed++) {
    std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakeTestPicture(64, 40, seed), Thumbnail());
    ASSERT_GT(jpeg.size(), 613u);
    for (size_t i = 0; i < CARTFOLIO_THUMBNAIL_PREFIX_BYTES; i++) {
      if (i >= 14 && i <= 17) continue;  // density, which may differ per picture
      ASSERT_EQ(jpeg[i], thumbnail_prefix[i]) << "byte " << i;
    }
    EXPECT_EQ(jpeg[611], 0x00);
    EXPECT_EQ(jpeg[612], 0x0C);
    std::vector<uint8_t> stored(jpeg.begin() + CARTFOLIO_THUMBNAIL_PREFIX_BYTES, jpeg.end());
    Decoded ours = DecodeWithViewer(stored, thumbnail_prefix, CARTFOLIO_THUMBNAIL_PREFIX_BYTES);
    ASSERT_EQ(ours.status, JD_OK);
    ExpectNearLibjpeg("thumbnail " + std::to_string(seed), ours.image, DecodeWithLibjpeg(jpeg));
  }
}

// What the album build puts into the ROM: the project's own encoder's
// pictures (240x160 and the 432x288 frame) and its thumbnails, stored without
// their first 611 bytes and decoded with the viewer's copy of them.
TEST(OurEncoderOutput, DecodesLikeLibjpeg) {
  for (auto [w, h] : {std::pair{240, 160}, std::pair{432, 288}}) {
    cartfolio::PictureSettings settings;
    settings.resizeMode = w == 240 ? cartfolio::ResizeMode::ScreenStretch : cartfolio::ResizeMode::LargeStretch;
    settings.quality = 85;
    const cartfolio::Result<cartfolio::JpegStreams> streams =
        cartfolio::EncodeConvertedPair(ToPicture(MakePhotoLikePicture(w, h, 4)), settings);
    ASSERT_TRUE(streams.ok()) << streams.message();
    const std::vector<uint8_t>& picture = streams->picture;
    const std::vector<uint8_t>& thumbnail = streams->thumbnail;
    Decoded ours = DecodeWithViewer(picture);
    ASSERT_EQ(ours.status, JD_OK);
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    ExpectNearLibjpeg("encoder " + size + " q82", ours.image, DecodeWithLibjpeg(picture));

    std::vector<uint8_t> stored(thumbnail.begin() + CARTFOLIO_THUMBNAIL_PREFIX_BYTES, thumbnail.end());
    Decoded thumb = DecodeWithViewer(stored, thumbnail_prefix, CARTFOLIO_THUMBNAIL_PREFIX_BYTES);
    ASSERT_EQ(thumb.status, JD_OK);
    ExpectNearLibjpeg("encoder " + size + " thumbnail", thumb.image, DecodeWithLibjpeg(thumbnail));
  }
}

struct RefusedCase {
  const char* name;
  JpegParams params;
  jd_status expected;
};

// The usual 4:2:0 stream with one thing changed.
JpegParams SampledWith(void (*change)(JpegParams&)) {
  JpegParams p = Sampled(80, 2, 2);
  change(p);
  return p;
}

class RefusesOtherJpegs : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesOtherJpegs, AtTheHeader) {
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakeTestPicture(48, 32, 3), GetParam().params);
  jd_decoder decoder{};
  EXPECT_EQ(jd_read_header(&decoder, nullptr, 0, jpeg.data(), static_cast<uint32_t>(jpeg.size())),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RefusesOtherJpegs,
    ::testing::Values(
        RefusedCase{"progressive", SampledWith([](JpegParams& p) { p.progressive = true; }), JD_UNSUPPORTED},
        RefusedCase{"arithmetic", SampledWith([](JpegParams& p) { p.arithmetic = true; }), JD_UNSUPPORTED},
        RefusedCase{"cmyk", SampledWith([](JpegParams& p) { p.cmyk = true; }), JD_UNSUPPORTED},
        RefusedCase{"sixteen_bit_tables",
                    SampledWith([](JpegParams& p) { p.quality = 1; p.forceBaseline = false; }), JD_UNSUPPORTED},
        RefusedCase{"chroma_2x1", SampledWith([](JpegParams& p) { p.chromaH = 2; }), JD_UNSUPPORTED},
        RefusedCase{"luma_4x1", SampledWith([](JpegParams& p) { p.lumaH = 4; p.lumaV = 1; }), JD_UNSUPPORTED}),
    cartfolio::fixtures::CaseName());

// "OK!" (stored unchanged) exactly for the JPEGs the viewer shows right:
// the core's verdict on each kind of file against the viewer's own decode of
// it, compared with libjpeg's. A 16-bit table, a scan per component and RGB
// colour were once marked "OK!"; the console refused the first two and
// showed the third in the wrong colours.
// Damage that libjpeg does not refuse, made in a stream libjpeg wrote.
using Damage = std::vector<uint8_t> (*)(std::vector<uint8_t>);

struct StoredCase {
  const char* name;
  JpegParams params;
  bool storedUnchanged;
  Damage damage = nullptr;
};

class StoredUnchangedOnlyWhenShownRight : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredUnchangedOnlyWhenShownRight, AsTheViewerDecodesIt) {
  const StoredCase& c = GetParam();
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakeTestPicture(48, 32, 11), c.params);
  if (c.damage != nullptr) jpeg = c.damage(std::move(jpeg));
  const cartfolio::LoadResult loaded = cartfolio::LoadPicture(jpeg.data(), jpeg.size());
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  const bool storedUnchanged = cartfolio::StoresUnchanged(loaded.format, loaded.jpeg, 48, 32, jpeg);
  const Decoded ours = DecodeWithViewer(jpeg);
  const bool shownRight = ours.status == JD_OK && Compare(ours.image, DecodeWithLibjpeg(jpeg)).psnr >= 40;
  // A damaged stream that the viewer happens to show right is not stored
  // either: libjpeg warned about it.
  EXPECT_EQ(storedUnchanged, shownRight && c.damage == nullptr) << "viewer status " << ours.status;
  EXPECT_EQ(storedUnchanged, c.storedUnchanged);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StoredUnchangedOnlyWhenShownRight,
    ::testing::Values(
        StoredCase{"baseline_2x2", Sampled(80, 2, 2), true},
        StoredCase{"baseline_2x1_restarts", Sampled(80, 2, 1, 2), true},
        StoredCase{"baseline_1x1_fitted_tables", Optimised(80, 1, 1), true},
        StoredCase{"grey", Grey(80), true},
        StoredCase{"sixteen_bit_tables", SampledWith([](JpegParams& p) { p.quality = 1; p.forceBaseline = false; }),
                   false},
        StoredCase{"scan_per_component", SampledWith([](JpegParams& p) { p.scanPerComponent = true; }), false},
        StoredCase{"adobe_rgb", SampledWith([](JpegParams& p) { p.rgb = true; p.lumaH = p.lumaV = 1; }), false},
        StoredCase{"progressive", SampledWith([](JpegParams& p) { p.progressive = true; }), false},
        StoredCase{"arithmetic", SampledWith([](JpegParams& p) { p.arithmetic = true; }), false},
        StoredCase{"chroma_2x1", SampledWith([](JpegParams& p) { p.chromaH = 2; }), false},
        StoredCase{"chroma_dc_table_missing", Sampled(80, 2, 2), false, cartfolio::fixtures::WithoutChromaDcTable},
        StoredCase{"coded_data_twice", Sampled(80, 2, 2), false, cartfolio::fixtures::WithCodedDataTwice}),
    cartfolio::fixtures::CaseName());

// Every cut of a stream must end in an error, not a crash, a hang or a
// reported success with pixels that were never in the data.
TEST(DamagedStreams, EveryTruncationFails) {
  JpegParams params = Sampled(75, 2, 2, 2);
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakeTestPicture(48, 32, 5), params);
  // The last two bytes are EOI, which the decoder does not need.
  for (size_t cut = 0; cut + 2 < jpeg.size(); cut++) {
    std::vector<uint8_t> part(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
    Decoded d = DecodeWithViewer(part);
    EXPECT_NE(d.status, JD_OK) << "cut at " << cut << " of " << jpeg.size();
  }
}

TEST(DamagedStreams, CorruptBytesNeverCrash) {
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakeTestPicture(64, 48, 9), Sampled(80, 2, 2, 4));
  unsigned noise = 12345;
  int failures = 0;
  for (int round = 0; round < 2000; round++) {
    std::vector<uint8_t> damaged = jpeg;
    for (int hits = 0; hits < 1 + round % 4; hits++) {
      noise = noise * 1103515245u + 12345u;
      damaged[(noise >> 8) % damaged.size()] = static_cast<uint8_t>(noise >> 24);
    }
    failures += DecodeWithViewer(damaged).status != JD_OK;
  }
  // Most damage is caught; the rest decodes to some picture, which is fine.
  EXPECT_GT(failures, 0);
}

TEST(DamagedStreams, MissingRestartMarkerIsCorrupt) {
  std::vector<uint8_t> jpeg = EncodeWithLibjpeg(MakeTestPicture(64, 32, 2), Sampled(80, 2, 2, 1));
  for (size_t i = 2; i + 1 < jpeg.size(); i++) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) {
      jpeg[i + 1] = 0xE5;  // an application marker where RST0 belongs
      break;
    }
  }
  EXPECT_NE(DecodeWithViewer(jpeg).status, JD_OK);
}

// The grid learns each picture's shape from its frame header alone: the
// size libjpeg reads, for progressive streams too; a cut before the frame
// header or a stream that is no JPEG is refused.
TEST(FrameSize, ReadsTheFrameHeaderOnly) {
  JpegParams progressive;
  progressive.progressive = true;
  const std::vector<uint8_t> streams[] = {
      EncodeWithLibjpeg(MakeTestPicture(64, 160, 3), Sampled(80, 2, 2, 0)),
      EncodeWithLibjpeg(MakeTestPicture(336, 288, 4), Sampled(80, 2, 1, 0)),
      EncodeWithLibjpeg(MakeTestPicture(17, 5, 5), progressive)};
  for (const std::vector<uint8_t>& jpeg : streams) {
    RgbImage reference = DecodeWithLibjpeg(jpeg);
    int32_t w = 0, h = 0;
    ASSERT_EQ(jd_frame_size(jpeg.data(), static_cast<uint32_t>(jpeg.size()), &w, &h), JD_OK);
    EXPECT_EQ(w, reference.width);
    EXPECT_EQ(h, reference.height);
    size_t frame = 2;
    while (!(jpeg[frame] == 0xFF && (jpeg[frame + 1] == 0xC0 || jpeg[frame + 1] == 0xC2))) frame++;
    for (size_t cut = 0; cut < frame + 9; cut++)
      EXPECT_NE(jd_frame_size(jpeg.data(), static_cast<uint32_t>(cut), &w, &h), JD_OK) << "cut at " << cut;
  }
  const uint8_t notJpeg[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t w = 0, h = 0;
  EXPECT_NE(jd_frame_size(notJpeg, sizeof notJpeg, &w, &h), JD_OK);
}

}  // namespace
}  // namespace viewer_test
