#include "tests/support/test_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "base/whole_file.h"
#include "convert/jpeg_error.h"
#include "convert/png_writer.h"

namespace cartfolio::fixtures {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "cartfolio-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so `pattern` holds the real directory
  // name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing, which in a
  // destructor would end the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // Larger than any ROM or picture the tests make.
  constexpr uint64_t kLargestFixture = uint64_t{64} << 20;
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kLargestFixture);
  if (!bytes) throw std::runtime_error(bytes.message());
  return std::move(*bytes);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) { return fs::exists(path); }

namespace {

// A value from the position and channel alone, so a picture of a given size always has the same
// pixels. For x 10, y 4, c 1: 10 * 4 + 4 * 7 + 40 % 17 = 40 + 28 + 6 = 74.
uint8_t Texture(int x, int y, int c) { return static_cast<uint8_t>((x * (3 + c) + y * (5 + 2 * c) + (x * y) % 17) & 0xFF); }

}  // namespace

void WriteJpeg(const std::string& path, int width, int height, const JpegOptions& o) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot create " + path);
  jpeg_compress_struct cinfo{};
  JpegErrorManager err;
  cinfo.err = UseJpegErrorManager(err);
  std::vector<JSAMPLE> row;  // before setjmp, which a failure returns to
  // A libjpeg failure in any call below comes back here with a nonzero value; the compressor and
  // the file are released before the exception is thrown.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    throw std::runtime_error("cannot write " + path + ": " + err.message);
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = o.components;
  cinfo.in_color_space = o.components == 1 ? JCS_GRAYSCALE : o.components == 4 ? JCS_CMYK : JCS_RGB;
  // Needs in_color_space, and resets the component settings, so the sampling factors, progression
  // and arithmetic coding must be set after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, o.quality, TRUE);
  cinfo.comp_info[0].h_samp_factor = o.lumaH;
  cinfo.comp_info[0].v_samp_factor = o.lumaV;
  for (int c = 1; c < cinfo.num_components; ++c) {
    // The fourth component, K of a CMYK picture, is sampled like the first one.
    cinfo.comp_info[c].h_samp_factor = c == 3 ? o.lumaH : o.chromaH;
    cinfo.comp_info[c].v_samp_factor = c == 3 ? o.lumaV : o.chromaV;
  }
  if (o.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = o.arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  row.resize(static_cast<size_t>(width) * static_cast<size_t>(o.components));
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < o.components; ++c) row[static_cast<size_t>(x * o.components + c)] = Texture(x, y, c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

// Puts an Exif segment directly after the two-byte start marker, then copies the rest of the
// stream unchanged. `bigEndian` governs only the TIFF fields; the segment's own length is
// big-endian in every JPEG.
std::vector<uint8_t> WithExifOrientation(const std::vector<uint8_t>& jpeg, int orientation, bool bigEndian) {
  if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::runtime_error("not a JPEG");
  // Byte by byte: GCC 12 warns wrongly about inserting short lists.
  std::vector<uint8_t> out;
  out.reserve(jpeg.size() + 64);
  auto put = [&out](std::initializer_list<unsigned> bytes) {
    for (const unsigned b : bytes) out.push_back(static_cast<uint8_t>(b));
  };
  auto put16 = [&](unsigned v) {
    if (bigEndian) put({v >> 8, v & 0xFF});
    else put({v & 0xFF, v >> 8});
  };
  auto put32 = [&](uint32_t v) {
    put16(bigEndian ? v >> 16 : v & 0xFFFF);
    put16(bigEndian ? v & 0xFFFF : v >> 16);
  };
  // Segment length: itself, "Exif\0\0", the TIFF header and IFD0 with one entry.
  constexpr unsigned kLength = 2 + 6 + 8 + 2 + 12 + 4;
  put({0xFF, 0xD8, 0xFF, 0xE1, kLength >> 8, kLength & 0xFF, 'E', 'x', 'i', 'f', 0, 0});
  if (bigEndian) put({'M', 'M'});
  else put({'I', 'I'});
  put16(42);
  put32(8);       // IFD0 follows the header
  put16(1);       // one entry:
  put16(0x0112);  //   Orientation
  put16(3);       //   SHORT
  put32(1);       //   one value,
  // A SHORT sits in the first two bytes of the four-byte value field in either byte order. Writing
  // it with put32 would move it to the last two when big-endian.
  put16(static_cast<unsigned>(orientation));
  put16(0);       //   padded to four bytes
  put32(0);       // no further IFD
  for (size_t i = 2; i < jpeg.size(); ++i) out.push_back(jpeg[i]);
  return out;
}

// Offsets count from the start of the TIFF header: the Exif directory is at 8 + 2 + 12 + 4 = 26
// and its text at 26 + 18 = 44. With 20 bytes of text the TIFF part takes 64 bytes and the segment
// length is 72.
std::vector<uint8_t> WithExifDateTaken(const std::vector<uint8_t>& jpeg, const std::string& original) {
  std::vector<uint8_t> tiff;
  const auto put16 = [&tiff](unsigned v) {
    tiff.push_back(static_cast<uint8_t>(v & 0xFF));
    tiff.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  tiff.push_back('I');
  tiff.push_back('I');
  put16(42);
  put32(8);  // IFD0 follows the header
  put16(1);  // IFD0: one entry, where the Exif directory is
  put16(0x8769);
  put16(4);  // LONG
  put32(1);
  put32(8 + 2 + 12 + 4);  // right after IFD0
  put32(0);
  put16(1);  // the Exif directory: DateTimeOriginal
  put16(0x9003);
  put16(2);  // ASCII
  put32(20);
  put32(8 + 2 + 12 + 4 + 2 + 12 + 4);  // its text follows the directory
  put32(0);
  // Twenty bytes hold a 19-character date and its terminating null. Shorter text is padded with
  // nulls and longer text is cut.
  for (size_t i = 0; i < 20; ++i) tiff.push_back(i < original.size() ? static_cast<uint8_t>(original[i]) : 0);

  // Byte by byte: GCC 12 warns wrongly about inserting short lists.
  const size_t length = 2 + 6 + tiff.size();
  std::vector<uint8_t> out;
  for (const unsigned b : {0xFFu, 0xD8u, 0xFFu, 0xE1u, static_cast<unsigned>(length >> 8),
                           static_cast<unsigned>(length & 0xFF), unsigned('E'), unsigned('x'), unsigned('i'),
                           unsigned('f'), 0u, 0u}) {
    out.push_back(static_cast<uint8_t>(b));
  }
  for (const uint8_t b : tiff) out.push_back(b);
  for (size_t i = 2; i < jpeg.size(); ++i) out.push_back(jpeg[i]);
  return out;
}

namespace {

// Where each marker segment before the first scan starts (at its 0xFF),
// and where the scan's coded data starts.
struct Segments {
  std::vector<size_t> starts;
  // Stays 0 until the scan header has been found.
  size_t codedData = 0;
};

// Walks from segment to segment, starting after the two-byte start marker. A length counts its own
// two bytes but not the marker, so a segment at 2 with length 16 is followed by one at 2 + 2 + 16
// = 20. Throws if the chain breaks before a scan header.
Segments FindSegments(const std::vector<uint8_t>& jpeg) {
  Segments found;
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
    found.starts.push_back(pos);
    const size_t length = static_cast<size_t>(jpeg[pos + 2] << 8 | jpeg[pos + 3]);
    if (jpeg[pos + 1] == 0xDA) {
      found.codedData = pos + 2 + length;
      return found;
    }
    pos += 2 + length;
  }
  throw std::runtime_error("no scan found in the JPEG stream");
}

}  // namespace

std::vector<uint8_t> WithoutChromaDcTable(std::vector<uint8_t> jpeg) {
  bool found = false;
  for (const size_t start : FindSegments(jpeg).starts) {
    // Marker 0xC4 defines Huffman tables, and the byte after the length gives class and number:
    // 0x01 is DC table 1. Only a segment's first table is looked at.
    if (jpeg[start + 1] == 0xC4 && jpeg[start + 4] == 0x01) {
      // Turned into an application segment, which decoders skip. The length stays valid, so
      // nothing after it moves.
      jpeg[start + 1] = 0xE5;
      found = true;
    }
  }
  if (!found) throw std::runtime_error("no segment of its own holds the chroma DC table");
  return jpeg;
}

std::vector<uint8_t> WithCodedDataTwice(std::vector<uint8_t> jpeg) {
  const auto start = static_cast<std::ptrdiff_t>(FindSegments(jpeg).codedData);
  // The stream must end with its two-byte end marker, which stays last. The data is copied out
  // first because a vector cannot insert a range of its own elements.
  const std::vector<uint8_t> coded(jpeg.begin() + start, jpeg.end() - 2);
  jpeg.insert(jpeg.end() - 2, coded.begin(), coded.end());
  return jpeg;
}

std::vector<uint8_t> WithExifResolutionOnly(const std::vector<uint8_t>& jpeg, unsigned x, unsigned y, unsigned unit,
                                            bool bigEndian) {
  const Segments segments = FindSegments(jpeg);
  std::vector<uint8_t> out;
  auto put = [&out](std::initializer_list<unsigned> bytes) {
    for (const unsigned b : bytes) out.push_back(static_cast<uint8_t>(b));
  };
  auto put16 = [&](unsigned v) {
    if (bigEndian) put({v >> 8, v & 0xFF});
    else put({v & 0xFF, v >> 8});
  };
  auto put32 = [&](uint32_t v) {
    put16(bigEndian ? v >> 16 : v & 0xFFFF);
    put16(bigEndian ? v & 0xFFFF : v >> 16);
  };
  // IFD0 with XResolution and YResolution (RATIONAL, kept after the IFD)
  // and ResolutionUnit.
  constexpr unsigned kIfd = 8, kEntries = 3, kValues = kIfd + 2 + 12 * kEntries + 4;
  // The values start at 8 + 2 + 36 + 4 = 50 from the TIFF header, and two rationals take 16 bytes,
  // so the length is 2 + 6 + 50 + 16 = 74.
  constexpr unsigned kLength = 2 + 6 + kValues + 16;
  put({0xFF, 0xD8, 0xFF, 0xE1, kLength >> 8, kLength & 0xFF, 'E', 'x', 'i', 'f', 0, 0});
  if (bigEndian) put({'M', 'M'});
  else put({'I', 'I'});
  put16(42);
  put32(kIfd);
  put16(kEntries);
  put16(0x011A), put16(5), put32(1), put32(kValues);      // XResolution
  put16(0x011B), put16(5), put32(1), put32(kValues + 8);  // YResolution
  put16(0x0128), put16(3), put32(1), put16(unit), put16(0);  // ResolutionUnit
  put32(0);  // no further IFD
  put32(x), put32(1), put32(y), put32(1);
  for (size_t i = 2; i < jpeg.size(); ++i) {
    // The JFIF segment is left out.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xE0 && i == segments.starts.front()) {
      // Lands on the segment's last byte, and the loop's own step moves past it: from 2 with
      // length 16, i becomes 19 and then 20.
      i += 1 + static_cast<size_t>(jpeg[i + 2] << 8 | jpeg[i + 3]);
      continue;
    }
    out.push_back(jpeg[i]);
  }
  return out;
}

