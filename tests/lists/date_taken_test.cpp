// The date a picture was taken, for sorting by it: the Exif
// DateTimeOriginal of a camera's JPEG, else the file's modification time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "lists/date_taken.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

// The file's time set to a known local time, and that time as DateTaken
// writes it.
std::string SetFileTime(const std::string& path, int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_min = 34;
  local.tm_sec = 56;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
  char text[32];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d 12:34:56", year, month, day);
  return text;
}

class DateTakenTest : public ::testing::Test {
 protected:
  fixtures::TempDir dir;
  std::string Jpeg(const std::string& name) {
    const std::string path = dir / name;
    fixtures::WriteJpeg(path, 32, 16);
    return path;
  }
};

TEST_F(DateTakenTest, ACamerasDateComesFirstElseTheFilesTime) {
  const struct {
    const char* what;
    const char* written;  // nullptr: no Exif block
    bool exifKept;
  } cases[] = {
      {"a camera's date", "2019:07:14 09:05:01", true},
      {"no Exif block", nullptr, false},
      {"the zeros of a camera without a clock", "0000:00:00 00:00:00", false},
      {"blanks", "                   ", false},
      {"not a date", "2019-07-14 09:05:01", false},
      {"a thirteenth month", "2019:13:14 09:05:01", false},
  };
  for (const auto& c : cases) {
    const std::string path = Jpeg("photo.jpg");
    if (c.written != nullptr) fixtures::WriteBytes(path, fixtures::WithExifDateTaken(fixtures::ReadBytes(path), c.written));
    const std::string fileTime = SetFileTime(path, 2021, 3, 4);
    EXPECT_EQ(DateTaken(path), c.exifKept ? std::string(c.written) : fileTime) << c.what;
  }
}

TEST_F(DateTakenTest, FilesThatAreNotJpegsOrCutShortHaveTheirFilesTime) {
  const std::string png = dir / "drawing.png";
  fixtures::WritePng(png, 8, 8);
  EXPECT_EQ(DateTaken(png), SetFileTime(png, 2020, 1, 2));

  // An Exif block cut off half way: no date from it, no crash.
  const std::string cut = Jpeg("cut.jpg");
  std::vector<uint8_t> bytes = fixtures::WithExifDateTaken(fixtures::ReadBytes(cut), "2019:07:14 09:05:01");
  bytes.resize(40);
  fixtures::WriteBytes(cut, bytes);
  EXPECT_EQ(DateTaken(cut), SetFileTime(cut, 2020, 5, 6));

  EXPECT_EQ(DateTaken(dir / "missing.jpg"), std::nullopt);
  EXPECT_EQ(ExifDateTaken(dir.path()), std::nullopt);  // a folder is not read as a file
}

}  // namespace
}  // namespace cartfolio
