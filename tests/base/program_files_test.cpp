// Where the programs find main.bin and the metafile renderer: beside
// themselves in the build tree, in the private folder of an install, and
// where a message should point when neither has the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/program_files.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

struct LayoutCase {
  const char* name;
  bool fileBeside;
  bool privateFolder;
  bool fileInPrivateFolder;
  bool expectPrivate;  // else the path beside the program
};

const LayoutCase kCases[] = {
    {"build_tree_file_beside_the_program", true, false, false, false},
    {"installed_file_in_the_private_folder", false, true, true, true},
    {"beside_wins_over_the_private_folder", true, true, true, false},
    {"missing_in_an_install_names_the_private_folder", false, true, false, true},
    {"missing_everywhere_names_the_place_beside", false, false, false, false},
};

class ProgramFileLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ProgramFileLayouts, FindsTheFileFromTheProgramsFolder) {
  const LayoutCase& c = GetParam();
  fixtures::TempDir root;
  const std::string bin = root / "bin";
  std::filesystem::create_directory(bin);
  const std::string privateFolder = bin + "/" + PrivateFolderFromPrograms();
  if (c.privateFolder) std::filesystem::create_directories(privateFolder);
  if (c.fileBeside) fixtures::WriteBytes(bin + "/main.bin", {1});
  if (c.fileInPrivateFolder) fixtures::WriteBytes(privateFolder + "/main.bin", {2});

  const std::string found = ProgramFilePathFrom(bin, "main.bin");
  EXPECT_EQ(found, c.expectPrivate ? privateFolder + "/main.bin" : bin + "/main.bin");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramFileLayouts, ::testing::ValuesIn(kCases), fixtures::CaseName());

}  // namespace
}  // namespace cartfolio