// Maps a pixel of the upright w x h picture to where it is stored. Orientations 5 to 8 swap the
// axes, so the stored picture is h wide and w high. With orientation 6 and a 4 x 3 picture, the
// upright (0, 0) is stored at (0, 3), the bottom of the left column. Values outside 2 to 8 leave
// the position as it is.
StoredPixel StoredPosition(int orientation, int x, int yTop, int w, int h) {
  // Straight from what each value says of the stored rows and columns,
  // e.g. 6: the stored top row is the picture's right side and the stored
  // left column its top.
  switch (orientation) {
    case 2: return {w - 1 - x, yTop};
    case 3: return {w - 1 - x, h - 1 - yTop};
    case 4: return {x, h - 1 - yTop};
    case 5: return {yTop, x};
    case 6: return {yTop, w - 1 - x};
    case 7: return {h - 1 - yTop, w - 1 - x};
    case 8: return {h - 1 - yTop, x};
    default: return {x, yTop};
  }
}

void WritePng(const std::string& path, int width, int height) {
  Picture p = Picture::CreateTrueColor(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = p.Row(y);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Texture(x, y, c);
    }
  }
  if (const Status saved = SavePng(p, path); !saved) throw std::runtime_error(saved.message());
}

// Chooses the byte at 0xBD so that 0xA0 to 0xBD plus 0x19 add up to 0 modulo 256; if the summed
// bytes are all zero it is 0xE7. Call it after the last change to that range. A ROM shorter than
// 0xBE bytes makes at() throw.
void FixHeaderComplement(std::vector<uint8_t>& rom) {
  unsigned sum = 0;
  for (size_t a = 0xA0; a <= 0xBC; ++a) sum += rom.at(a);
  rom.at(0xBD) = static_cast<uint8_t>(0u - (sum + 0x19u));
}

// The same size always gives the same bytes, so a test can compare a loaded file with a second
// call. The title is cut where a small size ends, and sizes up to 0xBD get no valid header.
std::vector<uint8_t> StandInViewer(size_t size) {
  std::vector<uint8_t> viewer(size);
  for (size_t i = 0; i < size; ++i) viewer[i] = static_cast<uint8_t>(i * 7 + 1);
  const std::string title = "VIEWERTITLE_";
  for (size_t k = 0; k < title.size() && 0xA0 + k < size; ++k) viewer[0xA0 + k] = static_cast<uint8_t>(title[k]);
  // A cartridge header that checks, as a viewer's must.
  if (size > 0xBD) {
    // Lies inside the summed range, so it must be set before the complement is computed.
    viewer[0xB2] = 0x96;
    FixHeaderComplement(viewer);
  }
  return viewer;
}

void WriteStandInViewer(const std::string& path, size_t size) { WriteBytes(path, StandInViewer(size)); }

}  // namespace cartfolio::fixtures
