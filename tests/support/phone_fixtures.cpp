/*
 * Paints one synthetic picture in memory and encodes it with libwebp or libheif, or takes a
 * finished HEIF file apart and writes its boxes anew. Both encoders start from StoredRgba, which
 * places the upright pixels where the wanted orientation stores them, and take their Exif data
 * from ExifTiffBlock. The box code works on plain byte vectors: ReadItems turns a file into items
 * with property indices and byte ranges, which MakeHeifGrid uses to lift out a tile and
 * WithDeclaredSize uses to find the size fields to overwrite. Box offsets count from the start of
 * the file, so they hold only while the bytes in front keep their length. Failures that are
 * checked for come out as std::runtime_error.
 */
#include "tests/support/phone_fixtures.h"

#include <libheif/heif.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/support/test_fixtures.h"

namespace cartfolio::fixtures {

// The max calls keep tiny pictures valid: a side under 8 pixels still gets a one-pixel mark, and a
// side of 1 does not divide by zero. At 64 x 48 the mark covers x 0 to 7 and yTop 0 to 5, and red
// reaches 255 * 63 / 63 = 255 in the last column.
Rgba PhoneColor(int x, int yTop, int w, int h) {
  if (x < std::max(1, w / 8) && yTop < std::max(1, h / 8)) return Rgba{0, 0, 255, 255};
  return Rgba{static_cast<uint8_t>(255 * x / std::max(1, w - 1)), static_cast<uint8_t>(255 * yTop / std::max(1, h - 1)),
              96, 255};
}

// Integer division sets the borders: at w = 64 the columns 0 to 20 are opaque, 21 to 41 have alpha
// 128 and 42 to 63 have alpha 0.
uint8_t PhoneAlpha(int x, int w) { return x < w / 3 ? 255 : x < 2 * w / 3 ? 128 : 0; }

namespace {

// The stored pixels, RGBA rows from the top: the upright picture turned as
// `storedFor` records it.
std::vector<uint8_t> StoredRgba(const PhonePicture& p, int& storedW, int& storedH) {
  // Orientations 5 to 8 exchange rows and columns, so an upright 64 x 48 picture is stored as 48 x
  // 64. Callers must hand the returned storedW and storedH to the encoder, not the picture's own
  // sides.
  const bool swaps = p.storedFor >= 5 && p.storedFor <= 8;
  storedW = swaps ? p.height : p.width;
  storedH = swaps ? p.width : p.height;
  std::vector<uint8_t> rgba(static_cast<size_t>(storedW) * storedH * 4);
  // A fixed seed makes the grain the same on each call. It advances in upright order, so a given
  // upright pixel gets the same grain whatever storedFor is.
  uint32_t grain = 1;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const StoredPixel at = StoredPosition(p.storedFor, x, y, p.width, p.height);
      Rgba c = PhoneColor(x, y, p.width, p.height);
      if (p.alpha) c.a = PhoneAlpha(x, p.width);
      if (p.noise > 0) {
        // A linear congruential step; unsigned overflow wraps, which is well defined. The upper
        // half is used because the low bits of such a generator repeat after short cycles. With
        // noise = 3 the remainder by 7 is 0 to 6, so d runs from -3 to 3, and one d shifts all
        // three colours together.
        grain = grain * 1103515245u + 12345u;
        const int d = static_cast<int>((grain >> 16) % static_cast<unsigned>(2 * p.noise + 1)) - p.noise;
        for (uint8_t* v : {&c.r, &c.g, &c.b}) *v = static_cast<uint8_t>(std::clamp(*v + d, 0, 255));
      }
      // For storedFor 6 and a 64 x 48 picture, upright (0, 0) lands at stored column 0, row 63,
      // which is byte (63 * 48 + 0) * 4 = 12096.
      uint8_t* dst = rgba.data() + (static_cast<size_t>(at.yTop) * storedW + at.x) * 4;
      dst[0] = c.r;
      dst[1] = c.g;
      dst[2] = c.b;
      dst[3] = c.a;
    }
  }
  return rgba;
}

