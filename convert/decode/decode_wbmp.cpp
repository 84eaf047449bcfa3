// Wireless bitmap (WBMP type 0): one bit a pixel, 1 white, 0 black, rows
// top-down padded to whole bytes.
//
// WBMP has no signature at all (its header is two zero bytes and two
// variable-length numbers), so a file is taken for a WBMP only when it is
// exactly as long as the header says.
#include <vector>

#include "convert/decode/decoders.h"

namespace cartfolio::decode {

namespace {

// A multi-byte integer: seven bits a byte, most significant first, the top
// bit set on every byte but the last. At most four bytes.
bool ReadUintVar(const uint8_t* data, size_t size, size_t& pos, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= size) return false;
    const uint8_t b = data[pos++];
    if (i == 0 && b == 0x80) return false;  // no leading zero groups
    value = (value << 7) | (b & 0x7Fu);
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// The header: type 0, no extension headers, the width and the height; `pos`
// ends after it.
bool ReadHeader(const uint8_t* data, size_t size, size_t& pos, uint32_t& width, uint32_t& height) {
  if (size < 5 || data[0] != 0 || data[1] != 0) return false;
  pos = 2;
  return ReadUintVar(data, size, pos, width) && ReadUintVar(data, size, pos, height) && width != 0 && height != 0;
}

}  // namespace

bool MayStartWbmp(const uint8_t* head, size_t size) {
  size_t pos = 0;
  uint32_t width = 0, height = 0;
  return ReadHeader(head, size, pos, width, height);
}

Verdict DecodeWbmp(const uint8_t* data, size_t size, Attempt& result) {
  size_t pos = 0;
  uint32_t width = 0, height = 0;
  if (!ReadHeader(data, size, pos, width, height)) return Verdict::NotThisFormat;
  const uint64_t rowBytes = (uint64_t{width} + 7) / 8;
  const uint64_t need = rowBytes * height;
  const uint64_t available = size - pos;
  if (need < available) return Verdict::NotThisFormat;  // trailing bytes: not a WBMP
  // A plausible header over too little data is not proof of a WBMP; the
  // loader reports it only when no other format accepts the content.
  if (SizeRefused(width, height, result)) return Verdict::Failed;
  if (need > available) {
    result.error = "truncated pixel data";
    return Verdict::Failed;
  }

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  result.picture = Picture::CreatePalette(w, h, 1, {Bgr{0, 0, 0}, Bgr{255, 255, 255}});
  Picture& picture = result.picture;
  if (!picture.IsValid()) {
    result.error = "cannot create the picture";
    return Verdict::Failed;
  }
  const uint8_t* src = data + pos;
  for (int y = 0; y < h; ++y, src += rowBytes) UnpackIndices(src, 1, w, picture.RowFromTop(y));
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
