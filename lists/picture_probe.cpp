#include "lists/picture_probe.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "convert/streamed_conversion.h"
#include "convert/whole_file.h"

namespace cartfolio {

bool ViewerDecodes(const JpegTraits& j) {
  const bool lumaOk = (j.lumaH == 1 || j.lumaH == 2) && (j.lumaV == 1 || j.lumaV == 2);
  return j.baseline && !j.progressive && !j.arithmetic && j.precision == 8 &&
         (j.components == 1 || j.components == 3) && lumaOk && j.chromaOneByOne && !j.cmykOrAdobe &&
         j.eightBitTables && j.wholeFirstScan && j.yccOrGrey;
}

bool StoresUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height) {
  // The viewer shows the stored pixels as they are: a picture that must be
  // turned upright goes through the conversion, which turns it.
  return format == PictureFormat::Jpeg && jpeg.orientation == 1 && width <= kScreenWidth &&
         height <= kScreenHeight && width % 16 == 0 && height % 16 == 0 && ViewerDecodes(jpeg);
}

namespace {

// Where the headers of nearly every JPEG, PNG, BMP and GIF lie.
constexpr size_t kHeaderBytes = 256 * 1024;

Result<PictureHeader> HeaderFromHeaders(const std::string& path) {
  const Result<std::vector<uint8_t>> front = ReadFileFront(path, kHeaderBytes, FileKind::RegularOrStream);
  if (!front) return front.error();
  if (std::optional<PictureHeader> header = ReadHeadersOnly(front->data(), front->size())) return *header;
  // Headers further in, or a format whose picture is decoded to learn its size.
  const Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPictureFileBytes, FileKind::RegularOrStream);
  if (!bytes) return bytes.error();
  return ReadPictureHeader(bytes->data(), bytes->size());
}

Result<PictureHeader> HeaderFromDecoding(const std::string& path) {
  // A JPEG, PNG or GIF is decoded row by row as the conversion streams it,
  // with nothing of the picture held; the headers then give the rest. A
  // picture to be turned upright does not stream, and is loaded and turned.
  if (const std::optional<StreamedSize> streamed = DecodeStreamedFile(path)) {
    const Result<std::vector<uint8_t>> front = ReadFileFront(path, kHeaderBytes, FileKind::RegularOrStream);
    if (front) {
      const std::optional<PictureHeader> header = ReadHeadersOnly(front->data(), front->size());
      if (header && header->width == streamed->width && header->height == streamed->height) return *header;
    }
  }
  const LoadResult loaded = LoadPictureFile(path);
  if (!loaded.ok()) return loaded.error();
  return PictureHeader{loaded.format, loaded.picture.Width(), loaded.picture.Height(), loaded.jpeg,
                       loaded.orientation};
}

}  // namespace

Result<PictureProbe> ProbePicture(const std::string& path, ProbeDepth depth) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const ErrorCode code = errno == ENOENT ? ErrorCode::NotFound : ErrorCode::Unreadable;
    return MakeError(std::strerror(errno), code);
  }
  if (!S_ISREG(st.st_mode)) {
    return MakeError(S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file", ErrorCode::Unreadable);
  }
  const Result<PictureHeader> read =
      depth == ProbeDepth::HeaderOnly ? HeaderFromHeaders(path) : HeaderFromDecoding(path);
  if (!read) return read.error();
  const PictureHeader& header = *read;
  PictureProbe probe;
  probe.fileSize = static_cast<uint64_t>(st.st_size);
  probe.width = header.width;
  probe.height = header.height;
  probe.format = header.format;
  probe.storeUnchanged = StoresUnchanged(header.format, header.jpeg, static_cast<uint32_t>(probe.width),
                                         static_cast<uint32_t>(probe.height));
  return probe;
}

}  // namespace cartfolio
