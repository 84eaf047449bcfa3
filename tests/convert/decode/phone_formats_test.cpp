// WebP, HEIC and AVIF: files made by the formats' own encoders, loaded and
// held against what the libraries themselves decode of them in this
// process; their orientation, their transparency, and HEIF files put
// together to be hostile.
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/mux.h>

#include <chrono>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "convert/heif/heif_in_helper.h"
#include "convert/heif/heif_protocol.h"
#include "convert/picture_loader.h"
#include "fixtures.h"
#include "tests/support/alloc_tracker.h"
#include "tests/support/case_names.h"
#include "tests/support/phone_fixtures.h"

namespace cartfolio {
namespace {

using namespace fixtures;

// A library's own decode, rows from the top, RGB or RGBA.
struct Reference {
  int width = 0, height = 0, channels = 3;
  std::vector<uint8_t> pixels;

  // The colour the loader must give at (x, yTop): laid over white by its alpha.
  Bgr At(int x, int yTop) const {
    const uint8_t* p = pixels.data() + (static_cast<size_t>(yTop) * width + x) * channels;
    const Bgr c{p[2], p[1], p[0]};
    return channels == 4 ? ExpectedOverWhite(c, p[3]) : c;
  }
};

Reference WebpReference(const Bytes& file, bool alpha) {
  Reference r;
  r.channels = alpha ? 4 : 3;
  uint8_t* out = alpha ? WebPDecodeRGBA(file.data(), file.size(), &r.width, &r.height)
                       : WebPDecodeRGB(file.data(), file.size(), &r.width, &r.height);
  if (out == nullptr) {
    ADD_FAILURE() << "libwebp refuses the file";
    return r;
  }
  r.pixels.assign(out, out + static_cast<size_t>(r.width) * r.height * r.channels);
  WebPFree(out);
  return r;
}

// As libheif decodes by default: turned by the file's rotation and mirror
// properties; deeper samples narrowed to 8 bits by libheif itself.
Reference HeifReference(const Bytes& file, bool alpha) {
  Reference r;
  r.channels = alpha ? 4 : 3;
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  heif_decoding_options* options = heif_decoding_options_alloc();
  options->convert_hdr_to_8bit = 1;
  if (heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
      heif_decode_image(handle, &image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options)
              .code == heif_error_Ok) {
    r.width = heif_image_get_width(image, heif_channel_interleaved);
    r.height = heif_image_get_height(image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < r.height; ++y) {
      const uint8_t* row = plane + static_cast<size_t>(y) * stride;
      r.pixels.insert(r.pixels.end(), row, row + static_cast<size_t>(r.width) * r.channels);
    }
  } else {
    ADD_FAILURE() << "libheif refuses the file";
  }
  heif_decoding_options_free(options);
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return r;
}

struct FormatCase {
  std::string name;
  PictureFormat format;
  PhonePicture picture;
};

Bytes Make(const FormatCase& c) {
  return c.format == PictureFormat::Webp ? MakeWebp(c.picture) : MakeHeif(c.picture, c.format == PictureFormat::Avif);
}

std::vector<FormatCase> FormatCases() {
  PhonePicture plain;
  PhonePicture odd;  // sides that are not multiples of the codecs' blocks
  odd.width = 37;
  odd.height = 21;
  PhonePicture alpha;
  alpha.alpha = true;
  PhonePicture lossless = plain;
  lossless.lossless = true;
  PhonePicture losslessAlpha = alpha;
  losslessAlpha.lossless = true;
  PhonePicture deep;  // read from libheif's 16-bit planes, narrowed as libheif narrows them
  deep.bitDepth = 10;
  PhonePicture deepAlpha = deep;
  deepAlpha.alpha = true;
  return {
      {"webp_lossy", PictureFormat::Webp, plain},
      {"webp_lossless", PictureFormat::Webp, lossless},
      {"webp_odd_size", PictureFormat::Webp, odd},
      {"webp_alpha", PictureFormat::Webp, alpha},
      {"webp_lossless_alpha", PictureFormat::Webp, losslessAlpha},
      {"heic", PictureFormat::Heic, plain},
      {"heic_odd_size", PictureFormat::Heic, odd},
      {"heic_alpha", PictureFormat::Heic, alpha},
      {"heic_10_bit", PictureFormat::Heic, deep},
      {"heic_10_bit_alpha", PictureFormat::Heic, deepAlpha},
      {"avif", PictureFormat::Avif, plain},
      {"avif_odd_size", PictureFormat::Avif, odd},
      {"avif_alpha", PictureFormat::Avif, alpha},
  };
}

class PhoneFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PhoneFormats, LoadAsTheirLibraryDecodesThemOverWhite) {
  const FormatCase& c = GetParam();
  const Bytes file = Make(c);
  const LoadResult r = Load(file);
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, c.format);
  EXPECT_EQ(r.orientation, 1);
  ASSERT_EQ(r.picture.Width(), c.picture.width);
  ASSERT_EQ(r.picture.Height(), c.picture.height);
  const Reference reference = c.format == PictureFormat::Webp ? WebpReference(file, c.picture.alpha)
                                                              : HeifReference(file, c.picture.alpha);
  ASSERT_EQ(reference.width, c.picture.width);
  ASSERT_EQ(reference.height, c.picture.height);
  for (int y = 0; y < c.picture.height; ++y) {
    for (int x = 0; x < c.picture.width; ++x) ASSERT_EQ(TopColor(r.picture, x, y), reference.At(x, y)) << x << "," << y;
  }
  if (c.picture.alpha && c.picture.lossless) {
    // The transparent third is white, the opaque third its colour.
    const Rgba left = PhoneColor(c.picture.width / 6, 20, c.picture.width, c.picture.height);
    EXPECT_EQ(TopColor(r.picture, c.picture.width / 6, 20), (Bgr{left.b, left.g, left.r}));
    EXPECT_EQ(TopColor(r.picture, c.picture.width - 2, 20), kWhite);
  }
}

