// One decode when a picture joins the list: the probe it gives is the
// probe, and the ROM size measured from it is the one the queue (and
// `sizes`) measures from the file, whichever way the decode goes; so too
// for every row of an opened list, measured with its own settings.
#include <gtest/gtest.h>

#include <string>

#include "convert/jpeg_encoder.h"
#include "lists/list_file.h"
#include "lists/picture_probe.h"
#include "lists/size_figures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using fixtures::TempDir;

struct Case {
  std::string name;
  std::function<void(const std::string& path)> write;
  DefaultSettings defaults;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

DefaultSettings Defaults(const std::function<void(DefaultSettings&)>& change) {
  DefaultSettings d;
  change(d);
  return d;
}

std::vector<Case> Cases() {
  const auto jpeg = [](int w, int h, fixtures::JpegOptions options = {}) {
    return [=](const std::string& path) { fixtures::WriteJpeg(path, w, h, options); };
  };
  return {
      // Shrunk as it decodes.
      {"photo", jpeg(1200, 900), {}},
      {"photo_filled_large", jpeg(1200, 900), Defaults([](DefaultSettings& d) { d.resizeMode = ResizeMode::LargeFill; })},
      {"grey", jpeg(800, 600, {.components = 1}), {}},
      {"png", [](const std::string& path) { fixtures::WritePng(path, 700, 500); }, {}},
      // Loaded whole: a portrait turned by the defaults, an Exif-turned
      // photo, an enlargement, nearest sampling, a progressive JPEG.
      {"portrait_turned", jpeg(600, 900), {}},
      {"exif_turned",
       [](const std::string& path) {
         fixtures::WriteJpeg(path, 900, 600);
         fixtures::WriteBytes(path, fixtures::WithExifOrientation(fixtures::ReadBytes(path), 6));
       },
       {}},
      {"enlarged", jpeg(100, 80), {}},
      {"nearest", jpeg(1200, 900), Defaults([](DefaultSettings& d) { d.samplingMode = SamplingMode::Nearest; })},
      {"progressive", jpeg(1000, 700, {.progressive = true}), {}},
      // Goes into the ROM as it is: only its thumbnail is made.
      {"stored_unchanged", jpeg(240, 160), {}},
  };
}

class ProbeAndMeasureCase : public ::testing::TestWithParam<Case> {};

TEST_P(ProbeAndMeasureCase, GivesTheProbeAndTheSizeTheQueueMeasures) {
  const Case& c = GetParam();
  TempDir dir;
  const std::string path = dir / ("picture." + std::string(c.name == "png" ? "png" : "jpg"));
  c.write(path);

  const Result<AddedPicture> added = ProbeAndMeasure(
      path, [&](const PictureProbe& probe) { return std::optional(NewEntry(path, probe, c.defaults).settings); }, 30,
      20);
  ASSERT_TRUE(added.ok()) << added.message();
  const Result<PictureProbe> headers = ProbePicture(path, ProbeDepth::HeaderOnly);
  ASSERT_TRUE(headers.ok()) << headers.message();
  EXPECT_EQ(added->probe.width, headers->width);
  EXPECT_EQ(added->probe.height, headers->height);
  EXPECT_EQ(added->probe.format, headers->format);
  EXPECT_EQ(added->probe.fileSize, headers->fileSize);
  EXPECT_EQ(added->probe.storeUnchanged, headers->storeUnchanged);
  EXPECT_EQ(added->probe.storeUnchanged, c.name == "stored_unchanged");
  EXPECT_FALSE(added->thumbnail.empty());

  PictureEntry entry = NewEntry(path, added->probe, c.defaults);
  ASSERT_TRUE(TakeMeasurement(entry, *added));
  EXPECT_EQ(entry.sizeState, SizeState::Measured);
  const Result<int64_t> fromFile = MeasurePicture(entry);
  ASSERT_TRUE(fromFile.ok()) << fromFile.message();
  EXPECT_EQ(entry.romSize, *fromFile);

  // Measured again later with other settings, a thumbnail made on the way.
  entry.settings.quality = 41;
  entry.settings.cropRect = CropRect{20, 10, 200, 150};
  const MeasuredPicture again = MeasurePictureWithThumbnail(entry, 30, 20);
  ASSERT_TRUE(again.romSize.ok()) << again.romSize.message();
  EXPECT_EQ(*again.romSize, *MeasurePicture(entry));
  EXPECT_EQ(again.thumbnail.rgb, added->thumbnail.rgb);

  // Settings that differ from the measured ones take nothing.
  EXPECT_FALSE(TakeMeasurement(entry, *added));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ProbeAndMeasureCase, ::testing::ValuesIn(Cases()), CaseName);

TEST(ProbeAndMeasure, RefusesWhatProbingRefuses) {
  TempDir dir;
  fixtures::WriteJpeg(dir / "whole.jpg", 640, 480);
  std::vector<uint8_t> bytes = fixtures::ReadBytes(dir / "whole.jpg");
  bytes.resize(bytes.size() / 2);
  fixtures::WriteBytes(dir / "cut.jpg", bytes);
  fixtures::WriteBytes(dir / "notes.txt", {'h', 'i', '\n'});
  const auto settings = [](const PictureProbe&) { return std::optional(PictureSettings{}); };
  for (const char* name : {"cut.jpg", "notes.txt", "missing.jpg"}) {
    const Result<AddedPicture> added = ProbeAndMeasure(dir / name, settings, 30, 20);
    ASSERT_FALSE(added.ok()) << name;
    const Result<PictureProbe> probe = ProbePicture(dir / name);
    ASSERT_FALSE(probe.ok()) << name;
    EXPECT_EQ(added.code(), probe.code()) << name;
  }
  // No settings, no measuring: the probe and the thumbnail alone.
  const Result<AddedPicture> unmeasured = ProbeAndMeasure(dir / "whole.jpg", {}, 30, 20);
  ASSERT_TRUE(unmeasured.ok());
  EXPECT_FALSE(unmeasured->measuredWith.has_value());
  EXPECT_FALSE(unmeasured->thumbnail.empty());
}

TEST(ProbeListFile, MeasuresEachRowWithItsOwnSettings) {
  TempDir dir;
  std::string text = "4\n0\n0\n0\n85\n0\n2\nALBUM\n1\n0\n";
  for (int k = 0; k < 4; ++k) {
    std::string name = "p";  // built in steps: GCC 12 warns wrongly about "p" + ... + ".jpg"
    name += std::to_string(k);
    const std::string path = dir / (name + ".jpg");
    fixtures::WriteJpeg(path, 900 + 50 * k, 600);
    text += path;
    text += "|0|0|0|";
    text += std::to_string(30 + 20 * k);
    // The last line is short: what it leaves out comes from the defaults.
    if (k < 3) {
      text += "|0|";
      text += std::to_string(k);
      text += "|0|-1|0|0|0||0";
    }
    text += "\n";
  }
  const Result<ListFileContents> contents = ParsePictureListText(text);
  ASSERT_TRUE(contents.ok()) << contents.message();
  const Result<LoadedList> loaded = ProbeListFile(*contents, {}, ProbeDepth::Decode, {true, 30, 20});
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  ASSERT_EQ(loaded->entries.size(), 4u);
  ASSERT_EQ(loaded->thumbnails.size(), 4u);
  EXPECT_EQ(loaded->shortRows.size(), 1u);
  for (size_t i = 0; i < 4; ++i) {
    const PictureEntry& row = loaded->entries[i];
    EXPECT_EQ(row.sizeState, SizeState::Measured) << i;
    EXPECT_EQ(row.romSize, *MeasurePicture(row)) << i;
    EXPECT_FALSE(loaded->thumbnails[i].empty()) << i;
  }
  EXPECT_EQ(loaded->entries[1].settings.quality, 50u);
  // Without measuring, the rows wait for the queue, as before.
  const Result<LoadedList> plain = ProbeListFile(*contents);
  ASSERT_TRUE(plain.ok());
  for (const PictureEntry& row : plain->entries) EXPECT_EQ(row.sizeState, SizeState::NotMeasured);
}

}  // namespace
}  // namespace cartfolio
