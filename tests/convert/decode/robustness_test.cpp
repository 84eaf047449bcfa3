// Hostile input: truncated files of every format, headers that claim huge
// pictures, random bytes and damaged files. Nothing may crash, throw or
// allocate the claimed size; refused files say why.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "convert/decode/decoders.h"
#include "convert/picture_loader.h"
#include "fixtures.h"
#include "tests/support/alloc_tracker.h"
#include "tests/support/phone_fixtures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using namespace fixtures;

struct Fixture {
  std::string name;
  Bytes bytes;
  PictureFormat format;
  bool strong;           // the format has a signature of its own
  size_t signatureBytes;  // from this length on a cut file keeps its format
  size_t tolerantTail;   // trailing bytes that the picture does not need
  // The share of the damaged copies (1 in this many) that a format gets
  // whose every load starts a decoder program.
  int damagedShare = 1;
};

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> f;
  BmpLayout bmp;
  bmp.width = 4;  // rows without padding
  f.push_back({"bmp24", MakeBmp(bmp), PictureFormat::Bmp, true, 2, 0});
  bmp.bpp = 8;
  f.push_back({"bmp8", MakeBmp(bmp), PictureFormat::Bmp, true, 2, 0});
  const BmpLayout rle{.width = 4, .height = 2, .bpp = 8, .compression = 1,
                      .rleData = {4, 5, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1}};
  f.push_back({"bmp_rle8", MakeBmp(rle), PictureFormat::Bmp, true, 2, 0});
  f.push_back({"ico", MakeIco({{16, 16, 8, MakeIconDib(16, 16, 8)}}), PictureFormat::Ico, true, 6, 0});
  PngLayout iconPng;
  iconPng.width = iconPng.height = 24;
  f.push_back({"ico_png", MakeIco({{24, 24, 32, MakePng(iconPng)}}), PictureFormat::Ico, true, 6, 0});
  f.push_back({"jpeg", MakeJpeg({}), PictureFormat::Jpeg, true, 3, 0});
  JpegLayout progressive;
  progressive.progressive = true;
  f.push_back({"jpeg_progressive", MakeJpeg(progressive), PictureFormat::Jpeg, true, 3, 0});
  JpegLayout gray;
  gray.components = 1;
  f.push_back({"jpeg_grey", MakeJpeg(gray), PictureFormat::Jpeg, true, 3, 0});
  PngLayout png;
  png.width = 20;
  png.height = 10;
  f.push_back({"png", MakePng(png), PictureFormat::Png, true, 8, 0});
  png.interlaced = true;
  png.colorType = 3;
  f.push_back({"png_palette_interlaced", MakePng(png), PictureFormat::Png, true, 8, 0});
  TiffLayout tiff;
  tiff.width = 20;
  tiff.height = 10;
  f.push_back({"tiff", MakeTiff(tiff), PictureFormat::Tiff, true, 4, 0});
  tiff.compression = 5;  // LZW
  f.push_back({"tiff_lzw", MakeTiff(tiff), PictureFormat::Tiff, true, 4, 0});
  // GIF: the trailer byte after the first frame is not needed.
  f.push_back({"gif", MakeGif({}), PictureFormat::Gif, true, 6, 1});
  GifLayout interlaced;
  interlaced.height = 12;
  interlaced.interlaced = true;
  f.push_back({"gif_interlaced", MakeGif(interlaced), PictureFormat::Gif, true, 6, 1});
  f.push_back({"tga", MakeTga({}), PictureFormat::Tga, false, 18, 0});
  TgaLayout tgaRle;
  tgaRle.imageType = 9;
  tgaRle.bits = 8;
  f.push_back({"tga_rle_mapped", MakeTga(tgaRle), PictureFormat::Tga, false, 18 + 16 * 3, 0});
  PcxLayout pcx24;
  pcx24.planes = 3;
  f.push_back({"pcx24", MakePcx(pcx24), PictureFormat::Pcx, false, 129, 0});
  f.push_back({"pcx8", MakePcx({}), PictureFormat::Pcx, false, 129, 0});
  f.push_back({"wbmp", MakeWbmp(20, 5), PictureFormat::Wbmp, false, 5, 0});
  f.push_back({"wmf", MakeWmf(), PictureFormat::Wmf, true, 4, 0});
  PhonePicture phone;
  phone.width = 40;
  phone.height = 24;
  f.push_back({"webp", MakeWebp(phone), PictureFormat::Webp, true, 12, 0});
  PhonePicture transparent = phone;
  transparent.alpha = true;
  transparent.lossless = true;
  f.push_back({"webp_lossless_alpha", MakeWebp(transparent), PictureFormat::Webp, true, 12, 0});
  PhonePicture animated = phone;
  animated.frames = 2;
  f.push_back({"webp_animated", MakeWebp(animated), PictureFormat::Webp, true, 12, 0});
  f.push_back({"heic", MakeHeif(phone), PictureFormat::Heic, true, 12, 0, 10});
  f.push_back({"avif", MakeHeif(phone, true), PictureFormat::Avif, true, 12, 0, 10});
  return f;
}