TEST_P(PhoneFormats, HeadersGiveTheSizeWithoutDecoding) {
  const FormatCase& c = GetParam();
  const Bytes file = Make(c);
  const Result<PictureHeader> header = ReadPictureHeader(file.data(), file.size());
  ASSERT_TRUE(header.ok()) << header.message();
  EXPECT_EQ(header->format, c.format);
  EXPECT_EQ(header->width, c.picture.width);
  EXPECT_EQ(header->height, c.picture.height);
  EXPECT_EQ(ReadHeadersOnly(file.data(), file.size()).has_value(), c.format == PictureFormat::Webp);
}

INSTANTIATE_TEST_SUITE_P(Files, PhoneFormats, ::testing::ValuesIn(FormatCases()), CaseName());

// --- orientation --------------------------------------------------------

struct TurnCase {
  std::string name;
  PictureFormat format;
  int storedFor;    // how the pixels are stored
  int property;     // HEIF rotation and mirror properties (1: none)
  int exif;         // the Exif orientation (0: no Exif block)
};

// Whether the upright picture stands as PhoneColor draws it: the blue mark
// at the top left, red growing to the right, green downwards.
void ExpectUpright(const Picture& p, int w, int h) {
  ASSERT_EQ(p.Width(), w);
  ASSERT_EQ(p.Height(), h);
  const Bgr mark = TopColor(p, 2, 2);
  EXPECT_GT(mark.b, 200);
  EXPECT_LT(mark.r, 60);
  const Bgr right = TopColor(p, w - 3, h / 3), below = TopColor(p, w / 3, h - 3);
  EXPECT_GT(right.r, 200) << "the right side is red";
  EXPECT_LT(right.g, 130);
  EXPECT_GT(below.g, 200) << "the bottom is green";
  EXPECT_LT(below.r, 130);
}

class PhoneOrientation : public ::testing::TestWithParam<TurnCase> {};

