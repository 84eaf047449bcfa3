// Metafiles that hung libwmf or took it gigabytes: each is refused with its
// reason, the renderer is stopped within its budget, and the loader goes on
// with the next file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/picture_loader.h"
#include "convert/wmf/metafile_renderer.h"
#include "fixtures.h"
#include "tests/support/case_names.h"

namespace cartfolio {
namespace {

using namespace fixtures;

struct HostileCase {
  const char* name;
  HostileWmf kind;
  int value;
  unsigned unitsPerInch;
  const char* reason;  // words the refusal must hold
};

const HostileCase kHostile[] = {
    // The bitmap reader looped for ever on these header sizes: refused
    // before the renderer starts.
    {"bitmap_header_size_0", HostileWmf::BitmapHeaderSize, 0, 1000, "corrupt bitmap in the metafile"},
    {"bitmap_header_size_2", HostileWmf::BitmapHeaderSize, 2, 1000, "corrupt bitmap in the metafile"},
    {"bitmap_header_size_8", HostileWmf::BitmapHeaderSize, 8, 1000, "corrupt bitmap in the metafile"},
    {"bitmap_header_size_32", HostileWmf::BitmapHeaderSize, 32, 1000, "corrupt bitmap in the metafile"},
    // A pen wider than the picture many times over: gigabytes of brush,
    // refused at the memory budget rather than drawn in part.
    {"pen_30000_units_wide", HostileWmf::PenWidth, 30000, 100, "more than 1024 MiB of memory"},
};

class HostileMetafile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileMetafile, IsRefusedWithItsReason) {
  const HostileCase& c = GetParam();
  const LoadResult r = Load(MakeHostileWmf(c.kind, c.value, c.unitsPerInch));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Wmf);
  EXPECT_FALSE(r.picture.IsValid());
  EXPECT_NE(r.message().find(c.reason), std::string::npos) << r.message();
  // The next metafile renders as ever.
  EXPECT_TRUE(Load(MakeWmf()).ok());
}

INSTANTIATE_TEST_SUITE_P(Wmf, HostileMetafile, ::testing::ValuesIn(kHostile), CaseName());

TEST(HostileMetafile, SoundBitmapRecordStillRenders) {
  const LoadResult r = Load(MakeHostileWmf(HostileWmf::BitmapHeaderSize, 40));
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.picture.Width(), 96);
}

// A font 32767 units high at 10 units an inch renders for tens of seconds:
// with one second of processor time the renderer is killed and the file
// refused. (The loader's own budget is five seconds; one keeps the test short.)
TEST(MetafileBudget, RendererPastItsProcessorTimeIsKilled) {
  const Bytes font = MakeHostileWmf(HostileWmf::FontHeight, -32767, 10);
  const Result<Picture> r = wmf::RenderInHelper(font.data(), font.size(), wmf::RenderBudget{1, 1024});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), ErrorCode::Undecodable);
  EXPECT_EQ(r.message(), "the metafile needs more than 1 s of processor time to render (refused)");
}

}  // namespace
}  // namespace cartfolio
