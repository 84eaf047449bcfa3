// cartfolio-cli probe: what the loader makes of picture files.
#include <filesystem>
#include <iostream>

#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "convert/picture_loader.h"
#include "convert/picture_orientation.h"

namespace cartfolio::cli {
namespace {

int RunProbe(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("needs at least one FILE (see --help)");
  int failures = 0;
  for (const std::string& path : args) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    LoadResult loaded = LoadPictureFile(path);
    if (!loaded.ok()) {
      ++failures;
      std::cout << path << "\t" << FormatName(loaded.format) << "\t" << (ec ? 0 : bytes) << " bytes\t-\tdoes not load\n";
      std::cerr << "cartfolio-cli probe: " << path << ": " << loaded.message() << "\n";
      continue;
    }
    std::cout << path << "\t" << FormatName(loaded.format) << "\t" << bytes << " bytes\t"
              << loaded.picture.Width() << "x" << loaded.picture.Height() << "\tloads";
    // The size above is the picture's turned upright.
    if (loaded.orientation != 1) {
      std::cout << "\torientation " << loaded.orientation << " (" << OrientationWords(loaded.orientation) << ")";
    }
    std::cout << "\n";
  }
  return failures == 0 ? 0 : 1;
}

const RegisterVerb kProbe({"probe", "show format, size and dimensions of picture files",
                           "Usage: cartfolio-cli probe FILE...\n\n"
                           "Prints for each file its format name, its size in bytes, its width x height\n"
                           "and whether it loads. Exits non-zero when any file does not load.\n",
                           RunProbe});

}  // namespace
}  // namespace cartfolio::cli