TEST_P(PhoneOrientation, StandsUprightTurnedOnce) {
  const TurnCase& c = GetParam();
  PhonePicture p;
  p.storedFor = c.storedFor;
  p.propertyOrientation = c.property;
  p.exifOrientation = c.exif;
  const Bytes file = c.format == PictureFormat::Webp ? MakeWebp(p) : MakeHeif(p, c.format == PictureFormat::Avif);
  const LoadResult r = Load(file);
  ASSERT_TRUE(r.ok()) << r.message();
  ExpectUpright(r.picture, p.width, p.height);
  // Only an Exif orientation that the loader applied is reported.
  EXPECT_EQ(r.orientation, c.property == 1 && c.exif != 0 ? c.exif : 1);
  const Result<PictureHeader> header = ReadPictureHeader(file.data(), file.size());
  ASSERT_TRUE(header.ok()) << header.message();
  EXPECT_EQ(header->width, p.width);
  EXPECT_EQ(header->height, p.height);
  EXPECT_EQ(header->orientation, r.orientation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneOrientation,
    ::testing::Values(TurnCase{"heic_exif_6", PictureFormat::Heic, 6, 1, 6},
                      TurnCase{"heic_exif_3", PictureFormat::Heic, 3, 1, 3},
                      TurnCase{"heic_exif_8", PictureFormat::Heic, 8, 1, 8},
                      TurnCase{"heic_exif_1", PictureFormat::Heic, 1, 1, 1},
                      TurnCase{"heic_rotation_6", PictureFormat::Heic, 6, 6, 0},
                      TurnCase{"heic_mirror_2", PictureFormat::Heic, 2, 2, 0},
                      TurnCase{"heic_rotation_and_mirror_5", PictureFormat::Heic, 5, 5, 0},
                      // As phones write them: the rotation property and an
                      // Exif orientation saying the same again.
                      TurnCase{"heic_rotation_6_and_exif_6", PictureFormat::Heic, 6, 6, 6},
                      TurnCase{"avif_exif_6", PictureFormat::Avif, 6, 1, 6},
                      TurnCase{"avif_rotation_8_and_exif_8", PictureFormat::Avif, 8, 8, 8},
                      TurnCase{"webp_exif_6", PictureFormat::Webp, 6, 1, 6},
                      TurnCase{"webp_exif_7", PictureFormat::Webp, 7, 1, 7}),
    CaseName());

// --- WebP animations ----------------------------------------------------

TEST(Webp, FirstFrameOfAnAnimation) {
  PhonePicture p;
  p.frames = 3;
  p.lossless = true;
  const LoadResult r = Load(MakeWebp(p));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, PictureFormat::Webp);
  ASSERT_EQ(r.picture.Width(), p.width);
  ASSERT_EQ(r.picture.Height(), p.height);
  for (int y = 0; y < p.height; y += 5) {
    for (int x = 0; x < p.width; x += 5) {
      const Rgba c = PhoneColor(x, y, p.width, p.height);
      ASSERT_EQ(TopColor(r.picture, x, y), (Bgr{c.b, c.g, c.r})) << x << "," << y;
    }
  }
}

// The first frame as libwebp's own animation decoder composes it on the
// canvas, laid over white: a frame that covers the canvas, and one at a
// place of its own with transparent pixels, lossy and lossless.
TEST(Webp, FirstFrameAsLibwebpComposesIt) {
  for (bool lossless : {false, true}) {
    for (bool atAPlace : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (lossless ? "lossless" : "lossy") << (atAPlace ? ", at a place" : ""));
      PhonePicture first;
      first.alpha = true;
      first.lossless = lossless;
      first.width = atAPlace ? 30 : 64;
      first.height = atAPlace ? 20 : 48;
      PhonePicture second;
      second.width = 64;
      second.height = 48;
      const Bytes firstFile = MakeWebp(first), secondFile = MakeWebp(second);
      WebPMux* mux = WebPMuxNew();
      WebPMuxFrameInfo frame{};
      frame.bitstream = {firstFile.data(), firstFile.size()};
      frame.x_offset = atAPlace ? 10 : 0;
      frame.y_offset = atAPlace ? 16 : 0;
      frame.duration = 100;
      frame.id = WEBP_CHUNK_ANMF;
      frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
      frame.blend_method = WEBP_MUX_BLEND;
      ASSERT_EQ(WebPMuxPushFrame(mux, &frame, 1), WEBP_MUX_OK);
      frame.bitstream = {secondFile.data(), secondFile.size()};
      frame.x_offset = frame.y_offset = 0;
      ASSERT_EQ(WebPMuxPushFrame(mux, &frame, 1), WEBP_MUX_OK);
      const WebPMuxAnimParams animation{0xFF000000u, 0};  // an opaque black background, which decoders ignore
      ASSERT_EQ(WebPMuxSetAnimationParams(mux, &animation), WEBP_MUX_OK);
      WebPData assembled;
      WebPDataInit(&assembled);
      ASSERT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
      const Bytes file(assembled.bytes, assembled.bytes + assembled.size);
      WebPDataClear(&assembled);
      WebPMuxDelete(mux);

      WebPAnimDecoderOptions options;
      ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
      options.color_mode = MODE_RGBA;
      const WebPData bytes{file.data(), file.size()};
      WebPAnimDecoder* decoder = WebPAnimDecoderNew(&bytes, &options);
      ASSERT_NE(decoder, nullptr);
      uint8_t* canvas = nullptr;
      int timestamp = 0;
      ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &canvas, &timestamp));
      Reference reference;
      reference.width = 64;
      reference.height = 48;
      reference.channels = 4;
      reference.pixels.assign(canvas, canvas + 64 * 48 * 4);
      WebPAnimDecoderDelete(decoder);

      const LoadResult r = Load(file);
      ASSERT_TRUE(r.ok()) << r.message();
      ASSERT_EQ(r.picture.Width(), 64);
      ASSERT_EQ(r.picture.Height(), 48);
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(TopColor(r.picture, x, y), reference.At(x, y)) << x << "," << y;
      }
      if (atAPlace) {
        EXPECT_EQ(TopColor(r.picture, 2, 2), kWhite) << "the canvas around the frame";
      }
    }
  }
}

