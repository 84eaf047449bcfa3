/*
 * Checks the sizes shown for a picture list, from the arithmetic and the status texts up to a
 * finished ROM. The Queue fixture probes three files into a PictureList, and Step then measures
 * one marked row at a time until none is left. Row sizes are compared with JPEGs made separately,
 * and the summary total with the length of an album built from the same rows.
 */
#include "lists/size_figures.h"

#include <gtest/gtest.h>

#include "convert/jpeg_encoder.h"
#include "front/status_texts.h"
#include "rom/rom_layout.h"
#include "lists/album_source.h"
#include "lists/picture_probe.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;

TEST(SizeFigures, SummaryTextsOfTheQueue) {
  // 12000 + 1500 - 611 = 12889: the ROM leaves out 611 bytes of the thumbnail. The total in the
  // text adds 57344 fixed bytes, so 57344 + 12889 = 70233, and 70233 * 8 / 1048576 rounds to 0.54
  // Mbit.
  EXPECT_EQ(PictureRomSize(12000, 1500), 12889);
  const int64_t one[] = {12889};
  EXPECT_EQ(SummaryText(SourceWords(), Summarize(one)),
            "准备中.  1 幅图片需要转换  图片平均大小: 12889 字节    ROM总容量: 70233 字节 (0.54 Mbit)");
  // The average is whole-number division.
  const int64_t three[] = {3, 3, 4};
  // 10 / 3 gives 3, but the total comes from the sum and not from the average: 57344 + 10 = 57354.
  EXPECT_EQ(SummaryText(SourceWords(), Summarize(three)),
            "准备中.  3 幅图片需要转换  图片平均大小: 3 字节    ROM总容量: 57354 字节 (0.44 Mbit)");
  EXPECT_EQ(ReadyText(SourceWords(), 5), "准备中.  5 幅图片需要转换");
  BuildProgress progress{.row = 1, .rows = 3, .percent = 33, .path = "/p/a.jpg", .writing = false};
  EXPECT_EQ(BuildProgressText(SourceWords(), progress), "创建 GBA Rom中 [33%].  正在转换: /p/a.jpg");
  progress.writing = true;
  EXPECT_EQ(BuildProgressText(SourceWords(), progress), "写入 Rom...");
}

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::WriteJpeg(dir / "ok.jpg", 240, 160);
    fixtures::WritePng(dir / "photo.png", 300, 200);
    fixtures::WritePng(dir / "doomed.png", 50, 80);
    // This order fixes the row numbers the tests use: 0 is stored unchanged, 1 is converted, 2 is
    // the one that may be deleted.
    for (const char* name : {"ok.jpg", "photo.png", "doomed.png"}) {
      const Result<PictureProbe> probe = ProbePicture(dir / name);
      ASSERT_TRUE(probe.ok()) << name << ": " << probe.message();
      list.Append(NewEntry(dir / name, *probe, DefaultSettings{}));
    }
    ASSERT_TRUE(list.at(0).storeUnchanged);
  }

  // ASSERT macros need a void function, so a failure is recorded with EXPECT and 0 is returned
  // instead of reading a missing value.
  size_t ThumbnailBytes(size_t row) {
    const Result<std::vector<uint8_t>> t = MakeThumbnailJpeg(list.at(row).path, list.at(row).settings);
    EXPECT_TRUE(t.ok()) << t.message();
    return t.ok() ? t->size() : 0;
  }

  // One turn of the queue as the window runs it: the first marked row,
  // measured on a copy, the result applied by its id.
  std::optional<size_t> Step() {
    const std::optional<size_t> index = list.NextToMeasure();
    if (!index) return std::nullopt;
    const PictureEntry row = list.at(*index);
    EXPECT_TRUE(list.ApplyMeasurement(row.id, row.settings, MeasurePicture(row)));
    return index;
  }

  TempDir dir;
  PictureList list;
};

TEST_F(Queue, SizesOneMarkedRowPerStepThenGivesTheSummary) {
  // Deleted only after SetUp has probed it, so its row is in the list while its file is gone.
  std::remove((dir / "doomed.png").c_str());
  EXPECT_EQ(Step(), 0u);
  // An unchanged file counts with its own length, whatever its settings.
  const int64_t first = static_cast<int64_t>(list.at(0).fileSize + ThumbnailBytes(0)) - 611;
  EXPECT_EQ(list.at(0).romSize, first);
  EXPECT_EQ(list.at(1).sizeState, SizeState::NotMeasured);

  EXPECT_EQ(Step(), 1u);
  const Result<std::vector<uint8_t>> picture = MakePictureJpeg(dir / "photo.png", list.at(1).settings);
  ASSERT_TRUE(picture.ok()) << picture.message();
  const int64_t second = static_cast<int64_t>(picture->size() + ThumbnailBytes(1)) - 611;
  EXPECT_EQ(list.at(1).romSize, second);

  // A file that no longer loads is marked and passed over, counting 0.
  EXPECT_EQ(MeasurePicture(list.at(2)).ok(), false);
  EXPECT_EQ(Step(), 2u);
  EXPECT_EQ(list.at(2).sizeState, SizeState::Unreadable);

  EXPECT_EQ(Step(), std::nullopt);
  const SizeSummary summary = Summarize(list.entries());
  // The unreadable row still counts as a picture, though it adds nothing to the sum.
  EXPECT_EQ(summary.pictures, 3u);
  EXPECT_EQ(summary.sum, first + second);
}

TEST_F(Queue, SummaryTotalIsTheLengthOfTheBuiltRom) {
  // Step returns an optional, so row 0 counts as true and only nullopt ends the loop. The loop
  // relies on each step clearing the mark of the row it measured.
  while (Step()) {
  }
  fixtures::WriteStandInViewer(dir / "main.bin");
  AlbumBuildRequest request;
  request.entries = AlbumEntriesOf(list.entries());
  request.viewerPath = dir / "main.bin";
  request.outputPath = dir / "album";
  const Result<BuiltAlbum> result = BuildAlbum(request);
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(fixtures::ReadBytes(dir / "album.gba").size(), static_cast<size_t>(Summarize(list.entries()).romBytes));
}

}  // namespace
}  // namespace cartfolio
