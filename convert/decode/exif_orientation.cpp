// The orientation a camera wrote into a JPEG's Exif block, read with libexif.
#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

#include "convert/decode/decoders.h"
#include "convert/picture_orientation.h"

namespace cartfolio::decode {

namespace {

struct ExifDataUnref {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

}  // namespace

bool IsExifSegment(const uint8_t* app1, size_t size) {
  return app1 != nullptr && size >= sizeof kExifHeader && std::memcmp(app1, kExifHeader, sizeof kExifHeader) == 0;
}

int ExifOrientation(const uint8_t* app1, size_t size) {
  if (!IsExifSegment(app1, size) || size > 0xFFFF) return kUprightOrientation;
  const std::unique_ptr<ExifData, ExifDataUnref> exif(exif_data_new());
  if (!exif) return kUprightOrientation;
  // Read the block as it is: following the standard would make libexif add
  // the entries it finds missing, a default orientation among them.
  exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif.get(), app1, static_cast<unsigned int>(size));
  // The orientation belongs to the main picture (IFD0), not the thumbnail.
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->data == nullptr ||
      entry->size < 2) {
    return kUprightOrientation;
  }
  return KnownOrientation(exif_get_short(entry->data, exif_data_get_byte_order(exif.get())));
}

}  // namespace cartfolio::decode
