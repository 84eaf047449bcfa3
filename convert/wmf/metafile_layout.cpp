#include "convert/wmf/metafile_layout.h"

#include <algorithm>

namespace cartfolio::wmf {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kStandardHeaderBytes = 18;
constexpr size_t kRecordHeaderBytes = 6;  // size in words (4), function (2)

bool IsStandardHeader(const uint8_t* p, size_t available) {
  if (available < kStandardHeaderBytes) return false;
  const unsigned type = Le16(p), headerWords = Le16(p + 2), version = Le16(p + 4);
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

// Where the device-independent bitmap of a record starts, counted from the
// record's start; 0 for records without one. The blits carry a bitmap only
// when they are longer than their form without one.
size_t BitmapOffset(unsigned function, uint64_t words) {
  switch (function) {
    case 0x0940: return words != 12 ? 22 : 0;  // DIBBITBLT
    case 0x0B41: return words != 14 ? 26 : 0;  // DIBSTRETCHBLT
    case 0x0F43: return 28;                    // STRETCHDIB
    case 0x0D33: return 24;                    // SETDIBTODEV
    case 0x0142: return 10;                    // DIBCREATEPATTERNBRUSH
    default: return 0;
  }
}

// The renderer's bitmap reader trusts the header inside the record: a header
// size it does not know made it loop for ever, and a header that promises
// more than the record holds sends it past the record's end.
bool CheckBitmap(const uint8_t* dib, size_t available, std::string& error) {
  error = "corrupt bitmap in the metafile";
  if (available < 4) return false;
  const uint32_t headerBytes = Le32(dib);
  const bool core = headerBytes == 12;
  const bool info = headerBytes == 40 || headerBytes == 52 || headerBytes == 56 || headerBytes == 64 ||
                    headerBytes == 108 || headerBytes == 124;
  if ((!core && !info) || headerBytes > available) return false;
  const int64_t width = core ? Le16(dib + 4) : static_cast<int32_t>(Le32(dib + 4));
  const int64_t height = core ? Le16(dib + 6) : static_cast<int32_t>(Le32(dib + 8));
  const unsigned bits = core ? Le16(dib + 10) : Le16(dib + 14);
  const uint32_t compression = core ? 0 : Le32(dib + 16);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || rows == 0 || width > 65535 || rows > 65535) return false;
  if (compression == 0) {
    // Uncompressed rows are padded to four bytes; all of them must be there.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (rowBytes * static_cast<uint64_t>(rows) > available - headerBytes) return false;
  }
  error.clear();
  return true;
}

bool WalkRecords(const uint8_t* data, size_t size, MetafileLayout& layout, std::string& error) {
  size_t pos = layout.recordsStart;
  for (;;) {
    if (size - pos < kRecordHeaderBytes) {
      error = "truncated metafile (no end record)";
      return false;
    }
    const uint64_t words = Le32(data + pos);
    const unsigned function = Le16(data + pos + 4);
    if (words < 3) {
      error = "corrupt metafile record";
      return false;
    }
    if (words * 2 > size - pos) {
      error = "truncated metafile record";
      return false;
    }
    const size_t recordBytes = static_cast<size_t>(words * 2);
    if (function == 0) return true;
    if (function == 0x020B && words >= 5 && !layout.windowOriginSet) {  // SETWINDOWORG y, x
      layout.windowOriginSet = true;
      layout.windowOriginY = static_cast<int16_t>(Le16(data + pos + 6));
      layout.windowOriginX = static_cast<int16_t>(Le16(data + pos + 8));
    } else if (function == 0x0103) {  // SETMAPMODE
      layout.mapModeSet = true;
    }
    if (const size_t bitmap = BitmapOffset(function, words); bitmap != 0) {
      const size_t available = recordBytes - std::min(recordBytes, bitmap);
      if (!CheckBitmap(data + pos + std::min(recordBytes, bitmap), available, error)) return false;
    }
    pos += recordBytes;
  }
}

}  // namespace

MetafileKind DetectMetafile(const uint8_t* data, size_t size) {
  if ((size >= 4 && Le32(data) == kPlaceableKey) || IsStandardHeader(data, size)) return MetafileKind::Windows;
  if (size >= 44 && Le32(data) == 1 && Le32(data + 40) == 0x464D4520) return MetafileKind::Enhanced;  // " EMF"
  return MetafileKind::NotMetafile;
}

bool ReadMetafileLayout(const uint8_t* data, size_t size, MetafileLayout& layout, std::string& error) {
  layout = MetafileLayout{};
  layout.placeable = size >= 4 && Le32(data) == kPlaceableKey;
  const size_t headerStart = layout.placeable ? kPlaceableBytes : 0;
  if (!IsStandardHeader(data + std::min(size, headerStart), size - std::min(size, headerStart))) {
    error = size < headerStart + kStandardHeaderBytes ? "truncated metafile header" : "corrupt metafile header";
    return false;
  }
  if (layout.placeable) {
    layout.frameLeft = static_cast<int16_t>(Le16(data + 6));
    layout.frameTop = static_cast<int16_t>(Le16(data + 8));
    layout.frameRight = static_cast<int16_t>(Le16(data + 10));
    layout.frameBottom = static_cast<int16_t>(Le16(data + 12));
    layout.unitsPerInch = Le16(data + 14);
  }
  layout.recordsStart = headerStart + kStandardHeaderBytes;
  return WalkRecords(data, size, layout, error);
}

}  // namespace cartfolio::wmf
