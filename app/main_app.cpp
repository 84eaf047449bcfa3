#include "app/main_app.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <vector>

#include "cartfolio_version.h"
#include "app/icons/app_icons.h"
#include "app/main_dlg.h"
#include "app/window_settings.h"
#include "app/worker_pool.h"

namespace cartfolio::app {

QFont WindowFont(const QFont& desktop, bool chinese) {
  if (!chinese) return desktop;
  // The family the desktop's font resolves to ("Sans Serif" is only a name
  // for one), and whether it writes Chinese itself: a font that does not
  // leaves every Chinese glyph to whatever fallback the system picks, often
  // a serif beside sans Latin letters.
  const QString resolved = QFontInfo(desktop).family();
  if (QFontDatabase::writingSystems(resolved).contains(QFontDatabase::SimplifiedChinese)) return desktop;
  const QString cjkSans = QStringLiteral("Noto Sans CJK SC");
  if (!QFontDatabase::families().contains(cjkSans)) return desktop;
  QFont font = desktop;
  font.setFamilies({cjkSans, resolved});
  return font;
}

CMainApp::CMainApp(int& argc, char** argv) : QApplication(argc, argv), desktopFont_(font()) {
  setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  setApplicationName(QString::fromLatin1(kSettingsApplication));
  MoveOldSettings();
  setApplicationVersion(QStringLiteral(CARTFOLIO_VERSION));
  setDesktopFileName(QStringLiteral("cartfolio"));
  setWindowIcon(AppIcon());
  installTranslation(QLocale());
}

CMainApp::~CMainApp() { WorkerPool().waitForDone(); }

bool CMainApp::installTranslation(const QLocale& locale) {
  removeTranslator(&translator_);
  removeTranslator(&qtTranslator_);
  const bool chinese = locale.language() == QLocale::Chinese;
  setFont(WindowFont(desktopFont_, chinese));
  if (chinese) {
    // The window's texts are Simplified Chinese, whatever the region; Qt's
    // own (file dialogs, message box buttons) follow them.
    if (!qtTranslator_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      return false;
    }
    return installTranslator(&qtTranslator_);
  }
  if (!translator_.load(QStringLiteral(":/i18n/cartfolio_en.qm"))) return false;
  return installTranslator(&translator_);
}

int CMainApp::run() {
  CMainDlg window;
  window.show();
  QStringList args = arguments();
  args.removeFirst();
  if (args.size() == 1 && args.front().endsWith(QStringLiteral(".sld"), Qt::CaseInsensitive)) {
    window.openPictureList(args.front());
  } else if (!args.isEmpty()) {
    window.DropPictures(std::vector<QString>(args.begin(), args.end()));
  }
  return exec();
}

}  // namespace cartfolio::app
