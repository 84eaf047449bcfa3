#include "app/main_app.h"

#include <QFontDatabase>
#include <QStringList>

#include <vector>

#include "app/icons/app_icons.h"
#include "app/main_dlg.h"
#include "app/window_settings.h"
#include "cartfolio_version.h"

namespace cartfolio::app {

QFont WindowFont() {
  const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  QString family;
  for (const char* wanted : {"Noto Serif CJK SC", "AR PL UMing CN"}) {
    if (installed.contains(QString::fromLatin1(wanted))) {
      family = QString::fromLatin1(wanted);
      break;
    }
  }
  if (family.isEmpty()) {
    for (const QString& candidate : installed) {
      if (!candidate.contains(QStringLiteral("Serif")) && !candidate.contains(QStringLiteral("Ming"))) {
        family = candidate;
        break;
      }
    }
  }
  QFont font = QApplication::font();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPointSize(9);
  return font;
}

CMainApp::CMainApp(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  setApplicationName(QString::fromLatin1(kSettingsApplication));
  MoveOldSettings();
  setApplicationVersion(QStringLiteral(CARTFOLIO_VERSION));
  setDesktopFileName(QStringLiteral("cartfolio"));
  setWindowIcon(AppIcon());
  setFont(WindowFont());
  installTranslation(QLocale());
}

bool CMainApp::installTranslation(const QLocale& locale) {
  removeTranslator(&translator_);
  if (locale.language() == QLocale::Chinese) return true;
  if (!translator_.load(QStringLiteral(":/i18n/cartfolio_en.qm"))) return false;
  return installTranslator(&translator_);
}

int CMainApp::run() {
  CMainDlg window;
  window.show();
  QStringList args = arguments();
  args.removeFirst();
  if (args.size() == 1 && args.front().endsWith(QStringLiteral(".sld"), Qt::CaseInsensitive)) {
    window.OpenPictureList(args.front());
  } else if (!args.isEmpty()) {
    window.DropPictures(std::vector<QString>(args.begin(), args.end()));
  }
  return exec();
}

}  // namespace cartfolio::app
