#include "lists/picture_list.h"

#include <gtest/gtest.h>

#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using testing::JpegOptions;
using testing::TempDir;

TEST(PictureListStatus, OnlyJpegsTheViewerShowsAsTheyAreAreStoredUnchanged) {
  TempDir dir;
  JpegOptions progressive;
  progressive.progressive = true;
  JpegOptions arithmetic;
  arithmetic.arithmetic = true;
  JpegOptions grey;
  grey.components = 1;
  grey.lumaH = grey.lumaV = 1;
  JpegOptions full;  // 4:4:4
  full.lumaH = full.lumaV = 1;
  JpegOptions wideLuma;
  wideLuma.lumaH = 2;
  wideLuma.lumaV = 1;
  JpegOptions cmyk;
  cmyk.components = 4;
  cmyk.lumaH = cmyk.lumaV = 1;
  JpegOptions chroma2x1;
  chroma2x1.chromaH = 2;
  JpegOptions luma4x1;
  luma4x1.lumaH = 4;
  luma4x1.lumaV = 1;
  const struct {
    const char* name;
    int w, h;
    std::optional<JpegOptions> jpeg;  // nullopt: PNG
    const char* format;
    const char* status;
  } cases[] = {
      {"screen.jpg", 240, 160, JpegOptions{}, "jpg", "OK!"},
      {"narrow.jpg", 224, 160, JpegOptions{}, "jpg", "OK!"},
      {"small.jpg", 64, 48, JpegOptions{}, "jpg", "OK!"},
      {"grey.jpg", 240, 160, grey, "jpg", "OK!"},
      {"full.jpg", 240, 160, full, "jpg", "OK!"},
      {"wide-luma.jpg", 240, 160, wideLuma, "jpg", "OK!"},
      {"odd-height.jpg", 240, 150, JpegOptions{}, "jpg", "进行转换"},
      {"too-wide.jpg", 241, 160, JpegOptions{}, "jpg", "进行转换"},
      {"tall.jpg", 160, 240, JpegOptions{}, "jpg", "进行转换"},
      {"progressive.jpg", 240, 160, progressive, "jpg", "进行转换"},
      {"arithmetic.jpg", 240, 160, arithmetic, "jpg", "进行转换"},
      {"cmyk.jpg", 240, 160, cmyk, "jpg", "进行转换"},
      {"chroma-2x1.jpg", 240, 160, chroma2x1, "jpg", "进行转换"},
      {"luma-4x1.jpg", 240, 160, luma4x1, "jpg", "进行转换"},
      {"screen.png", 240, 160, std::nullopt, "png", "进行转换"},
  };
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    if (c.jpeg) {
      testing::WriteJpeg(path, c.w, c.h, *c.jpeg);
    } else {
      testing::WritePng(path, c.w, c.h);
    }
    PictureList list;
    const AddResult added = list.AddPicture(path, DefaultSettings{});
    ASSERT_TRUE(added.added) << c.name << ": " << added.error;
    EXPECT_EQ(list.Text(0, kColumnFormat), c.format) << c.name;
    EXPECT_EQ(list.Text(0, kColumnStatus), c.status) << c.name;
  }
}

TEST(PictureListAdd, FillsTheColumnsAndTheSettingsFromTheDefaults) {
  TempDir dir;
  testing::WritePng(dir / "portrait.png", 100, 300);
  DefaultSettings defaults;
  defaults.quality = 70;
  defaults.gamma = 4;
  defaults.sharpen = 1;
  defaults.resizeMode = 1;
  PictureList list;
  ASSERT_TRUE(list.AddPicture(dir / "portrait.png", defaults).added);

  EXPECT_EQ(list.Text(0, kColumnPath), dir / "portrait.png");
  EXPECT_EQ(list.Text(0, kColumnFileSize), std::to_string(testing::ReadBytes(dir / "portrait.png").size()));
  EXPECT_EQ(list.Text(0, kColumnSourceSize), "100x300");
  EXPECT_EQ(list.Text(0, kColumnTarget), "240x80");  // turned: 300x100 fitted
  EXPECT_EQ(list.Text(0, kColumnRomSize), "-");
  const PictureSettings s = list.Settings(0);
  EXPECT_EQ(s.quality, 70u);
  EXPECT_EQ(s.gamma, 4u);
  EXPECT_EQ(s.sharpen, 1);
  EXPECT_EQ(s.rotate, 1);
  EXPECT_EQ(s.cropRect, kCropOff);
  EXPECT_EQ(list.SelectionMark(), 0);
}

