// Every Qt test program of the window includes this once: the settings the
// window remembers (folders, window place, recent lists, console keys) go
// to a folder of the test's own for the length of the run, never to the
// user's.
#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

inline void UseTemporarySettings() {
  static QTemporaryDir folder;
  QStandardPaths::setTestModeEnabled(true);
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, folder.path());
    QSettings::setPath(format, QSettings::SystemScope, folder.path() + QStringLiteral("/system"));
  }
  QCoreApplication::setOrganizationName(QStringLiteral("Cartfolio"));
  QCoreApplication::setApplicationName(QStringLiteral("Cartfolio"));
}

Q_COREAPP_STARTUP_FUNCTION(UseTemporarySettings)
