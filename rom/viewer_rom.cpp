#include "rom/viewer_rom.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

#include "convert/whole_file.h"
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
  // The limit refuses a wrong file chosen as viewer before it is read: it may be huge.
  Result<std::vector<uint8_t>> file = ReadWholeFile(path, kViewerAreaBytes);
  if (file) {
    viewer = std::move(*file);
    return true;
  }
  // Only the message wants the size of a file refused as too large.
  std::error_code gone;
  const uintmax_t size = file.code() == ErrorCode::TooLarge ? std::filesystem::file_size(path, gone) : 0;
  if (file.code() == ErrorCode::NotFound) {
    error = path + " not found!";
  } else if (file.code() == ErrorCode::TooLarge && !gone) {
    error = path + " is " + std::to_string(size) + " bytes long; a viewer may take at most " +
            std::to_string(kViewerAreaBytes) + " bytes";
  } else {
    error = path + " not found! (" + file.message() + ")";
  }
  return false;
}

}  // namespace cartfolio
