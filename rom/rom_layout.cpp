#include "rom/rom_layout.h"

#include <algorithm>
#include <cstring>

#include "convert/jpeg_encoder.h"
#include "rom/password_alphabet.h"

namespace cartfolio {

namespace {

// Writes the low byte first whatever the host's byte order, and needs no alignment of the target.
void PutWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

void PutTable(uint8_t* at, const std::array<uint32_t, kTableWords>& table) {
  for (size_t i = 0; i < kTableWords; ++i) PutWord(at + 4 * i, table[i]);
}

}  // namespace

// Pictures of 1000 and 500 bytes with thumbnails of 700 and 650 give picture words 8192, 9192 and
// 9692. The thumbnails keep 89 and 39 bytes, so their words go from 0, 89, 128 to 9692, 9781, 9820
// once the pictures' end is added.
RomTables BuildRomTables(std::span<const RomPicture> pictures, const RomOptions& options) {
  RomTables tables;
  const size_t n = pictures.size();
  uint32_t p = CARTFOLIO_FIRST_PICTURE_OFFSET;
  uint32_t t = 0;
  for (size_t i = 0; i < n; ++i) {
    tables.picture[i] = p | (pictures[i].largeFrame ? CARTFOLIO_LARGE_FRAME_MARK : 0u);
    p += static_cast<uint32_t>(pictures[i].picture.size());
    tables.thumbnail[i] = t;
    t += static_cast<uint32_t>(pictures[i].thumbnail.size() - CARTFOLIO_THUMBNAIL_PREFIX_BYTES);
  }
  // Word n holds the end of the last stream, so a length is the next word's offset less this
  // one's; the end word carries no large mark.
  tables.picture[n] = p;
  tables.thumbnail[n] = t;
  for (size_t i = 0; i <= n; ++i) tables.thumbnail[i] += p;
  tables.picture[CARTFOLIO_PICTURE_COUNT_WORD] = static_cast<uint32_t>(n);

  if (options.passwordEnabled) {
    // The password bytes share the picture table's words 1010 to 1012.
    std::array<uint8_t, CARTFOLIO_PASSWORD_MAX> codes{};
    const size_t count = std::min(options.password.size(), codes.size());
    for (size_t k = 0; k < count; ++k) codes[k] = cartfolio_password_code(options.password[k]);
    for (size_t w = 0; w < codes.size() / 4; ++w) {
      const uint8_t* b = codes.data() + 4 * w;
      // Packed low byte first because PutTable splits words that way, which leaves the codes as
      // consecutive bytes from ROM 0xCFC8; a password "AB" gives the first word 0x00000201.
      tables.picture[CARTFOLIO_PASSWORD_TABLE_BYTE / 4 + w] =
          b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    }
  }
  return tables;
}

int64_t PictureRomSize(int64_t pictureBytes, int64_t thumbnailBytes) {
  return pictureBytes + thumbnailBytes - CARTFOLIO_THUMBNAIL_PREFIX_BYTES;
}

uint64_t RomImageBytes(std::span<const RomPicture> pictures) {
  uint64_t total = kRomFixedBytes;
  for (const auto& pic : pictures) {
    total += pic.picture.size();
    // Unlike the table builder, this tolerates unchecked pictures; without the test a short
    // thumbnail would wrap the unsigned difference.
    if (pic.thumbnail.size() > static_cast<size_t>(CARTFOLIO_THUMBNAIL_PREFIX_BYTES)) {
      total += pic.thumbnail.size() - CARTFOLIO_THUMBNAIL_PREFIX_BYTES;
    }
  }
  return total;
}

Status CheckRomPicture(const RomPicture& picture) {
  if (picture.picture.empty()) return MakeError("the picture stream is empty", ErrorCode::InvalidInput);
  if (picture.thumbnail.size() <= static_cast<size_t>(CARTFOLIO_THUMBNAIL_PREFIX_BYTES)) {
    return MakeError("the thumbnail stream is only " + std::to_string(picture.thumbnail.size()) + " bytes long",
                     ErrorCode::InvalidInput);
  }
  return {};
}

Status CheckRomPictures(std::span<const RomPicture> pictures) {
  if (pictures.size() > CARTFOLIO_MAX_PICTURES) {
    return MakeError("a ROM holds at most " + std::to_string(CARTFOLIO_MAX_PICTURES) + " pictures, not " +
                         std::to_string(pictures.size()),
                     ErrorCode::TooLarge);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (const Status fits = CheckRomPicture(pictures[i]); !fits) {
      return MakeError("picture " + std::to_string(i + 1) + ": " + fits.message(), fits.code());
    }
  }
  const uint64_t total = RomImageBytes(pictures);
  // Summed in 64 bits, so the limit is tested before 32-bit offsets are built; 32 MiB also keeps
  // them clear of bit 31, the large mark.
  if (total > CARTFOLIO_MAX_ROM_IMAGE_BYTES) {
    return MakeError("the ROM image would be " + std::to_string(total) + " bytes, more than the cartridge's " +
                         std::to_string(CARTFOLIO_MAX_ROM_IMAGE_BYTES),
                     ErrorCode::TooLarge);
  }
  return {};
}

bool RomImageLength::Add(int64_t pictureRomSize) {
  bytes_ += static_cast<uint64_t>(pictureRomSize);
  return bytes_ <= CARTFOLIO_MAX_ROM_IMAGE_BYTES;
}

std::optional<size_t> FirstPicturePastTheCartridge(std::span<const int64_t> pictureRomSizes) {
  RomImageLength length;
  for (size_t i = 0; i < pictureRomSizes.size(); ++i) {
    if (!length.Add(pictureRomSizes[i])) return i;
  }
  return std::nullopt;
}

uint8_t HeaderComplement(const uint8_t* rom) {
  // The sum covers the title, so a title change needs a new complement byte. A range of zeros
  // gives 0x00 - 0x19, that is 0xE7.
  unsigned sum = 0;
  for (size_t a = 0xA0; a <= 0xBC; ++a) sum += rom[a];
  return static_cast<uint8_t>(0u - (sum + 0x19u));
}

bool CartridgeHeaderChecks(std::span<const uint8_t> image) {
  constexpr size_t kFixedByteOffset = 0xB2;
  constexpr uint8_t kFixedByte = 0x96;
  // The length test comes first and keeps the header reads inside the image.
  return image.size() > kHeaderComplementRomOffset && image[kFixedByteOffset] == kFixedByte &&
         image[kHeaderComplementRomOffset] == HeaderComplement(image.data());
}

Result<std::vector<uint8_t>> ComposeRomImage(std::span<const uint8_t> viewer, const RomOptions& options,
                                             std::span<const RomPicture> pictures) {
  if (viewer.size() > CARTFOLIO_PICTURE_TABLE_ROM_OFFSET) {
    return MakeError("the viewer is " + std::to_string(viewer.size()) + " bytes long; at most " +
                         std::to_string(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET) + " fit in front of the tables",
                     ErrorCode::TooLarge);
  }
  if (Status fits = CheckRomPictures(pictures); !fits) return fits.error();
  if (options.passwordEnabled) {
    if (const auto problem = CheckPassword(options.password)) return PasswordError(*problem);
  }

  std::vector<uint8_t> image(static_cast<size_t>(RomImageBytes(pictures)), 0);
  std::copy(viewer.begin(), viewer.end(), image.begin());
  if (options.logo) std::copy(options.logo->begin(), options.logo->end(), image.begin() + kLogoRomOffset);

  // A space keeps the viewer's own byte; so do the places after the title.
  const size_t titleBytes = std::min<size_t>(options.title.size(), CARTFOLIO_TITLE_BYTES);
  for (size_t k = 0; k < titleBytes; ++k) {
    if (options.title[k] != ' ') image[CARTFOLIO_TITLE_ROM_OFFSET + k] = static_cast<uint8_t>(options.title[k]);
  }
  // The console refuses to start an image whose header check fails.
  image[kHeaderComplementRomOffset] = HeaderComplement(image.data());

  const RomTables tables = BuildRomTables(pictures, options);
  PutTable(image.data() + CARTFOLIO_PICTURE_TABLE_ROM_OFFSET, tables.picture);
  PutTable(image.data() + CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET, tables.thumbnail);

  size_t at = kRomFixedBytes;
  for (const auto& pic : pictures) {
    std::memcpy(image.data() + at, pic.picture.data(), pic.picture.size());
    at += pic.picture.size();
  }
  for (const auto& pic : pictures) {
    const size_t kept = pic.thumbnail.size() - CARTFOLIO_THUMBNAIL_PREFIX_BYTES;
    std::memcpy(image.data() + at, pic.thumbnail.data() + CARTFOLIO_THUMBNAIL_PREFIX_BYTES, kept);
    at += kept;
  }
  return image;
}

}  // namespace cartfolio