TEST(Robustness, FixturesLoad) {
  for (const Fixture& f : Fixtures()) {
    const LoadResult r = Load(f.bytes);
    EXPECT_TRUE(r.ok()) << f.name << ": " << r.message();
    EXPECT_EQ(r.format, f.format) << f.name;
  }
}

// Every fixture cut at many lengths is refused with a reason; a file with a
// strong signature that survives the cut keeps its format in the answer.
TEST(Robustness, TruncationSweep) {
  for (const Fixture& f : Fixtures()) {
    const size_t n = f.bytes.size();
    std::set<size_t> cuts = {0, 1, 2, 3, 4, 5, 7, 8, 12, 13, 17, 18, 30, 54, 100, 128, 129,
                             n / 5, n / 4, n / 3, n / 2, 2 * n / 3, 3 * n / 4, 9 * n / 10, n - 3, n - 2, n - 1};
    for (size_t cut : cuts) {
      if (cut >= n || cut + f.tolerantTail >= n) continue;
      const Bytes part(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      const LoadResult r = Load(part);
      EXPECT_FALSE(r.ok()) << f.name << " cut at " << cut << " of " << n;
      EXPECT_FALSE(r.message().empty()) << f.name << " cut at " << cut;
      EXPECT_FALSE(r.picture.IsValid()) << f.name << " cut at " << cut;
      if (cut >= f.signatureBytes && (f.strong || cut >= 18)) {
        EXPECT_EQ(r.format, f.format) << f.name << " cut at " << cut << ": " << r.message();
      }
    }
  }
}

uint32_t Crc(const uint8_t* p, size_t n) { return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n))); }

void SetBe16(Bytes& b, size_t at, unsigned v) {
  b.at(at) = static_cast<uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<uint8_t>(v);
}
void SetBe32(Bytes& b, size_t at, uint32_t v) {
  SetBe16(b, at, v >> 16);
  SetBe16(b, at + 2, v & 0xFFFF);
}

// Patches a TIFF's width and length tags (little-endian files).
void PatchTiffSize(Bytes& b, uint32_t w, uint32_t h) {
  const uint32_t ifd = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<uint32_t>(b[7]) << 24);
  const unsigned count = b[ifd] | (b[ifd + 1] << 8);
  for (unsigned i = 0; i < count; ++i) {
    const size_t e = ifd + 2 + 12 * i;
    const unsigned tag = b[e] | (b[e + 1] << 8), type = b[e + 2] | (b[e + 3] << 8);
    if (tag != 256 && tag != 257) continue;
    const uint32_t v = tag == 256 ? w : h;
    if (type == 3) SetLe16(b, e + 8, v);
    else SetLe32(b, e + 8, v);
  }
}

