/*
 * Exercises atomic replacement of a file against a real temporary folder, by listing the folder,
 * reading the bytes back and checking the mode bits. The first test walks a writer through Open
 * and Write, lets it go out of scope uncommitted, then does the whole replacement in one call. The
 * others check the mode given to a new file and the refusal of a folder as target.
 */
#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::FileNames;
using fixtures::ReadBytes;
using fixtures::TempDir;

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', '!'};

TEST(AtomicFileWriter, TargetChangesOnlyOnCommit) {
  TempDir dir;
  const std::string target = dir / "album.gba";
  fixtures::WriteBytes(target, kOld);
  // 0640 is not what a new file gets under the common umask 022 (0644), so finding it after the
  // replacement shows the mode was carried over.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  {
    AtomicFileWriter writer;
    const Status opened = writer.Open(target);
    ASSERT_TRUE(opened.ok()) << opened.message();
    const Status written = writer.Write(kNew);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(FileNames(dir.path()).size(), 2u);  // the target and the temporary file
    EXPECT_EQ(ReadBytes(target), kOld);
    // Abandoned without Commit, as on every failure path.
  }
  // The writer's scope has ended, and its temporary file must have gone with it.
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"album.gba"});
  EXPECT_EQ(ReadBytes(target), kOld);

  const Status replaced = ReplaceFileAtomically(target, kNew);
  ASSERT_TRUE(replaced.ok()) << replaced.message();
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"album.gba"});
  EXPECT_EQ(ReadBytes(target), kNew);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions stay
}

// A new file gets the permissions any new file would: 0666 less the umask.
TEST(AtomicFileWriter, NewFileFollowsTheUmask) {
  const struct {
    mode_t umask, mode;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
  TempDir dir;
  for (const auto& c : cases) {
    // The umask is printed in decimal, so 022 gives "new18"; the four names differ, and each case
    // creates its file afresh.
    const std::string target = dir / ("new" + std::to_string(c.umask));
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early.
    const mode_t previous = ::umask(c.umask);
    const Status written = ReplaceFileAtomically(target, kNew);
    ::umask(previous);
    ASSERT_TRUE(written.ok()) << written.message();
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "umask " << std::oct << c.umask;
  }
}

TEST(AtomicFileWriter, RefusesAFolderAsTarget) {
  TempDir dir;
  const Status refused = ReplaceFileAtomically(dir.path(), kNew);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), dir.path() + " is a folder");
  EXPECT_TRUE(FileNames(dir.path()).empty());
}

}  // namespace
}  // namespace cartfolio
