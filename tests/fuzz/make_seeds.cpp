// Writes the seed corpus of every fuzz target into FOLDER/<target>: small,
// well-formed inputs of each kind the target reads, made here so that no
// sample file is kept in the project. libFuzzer mutates from them; the
// ordinary build runs each target over them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "convert/heif/heif_protocol.h"
#include "convert/jpeg_encoder.h"
#include "rom/album_layout.h"
#include "rom/rom_layout.h"
#include "tests/convert/decode/fixtures.h"
#include "tests/support/phone_fixtures.h"
#include "tests/support/test_fixtures.h"

namespace {

namespace fs = std::filesystem;
using cartfolio::fixtures::Bytes;

// The folder of one fuzz target. It is created along with its parents on construction, so Add can
// write at once. A seed's name is its file name, so names within a folder must differ.
class SeedFolder {
 public:
  SeedFolder(const fs::path& root, const char* target) : folder_(root / target) { fs::create_directories(folder_); }
  void Add(const std::string& name, const Bytes& bytes) { cartfolio::fixtures::WriteBytes(folder_ / name, bytes); }
  // Copies by the string's length, so zero bytes, such as the switch byte that starts most list
  // seeds, are kept.
  void Add(const std::string& name, const std::string& text) { Add(name, Bytes(text.begin(), text.end())); }

