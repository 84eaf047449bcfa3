#include "lists/picture_probe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

constexpr size_t kHeaderBytes = 256 * 1024;

// Up to `bytes` from the start of the file; empty when it cannot be read
// (the whole-file reader then says why).
std::vector<uint8_t> ReadFront(const std::string& path, size_t bytes) {
  std::vector<uint8_t> front;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return front;
  front.resize(bytes);
  size_t have = 0;
  while (have < bytes) {
    const ssize_t n = ::read(fd, front.data() + have, bytes - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  front.resize(have);
  return front;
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
  PictureHeader header;
  if (depth == ProbeDepth::HeaderOnly) {
    // The front of the file holds the headers of nearly every JPEG, PNG, BMP
    // and GIF; the whole file is read only when they lie further in, or for
    // other formats, whose pictures are decoded to learn their size.
    std::vector<uint8_t> front = ReadFront(path, kHeaderBytes);
    Result<PictureHeader> read = MakeError("not read");
    const auto startsWith = [&front](std::string_view signature) {
      return front.size() >= signature.size() &&
             std::equal(signature.begin(), signature.end(), front.begin(),
                        [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
    };
    const bool headerFormat = startsWith("\xFF\xD8\xFF") || startsWith("\x89PNG") || startsWith("BM") ||
                              startsWith("GIF8");
    if (headerFormat) read = ReadPictureHeader(front.data(), front.size());
    const bool fromHeaders = read && (read->format == PictureFormat::Jpeg || read->format == PictureFormat::Png ||
                                      read->format == PictureFormat::Bmp || read->format == PictureFormat::Gif);
    if (!fromHeaders) {
      const Result<std::vector<uint8_t>> bytes =
          ReadWholeFile(path, kMaxPictureFileBytes, FileKind::RegularOrStream);
      if (!bytes) return bytes.error();
      read = ReadPictureHeader(bytes->data(), bytes->size());
    }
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
