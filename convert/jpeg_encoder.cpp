#include "convert/jpeg_encoder.h"

#include <cstdlib>

#include "convert/atomic_file.h"
#include "convert/convert_picture.h"
#include "convert/jpeg_error.h"
#include "convert/picture_loader.h"

namespace cartfolio {
namespace {

// Kept out of line so that no C++ object with a destructor lives in the frame
// that setjmp returns to.
bool EncodeInto(const Picture& picture, int quality, std::vector<uint8_t>& grayRow, unsigned char** buffer,
                unsigned long* size, std::string& error) {
  jpeg_compress_struct cinfo{};
  JpegErrorManager err;
  cinfo.err = UseJpegErrorManager(err);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    error.assign("JPEG encoder: ").append(err.message);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buffer, size);
  const bool gray = !picture.IsTrueColor();
  cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
  cinfo.input_components = gray ? 1 : 3;
  cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.density_unit = 1;
  cinfo.X_density = static_cast<UINT16>(picture.DpiX() & 0xFFFF);
  cinfo.Y_density = static_cast<UINT16>(picture.DpiY() & 0xFFFF);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    JSAMPROW row = const_cast<JSAMPROW>(picture.RowFromTop(y));
    if (gray) {
      // A grey palette need not be in order; hand over the grey levels.
      const auto& pal = picture.Palette();
      for (int x = 0; x < picture.Width(); ++x) {
        const uint8_t i = row[x];
        grayRow[static_cast<size_t>(x)] = i < pal.size() ? pal[i].g : 0;
      }
      row = grayRow.data();
    }
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

Picture LoadForConversion(const std::string& sourcePath, std::string& error) {
  LoadResult loaded = LoadPictureFile(sourcePath);
  if (!loaded.ok()) {
    error = loaded.error.empty() ? "cannot read " + sourcePath : loaded.error;
    return {};
  }
  return std::move(loaded.picture);
}

// Converts in place and encodes the picture stream.
bool ConvertAndEncodePicture(Picture& picture, const PictureSettings& settings, std::vector<uint8_t>& out,
                             std::string& error) {
  ConvertPicture(picture, settings, false);
  picture.IncreaseBpp(24);
  return EncodeJpeg(picture, EncoderQuality(settings.quality), out, error);
}

bool EncodeThumbnail(Picture converted, std::vector<uint8_t>& out, std::string& error) {
  converted.Resample(kThumbnailWidth, kThumbnailHeight, kSampleBilinear);
  return EncodeJpeg(converted, kThumbnailQuality, out, error);
}

}  // namespace

uint8_t EncoderQuality(uint32_t quality) {
  if (quality == 3) return 3;
  return static_cast<uint8_t>((quality - 3u) & 0xFFu);
}

bool EncodeJpeg(const Picture& picture, int quality, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  if (!picture.IsValid()) {
    error = "JPEG encoder: the picture is empty";
    return false;
  }
  if (!picture.IsTrueColor() && !picture.IsGrayPalette()) {
    error = "JPEG can save only RGB or GreyScale images";
    return false;
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> grayRow(picture.IsTrueColor() ? 0 : static_cast<size_t>(picture.Width()));
  const bool ok = EncodeInto(picture, quality, grayRow, &buffer, &size, error);
  if (ok) out.assign(buffer, buffer + size);
  std::free(buffer);
  return ok;
}

bool EncodeConvertedPair(Picture source, const PictureSettings& settings, std::vector<uint8_t>* picture,
                         std::vector<uint8_t>& thumbnail, std::string& error) {
  if (!source.IsValid()) {
    error = "the picture is empty";
    return false;
  }
  if (picture) {
    if (!ConvertAndEncodePicture(source, settings, *picture, error)) return false;
  } else {
    ConvertPicture(source, settings, false);
  }
  return EncodeThumbnail(std::move(source), thumbnail, error);
}

bool MakePictureAndThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings,
                                 std::vector<uint8_t>* picture, std::vector<uint8_t>& thumbnail,
                                 std::string& error) {
  Picture source = LoadForConversion(sourcePath, error);
  if (!source.IsValid()) return false;
  return EncodeConvertedPair(std::move(source), settings, picture, thumbnail, error);
}

bool MakePictureJpeg(const std::string& sourcePath, const PictureSettings& settings, std::vector<uint8_t>& out,
                     std::string& error) {
  Picture picture = LoadForConversion(sourcePath, error);
  return picture.IsValid() && ConvertAndEncodePicture(picture, settings, out, error);
}

bool MakeThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings, std::vector<uint8_t>& out,
                       std::string& error) {
  return MakePictureAndThumbnailJpeg(sourcePath, settings, nullptr, out, error);
}

bool MakePictureJpegFile(const std::string& sourcePath, const PictureSettings& settings, const std::string& outPath,
                         std::string& error) {
  std::vector<uint8_t> bytes;
  return MakePictureJpeg(sourcePath, settings, bytes, error) && ReplaceFileAtomically(outPath, bytes, error);
}

bool MakeThumbnailJpegFile(const std::string& sourcePath, const PictureSettings& settings, const std::string& outPath,
                           std::string& error) {
  std::vector<uint8_t> bytes;
  return MakeThumbnailJpeg(sourcePath, settings, bytes, error) && ReplaceFileAtomically(outPath, bytes, error);
}

}  // namespace cartfolio
