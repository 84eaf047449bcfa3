// Where the programs find the files installed for them alone: the viewer
// (main.bin) and the metafile renderer. In the build tree they lie beside
// the executables; an install puts them in a private folder (lib/cartfolio
// beside bin/). Both are found from the running executable's own folder,
// never from a fixed prefix, so an installed or unpacked tree works
// wherever it lies.
#pragma once

#include <string>

namespace cartfolio {

// `name` beside the running executable when it is there; else in the
// private folder of the install when that folder exists; else beside the
// executable again, so that a message names where it was looked for.
std::string ProgramFilePath(const std::string& name);

// The same, for an executable in `programFolder` (tests try layouts).
std::string ProgramFilePathFrom(const std::string& programFolder, const std::string& name);

// The private folder as seen from the programs' folder ("../lib/cartfolio").
const char* PrivateFolderFromPrograms();

}  // namespace cartfolio
