/*
 * Resolves a file name to a path by asking stat() about two candidate places in a fixed order.
 * Nothing is opened here, and the last fallback may not exist, so callers still have to handle a
 * missing file.
 */
#include "base/program_files.h"

#include <sys/stat.h>

#include "base/helper_process.h"

// Set by the build from the install folders it uses.
#ifndef CARTFOLIO_PRIVATE_DIR_FROM_PROGRAMS
#error "CARTFOLIO_PRIVATE_DIR_FROM_PROGRAMS must name the private folder relative to the programs' folder"
#endif

namespace cartfolio {

namespace {

bool Exists(const std::string& path, bool folder) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return false;
  // Whatever is not a folder counts as a file.
  return folder ? S_ISDIR(info.st_mode) : !S_ISDIR(info.st_mode);
}

std::string RunningProgramFolder() {
  std::string folder = PathBesideProgram("");
  // The separator is added again when the path is joined.
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

const char* PrivateFolderFromPrograms() { return CARTFOLIO_PRIVATE_DIR_FROM_PROGRAMS; }

std::string ProgramFilePathFrom(const std::string& programFolder, const std::string& name) {
  if (programFolder.empty()) return name;
  const std::string beside = programFolder + "/" + name;
  if (Exists(beside, false)) return beside;
  const std::string privateFolder = programFolder + "/" + PrivateFolderFromPrograms();
  // Only the folder is checked, so a file missing from it is still reported there.
  if (Exists(privateFolder, true)) return privateFolder + "/" + name;
  return beside;
}

std::string ProgramFilePath(const std::string& name) { return ProgramFilePathFrom(RunningProgramFolder(), name); }

}  // namespace cartfolio
