// The byte layout of a ROM image: viewer, two offset tables, the picture
// streams whole, then the thumbnail streams without their common prefix.
// The numbers the viewer shares are named in rom/album_layout.h; here are
// those only the writer needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "rom/album_layout.h"
#include "rom/rom_options.h"

namespace cartfolio {

inline constexpr size_t kTableWords = 1024;  // of each table
// The viewer's room and both tables: where the streams begin.
inline constexpr size_t kRomFixedBytes = CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + CARTFOLIO_FIRST_PICTURE_OFFSET;
inline constexpr size_t kHeaderComplementRomOffset = 0xBD;

static_assert(CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET == CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + 4 * kTableWords,
              "the thumbnail table follows the picture table");
static_assert(CARTFOLIO_FIRST_PICTURE_OFFSET == 2 * 4 * kTableWords, "the streams follow both tables");
static_assert(CARTFOLIO_PICTURE_COUNT_WORD == kTableWords - 1 &&
                  CARTFOLIO_PASSWORD_TABLE_BYTE + CARTFOLIO_PASSWORD_MAX <= 4 * CARTFOLIO_PICTURE_COUNT_WORD &&
                  CARTFOLIO_MAX_PICTURES < CARTFOLIO_PASSWORD_TABLE_BYTE / 4,
              "the count, the password and the offsets of the largest album share the picture table");

// One picture as the ROM stores it.
struct RomPicture {
  std::vector<uint8_t> picture;    // the whole JPEG stream
  bool largeFrame = false;         // converted in the 432x288 frame
  std::vector<uint8_t> thumbnail;  // the whole 64x40 stream, prefix included
};

struct RomTables {
  std::array<uint32_t, kTableWords> picture{};
  std::array<uint32_t, kTableWords> thumbnail{};
};

// Both tables for pictures of these lengths. The password codes go in only
// when the password is enabled. Lengths must be checked by the caller
// (CheckRomPictures) so that nothing wraps.
RomTables BuildRomTables(std::span<const RomPicture> pictures, const RomOptions& options);

// A picture's bytes in the ROM: its stream and its thumbnail's stream less
// the prefix that the viewer supplies.
int64_t PictureRomSize(int64_t pictureBytes, int64_t thumbnailBytes);

// Whether one picture can go into a ROM image: InvalidInput for an empty
// stream or a thumbnail no longer than its prefix.
Status CheckRomPicture(const RomPicture& picture);

// Whether these pictures can make a ROM image: TooLarge for too many or more
// than the cartridge holds, InvalidInput for a picture CheckRomPicture refuses.
Status CheckRomPictures(std::span<const RomPicture> pictures);

// The image length for pictures of these lengths.
uint64_t RomImageBytes(std::span<const RomPicture> pictures);

// The ROM image's length as pictures join it in album order, from the
// viewer and the tables; the build and the size figures count alike.
class RomImageLength {
 public:
  // Adds a picture of this ROM size (PictureRomSize); false when the image
  // then grows past the cartridge's CARTFOLIO_MAX_ROM_IMAGE_BYTES.
  bool Add(int64_t pictureRomSize);
  uint64_t bytes() const { return bytes_; }

 private:
  uint64_t bytes_ = kRomFixedBytes;
};

// The first of pictures of these ROM sizes with which the image grows past
// the cartridge; none when they all fit.
std::optional<size_t> FirstPicturePastTheCartridge(std::span<const int64_t> pictureRomSizes);

// The GBA header's complement check byte over ROM 0xA0..0xBC.
uint8_t HeaderComplement(const uint8_t* rom);

// Whether the image starts with a cartridge header whose fixed byte (0xB2)
// and complement byte are right, as every console program's does; any other
// file boots to a blank screen.
bool CartridgeHeaderChecks(std::span<const uint8_t> image);

// The whole ROM image in memory. Fails with TooLarge when the viewer is
// larger than its area, as CheckRomPictures does for the pictures, and with
// InvalidInput for an enabled password that is not acceptable.
Result<std::vector<uint8_t>> ComposeRomImage(std::span<const uint8_t> viewer, const RomOptions& options,
                                             std::span<const RomPicture> pictures);

}  // namespace cartfolio
