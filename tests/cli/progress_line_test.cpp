// The build's progress bar keeps to the terminal's width, so that "\r"
// redraws it in place instead of starting a new line per picture.
#include <gtest/gtest.h>

#include <string>

#include "cli/progress_line.h"
#include "tests/support/case_names.h"

namespace cartfolio {
namespace {

// One terminal width and one state of the build, with the text the drawn line must still hold at
// that width.
struct LineCase {
  const char* name;
  size_t columns;
  const char* path;
  int percent;
  bool writing;
  // An empty string is found in every line, so such a row rests on the width check alone.
  const char* shows;  // a part the line must hold
};

// The widths go down so that each row shows what is given up: first the front of the name, then
// the bar, and last the percent.
const LineCase kLines[] = {
    {"wide_terminal_shows_the_whole_name", 120, "/photos/beach.jpg", 40, false, "]  40% beach.jpg"},
    {"sixty_columns_long_name_cut_from_the_front", 60,
     "/photos/a_very_long_file_name_of_a_holiday_picture_taken_at_the_sea_2024.jpg", 7, false, "% ...icture_taken_at_the_sea_2024.jpg"},
    {"sixty_columns_wide_characters", 60, "/照片/夏天的海边夏天的海边夏天的海边夏天的海边夏天的海边.jpg", 50, false, "海边.jpg"},
    {"eighty_columns_writing", 80, "", 100, true, "#] 100% writing ROM"},
    {"twenty_columns_keeps_the_percent", 20, "/p/holiday_picture.jpg", 99, false, "99%"},
    {"eight_columns_drops_the_bar", 8, "/p/holiday_picture.jpg", 5, false, "5%"},
    {"one_column_prints_nothing_that_wraps", 1, "/p/x.jpg", 5, false, ""},
};

class ProgressLineWidth : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineWidth, FitsAndShows) {
  const LineCase& c = GetParam();
  BuildProgress progress;
  progress.percent = c.percent;
  progress.path = c.path;
  progress.writing = c.writing;
  const std::string line = cli::ProgressLine(progress, c.columns, "writing ROM");
  // Strictly less, so the last column stays free. At one column the line must therefore have width
  // 0.
  EXPECT_LT(cli::DisplayWidth(line), c.columns) << line;
  EXPECT_NE(line.find(c.shows), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressLineWidth, ::testing::ValuesIn(kLines), fixtures::CaseName());

// Columns are counted, not bytes: 夏天 is 6 bytes in UTF-8 but takes 4 columns.
TEST(DisplayWidth, CountsWideCharactersTwice) {
  EXPECT_EQ(cli::DisplayWidth("abc"), 3u);
  EXPECT_EQ(cli::DisplayWidth("夏天"), 4u);
  EXPECT_EQ(cli::DisplayWidth("é"), 1u);
}

}  // namespace
}  // namespace cartfolio
