// What the window remembers between runs, in the user's settings
// (QSettings, ~/.config/Cartfolio/Cartfolio.conf): the folder each file
// dialog was last left in, the window's place, the list's column widths
// and the list files opened last.
#pragma once

#include <QString>
#include <QStringList>

namespace cartfolio::app {

// The organisation and application names the settings are kept under.
inline constexpr const char* kSettingsOrganization = "Cartfolio";
inline constexpr const char* kSettingsApplication = "Cartfolio";

// Versions before the organisation name was set kept their settings under
// "Unknown Organization": what is there is moved once to the settings now
// used (a key set there already stays) and the old file is removed.
void MoveOldSettings();

// The file dialogs, each remembering its own folder.
enum class FileDialogKind { Pictures, Lists, Roms, PlayRom };
QString RememberedFolder(FileDialogKind kind);
void RememberFolderOf(FileDialogKind kind, const QString& chosenFile);

// The list files opened or saved last, newest first.
inline constexpr int kRecentListCount = 8;
QStringList RecentLists();
void AddRecentList(const QString& path);
void ForgetRecentList(const QString& path);

// Keys of the main window's own state.
inline constexpr const char* kWindowGeometryKey = "window/geometry";
// The columns as the resizable window lays them out; the fixed window's,
// too narrow for today's texts, were kept under "window/listColumns" and
// are let go.
inline constexpr const char* kListColumnsKey = "window/columns";
inline constexpr const char* kFixedWindowColumnsKey = "window/listColumns";

}  // namespace cartfolio::app
