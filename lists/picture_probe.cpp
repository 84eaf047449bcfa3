#include "lists/picture_probe.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/whole_file.h"
#include "convert/streamed_conversion.h"
#include "jpeg_decoder.h"
#include "lists/size_figures.h"
#include "rom/album_layout.h"

namespace cartfolio {

bool ViewerDecodes(const JpegTraits& j) {
  const bool lumaOk = (j.lumaH == 1 || j.lumaH == 2) && (j.lumaV == 1 || j.lumaV == 2);
  return j.baseline && !j.progressive && !j.arithmetic && j.precision == 8 &&
         (j.components == 1 || j.components == 3) && lumaOk && j.chromaOneByOne && !j.cmykOrAdobe &&
         j.eightBitTables && j.wholeFirstScan && j.yccOrGrey;
}

bool ViewerDecodesStream(std::span<const uint8_t> stream) {
  if (stream.size() > UINT32_MAX) return false;
  const auto size = static_cast<uint32_t>(stream.size());
  const auto decoder = std::make_unique<jd_decoder>();
  jd_init(decoder.get());
  if (jd_read_header(decoder.get(), nullptr, 0, stream.data(), size) != JD_OK) return false;
  const int width = decoder->width, height = decoder->height;
  if (width > kScreenWidth || height > kScreenHeight) return false;
  // Rows start on words, as the viewer lays them out.
  const int stride = (width + 1) & ~1;
  std::vector<uint16_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  // The decoder keeps its colour tables and a block buffer in static
  // memory, as the console has one decoder: one decode at a time.
  static std::mutex oneAtATime;
  const std::lock_guard<std::mutex> lock(oneAtATime);
  return jd_decode_rgb555(decoder.get(), pixels.data(), stride) == JD_OK;
}

namespace {

// What the header alone says about storing unchanged.
bool HeaderAllowsStoringUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height) {
  // The viewer shows the stored pixels as they are: a picture that must be
  // turned upright goes through the conversion, which turns it.
  return format == PictureFormat::Jpeg && jpeg.orientation == 1 && width <= kScreenWidth &&
         height <= kScreenHeight && width % 16 == 0 && height % 16 == 0 && ViewerDecodes(jpeg);
}

}  // namespace

bool StoresUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height,
                     std::span<const uint8_t> file) {
  return HeaderAllowsStoringUnchanged(format, jpeg, width, height) && ViewerDecodesStream(file) &&
         JpegDecodesWithoutWarning(file.data(), file.size());
}

namespace {

// Whether the file at `path` goes unchanged: when its header allows it, the
// stream itself is read and decoded, by the viewer's decoder and by libjpeg.
// A file too large for a cartridge is converted whatever it holds.
Result<bool> StoresFileUnchanged(const std::string& path, const PictureHeader& header) {
  const auto width = static_cast<uint32_t>(header.width), height = static_cast<uint32_t>(header.height);
  if (!HeaderAllowsStoringUnchanged(header.format, header.jpeg, width, height)) return false;
  const Result<std::vector<uint8_t>> file = ReadWholeFile(path, CARTFOLIO_MAX_ROM_IMAGE_BYTES);
  if (!file) {
    if (file.code() == ErrorCode::TooLarge) return false;
    return file.error();
  }
  return StoresUnchanged(header.format, header.jpeg, width, height, *file);
}

// Where the headers of nearly every JPEG, PNG, BMP and GIF lie.
constexpr size_t kHeaderBytes = 256 * 1024;

Result<PictureHeader> HeaderFromHeaders(const std::string& path) {
  const Result<std::vector<uint8_t>> front = ReadFileFront(path, kHeaderBytes, FileKind::RegularOrStream);
  if (!front) return front.error();
  if (std::optional<PictureHeader> header = ReadHeadersOnly(front->data(), front->size())) return *header;
  // Headers further in, or a format whose picture is decoded to learn its size.
  const Result<std::vector<uint8_t>> bytes = ReadPictureFile(path);
  if (!bytes) return bytes.error();
  return ReadPictureHeader(bytes->data(), bytes->size());
}

// The length of a regular file; an error for what is none.
Result<uint64_t> RegularFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const ErrorCode code = errno == ENOENT ? ErrorCode::NotFound : ErrorCode::Unreadable;
    return MakeError(std::strerror(errno), code);
  }
  if (!S_ISREG(st.st_mode)) {
    return MakeError(S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file", ErrorCode::Unreadable);
  }
  return static_cast<uint64_t>(st.st_size);
}

PictureProbe ProbeOf(uint64_t fileSize, const PictureHeader& header) {
  PictureProbe probe;
  probe.fileSize = fileSize;
  probe.width = header.width;
  probe.height = header.height;
  probe.format = header.format;
  return probe;
}

}  // namespace

Result<PictureProbe> ProbePicture(const std::string& path, ProbeDepth depth) {
  if (depth == ProbeDepth::Decode) {
    Result<AddedPicture> added = ProbeAndMeasure(path, {});
    if (!added) return added.error();
    return added->probe;
  }
  const Result<uint64_t> fileSize = RegularFileSize(path);
  if (!fileSize) return fileSize.error();
  const Result<PictureHeader> header = HeaderFromHeaders(path);
  if (!header) return header.error();
  PictureProbe probe = ProbeOf(*fileSize, *header);
  const Result<bool> unchanged = StoresFileUnchanged(path, *header);
  if (!unchanged) return unchanged.error();
  probe.storeUnchanged = *unchanged;
  return probe;
}

Result<AddedPicture> ProbeAndMeasure(const std::string& path, const SettingsForProbe& settingsFor, int thumbnailWidth,
                                     int thumbnailHeight) {
  const Result<uint64_t> fileSize = RegularFileSize(path);
  if (!fileSize) return fileSize.error();
  OneDecodeWants wants;
  if (settingsFor) {
    wants.convertWith = [&](const PictureHeader& header) { return settingsFor(ProbeOf(*fileSize, header)); };
  }
  wants.smallWidth = thumbnailWidth;
  wants.smallHeight = thumbnailHeight;
  Result<OneDecode> decoded = DecodeOnce(path, wants);
  if (!decoded) return decoded.error();
  AddedPicture added;
  added.probe = ProbeOf(*fileSize, decoded->header);
  const Result<bool> unchanged = StoresFileUnchanged(path, decoded->header);
  if (!unchanged) return unchanged.error();
  added.probe.storeUnchanged = *unchanged;
  added.thumbnail = std::move(decoded->small);
  if (decoded->converted) {
    const Result<int64_t> size = MeasureConverted(std::move(*decoded->converted), *decoded->convertedWith,
                                                  added.probe.storeUnchanged, added.probe.fileSize);
    // A picture that decodes but does not encode is left for the queue,
    // which says so on its row.
    if (size) {
      added.measuredWith = decoded->convertedWith;
      added.romSize = *size;
    }
  }
  return added;
}

bool TakeMeasurement(PictureEntry& entry, const AddedPicture& added) {
  if (!added.measuredWith || !(*added.measuredWith == entry.settings)) return false;
  entry.sizeState = SizeState::Measured;
  entry.romSize = added.romSize;
  return true;
}

}  // namespace cartfolio