// A lossy WebP cut after its first partition, its sizes made to agree:
// libwebp stops for want of the rest, and the file is refused as cut.
TEST(Webp, CutAfterTheFirstPartitionIsTruncated) {
  const Bytes file = MakeWebp(PhonePicture{});
  ASSERT_EQ(std::string(file.begin() + 12, file.begin() + 16), "VP8 ");
  const uint32_t frameTag = file[20] | (uint32_t{file[21]} << 8) | (uint32_t{file[22]} << 16);
  const size_t kept = 10 + (frameTag >> 5);  // the frame header and the first partition
  ASSERT_LT(20 + kept, file.size());
  Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(20 + kept));
  if (kept % 2 != 0) cut.push_back(0);
  SetLe32(cut, 4, static_cast<uint32_t>(cut.size() - 8));
  SetLe32(cut, 16, static_cast<uint32_t>(kept));
  const LoadResult r = Load(cut);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), "WebP: truncated WebP data");
}

// --- WebP within the decode's memory ------------------------------------

// `file` (a WebP from MakeWebp) declaring w x h: its VP8X canvas, its VP8
// frame header or its VP8L header. The coded data no longer fits.
Bytes WithWebpSize(Bytes file, uint32_t w, uint32_t h) {
  const auto chunkSize = [&](size_t at) {
    return uint32_t{file[at]} | (uint32_t{file[at + 1]} << 8) | (uint32_t{file[at + 2]} << 16) |
           (uint32_t{file[at + 3]} << 24);
  };
  // The first chunk of `tag` at the top level, its data's offset (0: none).
  const auto find = [&](const char* tag) {
    for (size_t at = 12; at + 8 <= file.size(); at += 8 + ((chunkSize(at + 4) + 1) & ~1u)) {
      if (std::memcmp(file.data() + at, tag, 4) == 0) return at + 8;
    }
    return size_t{0};
  };
  if (const size_t vp8x = find("VP8X")) {
    for (int k = 0; k < 3; ++k) {
      file[vp8x + 4 + k] = static_cast<uint8_t>((w - 1) >> (8 * k));
      file[vp8x + 7 + k] = static_cast<uint8_t>((h - 1) >> (8 * k));
    }
  }
  // An animation's first frame covers the canvas.
  const size_t anmf = find("ANMF");
  if (anmf != 0) {
    for (int k = 0; k < 3; ++k) {
      file[anmf + 6 + k] = static_cast<uint8_t>((w - 1) >> (8 * k));
      file[anmf + 9 + k] = static_cast<uint8_t>((h - 1) >> (8 * k));
    }
  }
  const size_t frameStart = anmf != 0 ? anmf + 16 : 12;
  for (size_t at = frameStart; at + 8 <= file.size(); at += 8 + ((chunkSize(at + 4) + 1) & ~1u)) {
    const uint8_t* tag = file.data() + at;
    const size_t data = at + 8;
    if (std::memcmp(tag, "VP8 ", 4) == 0) {
      file[data + 6] = static_cast<uint8_t>(w);
      file[data + 7] = static_cast<uint8_t>(w >> 8);
      file[data + 8] = static_cast<uint8_t>(h);
      file[data + 9] = static_cast<uint8_t>(h >> 8);
      break;
    }
    if (std::memcmp(tag, "VP8L", 4) == 0) {
      SetLe32(file, data + 1, (w - 1) | ((h - 1) << 14) | (uint32_t{file[data + 4] & 0xF0u} << 24));
      break;
    }
  }
  return file;
}

struct WebpMemoryCase {
  std::string name;
  PhonePicture picture;
  uint32_t width, height;
  bool fits;  // the picture and libwebp's own memory fit in the decode's memory
};

