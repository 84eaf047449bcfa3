#include "rom/viewer_rom.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "convert/picture_loader.h"
#include "rom/rom_layout.h"

namespace cartfolio {

std::string DefaultViewerPath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return kViewerFileName;
  std::string exe(buffer, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + kViewerFileName;
}

bool LoadViewerRom(const std::string& path, std::vector<uint8_t>& viewer, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + " not found!";
    return false;
  }
  // Refuse before reading: a wrong file chosen as viewer may be huge.
  if (static_cast<uint64_t>(st.st_size) > kViewerAreaBytes) {
    error = path + " is " + std::to_string(st.st_size) + " bytes long; a viewer may take at most " +
            std::to_string(kViewerAreaBytes) + " bytes";
    return false;
  }
  std::string readError;
  if (!ReadWholeFile(path, viewer, readError)) {
    error = path + " not found! (" + readError + ")";
    return false;
  }
  // A file that grew since the check above is refused when the image is composed.
  return true;
}

}  // namespace cartfolio
