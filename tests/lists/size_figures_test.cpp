#include "lists/size_figures.h"

#include <gtest/gtest.h>

#include "convert/jpeg_encoder.h"
#include "lists/album_source.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using testing::TempDir;

TEST(SizeFigures, OneUnchangedPictureGivesTheDocumentedSummary) {
  EXPECT_EQ(PictureRomSize(12000, 1500), 12889);
  EXPECT_EQ(SummaryText(1, 12889),
            "准备中.  1 幅图片需要转换  图片平均大小: 12889 字节    ROM总容量: 70233 字节 (0.54 Mbit)");
}

TEST(SizeFigures, AverageIsWholeNumberDivision) {
  EXPECT_EQ(SummaryText(3, 10),
            "准备中.  3 幅图片需要转换  图片平均大小: 3 字节    ROM总容量: 57354 字节 (0.44 Mbit)");
}

TEST(SizeFigures, ReadyTextCountsTheRows) { EXPECT_EQ(ReadyText(5), "准备中.  5 幅图片需要转换"); }

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteJpeg(dir / "ok.jpg", 240, 160);
    testing::WritePng(dir / "photo.png", 300, 200);
    testing::WritePng(dir / "doomed.png", 50, 80);
    for (const char* name : {"ok.jpg", "photo.png", "doomed.png"}) {
      ASSERT_TRUE(list.AddPicture(dir / name, DefaultSettings{}).added) << name;
    }
    ASSERT_EQ(list.Text(0, kColumnStatus), "OK!");
  }

  size_t ThumbnailBytes(size_t row) {
    const Result<std::vector<uint8_t>> t = MakeThumbnailJpeg(list.Text(row, kColumnPath), list.Settings(row));
    EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.message());
    return t.ok() ? t->size() : 0;
  }

  TempDir dir;
  PictureList list;
};

TEST_F(Queue, SizesOneMarkedRowPerStepThenGivesTheSummary) {
  std::remove((dir / "doomed.png").c_str());
  // An unchanged file's bytes come from the size column, whatever its settings.
  list.SetText(0, kColumnFileSize, "12000");

  QueueStep step = ConversionStep(list);
  ASSERT_TRUE(step.sizedRow);
  EXPECT_EQ(step.row, 0u);
  const int64_t first = 12000 + static_cast<int64_t>(ThumbnailBytes(0)) - 611;
  EXPECT_EQ(list.Text(0, kColumnRomSize), std::to_string(first));
  EXPECT_EQ(list.Text(1, kColumnRomSize), "-");

  step = ConversionStep(list);
  ASSERT_TRUE(step.sizedRow);
  const Result<std::vector<uint8_t>> picture = MakePictureJpeg(dir / "photo.png", list.Settings(1));
  ASSERT_TRUE(picture.ok());
  const int64_t second = static_cast<int64_t>(picture->size() + ThumbnailBytes(1)) - 611;
  EXPECT_EQ(list.Text(1, kColumnRomSize), std::to_string(second));

  // A file that no longer loads is marked and passed over, counting 0.
  step = ConversionStep(list);
  ASSERT_TRUE(step.sizedRow);
  EXPECT_EQ(step.row, 2u);
  EXPECT_NE(step.error, "");
  EXPECT_EQ(list.Text(2, kColumnRomSize), "无法读取");

  step = ConversionStep(list);
  EXPECT_FALSE(step.sizedRow);
  EXPECT_EQ(step.statusText, SummaryText(3, first + second));
}

TEST_F(Queue, SummaryTotalIsTheLengthOfTheBuiltRom) {
  while (ConversionStep(list).sizedRow) {
  }
  int64_t sum = 0;
  for (size_t r = 0; r < list.RowCount(); ++r) sum += std::stoll(list.Text(r, kColumnRomSize));

  testing::WriteStandInViewer(dir / "main.bin");
  AlbumBuildRequest request = AlbumRequestFor(list, RomOptions{});
  request.viewerPath = dir / "main.bin";
  request.outputPath = dir / "album";
  const AlbumBuildResult result = BuildAlbum(request);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(testing::ReadBytes(dir / "album.gba").size(), static_cast<size_t>(57344 + sum));
}

}  // namespace
}  // namespace cartfolio