// Headers of every format claiming a picture too large to accept.
std::vector<std::pair<std::string, Bytes>> OversizedFiles(uint32_t w, uint32_t h) {
  std::vector<std::pair<std::string, Bytes>> files;
  auto bmpSized = [&](Bytes bmp) {
    SetLe32(bmp, 18, w);
    SetLe32(bmp, 22, h);
    return bmp;
  };
  files.emplace_back("bmp", bmpSized(MakeBmp({})));
  files.emplace_back("bmp_rle", bmpSized(MakeBmp({.bpp = 8, .compression = 1, .rleData = {0, 1}})));

  Bytes dib = MakeIconDib(16, 16, 24);
  SetLe32(dib, 4, w);
  SetLe32(dib, 8, 2 * h);
  files.emplace_back("ico", MakeIco({{16, 16, 24, dib}}));

  auto tgaSized = [&](Bytes tga) {
    SetLe16(tga, 12, w);
    SetLe16(tga, 14, h);
    return tga;
  };
  files.emplace_back("tga", tgaSized(MakeTga({})));
  TgaLayout tgaRle;
  tgaRle.imageType = 10;
  files.emplace_back("tga_rle", tgaSized(MakeTga(tgaRle)));

  PcxLayout pcxLayout;
  pcxLayout.planes = 3;
  Bytes pcx = MakePcx(pcxLayout);
  SetLe16(pcx, 8, w - 1);
  SetLe16(pcx, 10, h - 1);
  SetLe16(pcx, 66, w + (w & 1));
  files.emplace_back("pcx", pcx);

  Bytes wbmp = {0, 0};
  for (uint32_t v : {w, h}) {  // multi-byte numbers, no leading zero groups
    if (v >= (1u << 14)) wbmp.push_back(static_cast<uint8_t>(0x80 | (v >> 14)));
    if (v >= (1u << 7)) wbmp.push_back(static_cast<uint8_t>(0x80 | ((v >> 7) & 0x7F)));
    wbmp.push_back(static_cast<uint8_t>(v & 0x7F));
  }
  wbmp.resize(wbmp.size() + 64, 0);
  files.emplace_back("wbmp", wbmp);

  Bytes png = MakePng({});
  SetBe32(png, 16, w);
  SetBe32(png, 20, h);
  SetBe32(png, 29, Crc(png.data() + 12, 17));
  files.emplace_back("png", png);

  Bytes jpeg = MakeJpeg({});
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      SetBe16(jpeg, i + 5, h);
      SetBe16(jpeg, i + 7, w);
      break;
    }
  }
  files.emplace_back("jpeg", jpeg);

  Bytes gif = MakeGif({});
  SetLe16(gif, 6, w);
  SetLe16(gif, 8, h);
  for (size_t i = 13 + 3 * 8; i + 9 < gif.size(); ++i) {
    if (gif[i] == 0x2C) {  // image descriptor
      SetLe16(gif, i + 5, w);
      SetLe16(gif, i + 7, h);
      break;
    }
  }
  files.emplace_back("gif", gif);

  Bytes tiff = MakeTiff({});
  PatchTiffSize(tiff, w, h);
  files.emplace_back("tiff", tiff);
  return files;
}

TEST(Robustness, OversizedHeadersAreRefusedBeforeAllocating) {
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{40000, 40000}, {40000, 1}, {20000, 20000}, {32767, 32767}}) {
    for (const auto& [name, bytes] : OversizedFiles(w, h)) {
      StartAllocationTracking();
      const LoadResult r = Load(bytes);
      const size_t largest = StopAllocationTracking();
      SCOPED_TRACE(::testing::Message() << name << " " << w << "x" << h << ": " << r.message());
      EXPECT_FALSE(r.ok());
      EXPECT_NE(r.message().find("too large"), std::string::npos);
      EXPECT_EQ(r.code(), ErrorCode::TooLarge);
      EXPECT_LT(largest, size_t{4} << 20);
    }
  }
}

// The start of frame of a JPEG made here, claiming w x h.
Bytes JpegClaiming(JpegLayout layout, uint32_t w, uint32_t h) {
  Bytes jpeg = MakeJpeg(layout);
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      SetBe16(jpeg, i + 5, h);
      SetBe16(jpeg, i + 7, w);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no start of frame";
  return jpeg;
}

