#include "rom/viewer_rom.h"

#include <gtest/gtest.h>

#include "rom/rom_layout.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;

TEST(ViewerRom, ReadsTheWholeViewerUpToItsArea) {
  const TempDir dir;
  // The second size fills the area up to the picture table exactly, 49152 bytes, so the limit
  // itself is still accepted; the next test goes one byte beyond it.
  for (size_t size : {size_t{4096}, size_t{CARTFOLIO_PICTURE_TABLE_ROM_OFFSET}}) {
    fixtures::WriteStandInViewer(dir / "main.bin", size);
    const Result<std::vector<uint8_t>> viewer = LoadViewerRom(dir / "main.bin");
    ASSERT_TRUE(viewer.ok()) << viewer.message();
    EXPECT_EQ(*viewer, fixtures::StandInViewer(size));
  }
}

// The messages the build shows for a viewer it cannot use.
TEST(ViewerRom, RefusesWhatCannotBeAViewer) {
  const TempDir dir;
  fixtures::WriteStandInViewer(dir / "long.bin", CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + 1);
  const struct {
    std::string path;
    ErrorCode code;
    std::string message;
  } cases[] = {
      {dir / "absent.bin", ErrorCode::NotFound, dir / "absent.bin not found!"},
      // Something is there that no program is read from: it is not "not found".
      {dir.path(), ErrorCode::Unreadable,
       "cannot read " + dir.path() + ": Is a directory; the viewer is a GBA program file, such as main.bin"},
      {"/dev/zero", ErrorCode::Unreadable,
       "cannot read /dev/zero: not a regular file; the viewer is a GBA program file, such as main.bin"},
      {dir / "long.bin", ErrorCode::TooLarge,
       dir / "long.bin is 49153 bytes long; a viewer may take at most 49152 bytes"},
      // A file that is there but cannot be read gives the system's reason
      // (a regular file whose every read fails, as an unreadable disk's do).
      {"/proc/self/mem", ErrorCode::Unreadable, "cannot read /proc/self/mem: Input/output error"},
  };
  for (const auto& c : cases) {
    const Result<std::vector<uint8_t>> viewer = LoadViewerRom(c.path);
    ASSERT_FALSE(viewer.ok()) << c.path;
    EXPECT_EQ(viewer.code(), c.code) << c.path;
    EXPECT_EQ(viewer.message(), c.message);
  }
}

}  // namespace
}  // namespace cartfolio
