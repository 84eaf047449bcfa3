#include "rom/viewer_rom.h"

#include <filesystem>

#include "base/program_files.h"
#include "base/whole_file.h"
#include "rom/rom_layout.h"

namespace cartfolio {

std::string DefaultViewerPath() { return ProgramFilePath(kViewerFileName); }

namespace {

// Any other file would give an image that boots to a blank screen.
Status CheckViewerHeader(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!CartridgeHeaderChecks(bytes)) {
    return MakeError(path + " is not a GBA program: its cartridge header does not check", ErrorCode::InvalidInput);
  }
  return {};
}

}  // namespace

Result<std::vector<uint8_t>> LoadViewerRom(const std::string& path) {
  // The limit refuses a wrong file chosen as viewer before it is read: it may be huge.
  Result<std::vector<uint8_t>> file = ReadWholeFile(path, CARTFOLIO_PICTURE_TABLE_ROM_OFFSET);
  if (file) {
    if (Status header = CheckViewerHeader(path, *file); !header) return header.error();
    return file;
  }
  // Only the message wants the size of a file refused as too large.
  std::error_code gone;
  const uintmax_t size = file.code() == ErrorCode::TooLarge ? std::filesystem::file_size(path, gone) : 0;
  if (file.code() == ErrorCode::NotFound) {
    // Something is there, but no file to read a program from: a folder, a
    // device (/dev/zero), a pipe.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      return MakeError(file.message() + "; the viewer is a GBA program file, such as " + kViewerFileName,
                       ErrorCode::Unreadable);
    }
    return MakeError(path + " not found!", ErrorCode::NotFound);
  }
  if (file.code() == ErrorCode::TooLarge && !gone) {
    return MakeError(path + " is " + std::to_string(size) + " bytes long; a viewer may take at most " +
                         std::to_string(CARTFOLIO_PICTURE_TABLE_ROM_OFFSET) + " bytes",
                     ErrorCode::TooLarge);
  }
  // Permission denied, say: the reason as the system gave it.
  return file.error();
}

}  // namespace cartfolio
