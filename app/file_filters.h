// The filters of the window's file dialogs, in the window's language. Each
// ends with every file ("*": on Linux "*.*" would hide names without a
// dot), since the pictures' formats are told from their content.
#pragma once

#include <QStringList>

namespace cartfolio::app {

// Every picture format the program reads, by the names its files go by.
QStringList PictureFileFilters();
// Picture list files (".sld").
QStringList ListFileFilters();
// ROM images (".gba").
QStringList RomFileFilters();

}  // namespace cartfolio::app
