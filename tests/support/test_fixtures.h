// Files the tests, the viewer harness and the benchmarks make for themselves:
// pictures of known kinds, a stand-in viewer, and a scratch folder that
// cleans up after itself.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace cartfolio::fixtures {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The names in a folder (not recursive), "." and ".." left out.
std::set<std::string> FileNames(const std::string& dir);
// The whole file; throws when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);

struct JpegOptions {
  int quality = 80;
  int components = 3;       // 1 grey, 3 YCbCr, 4 CMYK
  int lumaH = 2, lumaV = 2; // sampling of the first component
  int chromaH = 1, chromaV = 1;
  bool progressive = false;
  bool arithmetic = false;
};

// A textured picture written with libjpeg as asked.
void WriteJpeg(const std::string& path, int width, int height, const JpegOptions& options = {});
// The JPEG file's bytes with an Exif block giving `orientation`, put right
// after the start marker where cameras put it; its numbers big-endian
// ("MM") or little-endian ("II").
std::vector<uint8_t> WithExifOrientation(const std::vector<uint8_t>& jpeg, int orientation, bool bigEndian = false);

// Damage libjpeg does not refuse, made in a stream libjpeg wrote (each
// Huffman table in a segment of its own). WithoutChromaDcTable turns the
// segment of DC table 1 into an APP5 segment: libjpeg decodes the stream
// without a word, with its standard table in place of the missing one.
// WithCodedDataTwice repeats the coded data before the end marker: libjpeg
// decodes the first copy and warns of extraneous bytes.
std::vector<uint8_t> WithoutChromaDcTable(std::vector<uint8_t> jpeg);
std::vector<uint8_t> WithCodedDataTwice(std::vector<uint8_t> jpeg);
// The JPEG file's bytes with an Exif block in front whose Exif directory
// holds `original` (19 characters, "YYYY:MM:DD HH:MM:SS") as DateTimeOriginal.
std::vector<uint8_t> WithExifDateTaken(const std::vector<uint8_t>& jpeg, const std::string& original);

// The JPEG file's bytes with its JFIF segment replaced by an Exif block
// that gives the resolution: `x` and `y` per `unit` (2 inch, 3 centimetre).
std::vector<uint8_t> WithExifResolutionOnly(const std::vector<uint8_t>& jpeg, unsigned x, unsigned y, unsigned unit,
                                            bool bigEndian = false);

// Where pixel (x, yTop) of an upright w x h picture, counted from the top
// left, is stored in a file recording `orientation` (EXIF and TIFF
// numbering): the stored picture is w x h for 1 to 4 and h x w for 5 to 8.
struct StoredPixel {
  int x, yTop;
};
StoredPixel StoredPosition(int orientation, int x, int yTop, int w, int h);

// A textured picture as PNG.
void WritePng(const std::string& path, int width, int height);
// A stand-in viewer of `size` bytes with a recognisable pattern, a
// cartridge title field of "VIEWERTITLE_" and a header that checks.
std::vector<uint8_t> StandInViewer(size_t size = 4096);
// Makes a ROM image's header complement byte (0xBD) right for its header.
void FixHeaderComplement(std::vector<uint8_t>& rom);
void WriteStandInViewer(const std::string& path, size_t size = 4096);

}  // namespace cartfolio::fixtures