std::vector<WebpMemoryCase> WebpMemoryCases() {
  PhonePicture lossy;
  PhonePicture lossless;
  lossless.lossless = true;
  PhonePicture lossyAlpha;
  lossyAlpha.alpha = true;
  PhonePicture losslessAlpha = lossless;
  losslessAlpha.alpha = true;
  PhonePicture animated = lossless;
  animated.frames = 2;
  // The decode's memory holds 464 MiB: 100 megapixels of 3-byte pixels
  // alone, 60 of a lossless stream's 7 bytes (3 of the picture, 4 of
  // libwebp's), 50 of a lossy stream with alpha and its 9 bytes.
  return {
      {"lossy_100_megapixels", lossy, 16383, 6100, true},
      {"lossless_60_megapixels", lossless, 12000, 5000, true},
      {"lossless_72_megapixels", lossless, 12000, 6000, false},
      {"lossy_alpha_50_megapixels", lossyAlpha, 10000, 5000, true},
      {"lossy_alpha_60_megapixels", lossyAlpha, 12000, 5000, false},
      {"lossless_alpha_72_megapixels", losslessAlpha, 12000, 6000, false},
      {"animation_100_megapixels", animated, 16383, 6100, false},
  };
}

class WebpMemory : public ::testing::TestWithParam<WebpMemoryCase> {};

// A picture past the decode's memory is refused with that reason before
// anything large is allocated; one within it gets as far as its data,
// which no longer fits the size it declares.
TEST_P(WebpMemory, CountsLibwebpsOwnMemory) {
  const WebpMemoryCase& c = GetParam();
  const Bytes file = WithWebpSize(MakeWebp(c.picture), c.width, c.height);
  WebPBitstreamFeatures features;
  ASSERT_EQ(WebPGetFeatures(file.data(), file.size(), &features), VP8_STATUS_OK);
  ASSERT_EQ(static_cast<uint32_t>(features.width), c.width);
  ASSERT_EQ(static_cast<uint32_t>(features.height), c.height);
  StartAllocationTracking();
  const LoadResult r = Load(file);
  const size_t largest = StopAllocationTracking();
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Webp);
  const bool refusedForMemory = r.message().find("too large to decode whole") != std::string::npos;
  EXPECT_EQ(refusedForMemory, !c.fits) << r.message();
  if (!c.fits) {
    EXPECT_NE(r.message().find(std::to_string(c.width) + "x" + std::to_string(c.height)), std::string::npos);
    EXPECT_LT(largest, size_t{4} << 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WebpMemory, ::testing::ValuesIn(WebpMemoryCases()), CaseName());

// --- the decoder program's answers ----------------------------------------

// An answer of the decoder program refusing the file with `message`.
std::vector<uint8_t> RefusalAnswer(const std::string& message) {
  std::vector<uint8_t> answer(message.begin(), message.end());
  heif::Trailer trailer{};
  std::memcpy(trailer.magic, heif::kTrailerMagic, sizeof trailer.magic);
  trailer.status = static_cast<uint32_t>(heif::DecodeStatus::Refused);
  trailer.messageBytes = static_cast<uint32_t>(message.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(&trailer);
  answer.insert(answer.end(), bytes, bytes + sizeof trailer);
  return answer;
}

// libheif's reasons as plain text: the line end some of them end in left
// off, other characters that do not print shown as "?".
TEST(HeifAnswer, RefusalGivesLibheifsReasonAsText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Invalid input: No 'meta' box", "Invalid input: No 'meta' box"},
      {"Unexpected end of file: Extent in iloc box references data outside of file bounds (points to file "
       "position 359)\n",
       "Unexpected end of file: Extent in iloc box references data outside of file bounds (points to file "
       "position 359)"},
      {"tab\there \r\n ", "tab?here"},
      {"\n", "cannot decode the picture"},
      {"", "cannot decode the picture"},
  };
  for (const auto& [said, shown] : cases) {
    const Result<heif::HeifPicture> r = heif::ReadDecoderAnswer(RefusalAnswer(said), heif::DecodeBudget{});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), shown);
  }
}

// A cut or damaged file is refused in libheif's words, with nothing after them.
TEST(HeifAnswer, CutFilesAreRefusedInPlainWords) {
  for (bool avif : {false, true}) {
    const Bytes file = MakeHeif(PhonePicture{}, avif);
    for (size_t keep : {file.size() / 2, file.size() - 1}) {
      SCOPED_TRACE(::testing::Message() << (avif ? "avif " : "heic ") << keep << " of " << file.size());
      const LoadResult r = Load(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(keep)));
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.message().rfind(avif ? "AVIF: " : "HEIC/HEIF: ", 0), 0u) << r.message();
      EXPECT_EQ(r.message().find('?'), std::string::npos) << r.message();
      EXPECT_NE(r.message().back(), ' ');
    }
  }
}

