// Takes the program through its windows and writes a screenshot of each:
// the main window with the example pictures sized, the insert state, a
// picture's previews in every resize mode, its menus, a build under way,
// the option dialogs, the manual adjust dialog mid-drag, the About box,
// and each message the window shows (files not added, unsaved changes, a
// ROM built, nothing to build, a list that does not open, a password
// refused).
// Run it under a real X server (scripts/screenshots.sh starts Xvfb) so
// that the fonts are drawn as users see them.
//
// Usage: cartfolio-screenshots OUT_DIR zh|en PICTURE...
// (one language a run: the window's words are taken once per program)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "app/about_dialog.h"
#include "app/console_keys_dialog.h"
#include "app/console_preview.h"
#include "app/crop_dialog.h"
#include "app/crop_source_view.h"
#include "app/main_app.h"
#include "app/main_dlg.h"
#include "app/options_dlg.h"
#include "app/rom_options_wnd.h"
#include "rom/rom_layout.h"

namespace {

using cartfolio::app::CMainDlg;

// Runs the event loop until `done` holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  poll.start(20);
  loop.exec();
  return done();
}

void Settle() { WaitFor([] { return false; }, 300); }

// Saves `widget` as it is once the events have settled, or, for a moment
// that passes (a build half way), as it is now.
bool Save(QWidget& widget, const QString& dir, const char* name, bool settle = true) {
  if (settle) Settle();
  const QString path = dir + QLatin1Char('/') + QLatin1String(name);
  const bool ok = widget.grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
  return ok;
}

// Saves the next modal window that opens (a message box, a question) as
// `name`, then closes it as Escape would.
void SaveNextModal(const QString& dir, const std::string& name, bool& ok) {
  auto* poll = new QTimer;
  auto* waited = new int(0);
  QObject::connect(poll, &QTimer::timeout, [poll, waited, dir, name, &ok] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr && ++*waited < 600) return;
    poll->stop();
    poll->deleteLater();
    delete waited;
    if (modal == nullptr) {
      std::fprintf(stderr, "no window opened for %s\n", name.c_str());
      ok = false;
      return;
    }
    ok &= Save(*modal, dir, name.c_str());
    modal->close();
  });
  poll->start(100);
}

// The screen under the window and whatever it has opened (a menu).
bool SaveScreenOf(QWidget& window, const QRect& more, const QString& dir, const std::string& name) {
  Settle();
  const QRect area = window.frameGeometry().united(more).adjusted(-4, -4, 4, 4);
  const QString path = dir + QLatin1Char('/') + QString::fromStdString(name);
  const bool ok = QGuiApplication::primaryScreen()
                      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                      .save(path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
  return ok;
}

// A main window with the pictures added and sized; its prompts never block.
void Fill(CMainDlg& window, const std::vector<QString>& pictures, const QString& out) {
  CMainDlg::Prompts prompts = CMainDlg::dialogPrompts();
  prompts.message = [](QWidget*, const QString&, const QString&) {};
  prompts.saveRom = [out](QWidget*) { return out + QStringLiteral("/tour.gba"); };
  prompts.askSave = [](QWidget*, const QString&) { return CMainDlg::SaveChoice::Discard; };
  window.setPrompts(prompts);
  window.show();
  window.DropPictures(pictures);
  WaitFor([&] { return !window.busy() && (window.queue().idle() || !window.previewInfoEnabled()); }, 60000);
}

}  // namespace

