/*
 * Turns a source file, a loaded picture or an already converted one into JPEG bytes for a full
 * picture, a 64x40 thumbnail or both. The file entry points get their picture from ConvertFile,
 * and EncodeConvertedPair converts one it is handed; every stream then goes through EncodeJpeg,
 * which checks the picture and lets EncodeInto drive libjpeg into a memory buffer. The full
 * picture is encoded before the thumbnail, because making the thumbnail shrinks the same pixels.
 * Errors travel up as Results, and the functions writing files touch the output path only once a
 * stream exists.
 */
#include "convert/jpeg_encoder.h"

#include <cstdlib>
#include <optional>

#include "base/atomic_file.h"
#include "convert/convert_picture.h"
#include "convert/jpeg_error.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"

namespace cartfolio {
namespace {

// Kept out of line so that no C++ object with a destructor lives in the frame
// that setjmp returns to.
bool EncodeInto(const Picture& picture, int quality, std::vector<uint8_t>& grayRow, unsigned char** buffer,
                unsigned long* size, std::string& error) {
  // Zeroed so that jpeg_destroy_compress finds no memory manager to release if
  // jpeg_create_compress itself fails.
  jpeg_compress_struct cinfo{};
  JpegErrorManager err;
  cinfo.err = UseJpegErrorManager(err);
  // Set before the first libjpeg call that can fail; a fatal error in any call below lands here.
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
  // JCS_EXT_BGR, a libjpeg-turbo colour space, matches the picture's blue-first pixels, so
  // true-colour rows need no reordering.
  cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
  // Reads in_color_space, so that comes first; it also resets the quantisation tables and density,
  // so quality and dpi must follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Unit 1 means dots per inch; the JFIF density fields hold 16 bits, hence the masks.
  cinfo.density_unit = 1;
  cinfo.X_density = static_cast<UINT16>(picture.DpiX() & 0xFFFF);
  cinfo.Y_density = static_cast<UINT16>(picture.DpiY() & 0xFFFF);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    // JPEG runs top-down while the picture is stored bottom-up. libjpeg's row type is not const,
    // but the compressor only reads the row.
    JSAMPROW row = const_cast<JSAMPROW>(picture.RowFromTop(y));
    if (gray) {
      // A grey palette need not be in order; hand over the grey levels.
      const auto& pal = picture.Palette();
      for (int x = 0; x < picture.Width(); ++x) {
        // EncodeJpeg lets only grey palettes through, so green alone gives the level: with a
        // palette of white then black, index 0 becomes 255. An index past the palette's end
        // becomes 0.
        const uint8_t i = row[x];
        grayRow[static_cast<size_t>(x)] = i < pal.size() ? pal[i].g : 0;
      }
      row = grayRow.data();
    }
    // Advances next_scanline, which ends the loop.
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Flushes the last bytes and stores the final buffer and size, so it must precede the destroy.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// The source file converted with its settings. A picture that is only
// shrunk goes through the streamed conversion and is never held whole; the
// result is the same to the byte.
Result<Picture> ConvertFile(const std::string& sourcePath, const PictureSettings& settings) {
  // No value means the file was not streamed; the whole load below then does the work or supplies
  // the error.
  if (std::optional<Picture> streamed = ConvertStreamedFile(sourcePath, settings, false)) {
    return std::move(*streamed);
  }
  LoadResult loaded = LoadPictureFile(sourcePath);
  if (!loaded.ok()) return loaded.error();
  ConvertPicture(loaded.picture, settings, false);
  return std::move(loaded.picture);
}

Result<std::vector<uint8_t>> EncodePicture(Picture& converted, const PictureSettings& settings) {
  // Changes the caller's picture in place, so in EncodeBoth the thumbnail starts from the widened
  // picture.
  converted.IncreaseBpp(24);
  return EncodeJpeg(converted, EncoderQuality(settings.quality));
}

Result<std::vector<uint8_t>> EncodeThumbnail(Picture converted) {
  converted.Resample(kThumbnailWidth, kThumbnailHeight, SamplingMode::Bilinear);
  return EncodeJpeg(converted, kThumbnailQuality);
}

Result<JpegStreams> EncodeBoth(Picture converted, const PictureSettings& settings, WantedStreams wanted) {
  JpegStreams streams;
  if (wanted == WantedStreams::PictureAndThumbnail) {
    Result<std::vector<uint8_t>> picture = EncodePicture(converted, settings);
    if (!picture) return picture.error();
    streams.picture = std::move(*picture);
  }
  // Last, since the picture is given away here; if it fails, the finished picture stream is
  // dropped too.
  Result<std::vector<uint8_t>> thumbnail = EncodeThumbnail(std::move(converted));
  if (!thumbnail) return thumbnail.error();
  streams.thumbnail = std::move(*thumbnail);
  return streams;
}

Status WriteStream(const Result<std::vector<uint8_t>>& stream, const std::string& outPath) {
  if (!stream) return stream.error();
  return ReplaceFileAtomically(outPath, *stream);
}

}  // namespace

// Stored values sit 3 above libjpeg's: 95 gives 92. 3 stays 3 instead of becoming 0, and smaller
// values wrap round: 0 gives 253, which libjpeg caps at 100.
uint8_t EncoderQuality(uint32_t quality) {
  if (quality == 3) return 3;
  return static_cast<uint8_t>((quality - 3u) & 0xFFu);
}

Result<std::vector<uint8_t>> EncodeJpeg(const Picture& picture, int quality) {
  if (!picture.IsValid()) return MakeError("JPEG encoder: the picture is empty", ErrorCode::InvalidInput);
  if (!picture.IsTrueColor() && !picture.IsGrayPalette()) {
    return MakeError("JPEG can save only RGB or GreyScale images", ErrorCode::InvalidInput);
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Lives in this frame, as `error` does, because a longjmp inside EncodeInto would skip its
  // destructor.
  std::vector<uint8_t> grayRow(picture.IsTrueColor() ? 0 : static_cast<size_t>(picture.Width()));
  std::string error;
  const bool ok = EncodeInto(picture, quality, grayRow, &buffer, &size, error);
  std::vector<uint8_t> out;
  if (ok) out.assign(buffer, buffer + size);
  // libjpeg's memory destination allocates with malloc, so the bytes are copied out and released
  // with free.
  std::free(buffer);
  if (!ok) return MakeError(error);
  return out;
}

Result<JpegStreams> EncodeConvertedPair(Picture source, const PictureSettings& settings, WantedStreams wanted) {
  if (!source.IsValid()) return MakeError("the picture is empty", ErrorCode::InvalidInput);
  ConvertPicture(source, settings, false);
  return EncodeBoth(std::move(source), settings, wanted);
}

// Here `settings` supplies only the quality; applying the conversion again would alter the picture
// twice.
Result<JpegStreams> EncodeConvertedStreams(Picture converted, const PictureSettings& settings, WantedStreams wanted) {
  if (!converted.IsValid()) return MakeError("the picture is empty", ErrorCode::InvalidInput);
  return EncodeBoth(std::move(converted), settings, wanted);
}

Result<JpegStreams> MakePictureAndThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings,
                                                WantedStreams wanted) {
  Result<Picture> converted = ConvertFile(sourcePath, settings);
  if (!converted) return converted.error();
  return EncodeBoth(std::move(*converted), settings, wanted);
}

Result<std::vector<uint8_t>> MakePictureJpeg(const std::string& sourcePath, const PictureSettings& settings) {
  Result<Picture> converted = ConvertFile(sourcePath, settings);
  if (!converted) return converted.error();
  return EncodePicture(*converted, settings);
}

Result<std::vector<uint8_t>> MakeThumbnailJpeg(const std::string& sourcePath, const PictureSettings& settings) {
  Result<JpegStreams> streams = MakePictureAndThumbnailJpeg(sourcePath, settings, WantedStreams::ThumbnailOnly);
  if (!streams) return streams.error();
  return std::move(streams->thumbnail);
}

Status MakePictureJpegFile(const std::string& sourcePath, const PictureSettings& settings,
                           const std::string& outPath) {
  return WriteStream(MakePictureJpeg(sourcePath, settings), outPath);
}

Status MakeThumbnailJpegFile(const std::string& sourcePath, const PictureSettings& settings,
                             const std::string& outPath) {
  return WriteStream(MakeThumbnailJpeg(sourcePath, settings), outPath);
}

}  // namespace cartfolio