// --- HEIF put together box by box ---------------------------------------

TEST(Heif, GridOfTiles) {
  PhonePicture tile;
  tile.width = tile.height = 64;
  for (bool avif : {false, true}) {
    SCOPED_TRACE(avif ? "avif" : "heic");
    const Bytes grid = MakeHeifGrid(MakeHeif(tile, avif), 3, 2, 180, 100);
    const LoadResult r = Load(grid);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.format, avif ? PictureFormat::Avif : PictureFormat::Heic);
    const Reference reference = HeifReference(grid, false);
    ASSERT_EQ(r.picture.Width(), 180);
    ASSERT_EQ(r.picture.Height(), 100);
    ASSERT_EQ(reference.width, 180);
    for (int y = 0; y < 100; y += 3) {
      for (int x = 0; x < 180; x += 3) ASSERT_EQ(TopColor(r.picture, x, y), reference.At(x, y)) << x << "," << y;
    }
  }
}

// A grid is a picture of any size from a few kilobytes: its declared size
// is refused before anything is decoded.
TEST(Heif, OversizedGridIsRefusedAtOnce) {
  PhonePicture tile;
  tile.width = tile.height = 512;
  const Bytes tileFile = MakeHeif(tile);
  for (auto [columns, rows, w, h] : {std::tuple{25, 25, 12800u, 12800u}, std::tuple{64, 1, 32768u, 512u}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    const Bytes grid = MakeHeifGrid(tileFile, columns, rows, w, h);
    const auto start = std::chrono::steady_clock::now();
    const LoadResult r = Load(grid);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.format, PictureFormat::Heic);
    // Ours, or libheif's own limit past 32768 a side.
    const bool sizeNamed = r.message().find("too large") != std::string::npos ||
                           r.message().find("exceeds the maximum image size") != std::string::npos;
    EXPECT_TRUE(sizeNamed) << r.message();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// The decoder program keeps to a memory budget whatever a file declares: a
// file whose coded picture (4096 x 4096) is far larger than it declares
// (64 x 64; libheif does not compare them) is refused for memory under a
// small budget, where a picture that fits it decodes; under the loader's
// budget the same file decodes and is refused for its size.
TEST(HeifBudget, MemoryBudgetHoldsWhateverTheFileDeclares) {
  PhonePicture large;
  large.width = large.height = 4096;
  large.quality = 30;
  const Bytes liar = WithDeclaredSize(MakeHeif(large), 64, 64);
  const heif::DecodeBudget small{5, 32};
  const Result<heif::HeifPicture> refused = heif::DecodeInHelper(liar.data(), liar.size(), small, false, 0);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.code(), ErrorCode::Undecodable);
  EXPECT_EQ(refused.message(),
            "too large to decode in the memory a picture may take (the HEIF decoder needs more than its 34 MB for "
            "the 64x64 picture)");
  PhonePicture fits;
  fits.width = fits.height = 512;
  const Bytes small512 = MakeHeif(fits);
  const Result<heif::HeifPicture> decoded = heif::DecodeInHelper(small512.data(), small512.size(), small, false, 0);
  ASSERT_TRUE(decoded.ok()) << decoded.message();
  EXPECT_EQ(decoded->picture.Width(), 512);

  const LoadResult loaded = Load(liar);
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.message(), "HEIC/HEIF: the coded picture is not the size the file declares (64x64)");
}

// A picture whose decoding needs more than the decoder program's memory
// budget is refused with its reason, at once: 100 megapixels of 10-bit
// samples, which libheif holds as three 16-bit planes (600 MB).
TEST(HeifBudget, PicturePastTheMemoryBudgetIsRefusedWithItsReason) {
  PhonePicture tile;
  tile.width = tile.height = 512;
  tile.bitDepth = 10;
  const Bytes grid = MakeHeifGrid(MakeHeif(tile), 20, 20, 10000, 10000);
  const auto start = std::chrono::steady_clock::now();
  const LoadResult r = Load(grid);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Heic);
  EXPECT_EQ(r.message(),
            "HEIC/HEIF: too large to decode in the memory a picture may take (the HEIF decoder needs more than its "
            "470 MB for the 10000x10000 picture)");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace cartfolio
