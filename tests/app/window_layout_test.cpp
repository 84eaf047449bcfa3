// The windows' layouts as a user sees them, in the language and at the
// scale the test runs in (ctest runs it in English and Chinese, at
// QT_SCALE_FACTOR 1 and 2): every text fits its control with its
// descenders, nothing reaches outside its place or lies over another
// control, in every window at its first size and at its smallest; the main
// window is small enough for a 1920x1080 screen at twice the size, grows
// its list and its previews, and takes back a place an earlier version kept.
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <memory>

#include "app/about_dialog.h"
#include "app/console_keys_dialog.h"
#include "app/console_preview.h"
#include "app/crop_dialog.h"
#include "app/main_app.h"
#include "app/main_dlg.h"
#include "app/options_dlg.h"
#include "app/picture_list_model.h"
#include "app/pixel_preview.h"
#include "app/rom_options_wnd.h"
#include "app/window_settings.h"
#include "app/window_words.h"
#include "front/list_columns.h"
#include "tests/app/temporary_settings.h"
#include "tests/app/text_fit.h"
#include "tests/app/window_fixture.h"

namespace cartfolio::app {

namespace {

// The smallest main window the layout allows at scale 1, and the screen it
// must fit at twice that with room for a desktop's panel.
constexpr QSize kLargestMinimum{800, 520};
constexpr QSize kFullHd{1920, 1080};
constexpr int kDesktopPanel = 40;

double Scale() { return qApp->devicePixelRatio(); }

QString Where() {
  return QStringLiteral("%1, scale %2").arg(QLocale().language() == QLocale::Chinese ? "Chinese" : "English").arg(Scale());
}

void Shown(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
}

// The window at its first size, then at its smallest: every text fits and
// nothing meets.
void CheckAtBothSizes(QWidget& window, const char* name) {
  Shown(window);
  for (const bool smallest : {false, true}) {
    if (smallest) {
      window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()));
      QApplication::processEvents();
    }
    const QString at = QStringLiteral("%1 at %2 (%3x%4), %5")
                           .arg(QString::fromLatin1(name), smallest ? "its smallest" : "its first size")
                           .arg(window.width())
                           .arg(window.height())
                           .arg(Where());
    const QStringList problems = text_fit::Problems(&window) + text_fit::Overlaps(&window);
    QVERIFY2(problems.isEmpty(), qPrintable(at + QStringLiteral(":\n  ") + problems.join(QStringLiteral("\n  "))));
  }
}

// The named controls Tab stops at, in order, starting from the first one.
QStringList TabStops(QWidget& window) {
  QStringList stops;
  QWidget* first = nullptr;
  for (QWidget* at = window.nextInFocusChain(); at != first && at != &window; at = at->nextInFocusChain()) {
    if (first == nullptr) first = at;
    if ((at->focusPolicy() & Qt::TabFocus) && at->isEnabled() && at->isVisibleTo(&window) &&
        !at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_"))) {
      stops << at->objectName();
    }
  }
  return stops;
}