 private:
  fs::path folder_;
};

// Gives the loader a plain file of each format and then variants that lead it down other paths:
// run-length coded, interlaced, tiled, transparent, turned. Each layout starts from its defaults,
// with {} meaning no change, and sets only what the variant needs.
void PictureSeeds(const fs::path& root) {
  using namespace cartfolio::fixtures;
  SeedFolder seeds(root, "picture_loader");
  seeds.Add("bmp24.bmp", MakeBmp({}));
  BmpLayout bmp8;
  bmp8.bpp = 8;
  seeds.Add("bmp8.bmp", MakeBmp(bmp8));
  BmpLayout bmp4rle;
  bmp4rle.bpp = 4;
  // Compression 2 in a BMP header is the run-length coding for 4-bit pixels, so it has to go
  // together with the bpp above.
  bmp4rle.compression = 2;
  bmp4rle.rleData = {4, 0x12, 0, 0, 4, 0x34, 0, 0, 4, 0x56, 0, 1};
  seeds.Add("bmp4rle.bmp", MakeBmp(bmp4rle));
  seeds.Add("icon.ico", MakeIco({{16, 16, 8, MakeIconDib(16, 16, 8)}}));
  // TGA types 1, 2 and 3 are colour-mapped, true-colour and grey; 9, 10 and 11 are the same three
  // run-length coded.
  for (int type : {1, 2, 3, 9, 10, 11}) {
    TgaLayout tga;
    tga.imageType = type;
    // Grey and colour-mapped types get 8 bits per pixel and the two true-colour ones 24: type 10
    // matches neither test and falls through to 24.
    tga.bits = type == 3 || type == 11 ? 8 : type == 1 || type == 9 ? 8 : 24;
    seeds.Add("type" + std::to_string(type) + ".tga", MakeTga(tga));
  }
  seeds.Add("pcx8.pcx", MakePcx({}));
  PcxLayout pcx24;
  pcx24.planes = 3;
  seeds.Add("pcx24.pcx", MakePcx(pcx24));
  seeds.Add("small.wbmp", MakeWbmp(9, 5));
  seeds.Add("baseline.jpg", MakeJpeg({}));
  JpegLayout progressive;
  progressive.progressive = true;
  seeds.Add("progressive.jpg", MakeJpeg(progressive));
  JpegLayout grey;
  grey.components = 1;
  seeds.Add("grey.jpg", MakeJpeg(grey));
  JpegLayout cmyk;
  cmyk.components = 4;
  seeds.Add("cmyk.jpg", MakeJpeg(cmyk));
  seeds.Add("rgb.png", MakePng({}));
  PngLayout palette;
  // Colour type 3 is PNG's palette kind, which gives the transparent index something to point
  // into.
  palette.colorType = 3;
  palette.interlaced = true;
  palette.transparentIndex = 2;
  seeds.Add("palette.png", MakePng(palette));
  seeds.Add("strips.tif", MakeTiff({}));
  TiffLayout tiled;
  tiled.tiled = true;
  tiled.width = tiled.height = 20;
  seeds.Add("tiled.tif", MakeTiff(tiled));
  seeds.Add("frame.gif", MakeGif({}));
  GifLayout interlaced;
  interlaced.interlaced = true;
  interlaced.transparentIndex = 1;
  seeds.Add("interlaced.gif", MakeGif(interlaced));
  TgaLayout tgaAlpha;
  tgaAlpha.bits = 32;
  tgaAlpha.patternAlpha = true;
  tgaAlpha.attributeType = 4;
  seeds.Add("alpha.tga", MakeTga(tgaAlpha));
  seeds.Add("alpha.ico", MakeIco({{16, 16, 32, MakeIconDib(16, 16, 32, IconTransparency::Alpha)}}));
  // The base of the WebP seeds: each variant copies it and changes only its own fields, so all
  // stay at 24 x 16.
  PhonePicture phone;
  phone.width = 24;
  phone.height = 16;
  seeds.Add("lossy.webp", MakeWebp(phone));
  PhonePicture alpha = phone;
  alpha.alpha = true;
  alpha.lossless = true;
  seeds.Add("lossless_alpha.webp", MakeWebp(alpha));
  PhonePicture animated = phone;
  animated.frames = 2;
  seeds.Add("animated.webp", MakeWebp(animated));
  PhonePicture turned = phone;
  turned.storedFor = 6;
  // Exif orientation 6 calls for a quarter turn to show the picture upright.
  turned.exifOrientation = 6;
  seeds.Add("exif.webp", MakeWebp(turned));
}

// HEIF files (mode 0) and answers of the HEIF decoder program (mode 1).
void HeifSeeds(const fs::path& root) {
  using namespace cartfolio::fixtures;
  SeedFolder seeds(root, "heif_boxes");
  // Puts the mode byte in front, as the target switches on its first byte and reads the rest as
  // the input.
  const auto withMode = [](uint8_t mode, const Bytes& bytes) {
    Bytes input = {mode};
    input.insert(input.end(), bytes.begin(), bytes.end());
    return input;
  };
  PhonePicture phone;
  phone.width = 24;
  phone.height = 16;
  seeds.Add("plain.heic", withMode(0, MakeHeif(phone)));
  seeds.Add("plain.avif", withMode(0, MakeHeif(phone, true)));
  PhonePicture turned = phone;
  turned.storedFor = turned.propertyOrientation = turned.exifOrientation = 6;
  seeds.Add("rotated.heic", withMode(0, MakeHeif(turned)));
  // Four tiles of 24 x 16 cover 48 x 32, a little more than the 40 x 30 asked for.
  seeds.Add("grid.heic", withMode(0, MakeHeifGrid(MakeHeif(phone), 2, 2, 40, 30)));
  // An answer with a 2 x 1 picture and an Exif block, and a refusal.
  Bytes decoded = {1, 2, 3, 4, 5, 6, 'I', 'I', 42, 0};
  // Appends the trailer behind the payload already in answer. The sizes it states have to add up
  // to that payload for the answer to be well formed.
  const auto trailer = [](Bytes& answer, cartfolio::heif::DecodeStatus status, uint32_t w, uint32_t h,
                          uint32_t exif, uint32_t message) {
    cartfolio::heif::Trailer t{};
    std::copy(cartfolio::heif::kTrailerMagic, cartfolio::heif::kTrailerMagic + 4, t.magic);
    t.status = static_cast<uint32_t>(status);
    t.width = w;
    t.height = h;
    t.exifBytes = exif;
    t.messageBytes = message;
    // The struct is copied as it lies in memory, so its numbers have the byte order of the machine
    // that makes the seeds.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&t);
    answer.insert(answer.end(), bytes, bytes + sizeof t);
  };
  // 2 x 1 pixels of three bytes take the first 6 bytes and the Exif block the other 4, which
  // accounts for all 10 in decoded.
  trailer(decoded, cartfolio::heif::DecodeStatus::Decoded, 2, 1, 4, 0);
  seeds.Add("decoded.answer", withMode(1, decoded));
  const std::string reason = "Invalid input: No 'meta' box";
  Bytes refused(reason.begin(), reason.end());
  // A refusal has no picture and no Exif block, so the whole payload is the message.
  trailer(refused, cartfolio::heif::DecodeStatus::Refused, 0, 0, 0, static_cast<uint32_t>(reason.size()));
  seeds.Add("refused.answer", withMode(1, refused));
}

// Each seed is the switch byte, ten header lines starting with the number of rows, and then one
// line per picture with fourteen fields, the path being the first.
void ListSeeds(const fs::path& root) {
  SeedFolder seeds(root, "list_parser");
  // The first byte of each input is the target's switch (0: read whole).
  const std::string header = "2\n0\n0\n0\n85\n0\n2\nPICTURES\n1\n0\n";
  // The zero byte is made as a one-character string, because a literal beginning with it would be
  // taken as empty.
  seeds.Add("two_rows.sld", std::string(1, '\0') + header + "/p/a.jpg|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n" +
                                "/p/b.png|10|5|0|70|1|4|1|10|20|200|150|432x288|1\n");
  seeds.Add("crlf.sld", std::string(1, '\0') +
                            "1\r\n0\r\n0\r\n0\r\n85\r\n0\r\n2\r\nT\r\n1\r\n0\r\n/p/a.jpg|0|0|0|85|0|2|0|-1|0|239|159|240x160|0\r\n");
  // A GB18030 path whose second byte is "|", and a UTF-8 one after a mark.
  seeds.Add("gb18030.sld", std::string(1, '\0') + "1\n" + header.substr(2) + "/\xCF\xE0\xB2\xE1\x83\x7C.png|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n");
  // substr(2) drops the header's "2" and its line break, so the "1" in front takes over as the row
  // count. The literal is split after the byte order mark because a hex escape would otherwise
  // swallow the digit 1.
  seeds.Add("utf8.sld", std::string(1, '\0') + "\xEF\xBB\xBF" "1\n" + header.substr(2) +
                            "/\xE7\x9B\xB8\xE5\x86\x8C.png|0|0|0|85|0|2|0|-1|0|0|0|240x160|0\n");
  // The switch is 1 here, for text cut by the read limit: nine rows are announced, and the only
  // one present breaks off inside its size field.
  seeds.Add("cut.sld", std::string(1, '\1') + "9\n" + header.substr(2) + "/p/a.jpg|0|0|0|85|0|2|0|-1|0|0|0|240x1");
}

// JPEG streams as the ROM holds them, made by the build's own encoder.
cartfolio::JpegStreams AlbumStreams(const fs::path& folder, int width, int height, int resizeMode) {
  // Each call writes over the same file, so a call has to finish with the picture before the next
  // begins; the streams are returned by value.
  const std::string path = (folder / "source.png").string();
  cartfolio::fixtures::WritePng(path, width, height);
  cartfolio::PictureSettings settings;
  settings.resizeMode = static_cast<cartfolio::ResizeMode>(resizeMode);
  auto streams = cartfolio::MakePictureAndThumbnailJpeg(path, settings);
  if (!streams) throw std::runtime_error(streams.message());
  return *streams;
}

// Uses the same encoded streams twice: composed into whole ROM images for one target, and singly
// behind a mode byte for the other. The scratch folder holds only the source picture.
void RomAndViewerSeeds(const fs::path& root) {
  const cartfolio::fixtures::TempDir scratch;
  const cartfolio::JpegStreams screen = AlbumStreams(scratch.path(), 300, 200, 2);
  const cartfolio::JpegStreams large = AlbumStreams(scratch.path(), 500, 300, 4);

  SeedFolder rom(root, "rom_reader");
  const Bytes viewer = cartfolio::fixtures::StandInViewer();
  std::vector<cartfolio::RomPicture> pictures = {{screen.picture, false, screen.thumbnail},
                                                 {large.picture, true, large.thumbnail}};
  cartfolio::RomOptions options;
  options.title = "SEED";
  auto image = cartfolio::ComposeRomImage(viewer, options, pictures);
  if (!image) throw std::runtime_error(image.message());
  rom.Add("two_pictures.gba", *image);
  // The options are reused, so the title stays as set above; this image takes only the first
  // picture.
  options.passwordEnabled = true;
  options.password = "SEED1";
  image = cartfolio::ComposeRomImage(viewer, options, std::span(pictures).first(1));
  if (!image) throw std::runtime_error(image.message());
  rom.Add("password.gba", *image);

  // The first byte picks the mode: 0 full size, 1 half size, 2 a thumbnail
  // after the viewer's prefix.
  SeedFolder decoder(root, "viewer_decoder");
  // Copies the stream from skip onwards behind the mode byte: 100 bytes with a skip of 12 give 1 +
  // 88 = 89. The skip must not exceed the stream's size, or the unsigned subtraction goes wrong.
  const auto withMode = [](uint8_t mode, const Bytes& stream, size_t skip = 0) {
    Bytes input(1 + stream.size() - skip);
    input[0] = mode;
    std::copy(stream.begin() + static_cast<std::ptrdiff_t>(skip), stream.end(), input.begin() + 1);
    return input;
  };
  decoder.Add("screen_full.jpg", withMode(0, screen.picture));
  decoder.Add("large_half.jpg", withMode(1, large.picture));
  // The prefix is cut off here, and mode 2 tells the target that it is dealing with such a stream.
  decoder.Add("thumbnail.jpg", withMode(2, screen.thumbnail, CARTFOLIO_THUMBNAIL_PREFIX_BYTES));
  using cartfolio::fixtures::JpegLayout;
  // Only the first entry names std::tuple; the list's type is deduced from it and the others
  // follow.
  for (const auto& [name, h, v] : {std::tuple{"h1v1", 1, 1}, {"h2v1", 2, 1}, {"h1v2", 1, 2}}) {
    JpegLayout layout;
    layout.lumaH = h;
    layout.lumaV = v;
    decoder.Add(std::string(name) + ".jpg", withMode(0, cartfolio::fixtures::MakeJpeg(layout)));
  }
  JpegLayout grey;
  grey.components = 1;
  decoder.Add("grey.jpg", withMode(0, cartfolio::fixtures::MakeJpeg(grey)));
}

}  // namespace

// Returns 0 when all seeds are written, 2 for a wrong call and 1 when something throws. Work stops
// at the first failure, and seeds already written stay in the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
    return 2;
  }
  try {
    PictureSeeds(argv[1]);
    HeifSeeds(argv[1]);
    ListSeeds(argv[1]);
    RomAndViewerSeeds(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
