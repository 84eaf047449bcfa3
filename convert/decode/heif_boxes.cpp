/*
 * Walks the nested boxes of a HEIF file held in memory. The brands of the leading 'ftyp' box
 * settle the kind, and only a HEIF kind sends the walk on into 'meta': there 'pitm' names the
 * primary item, 'ipma' lists that item's property numbers, and these point into the boxes of
 * 'ipco'. Boxes are views into the caller's data, so nothing is copied. A box that is missing or
 * cut short ends the walk, and the layout keeps its defaults.
 */
#include "convert/decode/heif_boxes.h"

#include <algorithm>
#include <vector>

namespace cartfolio::decode {

namespace {

// Packs the first character highest, as Be32 reads it, so the two compare directly: "ftyp" is
// 0x66747970.
constexpr uint32_t Fourcc(const char (&s)[5]) {
  return (uint32_t{static_cast<uint8_t>(s[0])} << 24) | (uint32_t{static_cast<uint8_t>(s[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(s[2])} << 8) | uint32_t{static_cast<uint8_t>(s[3])};
}

uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

struct Box {
  uint32_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;  // of the body
};

// The box at `p` (which moves past it) when it lies whole before `end`.
bool NextBox(const uint8_t*& p, const uint8_t* end, Box& box) {
  const size_t left = static_cast<size_t>(end - p);
  if (left < 8) return false;
  uint64_t size = Be32(p);
  size_t header = 8;
  // Size 1 means that the real size follows the type as 64 bits, which makes the header 16 bytes.
  if (size == 1) {
    if (left < 16) return false;
    size = (uint64_t{Be32(p + 8)} << 32) | Be32(p + 12);
    header = 16;
  } else if (size == 0) {  // to the end of the enclosing box
    size = left;
  }
  // A size below the header would wrap the body's size and could leave `p` standing still, so that
  // callers' loops never ended.
  if (size < header || size > left) return false;
  box = Box{Be32(p + 4), p + header, static_cast<size_t>(size) - header};
  p += size;
  return true;
}

// The first child of `parent` (its body from `skip` on) of type `type`.
bool FindChild(const uint8_t* body, size_t size, size_t skip, uint32_t type, Box& found) {
  // Without this check `p` could start beyond the end, and the bytes left would wrap to a huge
  // number.
  if (size < skip) return false;
  const uint8_t* p = body + skip;
  Box box;
  while (NextBox(p, body + size, box)) {
    if (box.type == type) {
      found = box;
      return true;
    }
  }
  return false;
}

// `brands`: the major brand, then the compatible ones.
HeifKind KindOfBrands(const std::vector<uint32_t>& brands) {
  const std::vector<uint32_t> avif = {Fourcc("avif"), Fourcc("avis")};
  const std::vector<uint32_t> heic = {Fourcc("heic"), Fourcc("heix"), Fourcc("heim"),
                                      Fourcc("heis"), Fourcc("hevc"), Fourcc("hevx")};
  const std::vector<uint32_t> image = {Fourcc("mif1"), Fourcc("msf1")};
  auto in = [](const std::vector<uint32_t>& set, uint32_t brand) {
    return std::find(set.begin(), set.end(), brand) != set.end();
  };
  auto anyIn = [&](const std::vector<uint32_t>& set) {
    return std::any_of(brands.begin(), brands.end(), [&](uint32_t b) { return in(set, b); });
  };
  // The major brand outweighs the compatible ones, and `brands` must hold at least that one. A
  // major 'mif1' with a compatible 'avif' is Avif; 'mif1' alone falls through to Heic.
  if (in(avif, brands[0])) return HeifKind::Avif;
  if (in(heic, brands[0])) return HeifKind::Heic;
  if (anyIn(avif)) return HeifKind::Avif;
  if (anyIn(heic) || anyIn(image)) return HeifKind::Heic;
  return HeifKind::NotHeif;
}

// The rotation, mirror and size properties of the primary item.
void ReadPrimaryProperties(const uint8_t* data, size_t size, HeifLayout& layout) {
  const uint8_t* p = data;
  Box meta, box;
  bool haveMeta = false;
  while (NextBox(p, data + size, box)) {
    if (box.type == Fourcc("meta")) {
      meta = box;
      haveMeta = true;
      break;
    }
  }
  if (!haveMeta) return;
  // 'meta', 'pitm' and 'ipma' are full boxes: a version byte and three of flags.
  Box pitm, iprp, ipco, ipma;
  if (!FindChild(meta.body, meta.size, 4, Fourcc("pitm"), pitm) || pitm.size < 6) return;
  // Version 0 stores the item number in 16 bits, later versions in 32.
  const uint32_t primary = pitm.body[0] == 0 ? Be16(pitm.body + 4) : (pitm.size >= 8 ? Be32(pitm.body + 4) : 0);
  if (!FindChild(meta.body, meta.size, 4, Fourcc("iprp"), iprp) ||
      !FindChild(iprp.body, iprp.size, 0, Fourcc("ipco"), ipco) ||
      !FindChild(iprp.body, iprp.size, 0, Fourcc("ipma"), ipma) || ipma.size < 8) {
    return;
  }
  // Boxes of every type are kept, because the indices in 'ipma' count them all.
  std::vector<Box> properties;
  const uint8_t* q = ipco.body;
  while (NextBox(q, ipco.body + ipco.size, box)) properties.push_back(box);

  const unsigned version = ipma.body[0];
  const bool wideIndex = (ipma.body[3] & 1) != 0;
  const uint8_t* at = ipma.body + 8;
  const uint8_t* end = ipma.body + ipma.size;
  for (uint32_t entries = Be32(ipma.body + 4); entries > 0; --entries) {
    const size_t idBytes = version < 1 ? 2 : 4;
    // The entry count comes from the file, so each entry is checked against the bytes left before
    // it is read.
    if (static_cast<size_t>(end - at) < idBytes + 1) return;
    const uint32_t item = idBytes == 2 ? Be16(at) : Be32(at);
    const unsigned count = at[idBytes];
    at += idBytes + 1;
    const size_t indexBytes = wideIndex ? 2 : 1;
    if (static_cast<size_t>(end - at) < count * indexBytes) return;
    if (item == primary) {
      for (unsigned i = 0; i < count; ++i) {
        // The top bit is a flag, not part of the index: the byte 0x83 means index 3, which is
        // properties[2].
        const uint32_t index = wideIndex ? (Be16(at + 2 * i) & 0x7FFF) : (at[i] & 0x7F);
        if (index == 0 || index > properties.size()) continue;  // 0: no property
        const Box& property = properties[index - 1];
        // The low two bits count quarter turns; 0 turns nothing and leaves `transformed` alone.
        if (property.type == Fourcc("irot") && property.size >= 1 && (property.body[0] & 3) != 0) {
          layout.transformed = true;
        } else if (property.type == Fourcc("imir") && property.size >= 1) {
          layout.transformed = true;
        } else if (property.type == Fourcc("ispe") && property.size >= 12) {
          layout.width = Be32(property.body + 4);
          layout.height = Be32(property.body + 8);
        }
      }
      return;
    }
    at += count * indexBytes;
  }
}

}  // namespace

HeifLayout ReadHeifLayout(const uint8_t* data, size_t size) {
  HeifLayout layout;
  if (size < 12 || Be32(data + 4) != Fourcc("ftyp")) return layout;
  // The brands that the data holds: a cut file still says what it is.
  const size_t ftypEnd = std::min<size_t>(std::max<uint32_t>(Be32(data), 12), size);
  std::vector<uint32_t> brands = {Be32(data + 8)};
  // Bytes 12 to 15 are the minor version, not a brand. A box of 24 bytes gives compatible brands
  // at 16 and 20.
  for (size_t at = 16; at + 4 <= ftypEnd; at += 4) brands.push_back(Be32(data + at));
  layout.kind = KindOfBrands(brands);
  if (layout.kind != HeifKind::NotHeif) ReadPrimaryProperties(data, size, layout);
  return layout;
}

}  // namespace cartfolio::decode
