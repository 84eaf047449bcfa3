// ZSoft PCX: 1 bit (mono), 2 and 4 bits (packed or in bit planes), 8 bits
// with the 256-colour palette at the end, and 24 bits (three 8-bit planes,
// a fourth plane of alpha is skipped).
//
// PCX has a one-byte signature, so the header is checked strictly: the
// manufacturer byte 10, a known version, encoding 0 or 1, a known combination
// of bits per pixel and planes, a window of at least one pixel and a line
// length that holds the window's width.
#include <algorithm>
#include <utility>
#include <vector>

#include "convert/decode/decoders.h"

namespace cartfolio::decode {

namespace {

constexpr size_t kHeaderBytes = 128;

const Bgr kEgaPalette[16] = {
    {0, 0, 0},       {170, 0, 0},     {0, 170, 0},   {170, 170, 0},  {0, 0, 170},     {170, 0, 170},
    {0, 85, 170},    {170, 170, 170}, {85, 85, 85},  {255, 85, 85},  {85, 255, 85},   {255, 255, 85},
    {85, 85, 255},   {255, 85, 255},  {85, 255, 255}, {255, 255, 255}};

}  // namespace

bool MayStartPcx(const uint8_t* head, size_t size) {
  if (size < kHeaderBytes + 1 || head[0] != 0x0A) return false;
  const unsigned version = head[1], encoding = head[2], bits = head[3], planes = head[65];
  if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) return false;
  if (encoding > 1) return false;
  const bool known = (bits == 1 && planes >= 1 && planes <= 4) || (bits == 2 && planes == 1) ||
                     (bits == 4 && planes == 1) || (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
  if (!known) return false;
  const unsigned xMin = Le16(head + 4), yMin = Le16(head + 6), xMax = Le16(head + 8), yMax = Le16(head + 10);
  if (xMax < xMin || yMax < yMin) return false;
  const uint64_t width = uint64_t{xMax} - xMin + 1;
  const uint64_t bytesPerLine = Le16(head + 66);
  return bytesPerLine != 0 && bytesPerLine * 8 >= width * bits;
}

Verdict DecodePcx(const uint8_t* data, size_t size, Attempt& result) {
  if (!MayStartPcx(data, size)) return Verdict::NotThisFormat;
  const unsigned version = data[1], encoding = data[2], bits = data[3], planes = data[65];
  const unsigned xMin = Le16(data + 4), yMin = Le16(data + 6), xMax = Le16(data + 8), yMax = Le16(data + 10);
  const int64_t width = int64_t{xMax} - xMin + 1, height = int64_t{yMax} - yMin + 1;
  const size_t bytesPerLine = Le16(data + 66);

  if (SizeRefused(width, height, result)) return Verdict::Failed;

  // The palette.
  size_t dataEnd = size;
  std::vector<Bgr> palette;
  int bpp = 24;
  if (bits == 8 && planes == 1) {
    if (size < kHeaderBytes + 769 || data[size - 769] != 0x0C) {
      result.error = "the 256-colour palette at the end of the file is missing";
      return Verdict::Failed;
    }
    dataEnd = size - 769;
    palette.resize(256);
    const uint8_t* p = data + dataEnd + 1;
    for (int i = 0; i < 256; ++i, p += 3) palette[i] = Bgr{p[2], p[1], p[0]};
    bpp = 8;
  } else if (bits * planes <= 4) {
    const unsigned colors = 1u << (bits * planes);
    palette.resize(colors);
    const uint8_t* p = data + 16;
    bool allZero = true;
    for (unsigned i = 0; i < colors; ++i, p += 3) {
      palette[i] = Bgr{p[2], p[1], p[0]};
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) allZero = false;
    }
    if (colors == 2) {
      if (palette[0] == palette[1]) palette = {Bgr{0, 0, 0}, Bgr{255, 255, 255}};
    } else if (version == 3 || allZero) {
      palette.assign(kEgaPalette, kEgaPalette + colors);
    }
    bpp = colors == 2 ? 1 : 4;
  }

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  result.picture = bpp == 24 ? Picture::CreateTrueColor(w, h) : Picture::CreatePalette(w, h, bpp, std::move(palette));
  Picture& picture = result.picture;
  if (!picture.IsValid()) {
    result.error = "cannot create the picture";
    return Verdict::Failed;
  }

  const size_t lineBytes = bytesPerLine * planes;
  std::vector<uint8_t> line(lineBytes);
  size_t p = kHeaderBytes;
  unsigned runLeft = 0;
  uint8_t runValue = 0;
  for (int y = 0; y < h; ++y) {
    // One scan line of all planes; a run may go on into the next line.
    size_t fill = 0;
    while (fill < lineBytes) {
      if (runLeft > 0) {
        const size_t n = std::min<size_t>(runLeft, lineBytes - fill);
        std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(fill), n, runValue);
        fill += n;
        runLeft -= static_cast<unsigned>(n);
        continue;
      }
      if (p >= dataEnd) {
        result.error = "truncated pixel data";
        return Verdict::Failed;
      }
      const uint8_t b = data[p++];
      if (encoding == 1 && (b & 0xC0) == 0xC0) {
        if (p >= dataEnd) {
          result.error = "truncated pixel data";
          return Verdict::Failed;
        }
        runLeft = b & 0x3Fu;
        runValue = data[p++];
      } else {
        line[fill++] = b;
      }
    }

    uint8_t* dst = picture.RowFromTop(y);
    const uint8_t* l = line.data();
    if (bpp == 24) {
      for (int x = 0; x < w; ++x, dst += 3) {
        dst[0] = l[2 * bytesPerLine + x];
        dst[1] = l[bytesPerLine + x];
        dst[2] = l[x];
      }
    } else if (bits == 8) {
      std::copy(l, l + w, dst);
    } else if (bits == 4 || bits == 2) {
      UnpackIndices(l, static_cast<int>(bits), w, dst);
    } else {  // 1 bit in 1 to 4 planes
      for (int x = 0; x < w; ++x) {
        unsigned index = 0;
        for (unsigned plane = 0; plane < planes; ++plane) {
          index |= ((l[plane * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1u) << plane;
        }
        dst[x] = static_cast<uint8_t>(index);
      }
    }
  }
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
