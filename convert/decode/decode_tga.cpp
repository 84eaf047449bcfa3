// Truevision TGA: types 1 and 9 (colour-mapped), 2 and 10 (true colour),
// 3 and 11 (grey), uncompressed or run-length encoded. An alpha channel
// (8 bits of 32-bit colours, the top bit of 16-bit ones, as the header's
// attribute bits announce) lays the picture over white.
//
// TGA has no signature, so the header is checked strictly before the file is
// taken for a TGA: a known image type, colour-map fields that agree with it,
// a pixel depth the type allows, no interleaving, a size of at least one
// pixel, and a file long enough for the header, the colour map and (when
// uncompressed) the pixels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/decode/decoders.h"
#include "convert/decode/over_white.h"

namespace cartfolio::decode {

namespace {

struct TgaHeader {
  unsigned idLength, mapType, imageType;
  unsigned mapFirst, mapLength, mapEntryBits;
  unsigned width, height, bits, descriptor;
};

// The depths a colour can have, in the colour map or in true-colour pixels.
bool IsColorDepth(unsigned bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// A 5-bit channel to 8 bits, its top bits repeated below so that 31 gives 255.
uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

// The alpha of a colour of `bits` bits (255 for colours that have none).
uint8_t ReadAlpha(const uint8_t* p, unsigned bits) {
  if (bits == 32) return p[3];
  if (bits == 16) return (Le16(p) & 0x8000) != 0 ? 255 : 0;
  return 255;
}

// How the alpha channel is to be read, from the header's attribute bits
// and, in a TGA 2.0 file, the extension area's attributes type.
enum class AlphaUse { None, Straight, Premultiplied };

AlphaUse AlphaOf(const uint8_t* data, size_t size, unsigned colourBits, unsigned attributeBits) {
  if (!((colourBits == 32 && attributeBits == 8) || (colourBits == 16 && attributeBits == 1))) {
    return AlphaUse::None;
  }
  static constexpr char kFooter[18] = "TRUEVISION-XFILE.";  // with its closing zero
  if (size < 26 + 18 || std::memcmp(data + size - 18, kFooter, 18) != 0) return AlphaUse::Straight;
  const uint32_t extension = Le32(data + size - 26);
  if (extension < 18 || extension > size - 26 || size - 26 - extension < 495) return AlphaUse::Straight;
  switch (data[extension + 494]) {
    case 3: return AlphaUse::Straight;
    case 4: return AlphaUse::Premultiplied;
    default: return AlphaUse::None;  // 0 no alpha, 1 and 2 undefined data
  }
}

// Lays a colour over white by its alpha as `use` says.
Bgr Blend(Bgr c, uint8_t a, AlphaUse use) {
  if (use == AlphaUse::Premultiplied) {
    return Bgr{PremultipliedOverWhite(c.b, a), PremultipliedOverWhite(c.g, a), PremultipliedOverWhite(c.r, a)};
  }
  return OverWhite(c, a);
}

Bgr ReadColor(const uint8_t* p, unsigned bits) {
  switch (bits) {
    case 15:
    case 16: {
      const unsigned v = Le16(p);
      return Bgr{Expand5(v & 31), Expand5((v >> 5) & 31), Expand5((v >> 10) & 31)};
    }
    case 8:
      return Bgr{p[0], p[0], p[0]};
    default:  // 24 and 32: blue, green, red (, alpha)
      return Bgr{p[0], p[1], p[2]};
  }
}

TgaHeader ReadHeader(const uint8_t* data) {
  return TgaHeader{data[0], data[1],         data[2],         Le16(data + 3), Le16(data + 5),
                   data[7], Le16(data + 12), Le16(data + 14), data[16],       data[17]};
}

}  // namespace

bool MayStartTga(const uint8_t* head, size_t size) {
  if (size < 18) return false;
  const TgaHeader t = ReadHeader(head);
  const bool mapped = t.imageType == 1 || t.imageType == 9;
  const bool trueColor = t.imageType == 2 || t.imageType == 10;
  const bool gray = t.imageType == 3 || t.imageType == 11;
  if (!mapped && !trueColor && !gray) return false;
  if (t.mapType > 1 || (mapped && t.mapType != 1)) return false;
  if (t.mapType == 1) {
    if (!IsColorDepth(t.mapEntryBits)) return false;
    if (t.mapLength == 0 || (mapped && t.mapFirst + t.mapLength > 256)) return false;
  } else {
    if (t.mapFirst != 0 || t.mapLength != 0) return false;
    if (t.mapEntryBits != 0 && !IsColorDepth(t.mapEntryBits)) return false;
  }
  if ((mapped || gray) && t.bits != 8) return false;
  if (trueColor && !IsColorDepth(t.bits)) return false;
  if ((t.descriptor & 0xC0) != 0 || (t.descriptor & 0x0F) > 8) return false;
  return t.width != 0 && t.height != 0;
}

Verdict DecodeTga(const uint8_t* data, size_t size, Attempt& result) {
  if (!MayStartTga(data, size)) return Verdict::NotThisFormat;
  const TgaHeader t = ReadHeader(data);
  const bool mapped = t.imageType == 1 || t.imageType == 9;
  const bool trueColor = t.imageType == 2 || t.imageType == 10;
  const bool gray = t.imageType == 3 || t.imageType == 11;
  const bool rle = t.imageType >= 9;

  const size_t mapBytes = t.mapType == 1 ? static_cast<size_t>(t.mapLength) * ((t.mapEntryBits + 7) / 8) : 0;
  const size_t pixelStart = 18 + t.idLength + mapBytes;
  const size_t pixelBytes = (t.bits + 7) / 8;
  const uint64_t rawBytes = uint64_t{t.width} * t.height * pixelBytes;
  if (SizeRefused(t.width, t.height, result)) return Verdict::Failed;
  if (pixelStart > size || (!rle && rawBytes > size - pixelStart) || (rle && pixelStart == size)) {
    // A plausible header over too little data: a TGA file cut short. The
    // loader keeps trying the other formats and reports this only when none
    // of them accepts the content.
    result.error = "truncated file";
    return Verdict::Failed;
  }

  const int w = static_cast<int>(t.width), h = static_cast<int>(t.height);
  const unsigned attributeBits = t.descriptor & 0x0F;
  if (mapped || gray) {
    std::vector<Bgr> palette;
    if (mapped) {
      palette.resize(256);
      std::vector<uint8_t> alpha(256, 255);
      const uint8_t* entry = data + 18 + t.idLength;
      const size_t entryBytes = (t.mapEntryBits + 7) / 8;
      for (unsigned i = 0; i < t.mapLength; ++i, entry += entryBytes) {
        palette[t.mapFirst + i] = ReadColor(entry, t.mapEntryBits);
        alpha[t.mapFirst + i] = ReadAlpha(entry, t.mapEntryBits);
      }
      // A colour map whose every alpha is 0 has an alpha its writer never filled.
      const AlphaUse use = AlphaOf(data, size, t.mapEntryBits, attributeBits);
      const bool unfilled = std::all_of(alpha.begin() + t.mapFirst, alpha.begin() + t.mapFirst + t.mapLength,
                                        [](uint8_t a) { return a == 0; });
      if (use != AlphaUse::None && !unfilled) {
        for (size_t i = 0; i < palette.size(); ++i) palette[i] = Blend(palette[i], alpha[i], use);
      }
    } else {
      palette = GrayRamp();
    }
    result.picture = Picture::CreatePalette(w, h, 8, std::move(palette));
  } else {
    result.picture = Picture::CreateTrueColor(w, h);
  }
  Picture& picture = result.picture;
  if (!picture.IsValid()) {
    result.error = "cannot create the picture";
    return Verdict::Failed;
  }

  // File rows run bottom-up unless descriptor bit 5 is set, columns left to
  // right unless bit 4 is set.
  const bool topDown = (t.descriptor & 0x20) != 0;
  const bool rightToLeft = (t.descriptor & 0x10) != 0;
  const size_t outBytes = picture.IsTrueColor() ? 3 : 1;
  const AlphaUse alphaUse = trueColor ? AlphaOf(data, size, t.bits, attributeBits) : AlphaUse::None;
  // One alpha a pixel, in the picture's row order, while the colours go in.
  std::vector<uint8_t> alpha(alphaUse != AlphaUse::None ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0);
  // Pixel `index` of the file's order as an index into the picture.
  auto place = [&](uint64_t index) {
    const int fileRow = static_cast<int>(index / t.width);
    const int fileCol = static_cast<int>(index % t.width);
    const int row = topDown ? h - 1 - fileRow : fileRow;
    return static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(rightToLeft ? w - 1 - fileCol : fileCol);
  };
  uint8_t* pixels = picture.Data().data();
  auto store = [&](size_t at, const uint8_t* src) {
    if (outBytes == 1) {
      pixels[at] = src[0];
      return;
    }
    const Bgr c = ReadColor(src, t.bits);
    uint8_t* dst = pixels + 3 * at;
    dst[0] = c.b;
    dst[1] = c.g;
    dst[2] = c.r;
    if (!alpha.empty()) alpha[at] = ReadAlpha(src, t.bits);
  };

  const uint64_t total = uint64_t{t.width} * t.height;
  const uint8_t* src = data + pixelStart;
  if (!rle) {
    for (uint64_t i = 0; i < total; ++i, src += pixelBytes) store(place(i), src);
  } else {
    // Packets of a header byte and then either one pixel to repeat or
    // `count` literal pixels.
    const uint8_t* end = data + size;
    auto truncated = [&] {
      result.error = "truncated RLE data";
      return Verdict::Failed;
    };
    for (uint64_t i = 0; i < total;) {
      if (src >= end) return truncated();
      const unsigned packet = *src++;
      const bool repeated = (packet & 0x80) != 0;
      const uint64_t count = std::min<uint64_t>((packet & 0x7F) + 1, total - i);
      const uint64_t packetBytes = (repeated ? 1 : count) * pixelBytes;
      if (static_cast<uint64_t>(end - src) < packetBytes) return truncated();
      for (uint64_t k = 0; k < count; ++k) store(place(i + k), repeated ? src : src + k * pixelBytes);
      src += packetBytes;
      i += count;
    }
  }
  // Every alpha 0: an alpha its writer never filled, not an invisible picture.
  const bool unfilled = std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 0; });
  if (alphaUse == AlphaUse::Straight && !unfilled) LayOverWhite(picture, alpha);
  if (alphaUse == AlphaUse::Premultiplied && !unfilled) {
    for (size_t i = 0; i < alpha.size(); ++i) {
      uint8_t* p = pixels + 3 * i;
      const Bgr c = Blend(Bgr{p[0], p[1], p[2]}, alpha[i], alphaUse);
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  }
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