// An Exif block from its TIFF header on, giving `orientation`.
std::vector<uint8_t> ExifTiffBlock(int orientation) {
  // The smallest input that WithExifOrientation takes for this purpose, a start and an end marker.
  // It puts 12 bytes in front of the TIFF header and leaves the end marker behind, so cutting 12
  // bytes and 2 bytes leaves the 26-byte TIFF block.
  const std::vector<uint8_t> jpeg = WithExifOrientation({0xFF, 0xD8, 0xFF, 0xD9}, orientation);
  // FF D8, FF E1, the length, "Exif\0\0", then the TIFF header and IFD0.
  return std::vector<uint8_t>(jpeg.begin() + 12, jpeg.end() - 2);
}

}  // namespace

// --- WebP ---------------------------------------------------------------

PhoneBytes MakeWebp(const PhonePicture& p) {
  // Encodes the stored pixels as an animation or as a still, then, if an Exif orientation is asked
  // for, reopens the finished file with the mux library to add the chunk. The Exif step comes last
  // because it needs a complete WebP file, and it serves both kinds.
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = StoredRgba(p, w, h);
  PhoneBytes file;
  if (p.frames > 1) {
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) throw std::runtime_error("libwebp");
    config.lossless = p.lossless ? 1 : 0;
    config.quality = static_cast<float>(p.quality);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(w, h, &options);
    WebPPicture frame;
    WebPPictureInit(&frame);
    // Makes the import below fill ARGB samples instead of YUV, so the colours are not subsampled
    // before the encoder sees them.
    frame.use_argb = 1;
    frame.width = w;
    frame.height = h;
    std::vector<uint8_t> pixels = rgba;
    for (int i = 0; i < p.frames; ++i) {
      if (i > 0) {  // later frames: the colours turned about, so that they differ
        // The swap of red and green builds on the previous frame, so it undoes itself: with three
        // frames, frame 1 is swapped and frame 2 has the colours of frame 0 again. Neighbouring
        // frames differ, except where red equals green, as in the blue mark.
        for (size_t k = 0; k < pixels.size(); k += 4) std::swap(pixels[k], pixels[k + 1]);
      }
      WebPPictureImportRGBA(&frame, pixels.data(), w * 4);
      // The third argument is the frame's start in milliseconds: 0, 100, 200 and so on. The times
      // must not go backwards.
      WebPAnimEncoderAdd(encoder, &frame, i * 100, &config);
    }
    // A null frame closes the animation and gives its end time, from which the last frame gets its
    // 100 ms.
    WebPAnimEncoderAdd(encoder, nullptr, p.frames * 100, nullptr);
    WebPData out;
    WebPDataInit(&out);
    WebPAnimEncoderAssemble(encoder, &out);
    // The bytes belong to libwebp, so they are copied before WebPDataClear releases them.
    file.assign(out.bytes, out.bytes + out.size);
    WebPDataClear(&out);
    WebPPictureFree(&frame);
    WebPAnimEncoderDelete(encoder);
  } else {
    uint8_t* out = nullptr;
    size_t size = 0;
    if (p.alpha) {
      size = p.lossless ? WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out)
                        : WebPEncodeRGBA(rgba.data(), w, h, w * 4, static_cast<float>(p.quality), &out);
    } else {
      std::vector<uint8_t> rgb;
      // Drops the fourth byte of each pixel, so that the encoder gets three-channel rows and the
      // stride becomes w * 3.
      for (size_t k = 0; k < rgba.size(); ++k) {
        if (k % 4 != 3) rgb.push_back(rgba[k]);
      }
      size = p.lossless ? WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &out)
                        : WebPEncodeRGB(rgb.data(), w, h, w * 3, static_cast<float>(p.quality), &out);
    }
    // The simple encoders report failure as a size of 0, so this has to come before the output is
    // copied.
    if (size == 0) throw std::runtime_error("libwebp could not encode the fixture");
    file.assign(out, out + size);
    WebPFree(out);
  }
  if (p.exifOrientation != 0) {
    const std::vector<uint8_t> exif = ExifTiffBlock(p.exifOrientation);
    const WebPData image{file.data(), file.size()};
    const WebPData chunk{exif.data(), exif.size()};
    // The 1 asks for a copy of the data. The mux then does not depend on the buffer of `file`,
    // which is reassigned below while the mux still exists.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPData out;
    WebPDataInit(&out);
    if (mux == nullptr || WebPMuxSetChunk(mux, "EXIF", &chunk, 1) != WEBP_MUX_OK ||
        WebPMuxAssemble(mux, &out) != WEBP_MUX_OK) {
      WebPMuxDelete(mux);
      throw std::runtime_error("libwebpmux could not add the Exif chunk");
    }
    file.assign(out.bytes, out.bytes + out.size);
    WebPDataClear(&out);
    WebPMuxDelete(mux);
  }
  return file;
}

