// The orientation and the resolution a camera wrote into a JPEG's Exif
// block, read with libexif.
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

namespace {

// The block as it is: following the standard would make libexif add the
// entries it finds missing, a default orientation and resolution among them.
std::unique_ptr<ExifData, ExifDataUnref> LoadExif(const uint8_t* app1, size_t size) {
  if (!IsExifSegment(app1, size) || size > 0xFFFF) return nullptr;
  std::unique_ptr<ExifData, ExifDataUnref> exif(exif_data_new());
  if (!exif) return nullptr;
  exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif.get(), app1, static_cast<unsigned int>(size));
  return exif;
}

// A one-value RATIONAL entry of the main picture (IFD0) as a number; 0 when
// it is missing or not a positive rational.
double Rational(ExifData* exif, ExifTag tag) {
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag);
  if (entry == nullptr || entry->format != EXIF_FORMAT_RATIONAL || entry->components < 1 || entry->data == nullptr ||
      entry->size < 8) {
    return 0;
  }
  const ExifRational r = exif_get_rational(entry->data, exif_data_get_byte_order(exif));
  return r.denominator == 0 ? 0 : static_cast<double>(r.numerator) / r.denominator;
}

}  // namespace

bool ExifResolution(const uint8_t* app1, size_t size, int& dpiX, int& dpiY) {
  const std::unique_ptr<ExifData, ExifDataUnref> exif = LoadExif(app1, size);
  if (!exif) return false;
  // ResolutionUnit: 2 inch (also when it is missing), 3 centimetre, 1 none.
  unsigned unit = 2;
  if (ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_RESOLUTION_UNIT);
      entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data != nullptr &&
      entry->size >= 2) {
    unit = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
  }
  if (unit != 2 && unit != 3) return false;
  const auto dpi = [unit](double value) { return unit == 2 ? DpiFromPerInch(value) : DpiFromPerCentimetre(value); };
  dpiX = dpi(Rational(exif.get(), EXIF_TAG_X_RESOLUTION));
  dpiY = dpi(Rational(exif.get(), EXIF_TAG_Y_RESOLUTION));
  return dpiX > 0 || dpiY > 0;
}

int ExifOrientation(const uint8_t* app1, size_t size) {
  const std::unique_ptr<ExifData, ExifDataUnref> exif = LoadExif(app1, size);
  if (!exif) return kUprightOrientation;
  // The orientation belongs to the main picture (IFD0), not the thumbnail.
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->data == nullptr ||
      entry->size < 2) {
    return kUprightOrientation;
  }
  return KnownOrientation(exif_get_short(entry->data, exif_data_get_byte_order(exif.get())));
}

}  // namespace cartfolio::decode
