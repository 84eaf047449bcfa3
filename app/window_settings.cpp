/*
 * Keeps dialog folders and recently used list paths between runs through short-lived default
 * QSettings objects. Those find their file by the application's organisation and application
 * names, so both must be set before any call here. MoveOldSettings has to run before the first
 * read for older values to be seen.
 */
#include "app/window_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace cartfolio::app {

namespace {

constexpr const char* kRecentListsKey = "recentLists";

QString FolderKey(FileDialogKind kind) {
  switch (kind) {
    case FileDialogKind::Pictures: return QStringLiteral("folders/pictures");
    case FileDialogKind::Lists: return QStringLiteral("folders/lists");
    case FileDialogKind::Roms: return QStringLiteral("folders/roms");
    case FileDialogKind::PlayRom: return QStringLiteral("folders/playRom");
  }
  // Reached only by a value outside the enumeration; with no default case a compiler can warn
  // about a kind without a key.
  return {};
}

}  // namespace

void MoveOldSettings() {
  // The name Qt gives settings whose organisation was never named.
  QSettings old(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Unknown Organization"),
                QString::fromLatin1(kSettingsApplication));
  const QString oldFile = old.fileName();
  if (!QFileInfo::exists(oldFile)) return;
  QSettings now;
  // If both names resolve to one file, going on would delete the live settings.
  if (now.fileName() == oldFile) return;
  for (const QString& key : old.allKeys()) {
    if (!now.contains(key)) now.setValue(key, old.value(key));
  }
  // setValue only changes memory; sync writes it out, so the status below tells whether the write
  // succeeded.
  now.sync();
  if (now.status() != QSettings::NoError) return;  // the old file stays until they are safe
  QFile::remove(oldFile);
  QDir().rmdir(QFileInfo(oldFile).absolutePath());  // only when nothing else is in it
}

QString RememberedFolder(FileDialogKind kind) {
  const QString folder = QSettings().value(FolderKey(kind)).toString();
  // The folder may have gone since it was saved; then, as when none was saved, the result is
  // empty.
  return QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(FileDialogKind kind, const QString& chosenFile) {
  if (chosenFile.isEmpty()) return;
  QSettings().setValue(FolderKey(kind), QFileInfo(chosenFile).absolutePath());
}

QStringList RecentLists() { return QSettings().value(QString::fromLatin1(kRecentListsKey)).toStringList(); }

void AddRecentList(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList lists = RecentLists();
  // Removing first makes a reopened list move up instead of appearing twice: a, b, c with c added
  // gives c, a, b.
  lists.removeAll(absolute);
  lists.prepend(absolute);
  while (lists.size() > kRecentListCount) lists.removeLast();
  QSettings().setValue(QString::fromLatin1(kRecentListsKey), lists);
}

void ForgetRecentList(const QString& path) {
  QStringList lists = RecentLists();
  if (lists.removeAll(QFileInfo(path).absoluteFilePath()) > 0) {
    QSettings().setValue(QString::fromLatin1(kRecentListsKey), lists);
  }
}

}  // namespace cartfolio::app