// --- HEIF ---------------------------------------------------------------

namespace {

// Turns a libheif error into an exception, so that a failed step in MakeHeif leads to the one
// catch block that cleans up.
void Check(const heif_error& error, const char* what) {
  if (error.code != heif_error_Ok) throw std::runtime_error(std::string(what) + ": " + error.message);
}

// The write callback for heif_context_write, whose last argument arrives here as userdata and must
// therefore be a PhoneBytes. Appending keeps the result right even if the file comes in several
// pieces.
heif_error Append(heif_context*, const void* data, size_t size, void* userdata) {
  auto* out = static_cast<PhoneBytes*>(userdata);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

}  // namespace

// Copies the stored pixels into one interleaved libheif plane, encodes it, adds the Exif block and
// writes the file to memory. The libheif pointers are declared outside the try block and start as
// null, so that the catch block can release them whichever step failed.
PhoneBytes MakeHeif(const PhonePicture& p, bool avif) {
  int w = 0, h = 0;
  const std::vector<uint8_t> rgba = StoredRgba(p, w, h);
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  heif_encoding_options* options = nullptr;
  PhoneBytes file;
  try {
    Check(heif_context_get_encoder_for_format(context, avif ? heif_compression_AV1 : heif_compression_HEVC,
                                              &encoder),
          "no encoder");
    // Fast settings: the tests make many small files.
    if (avif) {
      heif_encoder_set_parameter_integer(encoder, "speed", 9);
    } else {
      heif_encoder_set_parameter_string(encoder, "preset", "ultrafast");
    }
    if (p.lossless) {
      Check(heif_encoder_set_lossless(encoder, 1), "lossless");
    } else {
      Check(heif_encoder_set_lossy_quality(encoder, p.quality), "quality");
    }
    const bool deep = p.bitDepth > 8;
    // The two LE layouts hold each sample as two bytes, low byte first, which is the order the
    // loop below writes. Layout, channel count and sample width must change together.
    const heif_chroma layout = p.alpha ? (deep ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA)
                                       : (deep ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB);
    Check(heif_image_create(w, h, heif_colorspace_RGB, layout, &image), "image");
    Check(heif_image_add_plane(image, heif_channel_interleaved, w, h, p.bitDepth), "plane");
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int channels = p.alpha ? 4 : 3;
    for (int y = 0; y < h; ++y) {
      // libheif may pad its rows, so a row is found by the returned stride and not by w *
      // channels. The source rows have no padding.
      uint8_t* row = plane + static_cast<size_t>(y) * stride;
      const uint8_t* src = rgba.data() + static_cast<size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < channels; ++c) {
          const unsigned v = src[x * 4 + c];
          if (deep) {
            // At 10 bits a sample of 255 becomes 255 << 2 = 1020, or 0x3FC, stored as FC 03. The
            // brightest value is thus 1020 and not 1023.
            const unsigned wide = v << (p.bitDepth - 8);
            row[(x * channels + c) * 2] = static_cast<uint8_t>(wide);
            row[(x * channels + c) * 2 + 1] = static_cast<uint8_t>(wide >> 8);
          } else {
            row[x * channels + c] = static_cast<uint8_t>(v);
          }
        }
      }
    }
    options = heif_encoding_options_alloc();
    options->save_alpha_channel = p.alpha ? 1 : 0;
    // The image_orientation field came with version 5 of the options structure, so the check keeps
    // from writing past an older one. With such a library propertyOrientation has no effect.
    if (options->version >= 5) options->image_orientation = static_cast<heif_orientation>(p.propertyOrientation);
    heif_image_handle* handle = nullptr;
    Check(heif_context_encode_image(context, image, encoder, options, &handle), "encode");
    // The Exif block is attached to an encoded image, so it needs the handle from the encode step
    // and must be added before the context is written.
    if (p.exifOrientation != 0) {
      const std::vector<uint8_t> exif = ExifTiffBlock(p.exifOrientation);
      Check(heif_context_add_exif_metadata(context, handle, exif.data(), static_cast<int>(exif.size())), "exif");
    }
    heif_image_handle_release(handle);
    heif_writer writer{1, Append};
    Check(heif_context_write(context, &writer, &file), "write");
  } catch (...) {
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    throw;
  }
  heif_encoding_options_free(options);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
  return file;
}

