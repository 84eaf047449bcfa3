#include "lists/picture_probe.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "convert/whole_file.h"

namespace cartfolio {

bool ViewerDecodes(const JpegTraits& j) {
  const bool lumaOk = (j.lumaH == 1 || j.lumaH == 2) && (j.lumaV == 1 || j.lumaV == 2);
  return j.baseline && !j.progressive && !j.arithmetic && j.precision == 8 &&
         (j.components == 1 || j.components == 3) && lumaOk && j.chromaOneByOne && !j.cmykOrAdobe;
}

bool StoresUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height) {
  return format == PictureFormat::Jpeg && width <= kScreenWidth && height <= kScreenHeight && width % 16 == 0 &&
         height % 16 == 0 && ViewerDecodes(jpeg);
}

Result<PictureProbe> ProbePicture(const std::string& path, ProbeDepth depth) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const ErrorCode code = errno == ENOENT ? ErrorCode::NotFound : ErrorCode::Unreadable;
    return MakeError(std::strerror(errno), code);
  }
  if (!S_ISREG(st.st_mode)) {
    return MakeError(S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file", ErrorCode::Unreadable);
  }
  PictureHeader header;
  if (depth == ProbeDepth::HeaderOnly) {
    const Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPictureFileBytes, FileKind::RegularOrStream);
    if (!bytes) return bytes.error();
    Result<PictureHeader> read = ReadPictureHeader(bytes->data(), bytes->size());
    if (!read) return read.error();
    header = *read;
  } else {
    const LoadResult loaded = LoadPictureFile(path);
    if (!loaded.ok()) return loaded.error();
    header = {loaded.format, loaded.picture.Width(), loaded.picture.Height(), loaded.jpeg};
  }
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