// Small files whose pictures take more memory to decode whole than a
// decode may have: a progressive JPEG keeps all its coefficients (two bytes
// each, every CMYK component at full size), and a picture turned a quarter
// upright is copied. Each is refused with the reason before its picture is
// allocated (libjpeg stops at its cap before it takes the coefficients).
// A progressive JPEG whose every component is at full size (4:4:4, or
// CMYK with four), which keeps the most coefficients a pixel.
JpegLayout ProgressiveFullSize(int components) {
  JpegLayout layout;
  layout.components = components;
  layout.lumaH = layout.lumaV = 1;
  layout.progressive = true;
  return layout;
}

TEST(Robustness, DecodesPastTheMemoryBudgetAreRefusedBeforeAllocating) {
  const JpegLayout cmyk = ProgressiveFullSize(4);
  const JpegLayout full = ProgressiveFullSize(3);
  const struct {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"progressive CMYK 10000x10000", JpegClaiming(cmyk, 10000, 10000), "about 800 MB of coefficients"},
      {"progressive 4:4:4 9999x10000", JpegClaiming(full, 9999, 10000), "about 600 MB of coefficients"},
      {"baseline 10000x10000 turned a quarter",
       WithExifOrientation(JpegClaiming(JpegLayout{}, 10000, 10000), 6), "its copy turned upright"},
  };
  for (const auto& c : cases) {
    StartAllocationTracking();
    const LoadResult r = Load(c.bytes);
    const size_t largest = StopAllocationTracking();
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.message().find("too large to decode"), std::string::npos) << c.name << ": " << r.message();
    EXPECT_NE(r.message().find(c.reason), std::string::npos) << c.name << ": " << r.message();
    EXPECT_LT(largest, size_t{4} << 20) << c.name;
  }
}

// The file's bytes, which the loader holds during the decode, count too:
// beside a file of 400 MiB a 100-megapixel picture is refused unallocated,
// and so is a progressive JPEG whose picture would fit there but not its
// coefficients; the message says what the file takes.
TEST(Robustness, TheFileHeldCountsAgainstTheMemoryBudget) {
  TgaLayout rle;
  rle.imageType = 10;
  Bytes tga = MakeTga(rle);
  SetLe16(tga, 12, 10000);
  SetLe16(tga, 14, 10000);
  const JpegLayout full = ProgressiveFullSize(3);
  const struct {
    const char* name;
    Bytes bytes;
    decode::Verdict (*decode)(const uint8_t*, size_t, decode::Attempt&);
    const char* reason;
  } cases[] = {
      {"run-length TGA 10000x10000", tga, decode::DecodeTga, "beside the file's 420 MB"},
      {"progressive 4:4:4 JPEG 3000x3000", JpegClaiming(full, 3000, 3000), decode::DecodeJpeg,
       "about 54 MB of coefficients while it is decoded, beside 27 MB for the picture and the file's 420 MB"},
  };
  for (const auto& c : cases) {
    const decode::FileBytesHeld held(uint64_t{400} << 20);
    decode::Attempt attempt;
    StartAllocationTracking();
    const decode::Verdict verdict = c.decode(c.bytes.data(), c.bytes.size(), attempt);
    const size_t largest = StopAllocationTracking();
    EXPECT_EQ(verdict, decode::Verdict::Failed) << c.name;
    EXPECT_NE(attempt.error.find(c.reason), std::string::npos) << c.name << ": " << attempt.error;
    EXPECT_LT(largest, size_t{4} << 20) << c.name;
  }
}

// WebP's lossless header holds sides up to 16384: a 16384 x 16384 (or
// 16384 x 7000) picture is refused before libwebp allocates anything.
TEST(Robustness, OversizedWebpIsRefusedBeforeAllocating) {
  PhonePicture small;
  small.lossless = true;
  const Bytes file = MakeWebp(small);
  ASSERT_EQ(std::string(file.begin() + 12, file.begin() + 16), "VP8L");
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{16384, 16384}, {16384, 7000}}) {
    Bytes big = file;
    const uint32_t bits = (w - 1) | ((h - 1) << 14) | (uint32_t{big[24] & 0x10u} << 24);
    SetLe32(big, 21, bits);
    StartAllocationTracking();
    const LoadResult r = Load(big);
    const size_t largest = StopAllocationTracking();
    SCOPED_TRACE(::testing::Message() << w << "x" << h << ": " << r.message());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.format, PictureFormat::Webp);
    EXPECT_NE(r.message().find("too large"), std::string::npos);
    EXPECT_LT(largest, size_t{4} << 20);
  }
}