// --- HEIF put together box by box ---------------------------------------

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// Reads a big-endian number of up to 8 bytes. Zero bytes give 0, which ReadItems relies on for
// iloc fields whose declared size is 0.
uint64_t BeN(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}
// Byte by byte: GCC 12 warns wrongly about inserting short lists.
void Put16(PhoneBytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
// High half first, as HEIF boxes are big-endian: 0x00000118 becomes 00 00 01 18.
void Put32(PhoneBytes& b, uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}
void PutType(PhoneBytes& b, const char* type) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(type[i]));
}

// `body` is just past the 8-byte size and type. For a box with version and flags those four bytes
// still belong to the body, so readers add 4 to reach the content.
struct Box {
  std::string type;
  size_t start = 0, body = 0, end = 0;  // offsets in the file
};

// The boxes from `from` to `to` (no large sizes: the fixtures have none).
std::vector<Box> Boxes(const PhoneBytes& f, size_t from, size_t to) {
  std::vector<Box> boxes;
  while (from + 8 <= to) {
    const uint32_t size = Be32(f.data() + from);
    // Sizes 0 and 1 have special meanings in the format and are refused here with the other sizes
    // below 8. A size of 0 would otherwise keep the loop in place for ever.
    if (size < 8 || from + size > to) throw std::runtime_error("unexpected box layout");
    boxes.push_back(Box{std::string(reinterpret_cast<const char*>(f.data() + from + 4), 4), from, from + 8, from + size});
    from += size;
  }
  return boxes;
}

// A copy: the list is often a temporary.
Box Find(const std::vector<Box>& boxes, const std::string& type) {
  // The first box of the type wins; a missing one throws, so callers need not test the result.
  for (const Box& b : boxes) {
    if (b.type == type) return b;
  }
  throw std::runtime_error("no " + type + " box");
}