QTreeView* ListOf(QWidget& window) { return window.findChild<QTreeView*>(QStringLiteral("list1006Pictures")); }

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // The scale ctest asks for is the one the windows are drawn at.
  void initTestCase() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
      QCOMPARE(Scale(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
  }

  void theMainWindowsTextsFitWithAndWithoutPictures() {
    {
      WindowFixture empty;
      CheckAtBothSizes(empty.window, "the empty main window");
    }
    WindowFixture f;
    f.Add(f.Pictures(3));
    f.WaitForSummary();
    f.Click(0);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window.previewPending(), 30000);
    CheckAtBothSizes(f.window, "the main window with pictures");
  }

  void theDialogsTextsFit() {
    CMainDlg owner;
    {
      COptionsDlg dialog(DefaultSettings{}, &owner);
      CheckAtBothSizes(dialog, "the defaults dialog");
    }
    {
      CRomOptionsWnd dialog(RomOptions{}, &owner);
      // With its longest message shown inside it.
      dialog.setRomImageChooser([](QWidget*, const QString&) { return QString(); });
      dialog.chooseLogoSource(QStringLiteral("/no/such/folder/image.gba"));
      CheckAtBothSizes(dialog, "the ROM options");
    }
    {
      fixtures::TempDir dir;
      fixtures::WritePng(dir / "photo.png", 640, 480);
      PictureSettings settings;
      settings.cropRect = CropRect{20, 10, 220, 150};
      CCropDialog dialog(dir / "photo.png", settings, &owner);
      Shown(dialog);
      QTRY_VERIFY_WITH_TIMEOUT(!dialog.loading() && !dialog.targetPending(), 30000);
      CheckAtBothSizes(dialog, "the crop dialog");
    }
    {
      CAboutDialog dialog(&owner);
      CheckAtBothSizes(dialog, "About");
    }
    {
      CConsolePreview preview;
      CheckAtBothSizes(preview, "the console preview");
      CConsoleKeysDialog keys(preview.keyMap(), &preview);
      CheckAtBothSizes(keys, "the keys dialog");
    }
  }

  // Tab goes through the controls in the order users know and passes the
  // summary's figures by, in the main window and both option dialogs.
  void tabFollowsTheKnownOrder() {
    WindowFixture f;
    f.Add(f.Pictures(2));
    f.Click(0);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window.previewPending(), 30000);
    QCOMPARE(TabStops(f.window),
             QStringList({"list1006Pictures", "button1001Add", "button1002Delete", "button1003Clear",
                          "button1004JpegOptions", "button1030RomOptions", "button1027Down", "button1012OpenList",
                          "button1013SaveList", "button1008Build", "preview1010Source", "edit1018Quality",
                          "check1024Rotate", "check1036Sharpen", "check1034ManualAdjust", "combo1014Resize",
                          "combo1015Sampling", "edit1028Gamma", "edit1031Brightness", "edit1032Contrast",
                          "check1029PreviewInfo"}));
    COptionsDlg defaults(DefaultSettings{}, &f.window);
    QCOMPARE(TabStops(defaults), QStringList({"combo1014Resize", "combo1015Sampling", "edit1018Gamma",
                                              "edit1021Brightness", "edit1023Contrast", "edit1017Quality",
                                              "button1001Defaults", "check1024Sharpen", "check1019Rotate",
                                              "button1Ok", "button2Cancel"}));
    CRomOptionsWnd rom(RomOptions{}, &f.window);
    QCOMPARE(TabStops(rom), QStringList({"edit1031Title", "check1019PasswordOn", "edit1017Password",
                                         "buttonLogoFrom", "editLogoSource", "button1Ok", "button2Cancel"}));
  }

  // At scale 1 the window goes down to 800x520; at twice the size its
  // smallest, every button in it, fits a 1920x1080 screen beside a panel.
  void theSmallestMainWindowFitsAFullHdScreenAtTwiceTheSize() {
    WindowFixture f;
    Shown(f.window);
    const QSize smallest = f.window.minimumSizeHint().expandedTo(f.window.minimumSize());
    QVERIFY2(smallest.width() <= kLargestMinimum.width() && smallest.height() <= kLargestMinimum.height(),
             qPrintable(QStringLiteral("smallest %1x%2, %3").arg(smallest.width()).arg(smallest.height()).arg(Where())));
    f.window.resize(smallest);
    QApplication::processEvents();
    const QSize onScreen = smallest * Scale();
    qInfo("%s: the smallest window %dx%d, %dx%d on the screen", qPrintable(Where()), smallest.width(),
          smallest.height(), onScreen.width(), onScreen.height());
    if (Scale() >= 2) {
      QVERIFY2(onScreen.width() <= kFullHd.width() && onScreen.height() <= kFullHd.height() - kDesktopPanel,
               qPrintable(QStringLiteral("%1x%2 device pixels").arg(onScreen.width()).arg(onScreen.height())));
    }
    for (QPushButton* button : f.window.findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      const QRect place(button->mapTo(&f.window, QPoint(0, 0)), button->size());
      QVERIFY2(f.window.rect().contains(place), qPrintable(text_fit::Describe(button)));
    }
  }

  // The window takes a larger size; the list takes the room, and the
  // previews grow in whole multiples of the screen, never cut.
  void theListTakesTheRoomAndThePreviewsGrowInWholeMultiples() {
    WindowFixture f;
    f.Add(f.Pictures(2));
    Shown(f.window);
    const auto* source = f.window.findChild<PixelPreview*>(QStringLiteral("preview1010Source"));
    const auto* target = f.window.findChild<PixelPreview*>(QStringLiteral("preview1011Target"));
    QCOMPARE(target->scale(), 1);
    const int listBefore = ListOf(f.window)->height();
    const QSize firstSize = f.window.size();

    const QSize larger(1400, 900);
    f.window.resize(larger);
    QTRY_COMPARE(f.window.size(), larger);
    QTRY_COMPARE(source->size(), PixelPreview::kScreen * source->scale());
    const int grown = ListOf(f.window)->height() - listBefore;
    qInfo("%s: the list %d pixels tall at %dx%d, %d at 1400x900; previews at %dx", qPrintable(Where()), listBefore,
          firstSize.width(), firstSize.height(), ListOf(f.window)->height(), source->scale());
    QVERIFY2(grown >= 200, qPrintable(QStringLiteral("the list grew by %1 pixels, %2").arg(grown).arg(Where())));
    for (const PixelPreview* preview : {source, target}) {
      QCOMPARE(preview->size(), PixelPreview::kScreen * preview->scale());
      QCOMPARE(preview->scale(), target->scale());
      // Once the layout has placed the grown previews.
      QTRY_VERIFY(f.window.rect().contains(QRect(preview->mapTo(&f.window, QPoint(0, 0)), preview->size())));
    }
    QVERIFY2(text_fit::Overlaps(&f.window).isEmpty(), qPrintable(text_fit::Overlaps(&f.window).join('\n')));

    // A window twice as large again has previews at least twice the screen.
    f.window.resize(larger * 2);
    QTRY_COMPARE(f.window.size(), larger * 2);
    QTRY_VERIFY(target->scale() >= 2);
    QCOMPARE(source->scale(), target->scale());

    // Back to the first size, the previews are the screen's size again.
    f.window.resize(f.window.minimumSizeHint());
    QTRY_COMPARE(target->scale(), 1);
  }

  // The columns hold their widest texts (a 4000x3000 photo, a nine-digit
  // size) and together fill the list at any size, with the scroll bar of a
  // list longer than the window: the file name column takes what the list
  // gains or loses, and the last column is never cut. A file name column
  // the user made narrower stays as set.
  void theColumnsHoldTheirTextsAndFillTheList() {
    WindowFixture f;
    f.Add(f.Pictures(40));
    Shown(f.window);
    QTreeView* list = ListOf(f.window);
    QHeaderView* header = list->header();
    const int path = static_cast<int>(Column::Path);
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const auto fillsTheList = [&](const char* size) {
      const QString at = QStringLiteral("at %1 (%2x%3), %4")
                             .arg(QString::fromLatin1(size))
                             .arg(f.window.width())
                             .arg(f.window.height())
                             .arg(Where());
      QTRY_VERIFY2(list->verticalScrollBar()->isVisible(), qPrintable(at));
      QTRY_VERIFY2(header->length() == list->viewport()->width(),
                   qPrintable(QStringLiteral("columns %1 wide in a list %2 wide, %3")
                                  .arg(header->length())
                                  .arg(list->viewport()->width())
                                  .arg(at)));
      QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(at));
      for (int c = 0; c < kColumnCount; ++c) {
        for (const QString& text : f.window.model().textsToHold(c)) {
          QVERIFY2(header->sectionSize(c) >= list->fontMetrics().horizontalAdvance(text) + margins,
                   qPrintable(QStringLiteral("\"%1\" does not fit its column %2, %3").arg(text).arg(c).arg(at)));
        }
      }
    };
    fillsTheList("the first size");
    const int firstPath = header->sectionSize(path);
    f.window.resize(1400, 900);
    QTRY_COMPARE(f.window.size(), QSize(1400, 900));
    fillsTheList("1400x900");
    QVERIFY(header->sectionSize(path) > firstPath);
    f.window.resize(f.window.minimumSizeHint());
    QApplication::processEvents();
    fillsTheList("the smallest size");

    header->resizeSection(path, header->sectionSize(path) - 60);
    const int narrower = header->sectionSize(path);
    f.window.resize(1400, 900);
    QTRY_COMPARE(f.window.size(), QSize(1400, 900));
    QCOMPARE(header->sectionSize(path), narrower);
  }

  // Under a larger desktop font (GNOME's is 11 points) every column still
  // shows whole, the file names shortened if need be.
  void aLargerDesktopFontStillShowsEveryColumn() {
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSizeF(std::max(11.0, QFontInfo(desktop).pointSizeF() * 1.2));
    QApplication::setFont(large);
    {
      WindowFixture f;
      f.Add(f.Pictures(2));
      Shown(f.window);
      QTreeView* list = ListOf(f.window);
      QTRY_VERIFY2(list->header()->length() <= list->viewport()->width(),
                   qPrintable(QStringLiteral("columns %1 wide in a list %2 wide, %3")
                                  .arg(list->header()->length())
                                  .arg(list->viewport()->width())
                                  .arg(Where())));
    }
    QApplication::setFont(desktop);
  }

  // A place kept by the earlier, fixed window is taken back by the
  // resizable one: the window can still be resized and shows all it holds;
  // that window's columns, too narrow for a 4000x3000 photo's size, are
  // let go.
  void aPlaceKeptByTheFixedWindowStillWorks() {
    QByteArray kept, oldColumns;
    {
      PictureListModel model(WindowWords());
      QTreeView view;
      view.setModel(&model);
      for (int c = 0; c < kColumnCount; ++c) view.header()->resizeSection(c, c == 0 ? 280 : 60);
      oldColumns = view.header()->saveState();
    }
    {
      QMainWindow old;
      old.setMenuBar(new QMenuBar);
      old.menuBar()->addMenu(QStringLiteral("File"));
      auto* face = new QWidget;
      face->setFixedSize(830, 461);
      old.setCentralWidget(face);
      old.move(30, 40);
      Shown(old);
      kept = old.saveGeometry();
    }
    QSettings().setValue(QString::fromLatin1(kWindowGeometryKey), kept);
    QSettings().setValue(QString::fromLatin1(kFixedWindowColumnsKey), oldColumns);
    WindowFixture f;
    Shown(f.window);
    const int source = static_cast<int>(Column::SourceSize);
    QVERIFY(ListOf(f.window)->header()->sectionSize(source) >
            ListOf(f.window)->fontMetrics().horizontalAdvance(QStringLiteral("4000x3000")));
    QVERIFY(!QSettings().contains(QString::fromLatin1(kFixedWindowColumnsKey)));
    QVERIFY(f.window.minimumSize() != f.window.maximumSize());
    QVERIFY(f.window.width() >= f.window.minimumSizeHint().width());
    QVERIFY(f.window.height() >= f.window.minimumSizeHint().height());
    QVERIFY(ListOf(f.window)->header()->sectionSize(0) > 0);
    const QSize larger = f.window.size() + QSize(100, 100);
    f.window.resize(larger);
    QTRY_COMPARE(f.window.size(), larger);
    QSettings().remove(QString::fromLatin1(kWindowGeometryKey));
  }

  // Columns the user set are kept as set, however the window is; a state
  // that is no header's leaves the columns as the window makes them.
  void theColumnsAsTheUserSetThemAreKept() {
    QSettings().setValue(QString::fromLatin1(kListColumnsKey), QByteArray("not a header's state"));
    int made = 0;
    {
      WindowFixture f;
      Shown(f.window);
      made = ListOf(f.window)->header()->sectionSize(1);
      QVERIFY(made > 0);
      ListOf(f.window)->header()->resizeSection(1, made + 33);
      QVERIFY(f.window.close());
    }
    WindowFixture g;
    Shown(g.window);
    QCOMPARE(ListOf(g.window)->header()->sectionSize(1), made + 33);
    QSettings().remove(QString::fromLatin1(kListColumnsKey));
  }
};

}  // namespace cartfolio::app

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  cartfolio::app::CMainApp app(argc, argv);
  cartfolio::app::WindowLayoutTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "window_layout_test.moc"
