#include "tests/support/metafile_fixtures.h"

#include <cstddef>
#include <initializer_list>

namespace cartfolio::fixtures {

void PutLe16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(Bytes& b, uint32_t v) {
  PutLe16(b, v & 0xFFFF);
  PutLe16(b, v >> 16);
}

namespace {

// A metafile's record: its size in words, its function and its words.
void PutWmfRecord(Bytes& records, unsigned function, std::initializer_list<unsigned> words16) {
  PutLe32(records, static_cast<uint32_t>(3 + words16.size()));
  PutLe16(records, function);
  for (unsigned w : words16) PutLe16(records, w);
}

// The headers in front of `records` (which end with the EOF record): a
// placeable frame of widthUnits x heightUnits.
Bytes WrapMetafile(const Bytes& records, int widthUnits, int heightUnits, bool placeable, unsigned objects,
                   uint32_t largestRecord, unsigned unitsPerInch = 1000) {
  Bytes header;
  PutLe16(header, 1);       // memory metafile
  PutLe16(header, 9);       // header words
  PutLe16(header, 0x0300);  // version
  PutLe32(header, static_cast<uint32_t>((18 + records.size()) / 2));
  PutLe16(header, objects);
  PutLe32(header, largestRecord);
  PutLe16(header, 0);

  Bytes file;
  if (placeable) {
    PutLe32(file, 0x9AC6CDD7);
    PutLe16(file, 0);
    PutLe16(file, 0);
    PutLe16(file, 0);
    PutLe16(file, static_cast<unsigned>(widthUnits));
    PutLe16(file, static_cast<unsigned>(heightUnits));
    PutLe16(file, unitsPerInch);
    PutLe32(file, 0);
    unsigned checksum = 0;
    for (size_t i = 0; i < 20; i += 2) checksum ^= file[i] | (file[i + 1] << 8);
    PutLe16(file, checksum);
  }
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), records.begin(), records.end());
  return file;
}

}  // namespace

Bytes MakeWmf(int widthUnits, int heightUnits, bool placeable, bool text) {
  Bytes records;
  auto record = [&](unsigned function, std::initializer_list<unsigned> words16) {
    PutWmfRecord(records, function, words16);
  };
  record(0x020B, {0, 0});                                                          // SETWINDOWORG y, x
  record(0x020C, {static_cast<unsigned>(heightUnits), static_cast<unsigned>(widthUnits)});  // SETWINDOWEXT y, x
  record(0x02FC, {0, 0x00FF, 0x0000, 0});       // CREATEBRUSHINDIRECT solid, COLORREF red, hatch
  record(0x012D, {0});                          // SELECTOBJECT 0
  record(0x02FA, {5, 0, 0, 0, 0});              // CREATEPENINDIRECT PS_NULL
  record(0x012D, {1});                          // SELECTOBJECT 1
  record(0x041B, {static_cast<unsigned>(heightUnits), static_cast<unsigned>(widthUnits / 2), 0, 0});  // RECTANGLE b, r, t, l
  if (text) {
    // CREATEFONTINDIRECT: height, width, escapement, orientation, weight,
    // then eight bytes of flags and a 32-byte face name.
    std::initializer_list<unsigned> font = {static_cast<unsigned>(heightUnits / 3), 0, 0, 0, 400, 0, 0, 0, 0,
                                            'A' | ('r' << 8), 'i' | ('a' << 8), 'l', 0, 0, 0, 0, 0, 0, 0, 0,
                                            0, 0, 0, 0, 0};
    record(0x02FB, font);
    record(0x012D, {2});  // SELECTOBJECT 2
    // TEXTOUT: length, "Hello" padded to a word, y, x.
    record(0x0521, {5, 'H' | ('e' << 8), 'l' | ('l' << 8), 'o', static_cast<unsigned>(heightUnits / 3),
                    static_cast<unsigned>(widthUnits * 6 / 10)});
  }
  record(0x0000, {});                           // EOF
  return WrapMetafile(records, widthUnits, heightUnits, placeable, text ? 3 : 2, text ? 28 : 8);
}

Bytes MakeHostileWmf(HostileWmf kind, int value, unsigned unitsPerInch) {
  Bytes records;
  auto record = [&](unsigned function, std::initializer_list<unsigned> words16) {
    PutWmfRecord(records, function, words16);
  };
  const auto word = [](int v) { return static_cast<unsigned>(v) & 0xFFFF; };
  record(0x020B, {0, 0});       // SETWINDOWORG y, x
  record(0x020C, {500, 1000});  // SETWINDOWEXT y, x
  uint32_t largest = 5;
  switch (kind) {
    case HostileWmf::BitmapHeaderSize: {
      // DIBSTRETCHBLT SRCCOPY of a 1x1 24-bit bitmap over the frame, the
      // bitmap's header claiming `value` bytes.
      Bytes dib;
      PutLe32(dib, static_cast<uint32_t>(value));
      PutLe32(dib, 1);   // width
      PutLe32(dib, 1);   // height
      PutLe16(dib, 1);   // planes
      PutLe16(dib, 24);  // bits
      dib.resize(40, 0);
      PutLe32(dib, 0x00FF00FF);  // the pixel and its padding
      const size_t words = 3 + 2 + 8 + dib.size() / 2;
      PutLe32(records, static_cast<uint32_t>(words));
      PutLe16(records, 0x0B41);
      PutLe32(records, 0x00CC0020);  // SRCCOPY
      for (unsigned w : {1u, 1u, 0u, 0u, 500u, 1000u, 0u, 0u}) PutLe16(records, w);  // src h w y x, dest h w y x
      records.insert(records.end(), dib.begin(), dib.end());
      largest = static_cast<uint32_t>(words);
      break;
    }
    case HostileWmf::PenWidth:
      record(0x02FA, {0, word(value), 0, 0x0000, 0});  // CREATEPENINDIRECT solid, width, black
      record(0x012D, {0});                              // SELECTOBJECT 0
      record(0x0214, {100, 100});                       // MOVETO y, x
      record(0x0213, {400, 900});                       // LINETO y, x
      break;
    case HostileWmf::FontHeight:
      record(0x02FB, {word(value), 0, 0, 0, 400, 0, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l', 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // CREATEFONTINDIRECT
      record(0x012D, {0});                            // SELECTOBJECT 0
      record(0x0521, {5, 'H' | ('e' << 8), 'l' | ('l' << 8), 'o', 250, 100});  // TEXTOUT "Hello" y, x
      largest = 28;
      break;
  }
  record(0x0000, {});  // EOF
  return WrapMetafile(records, 1000, 500, true, 1, largest, unitsPerInch);
}

Bytes MakeEmfHeader() {
  Bytes file;
  PutLe32(file, 1);    // EMR_HEADER
  PutLe32(file, 108);  // record size
  for (int i = 0; i < 8; ++i) PutLe32(file, i < 4 ? 0 : 100);  // bounds and frame
  PutLe32(file, 0x464D4520);  // " EMF"
  PutLe32(file, 0x10000);     // version
  PutLe32(file, 108 + 20);    // bytes
  PutLe32(file, 2);           // records
  file.resize(108, 0);
  PutLe32(file, 14);  // EMR_EOF
  PutLe32(file, 20);
  PutLe32(file, 0);
  PutLe32(file, 0x10);
  PutLe32(file, 20);
  return file;
}

}  // namespace cartfolio::fixtures