// A box around `body`.
PhoneBytes Wrap(const char* type, const PhoneBytes& body, int fullBoxVersion = -1, uint32_t flags = 0) {
  PhoneBytes b;
  // The size counts the header too: an empty body gives 8 bytes, or 12 when a version is given. A
  // fullBoxVersion of -1 means a plain box without version and flags.
  const size_t size = 8 + (fullBoxVersion >= 0 ? 4 : 0) + body.size();
  Put32(b, static_cast<uint32_t>(size));
  PutType(b, type);
  // The version takes the top byte and the flags the lower three: version 2 with flags 1 gives
  // 0x02000001.
  if (fullBoxVersion >= 0) Put32(b, (static_cast<uint32_t>(fullBoxVersion) << 24) | flags);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The items of a HEIF file as its meta box lists them.
struct Item {
  uint32_t id = 0;
  std::string type;
  std::vector<size_t> properties;  // indices into HeifItems::properties
  uint64_t offset = 0, length = 0;  // its one extent in the file (construction method 0)
};
// Coded and Primary return references into `items`, so the HeifItems object must outlive them.
struct HeifItems {
  uint32_t primary = 0;
  std::vector<Item> items;
  std::vector<Box> properties;  // the boxes of 'ipco'
  const Item& Coded() const {  // the first coded picture (a tile or the whole image)
    for (const Item& item : items) {
      if (item.type == "hvc1" || item.type == "av01") return item;
    }
    throw std::runtime_error("no coded picture");
  }
  const Item& Primary() const {
    for (const Item& item : items) {
      if (item.id == primary) return item;
    }
    throw std::runtime_error("no primary item");
  }
};

// Builds the item list from 'iinf' first, then fills in properties from 'ipma' and byte ranges
// from 'iloc' by looking up each id. That order matters: an id that 'iinf' did not name throws.
HeifItems ReadItems(const PhoneBytes& f) {
  HeifItems heif;
  const Box meta = Find(Boxes(f, 0, f.size()), "meta");
  // 'meta' has a version and flags, so its child boxes start 4 bytes into the body.
  const std::vector<Box> inMeta = Boxes(f, meta.body + 4, meta.end);
  const Box pitm = Find(inMeta, "pitm");
  // The id has 2 bytes in version 0 and 4 bytes in later versions.
  heif.primary = static_cast<uint32_t>(f[pitm.body] == 0 ? BeN(f.data() + pitm.body + 4, 2) : BeN(f.data() + pitm.body + 4, 4));
  // Item entries (infe version 2: id 2 bytes, protection index 2, then the type).
  const Box iinf = Find(inMeta, "iinf");
  // Steps over version and flags and then the entry count, 2 bytes in version 0 and otherwise 4.
  // The count itself is not needed, as the boxes are walked to the end of 'iinf'.
  for (const Box& infe : Boxes(f, iinf.body + 4 + (f[iinf.body] == 0 ? 2 : 4), iinf.end)) {
    Item item;
    item.id = static_cast<uint32_t>(BeN(f.data() + infe.body + 4, 2));
    item.type = std::string(reinterpret_cast<const char*>(f.data() + infe.body + 8), 4);
    heif.items.push_back(item);
  }
  // Returns a reference so that the loops below change the item in place. No items are added after
  // this point, so the references stay valid.
  auto item = [&](uint64_t id) -> Item& {
    for (Item& i : heif.items) {
      if (i.id == id) return i;
    }
    throw std::runtime_error("unknown item");
  };
  const Box iprp = Find(inMeta, "iprp");
  const std::vector<Box> inIprp = Boxes(f, iprp.body, iprp.end);
  const Box ipco = Find(inIprp, "ipco");
  heif.properties = Boxes(f, ipco.body, ipco.end);
  const Box ipma = Find(inIprp, "ipma");
  const uint8_t* p = f.data() + ipma.body;
  const int ipmaVersion = p[0];
  // The lowest flag bit says that each property index takes two bytes instead of one.
  const bool wide = (p[3] & 1) != 0;
  p += 4;
  const uint64_t entries = BeN(p, 4);
  p += 4;
  for (uint64_t i = 0; i < entries; ++i) {
    Item& it = item(BeN(p, ipmaVersion < 1 ? 2 : 4));
    p += ipmaVersion < 1 ? 2 : 4;
    const int count = *p++;
    for (int k = 0; k < count; ++k) {
      // The top bit marks a property as essential and is masked off. The rest counts from 1, so a
      // byte of 0x83 means property 3 and is stored below as index 2.
      const uint64_t index = wide ? BeN(p, 2) & 0x7FFF : *p & 0x7F;
      p += wide ? 2 : 1;
      it.properties.push_back(static_cast<size_t>(index - 1));
    }
  }
  // Locations.
  const Box iloc = Find(inMeta, "iloc");
  p = f.data() + iloc.body;
  const int version = p[0];
  // Four field sizes are packed in two bytes: 0x44 0x00 means 4-byte offsets, 4-byte lengths, and
  // neither base offset nor extent index.
  const int offsetSize = p[4] >> 4, lengthSize = p[4] & 15, baseSize = p[5] >> 4,
            indexSize = version >= 1 ? p[5] & 15 : 0;
  p += 6;
  const uint64_t count = BeN(p, version < 2 ? 2 : 4);
  p += version < 2 ? 2 : 4;
  for (uint64_t i = 0; i < count; ++i) {
    Item& it = item(BeN(p, version < 2 ? 2 : 4));
    p += version < 2 ? 2 : 4;
    const uint64_t method = version >= 1 ? BeN(p, 2) & 15 : 0;
    p += version >= 1 ? 2 : 0;
    p += 2;  // data reference index
    const uint64_t base = BeN(p, baseSize);
    p += baseSize;
    const uint64_t extents = BeN(p, 2);
    p += 2;
    for (uint64_t e = 0; e < extents; ++e) {
      p += indexSize;
      const uint64_t offset = BeN(p, offsetSize);
      p += offsetSize;
      const uint64_t length = BeN(p, lengthSize);
      p += lengthSize;
      // Offsets count from the start of the file only in method 0; a grid held in 'idat' uses
      // method 1 and keeps offset and length 0 here.
      if (method == 0 && e == 0) {
        it.offset = base + offset;
        it.length = length;
      }
    }
  }
  return heif;
}

}  // namespace