int main(int argc, char** argv) {
  // The tour's lists and places are not the user's: its settings live in
  // a folder of its own for the run.
  QTemporaryDir settings;
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, settings.path());
  }
  cartfolio::app::CMainApp app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUT_DIR zh|en PICTURE...\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const bool english = std::strcmp(argv[2], "en") == 0;
  QDir().mkpath(dir);
  std::vector<QString> pictures;
  for (int i = 3; i < argc; ++i) pictures.push_back(QString::fromLocal8Bit(argv[i]));
  bool ok = true;

  if (!app.installTranslation(english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                      : QLocale(QLocale::Chinese, QLocale::China))) {
    std::fprintf(stderr, "the translation could not be loaded\n");
    return 1;
  }
  const auto name = [english](const char* stem) {
    return std::string(stem) + (english ? "-en.png" : ".png");
  };
  {
    CMainDlg window;
    Fill(window, pictures, dir);
    ok &= Save(window, dir, name("main-window").c_str());
    // At its smallest, on the whole screen (at twice the size the screen is
    // 1920x1080: the window must fit it with room to spare); then larger:
    // 1400x900, or the whole screen at twice the size.
    const QSize firstSize = window.size();
    window.resize(window.minimumSizeHint());
    window.move(0, 0);
    Settle();
    ok &= SaveScreenOf(window, QGuiApplication::primaryScreen()->geometry(), dir, name("main-window-smallest"));
    const QSize large = window.devicePixelRatio() > 1 ? QGuiApplication::primaryScreen()->availableSize()
                                                      : QSize(1400, 900);
    window.resize(large);
    WaitFor([&] { return window.size() == large; }, 2000);
    ok &= Save(window, dir, name("main-window-large").c_str());
    window.resize(firstSize);
    Settle();
    window.setSelectionMark(1);
    ok &= Save(window, dir, name("main-window-insert").c_str());

    // The first picture shown in the panel, in every resize mode.
    auto* list = window.findChild<QTreeView*>(QStringLiteral("list1006Pictures"));
    window.setSelectionMark(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(window.model().index(0, 0)).center());
    WaitFor([&] { return !window.previewPending(); }, 20000);
    auto* resize = window.findChild<QComboBox*>(QStringLiteral("combo1014Resize"));
    for (int mode = 0; mode < resize->count(); ++mode) {
      resize->setCurrentIndex(mode);
      WaitFor([&] { return !window.previewPending(); }, 20000);
      const std::string stem = "preview-mode-" + std::to_string(mode);
      ok &= Save(window, dir, name(stem.c_str()).c_str());
    }
    // The manual adjust dialog with its left line being dragged, then at
    // twice its smallest size.
    const std::string first = QFile::encodeName(pictures.front()).toStdString();
    cartfolio::PictureSettings cropSettings = window.model().list().at(0).settings;
    cropSettings.cropRect = cartfolio::CropRect{20, 10, 220, 150};
    cartfolio::app::CCropDialog crop(first, cropSettings, &window);
    crop.show();
    WaitFor([&] { return !crop.loading() && !crop.targetPending(); }, 20000);
    cartfolio::app::CropSourceView* lines = crop.sourceView();
    QTest::mousePress(lines, Qt::LeftButton, {}, lines->pointOfUnit(QPoint(20, 80)));
    QMouseEvent drag(QEvent::MouseMove, QPointF(lines->pointOfUnit(QPoint(60, 80))),
                     lines->mapToGlobal(QPointF(lines->pointOfUnit(QPoint(60, 80)))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(lines, &drag);
    WaitFor([&] { return !crop.targetPending(); }, 20000);
    ok &= Save(crop, dir, name("crop-dialog-dragging").c_str());
    QTest::mouseRelease(lines, Qt::LeftButton, {}, lines->pointOfUnit(QPoint(60, 80)));
    WaitFor([&] { return !crop.targetPending(); }, 20000);
    ok &= Save(crop, dir, name("crop-dialog").c_str());
    crop.resize(crop.sizeHint() * 2);
    WaitFor([&] { return lines->scale() == 2; }, 5000);
    ok &= Save(crop, dir, name("crop-dialog-grown").c_str());
    crop.hide();

    // The lowest quality, and the source preview clicked to its unscaled
    // top-left view.
    auto* quality = window.findChild<QSpinBox*>(QStringLiteral("edit1018Quality"));
    quality->selectAll();
    QTest::keyClicks(quality, QStringLiteral("5"));
    WaitFor([&] { return !window.previewPending(); }, 20000);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("preview1010Source")), Qt::LeftButton);
    ok &= Save(window, dir, name("preview-quality-5-top-left").c_str());
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("preview1010Source")), Qt::LeftButton);

    cartfolio::app::CAboutDialog about(&window);
    about.show();
    ok &= Save(about, dir, name("about").c_str());
    about.hide();

    cartfolio::app::COptionsDlg options(window.defaults(), &window);
    options.show();
    ok &= Save(options, dir, name("jpeg-options").c_str());
    options.hide();
    cartfolio::app::CRomOptionsWnd romOptions(window.romOptions(), &window);
    romOptions.show();
    ok &= Save(romOptions, dir, name("rom-options").c_str());
    // Switched on with no password: refused, said inside the dialog.
    romOptions.findChild<QCheckBox*>(QStringLiteral("check1019PasswordOn"))->setChecked(true);
    romOptions.findChild<QLineEdit*>(QStringLiteral("edit1017Password"))->clear();
    romOptions.findChild<QPushButton*>(QStringLiteral("button1Ok"))->click();
    ok &= Save(romOptions, dir, name("rom-options-empty-password").c_str());
    // With a header logo chosen (the password given, the refusal gone): an image whose header checks, with a logo
    // area of our own pattern, made for the picture.
    // Typed, as a user would: an edit takes the refusal away.
    auto* password = romOptions.findChild<QLineEdit*>(QStringLiteral("edit1017Password"));
    password->selectAll();
    password->insert(QStringLiteral("CARTFOLIO"));
    QTemporaryDir images;
    const QString owned = images.filePath(QStringLiteral("my-own-game.gba"));
    QByteArray image(0x200, '\0');
    for (int i = 0; i < int(cartfolio::kLogoBytes); ++i) image[int(cartfolio::kLogoRomOffset) + i] = char(0x30 + i);
    image[0xB2] = char(0x96);
    image[int(cartfolio::kHeaderComplementRomOffset)] =
        char(cartfolio::HeaderComplement(reinterpret_cast<const uint8_t*>(image.constData())));
    QFile file(owned);
    ok &= file.open(QIODevice::WriteOnly) && file.write(image) == image.size();
    file.close();
    romOptions.setMessageSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    ok &= romOptions.chooseLogoSource(owned);
    ok &= Save(romOptions, dir, name("rom-options-logo").c_str());
    romOptions.hide();

    // The menus, open over the window.
    for (const char* menuName : {"menuFile", "menuEdit", "menuHelp"}) {
      auto* menu = window.menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
      window.menuBar()->setActiveAction(menu->menuAction());
      Settle();
      const std::string stem = std::string("main-window-") + menuName;
      ok &= SaveScreenOf(window, menu->isVisible() ? menu->frameGeometry() : QRect(), dir, name(stem.c_str()));
      menu->hide();
      window.menuBar()->setActiveAction(nullptr);
    }

    // The window's messages and questions, as the user sees them.
    CMainDlg::Prompts prompts = CMainDlg::dialogPrompts();
    prompts.saveRom = [dir](QWidget*) { return dir + QStringLiteral("/tour.gba"); };
    prompts.play = [](QWidget*, const std::string&) {};
    window.setPrompts(prompts);
    const QString notes = dir + QStringLiteral("/notes.txt");
    const QString broken = dir + QStringLiteral("/broken.jpg");
    QFile(notes).open(QIODevice::WriteOnly);
    {
      QFile jpeg(broken);
      if (jpeg.open(QIODevice::WriteOnly)) jpeg.write(QByteArray::fromHex("ffd8ffe000104a464946"));
    }
    SaveNextModal(dir, name("message-files-not-added"), ok);
    window.DropPictures({pictures.front(), broken, notes});
    WaitFor([&] { return !window.busy(); }, 60000);
    Settle();
    ok &= Save(window, dir, name("main-window-files-not-added").c_str());
    SaveNextModal(dir, name("message-unsaved-changes"), ok);
    window.ClearList();  // cancelled: the list stays
    prompts.askSave = [](QWidget*, const QString&) { return CMainDlg::SaveChoice::Discard; };
    window.setPrompts(prompts);
    SaveNextModal(dir, name("message-list-not-opened"), ok);
    window.openPictureList(notes);
    WaitFor([&] { return !window.busy(); }, 60000);
    Settle();
    QFile::remove(notes);
    QFile::remove(broken);
  }

  {
    // Nothing to build; then the list cleared: no picture shown.
    CMainDlg window;
    CMainDlg::Prompts prompts = CMainDlg::dialogPrompts();
    window.setPrompts(prompts);
    window.show();
    SaveNextModal(dir, name("message-nothing-to-build"), ok);
    window.BuildRom();
    Fill(window, pictures, dir);
    window.ClearList();
    ok &= Save(window, dir, name("main-window-cleared").c_str());
  }

  {
    // A build long enough to be caught half way: every picture many times over.
    CMainDlg window;
    std::vector<QString> many;
    for (int k = 0; k < 60; ++k) many.insert(many.end(), pictures.begin(), pictures.end());
    window.findChild<QCheckBox*>(QStringLiteral("check1029PreviewInfo"))->click();
    Fill(window, many, dir);
    window.BuildRom();
    WaitFor([&] { return window.statusText().contains(QStringLiteral("%")); }, 20000);
    ok &= Save(window, dir, name("main-window-building").c_str(), false);
    window.stopLongCommand();
    WaitFor([&] { return !window.busy(); }, 60000);
    ok &= Save(window, dir, name("main-window-stopped").c_str());
  }

  {
    // The console preview a build opens, over the main window, with the
    // first picture opened by the keyboard's A (X).
    CMainDlg window;
    Fill(window, pictures, dir);
    CMainDlg::Prompts prompts = CMainDlg::dialogPrompts();
    prompts.saveRom = [dir](QWidget*) { return dir + QStringLiteral("/tour.gba"); };
    window.setPrompts(prompts);
    SaveNextModal(dir, name("message-rom-built"), ok);
    window.BuildRom();
    WaitFor([&] { return !window.busy(); }, 60000);
    auto* preview = window.findChild<cartfolio::app::CConsolePreview*>();
    if (!preview) {
      std::fprintf(stderr, "the build opened no console preview\n");
      return 1;
    }
    preview->move(window.frameGeometry().topLeft() + QPoint(260, 140));
    WaitFor([&] { return preview->runner().framesRun() > 120; }, 10000);
    ok &= Save(*preview, dir, name("console-preview-grid").c_str());
    QWidget* screen = preview->findChild<QWidget*>(QStringLiteral("consoleScreen"));
    QTest::keyPress(screen, Qt::Key_X);
    Settle();
    QTest::keyRelease(screen, Qt::Key_X);
    WaitFor([&] { return false; }, 1000);
    ok &= Save(*preview, dir, name("console-preview").c_str());
    const QString desk = dir + QLatin1Char('/') + QString::fromStdString(name("console-preview-over-window"));
    const bool grabbed = QGuiApplication::primaryScreen()->grabWindow(0).save(desk);
    std::printf("%s %s\n", grabbed ? "wrote" : "could not write", qPrintable(desk));
    ok &= grabbed;
    cartfolio::app::CConsoleKeysDialog keys(preview->keyMap(), preview);
    keys.show();
    ok &= Save(keys, dir, name("console-keys").c_str());
  }

  return ok ? 0 : 1;
}