TEST(PictureListAdd, TargetColumnFollowsTheDefaultMode) {
  const struct {
    int mode, rotate, w, h;
    const char* target;
  } cases[] = {
      {2, 1, 640, 480, "240x160"}, {0, 1, 50, 50, "240x160"},   {1, 1, 320, 240, "224x160"},
      {1, 1, 640, 200, "240x80"},  {1, 1, 480, 640, "224x160"}, {1, 0, 480, 640, "128x160"},
      {4, 1, 640, 480, "384x288"}, {5, 1, 10, 10, "432x288"},   {7, 1, 300, 200, "300x200"},
  };
  for (const auto& c : cases) {
    DefaultSettings d;
    d.resizeMode = c.mode;
    d.rotate = c.rotate;
    EXPECT_EQ(NewTargetSizeText(d, c.w, c.h), c.target) << c.mode << " " << c.w << "x" << c.h;
  }
}

TEST(PictureListAdd, RotateOnlyPortraitPicturesAndOnlyWhenTheDefaultSaysSo) {
  const struct {
    int defaultRotate, w, h, rotate;
  } cases[] = {{1, 100, 200, 1}, {0, 100, 200, 0}, {1, 200, 100, 0}, {1, 150, 150, 0}};
  for (const auto& c : cases) {
    DefaultSettings d;
    d.rotate = c.defaultRotate;
    EXPECT_EQ(SettingsForNewPicture(d, static_cast<uint32_t>(c.w), static_cast<uint32_t>(c.h)).rotate, c.rotate);
  }
}

TEST(PictureListAdd, FilesThatDoNotLoadAddNothing) {
  TempDir dir;
  testing::WriteBytes(dir / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08});
  testing::WriteBytes(dir / "empty.png", {});
  PictureList list;
  for (const std::string name : {"absent.png", "broken.jpg", "empty.png", ""}) {
    const AddResult r = list.AddPicture(dir / name, DefaultSettings{});
    EXPECT_FALSE(r.added) << name;
    EXPECT_NE(r.error, "") << name;
  }
  EXPECT_EQ(list.RowCount(), 0u);
  EXPECT_EQ(list.Tables().size(), 0u);
}

// A list of pictures told apart by their quality setting.
class ListOfFive : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WritePng(picture, 32, 16);
    for (uint32_t q = 10; q <= 50; q += 10) Add(q);
  }
  void Add(uint32_t quality) {
    DefaultSettings d;
    d.quality = quality;
    ASSERT_TRUE(list.AddPicture(picture, d).added);
  }
  std::vector<uint32_t> Qualities() const {
    std::vector<uint32_t> q;
    for (size_t r = 0; r < list.RowCount(); ++r) q.push_back(list.Settings(r).quality);
    return q;
  }
  TempDir dir;
  std::string picture = dir / "p.png";
  PictureList list;
};

TEST_F(ListOfFive, InsertsAfterTheMarkWhenItIsNotOnTheLastRow) {
  list.SetSelectionMark(1);
  list.UpdateAddButton();
  EXPECT_EQ(list.InsertMode(), 1);
  EXPECT_STREQ(list.AddButtonText(), "插入图片...");
  DefaultSettings a, b;
  a.quality = 91;
  b.quality = 92;
  list.AddPictures({picture}, a);  // a batch ends appending again...
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{10, 20, 91, 30, 40, 50}));
  EXPECT_EQ(list.SelectionMark(), 5);
  EXPECT_EQ(list.InsertMode(), 0);
  EXPECT_STREQ(list.AddButtonText(), "添加图片...");

  list.SetSelectionMark(0);
  list.UpdateAddButton();
  ASSERT_TRUE(list.AddPicture(picture, b).added);  // ...while single adds keep inserting
  ASSERT_TRUE(list.AddPicture(picture, a).added);
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{10, 92, 91, 20, 91, 30, 40, 50}));
  EXPECT_TRUE(list.Tables().Consistent());
}

TEST_F(ListOfFive, BatchLandsAfterTheMarkInOrder) {
  testing::WritePng(dir / "q.png", 16, 16);
  list.SetSelectionMark(0);
  list.UpdateAddButton();
  std::vector<std::string> shown;
  const BatchResult r =
      list.AddPictures({dir / "q.png", dir / "missing.png", picture}, DefaultSettings{},
                       [&](const std::string& status) { shown.push_back(status); });
  EXPECT_EQ(r.added, 2u);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0].first, dir / "missing.png");
  EXPECT_EQ(r.statusText, "准备中.  7 幅图片需要转换");
  EXPECT_TRUE(r.wakeQueue);
  EXPECT_EQ(shown[0], "正在转换图片: " + dir / "q.png" + " 请稍候 ....");
  EXPECT_EQ(list.Text(1, kColumnPath), dir / "q.png");
  EXPECT_EQ(list.Text(2, kColumnPath), picture);
  EXPECT_EQ(list.Settings(3).quality, 20u);
  EXPECT_EQ(list.SelectionMark(), 6);
  EXPECT_EQ(list.InsertMode(), 0);
}