// Lifts the first coded picture with its properties out of tileFile and writes 'ftyp', 'meta' and
// 'mdat' around them. Rows and columns must each be 1 to 256, as they are stored less one in a
// byte, and columns * rows + 1 must fit in 16 bits, as item ids and counts do.
PhoneBytes MakeHeifGrid(const PhoneBytes& tileFile, int columns, int rows, uint32_t outputWidth,
                        uint32_t outputHeight) {
  const HeifItems source = ReadItems(tileFile);
  const Item& coded = source.Coded();
  struct {
    std::string itemType;
    std::vector<PhoneBytes> properties;
    PhoneBytes data;
  } tile;
  tile.itemType = coded.type;
  for (size_t index : coded.properties) {
    const Box& b = source.properties.at(index);
    // Takes the whole property box with its header, so that it can be pasted unchanged into the
    // new 'ipco'.
    tile.properties.emplace_back(tileFile.begin() + static_cast<std::ptrdiff_t>(b.start),
                                 tileFile.begin() + static_cast<std::ptrdiff_t>(b.end));
  }
  tile.data.assign(tileFile.begin() + static_cast<std::ptrdiff_t>(coded.offset),
                   tileFile.begin() + static_cast<std::ptrdiff_t>(coded.offset + coded.length));
  const bool avif = tile.itemType == "av01";
  const uint32_t tiles = static_cast<uint32_t>(columns * rows);

  PhoneBytes ftyp;
  PutType(ftyp, avif ? "avif" : "heic");
  Put32(ftyp, 0);
  for (const char* brand : {"mif1", avif ? "avif" : "heic", "miaf"}) PutType(ftyp, brand);
  ftyp = Wrap("ftyp", ftyp);

  // The grid's description, in the meta box's own data ('idat').
  PhoneBytes grid = {0, 1, static_cast<uint8_t>(rows - 1), static_cast<uint8_t>(columns - 1)};
  // The second byte of the grid data, 1, announces four-byte sizes, so both must be written with
  // Put32. WithDeclaredSize reads the same bit.
  Put32(grid, outputWidth);
  Put32(grid, outputHeight);

  // Builds the whole meta box for a given position of the tile data. The offset takes four bytes
  // whatever its value, so the box has the same length on each call.
  auto meta = [&](uint32_t dataOffset) {
    PhoneBytes hdlr;
    Put32(hdlr, 0);
    PutType(hdlr, "pict");
    for (int i = 0; i < 3; ++i) Put32(hdlr, 0);
    hdlr.push_back(0);
    PhoneBytes pitm;
    // Item 1 is the grid and the primary picture; the tiles are items 2 to tiles + 1. The loops
    // below all keep to this numbering.
    Put16(pitm, 1);
    PhoneBytes iinf;
    Put16(iinf, tiles + 1);
    for (uint32_t id = 1; id <= tiles + 1; ++id) {
      PhoneBytes infe;
      Put16(infe, id);
      Put16(infe, 0);
      PutType(infe, id == 1 ? "grid" : tile.itemType.c_str());
      infe.push_back(0);
      const PhoneBytes box = Wrap("infe", infe, 2, id == 1 ? 0 : 1);  // tiles hidden
      iinf.insert(iinf.end(), box.begin(), box.end());
    }
    PhoneBytes dimg;
    // One reference from item 1 to all its tiles, listed row by row from the top left.
    Put16(dimg, 1);
    Put16(dimg, tiles);
    for (uint32_t id = 2; id <= tiles + 1; ++id) Put16(dimg, id);
    const PhoneBytes iref = Wrap("dimg", dimg);
    // Locations: the grid in 'idat', every tile on the same bytes in 'mdat'.
    PhoneBytes iloc = {0x44, 0x00};
    Put16(iloc, tiles + 1);
    for (uint32_t id = 1; id <= tiles + 1; ++id) {
      Put16(iloc, id);
      // Method 1 counts the offset from the start of 'idat', method 0 from the start of the file.
      // This field exists from version 1 of 'iloc', hence the version given when the box is
      // wrapped.
      Put16(iloc, id == 1 ? 1 : 0);  // construction method
      Put16(iloc, 0);
      Put16(iloc, 1);
      Put32(iloc, id == 1 ? 0 : dataOffset);
      Put32(iloc, static_cast<uint32_t>(id == 1 ? grid.size() : tile.data.size()));
    }
    // Properties: the tile's own (its size among them), then the grid's size.
    PhoneBytes ipco;
    // Position in 'ipco' is what 'ipma' refers to, counted from 1. With three tile properties
    // these are 1 to 3 and the grid's size, added after them, is 4.
    for (const PhoneBytes& property : tile.properties) ipco.insert(ipco.end(), property.begin(), property.end());
    PhoneBytes ispe;
    Put32(ispe, outputWidth);
    Put32(ispe, outputHeight);
    const PhoneBytes gridSize = Wrap("ispe", ispe, 0);
    ipco.insert(ipco.end(), gridSize.begin(), gridSize.end());
    PhoneBytes ipma;
    Put32(ipma, tiles + 1);
    const auto tileProperties = static_cast<uint8_t>(tile.properties.size());
    for (uint32_t id = 1; id <= tiles + 1; ++id) {
      Put16(ipma, id);
      if (id == 1) {
        ipma.push_back(1);
        ipma.push_back(static_cast<uint8_t>(tileProperties + 1));
      } else {
        ipma.push_back(tileProperties);
        // The high bit marks the property as essential. Three properties give 81 82 83 in
        // hexadecimal, the same for each tile; the index has to fit in the lower seven bits.
        for (uint8_t i = 1; i <= tileProperties; ++i) ipma.push_back(static_cast<uint8_t>(i | 0x80));
      }
    }
    PhoneBytes iprp = Wrap("ipco", ipco);
    const PhoneBytes ipmaBox = Wrap("ipma", ipma, 0);
    iprp.insert(iprp.end(), ipmaBox.begin(), ipmaBox.end());
    PhoneBytes body;
    for (const PhoneBytes& box : {Wrap("hdlr", hdlr, 0), Wrap("pitm", pitm, 0), Wrap("iinf", iinf, 0),
                                  Wrap("iref", iref, 0), Wrap("iloc", iloc, 1), Wrap("idat", grid),
                                  Wrap("iprp", iprp)}) {
      body.insert(body.end(), box.begin(), box.end());
    }
    return Wrap("meta", body, 0);
  };
  // A first pass with offset 0 serves to learn the length of the meta box, which the real offset
  // depends on.
  const size_t metaSize = meta(0).size();
  PhoneBytes file = ftyp;
  // The 8 skips the header of 'mdat'. 'ftyp' has 28 bytes here, so a meta box of 500 bytes would
  // put the tile data at 28 + 500 + 8 = 536.
  const PhoneBytes metaBox = meta(static_cast<uint32_t>(ftyp.size() + metaSize + 8));
  file.insert(file.end(), metaBox.begin(), metaBox.end());
  const PhoneBytes mdat = Wrap("mdat", tile.data);
  file.insert(file.end(), mdat.begin(), mdat.end());
  return file;
}

