// Albums for the viewer's emulator tests and benchmark: generated source
// pictures written to a scratch folder and built into a ROM image by the
// project's own album build, plus readers for what landed in the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rom/album_build.h"
#include "tests/support/test_fixtures.h"
#include "tests/support/viewer/libjpeg_reference.h"
#include "tests/support/viewer/rgb_png.h"

namespace viewer_harness {

class AlbumFixture {
 public:
  // A PNG source, converted by the build with these settings.
  void AddConverted(const RgbImage& image, int resizeMode, uint32_t quality);
  // A JPEG source that the build stores unchanged (it must qualify: at most
  // 240x160, sides multiples of 16).
  void AddStoredJpeg(const RgbImage& image, const JpegParams& params);

  // Builds with BuildAlbum and the given viewer; throws on failure.
  std::vector<uint8_t> Build(const std::string& viewerPath, const cartfolio::RomOptions& options);

 private:
  // The source pictures and the built image; removed with the fixture.
  cartfolio::fixtures::TempDir folder_;
  std::vector<cartfolio::AlbumEntry> entries_;
};

// The streams the image holds, read back through its tables by the project's
// ROM reader (which refuses an image whose tables do not add up).
std::vector<uint8_t> PictureStream(const std::vector<uint8_t>& rom, int index);
bool PictureIsLarge(const std::vector<uint8_t>& rom, int index);
// A thumbnail made whole again with the viewer's copy of the prefix.
std::vector<uint8_t> ThumbnailStream(const std::vector<uint8_t>& rom, int index);

uint32_t ReadWord(const std::vector<uint8_t>& rom, size_t offset);
void WriteWord(std::vector<uint8_t>& rom, size_t offset, uint32_t value);

}  // namespace viewer_harness
