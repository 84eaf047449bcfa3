// Files a command did not take, and why, in the window's words: adding,
// dropping and opening a list report every one of them in one message
// when the work ends.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "base/result.h"

namespace cartfolio::app {

enum class SkipReason { Unreadable, NotAPicture, UnsupportedFormat, TooLarge, ListFull, Other };

// The reason a file was refused, from the core's error code.
SkipReason ReasonFor(ErrorCode code);

struct SkippedFile {
  std::string path;    // as the file system names it
  SkipReason reason;
  std::string detail;  // the core's own words, when it gave any
};

QString ReasonText(SkipReason reason);

// "41 of 43 pictures added; 2 skipped".
QString AddedText(size_t added, size_t given, size_t skipped);

// The message that lists the files not taken: the main text names each
// file with its reason (the first ones, when there are many); `details`
// gets every file's full path and the core's words.
QString SkippedFilesText(const std::vector<SkippedFile>& skipped, QString& details);

}  // namespace cartfolio::app