TEST_F(ListOfFive, UpdateAddButtonAppendsOnlyWhenTheMarkIsOnTheLastRow) {
  const struct {
    int mark, insertMode;
  } cases[] = {{4, 0}, {0, 1}, {2, 1}, {-1, 1}};
  for (const auto& c : cases) {
    list.SetSelectionMark(c.mark);
    list.UpdateAddButton();
    EXPECT_EQ(list.InsertMode(), c.insertMode) << c.mark;
  }
  PictureList empty;
  empty.UpdateAddButton();
  EXPECT_EQ(empty.InsertMode(), 0);
}

TEST_F(ListOfFive, DeleteRemovesTheRowAndItsSettingsTogether) {
  list.SetSelectionMark(0);
  list.UpdateAddButton();
  CommandResult r = list.DeletePicture();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.statusText, "准备中.  4 幅图片需要转换");
  EXPECT_TRUE(r.wakeQueue);
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{20, 30, 40, 50}));
  EXPECT_EQ(list.InsertMode(), 1);  // the mark is not on the last row: unchanged

  list.SetSelectionMark(2);
  list.DeletePicture();
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{20, 30, 50}));
  EXPECT_EQ(list.SelectionMark(), 2);
  EXPECT_EQ(list.InsertMode(), 0);  // now on the last row
  EXPECT_TRUE(list.Tables().Consistent());

  list.SetSelectionMark(-1);
  r = list.DeletePicture();
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.statusText, "准备中.  3 幅图片需要转换");
  EXPECT_TRUE(r.wakeQueue);
}

TEST_F(ListOfFive, DeletingEveryRowEndsAppending) {
  list.SetSelectionMark(0);
  list.UpdateAddButton();
  while (list.RowCount() > 0) list.DeletePicture();
  EXPECT_EQ(list.InsertMode(), 0);
  EXPECT_EQ(list.SelectionMark(), -1);
}

TEST_F(ListOfFive, MovesCarryEveryColumnAndSettingWithThePicture) {
  list.SetText(3, kColumnRomSize, "1234");
  list.SetSelectionMark(3);
  const auto before = list.Settings(3);
  ASSERT_TRUE(list.MoveUp());
  EXPECT_EQ(list.SelectionMark(), 2);
  EXPECT_EQ(list.Settings(2), before);
  EXPECT_EQ(list.Text(2, kColumnRomSize), "1234");
  EXPECT_EQ(list.Text(3, kColumnRomSize), "-");
  ASSERT_TRUE(list.MoveDown());
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{10, 20, 30, 40, 50}));

  list.SetSelectionMark(0);
  EXPECT_FALSE(list.MoveUp());
  list.SetSelectionMark(4);
  EXPECT_FALSE(list.MoveDown());
  list.SetSelectionMark(-1);
  EXPECT_FALSE(list.MoveDown());
  EXPECT_EQ(Qualities(), (std::vector<uint32_t>{10, 20, 30, 40, 50}));
}

TEST_F(ListOfFive, ClearEmptiesRowsAndTablesWithoutWakingTheQueue) {
  list.SetSelectionMark(1);
  list.UpdateAddButton();
  const CommandResult r = list.ClearList();
  EXPECT_EQ(r.statusText, "删除全部项目");
  EXPECT_FALSE(r.wakeQueue);
  EXPECT_EQ(list.RowCount(), 0u);
  EXPECT_EQ(list.Tables().size(), 0u);
  EXPECT_EQ(list.InsertMode(), 0);
}

TEST(PictureListLimit, AddingStopsAt999Rows) {
  TempDir dir;
  testing::WritePng(dir / "p.png", 16, 16);
  PictureList list;
  const BatchResult r = list.AddPictures(std::vector<std::string>(1001, dir / "p.png"), DefaultSettings{});
  EXPECT_EQ(r.added, 999u);
  EXPECT_EQ(list.RowCount(), 999u);
  EXPECT_EQ(list.Tables().size(), 999u);
  EXPECT_FALSE(list.AddPicture(dir / "p.png", DefaultSettings{}).added);

  // Dropping ten files on 995 rows looks at the first four only; a file that
  // fails among them is not replaced by a later one.
  list.SetSelectionMark(0);
  for (int k = 0; k < 4; ++k) list.DeletePicture();
  std::vector<std::string> dropped = {dir / "p.png", dir / "absent.png", dir / "p.png", dir / "p.png"};
  dropped.resize(10, dir / "p.png");
  const BatchResult d = list.DropPictures(dropped, DefaultSettings{});
  EXPECT_EQ(d.added, 3u);
  EXPECT_EQ(list.RowCount(), 998u);
}

}  // namespace
}  // namespace cartfolio