TEST(Robustness, RandomBytes) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 400; ++i) {
    Bytes b(1 + rng() % 3000);
    for (uint8_t& v : b) v = static_cast<uint8_t>(rng());
    const LoadResult r = Load(b);
    EXPECT_FALSE(r.ok()) << "buffer " << i;
    EXPECT_FALSE(r.message().empty());
  }
}

TEST(Robustness, SignaturesFollowedByRandomBytes) {
  const Bytes prefixes[] = {
      {'B', 'M'},
      {0xFF, 0xD8, 0xFF},
      {0, 0, 1, 0, 1, 0},
      {'G', 'I', 'F', '8', '9', 'a'},
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
      {'I', 'I', 42, 0},
      {'M', 'M', 0, 42},
      {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0x0A, 5, 1, 8},
      {0, 0},
      {0xD7, 0xCD, 0xC6, 0x9A},
      {1, 0, 9, 0, 0, 3},
      {'R', 'I', 'F', 'F', 0xFF, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'},
      {'R', 'I', 'F', 'F', 0xFF, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'},
      // HEIF: every load starts the decoder program, so fewer of them.
      {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'},
      {0, 0, 0, 20, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f', 0, 0, 0, 0, 'm', 'i', 'f', '1'},
  };
  std::mt19937 rng(777);
  for (const Bytes& prefix : prefixes) {
    const bool heif = prefix.size() > 8 && prefix[4] == 'f';
    for (int i = 0; i < (heif ? 25 : 150); ++i) {
      Bytes b = prefix;
      const size_t extra = rng() % 2000;
      for (size_t k = 0; k < extra; ++k) b.push_back(static_cast<uint8_t>(rng()));
      const LoadResult r = Load(b);
      if (r.ok()) {
        EXPECT_TRUE(Picture::SizeAllowed(r.picture.Width(), r.picture.Height()));
      } else {
        EXPECT_FALSE(r.message().empty());
        EXPECT_FALSE(r.picture.IsValid());
      }
    }
  }
}

// How many damaged copies of each fixture; CARTFOLIO_FUZZ_ITERATIONS asks
// for a longer run (for example under the sanitizers).
int FuzzIterations() {
  const char* env = std::getenv("CARTFOLIO_FUZZ_ITERATIONS");
  const int n = env != nullptr ? std::atoi(env) : 0;
  return n > 0 ? n : 250;
}

// Damaged copies of every fixture: a few bytes changed, sometimes cut too.
TEST(Robustness, DamagedFiles) {
  std::mt19937 rng(4242);
  const int iterations = FuzzIterations();
  for (const Fixture& f : Fixtures()) {
    for (int i = 0; i < iterations / f.damagedShare; ++i) {
      Bytes b = f.bytes;
      const int changes = 1 + static_cast<int>(rng() % 6);
      for (int k = 0; k < changes; ++k) {
        const size_t at = rng() % b.size();
        switch (rng() % 3) {
          case 0: b[at] = static_cast<uint8_t>(rng()); break;
          case 1: b[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
          default: b[at] = (rng() & 1) ? 0xFF : 0x00; break;
        }
      }
      if (rng() % 4 == 0) b.resize(1 + rng() % b.size());
      const LoadResult r = Load(b);
      if (r.ok()) {
        EXPECT_TRUE(Picture::SizeAllowed(r.picture.Width(), r.picture.Height())) << f.name;
        const size_t pixel = r.picture.IsTrueColor() ? 3 : 1;
        EXPECT_EQ(r.picture.Data().size(),
                  static_cast<size_t>(r.picture.Width()) * r.picture.Height() * pixel) << f.name;
      } else {
        EXPECT_FALSE(r.message().empty()) << f.name;
      }
    }
  }
}

}  // namespace
}  // namespace cartfolio