// Overwrites size fields in a copy of the file without changing its length, so the offsets in
// 'iloc' stay right and the coded data is untouched. For a plain picture the primary and the coded
// item are the same, and writing twice does no harm.
PhoneBytes WithDeclaredSize(const PhoneBytes& heifFile, uint32_t width, uint32_t height) {
  PhoneBytes f = heifFile;
  const HeifItems heif = ReadItems(f);
  // Every size box of the primary image and of the coded picture.
  for (const Item* item : {&heif.Primary(), &heif.Coded()}) {
    for (size_t index : item->properties) {
      const Box& ispe = heif.properties.at(index);
      if (ispe.type != "ispe") continue;
      for (int i = 0; i < 4; ++i) {
        // Past version and flags come four bytes of width and four of height, high byte first:
        // 4000 becomes 00 00 0F A0.
        f[ispe.body + 4 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        f[ispe.body + 8 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
      }
    }
  }
  // A grid says its size again in its own data.
  if (heif.Primary().type == "grid") {
    const Box meta = Find(Boxes(f, 0, f.size()), "meta");
    const Box idat = Find(Boxes(f, meta.body + 4, meta.end), "idat");
    const bool wide = (f[idat.body + 1] & 1) != 0;
    // Skips version, flags, rows less one and columns less one. The grid's description is taken to
    // start the 'idat' box, as MakeHeifGrid writes it.
    const size_t at = idat.body + 4;
    for (int i = 0, n = wide ? 4 : 2; i < n; ++i) {
      // With n = 2 only the lower 16 bits of each size are written; the height follows directly
      // after the width.
      f[at + i] = static_cast<uint8_t>(width >> (8 * (n - 1 - i)));
      f[at + n + i] = static_cast<uint8_t>(height >> (8 * (n - 1 - i)));
    }
  }
  return f;
}

}  // namespace cartfolio::fixtures
