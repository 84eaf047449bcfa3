// The header logo for real consoles in the window: the ROM options choose
// the ROM image it comes from (checked as `cartfolio-cli build --logo-from`
// checks it), show it and clear it, and keep its path in the settings; a
// build from the window then carries the logo, the same to the byte as the
// command-line program's.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/header_logo_source.h"
#include "app/main_dlg.h"
#include "app/rom_options_wnd.h"
#include "rom/rom_layout.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio::app {

namespace {

// Shortens the std::string to QString conversion, since the fixtures hand out std::string paths
// and the window takes QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// An image whose header a console accepts: a logo area of our own pattern
// (not any real logo) and a right complement byte.
std::vector<uint8_t> OwnedImage() {
  // Zero-filled, so the bytes not set below stay 0. The logo pattern counts up from 0x30 (0x30,
  // 0x31, 0x32 and so on), which keeps the area from counting as empty and makes a shifted copy
  // show up in a comparison.
  std::vector<uint8_t> image(0x200, 0);
  for (size_t i = 0; i < kLogoBytes; ++i) image[kLogoRomOffset + i] = static_cast<uint8_t>(0x30 + i);
  image[0xB2] = 0x96;
  // Computed last, because it is derived from header bytes that must already be in place.
  image[kHeaderComplementRomOffset] = HeaderComplement(image.data());
  return image;
}

// The dialog with its questions answered by the test.
struct Dialog {
  // The callbacks capture this, so a Dialog must stay where it was built. With no argument the
  // chooser returns an empty path, which stands for a file dialog that was cancelled.
  explicit Dialog(const QString& chosen = {}) : answer(chosen) {
    dialog.setMessageSink([this](const QString& text) { messages.push_back(text); });
    dialog.setRomImageChooser([this](QWidget*, const QString&) { return answer; });
  }
  void Click(const char* name) { dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
  QString Shown() const { return dialog.findChild<QLineEdit*>(QStringLiteral("editLogoSource"))->text(); }
  bool ClearEnabled() const { return dialog.findChild<QPushButton*>(QStringLiteral("buttonLogoClear"))->isEnabled(); }

  QString answer;
  std::vector<QString> messages;
  // Declared last so that it is destroyed first, while the answer and messages its callbacks use
  // still exist.
  CRomOptionsWnd dialog{RomOptions{}};
};

}  // namespace

// The tests share one stored logo path and one owned image. Each test sets the stored path it
// needs, drives the dialog or the main window, and reads the path back through HeaderLogoSource().
class HeaderLogoWindowTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TempDir dir_;
  QTemporaryDir settings_;
  // Built from dir_, so dir_ has to be declared above it.
  std::string owned_ = dir_ / "owned.gba";

 private slots:
  void initTestCase() {
    // The user's own settings stay untouched.
    QVERIFY(settings_.isValid());
    // Comes before the first use of the settings, because the path applies only to QSettings
    // objects created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("CartfolioTests"));
    fixtures::WriteBytes(owned_, OwnedImage());
  }
  // Qt Test runs this before each test function and each data row, so a path stored by one never
  // reaches the next.
  void init() { SetHeaderLogoSource({}); }

  void anOwnedImageIsShownAndKeptOnOk() {
    Dialog d(Q(owned_));
    QCOMPARE(d.Shown(), QString());
    QVERIFY(!d.ClearEnabled());
    d.Click("buttonLogoFrom");
    QVERIFY(d.messages.empty());
    QCOMPARE(d.Shown(), Q(owned_));
    QVERIFY(d.ClearEnabled());
    QCOMPARE(HeaderLogoSource(), QString());  // not before OK
    d.Click("button1Ok");
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(HeaderLogoSource(), Q(owned_));

    // The next opening shows it; clearing it and OK forgets it.
    Dialog again;
    QCOMPARE(again.Shown(), Q(owned_));
    again.Click("buttonLogoClear");
    QCOMPARE(again.Shown(), QString());
    QVERIFY(!again.ClearEnabled());
    again.Click("button1Ok");
    QCOMPARE(HeaderLogoSource(), QString());
  }

  void cancelChangesNothing() {
    // The path is stored before the dialog is built, since the dialog reads it when it opens.
    SetHeaderLogoSource(Q(owned_));
    Dialog d;
    d.Click("buttonLogoClear");
    d.Click("button2Cancel");
    QCOMPARE(HeaderLogoSource(), Q(owned_));
    // Nothing chosen in the file dialog: the choice stays.
    Dialog none;
    none.Click("buttonLogoFrom");
    QCOMPARE(none.Shown(), Q(owned_));
    QVERIFY(none.messages.empty());
  }

  void imagesTheCommandLineRefusesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The temporary image lives until the end of this statement, and QByteArray copies the bytes
    // before then.
    QByteArray broken(reinterpret_cast<const char*>(OwnedImage().data()), 0x200);
    // Flipping the lowest bit makes the complement wrong whatever its right value is.
    broken[int(kHeaderComplementRomOffset)] = char(broken[int(kHeaderComplementRomOffset)] ^ 1);
    QTest::newRow("header does not check") << broken << QStringLiteral("complement byte");
    std::vector<uint8_t> empty = OwnedImage();
    std::fill(empty.begin() + kLogoRomOffset, empty.begin() + kLogoRomOffset + kLogoBytes, uint8_t{0});
    // Worked out again so that the header still checks and the empty logo area is the only reason
    // left to refuse the image.
    empty[kHeaderComplementRomOffset] = HeaderComplement(empty.data());
    QTest::newRow("logo area empty") << QByteArray(reinterpret_cast<const char*>(empty.data()), int(empty.size()))
                                     << QStringLiteral("logo area is empty");
    QTest::newRow("shorter than a header") << QByteArray(100, 'x') << QStringLiteral("shorter than a cartridge header");
    // Empty bytes mean that no file is written. The empty reason matches any text, so this row
    // checks only that the message names the path.
    QTest::newRow("missing") << QByteArray() << QString();
  }
  void imagesTheCommandLineRefusesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const std::string path = dir_ / "refused.gba";
    // The rows share dir_, so without this the "missing" row would find the file an earlier row
    // wrote.
    std::remove(path.c_str());
    if (!bytes.isEmpty()) fixtures::WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    SetHeaderLogoSource(Q(owned_));
    Dialog d(Q(path));
    d.Click("buttonLogoFrom");
    QCOMPARE(d.messages.size(), size_t{1});
    QVERIFY2(d.messages[0].contains(Q(path)) && d.messages[0].contains(reason), qPrintable(d.messages[0]));
    // The choice there was stays, in the dialog and after OK.
    QCOMPARE(d.Shown(), Q(owned_));
    d.Click("button1Ok");
    QCOMPARE(HeaderLogoSource(), Q(owned_));
  }

  // The reason an image is refused, said on the dialog's own line, goes
  // once the logo is taken from another image or cleared.
  void aRefusalGoesWithTheNextChoice_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("an owned image taken") << QStringLiteral("buttonLogoFrom");
    QTest::newRow("the logo cleared") << QStringLiteral("buttonLogoClear");
  }
  void aRefusalGoesWithTheNextChoice() {
    QFETCH(QString, button);
    const std::string missing = dir_ / "not-there.gba";
    SetHeaderLogoSource(Q(owned_));
    // Built without the Dialog helper because no message sink is set here: the refusal is read
    // from the dialog's own label.
    CRomOptionsWnd dialog{RomOptions{}};
    QString answer = Q(missing);
    dialog.setRomImageChooser([&answer](QWidget*, const QString&) { return answer; });
    const auto* line = dialog.findChild<QLabel*>(QStringLiteral("labelMessage"));
    dialog.findChild<QPushButton*>(QStringLiteral("buttonLogoFrom"))->click();
    QVERIFY2(line->text().contains(Q(missing)), qPrintable(line->text()));
    // The chooser holds a reference to answer, so its next call returns the owned image. The row
    // that clears the logo never asks for it.
    answer = Q(owned_);
    dialog.findChild<QPushButton*>(button)->click();
    QCOMPARE(line->text(), QString());
  }

  // These three are defined further down because they use Window, which is declared after this
  // class.
  void aBuildCarriesTheLogoAsTheCommandLineDoes();
  void aLogoImageNoLongerThereStopsTheBuildBeforeAnythingIsAsked();
  void theBuildNeverWritesOverTheLogosImage();
};

namespace {

// The main window with its questions answered by the test.
struct Window {
  // The order of members matters: viewer is built from dir, and window comes last so that it is
  // destroyed before the state its prompts refer to.
  fixtures::TempDir dir;
  std::string viewer = dir / "viewer.bin";
  QString romPath, listPath;
  int asked = 0;
  std::vector<QString> messages;
  CMainDlg window;

  Window() {
    CMainDlg::Prompts p;
    p.openPictures = [this](QWidget*) {
      // Only the prompts for a file count here, so a test can tell whether the window got as far
      // as asking for a path.
      ++asked;
      return std::vector<QString>{Q(dir / "a.png"), Q(dir / "b.jpg")};
    };
    p.saveRom = [this](QWidget*) { ++asked; return romPath; };
    p.saveList = [this](QWidget*) { ++asked; return listPath; };
    p.message = [this](QWidget*, const QString& text, const QString&) { messages.push_back(text); };
    // Each question is answered yes, so a build that stops was not stopped by a refused
    // confirmation.
    p.ask = [](QWidget*, const QString&) { return true; };
    // Does nothing, so a finished build opens no console preview.
    p.play = [](QWidget*, const std::string&) {};
    window.setPrompts(p);
    fixtures::WriteStandInViewer(viewer);
    window.setViewerPath(viewer);
    fixtures::WritePng(dir / "a.png", 320, 200);
    fixtures::WriteJpeg(dir / "b.jpg", 150, 260);
    window.AddPictures();
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
  }
  // Returns once the window is idle again. A build refused at the start leaves it idle, so the
  // wait then ends at once.
  void Build(const std::string& path) {
    romPath = Q(path);
    window.BuildRom();
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
  }
};

}  // namespace

void HeaderLogoWindowTest::aBuildCarriesTheLogoAsTheCommandLineDoes() {
  Window w;
  SetHeaderLogoSource(Q(owned_));
  w.listPath = Q(w.dir / "album.sld");
  w.window.SavePictureList();
  // Saving the list reports a message of its own, which would otherwise be counted with the
  // build's.
  w.messages.clear();
  w.Build(w.dir / "window.gba");
  QCOMPARE(w.messages.size(), size_t{1});  // the build's "done"

  const fixtures::CliRun cli = fixtures::RunProgram(
      CARTFOLIO_CLI, w.dir,
      {"build", "-o", w.dir / "cli.gba", "--list", w.dir / "album.sld", "--viewer", w.viewer, "--logo-from", owned_});
  QCOMPARE(cli.code, 0);
  const std::vector<uint8_t> rom = fixtures::ReadBytes(w.dir / "window.gba");
  QVERIFY(rom == fixtures::ReadBytes(w.dir / "cli.gba"));
  const std::vector<uint8_t> owned = OwnedImage();
  // Compared with the source image as well, because two ROMs that both lacked the logo would still
  // equal each other.
  QVERIFY(std::equal(owned.begin() + kLogoRomOffset, owned.begin() + kLogoRomOffset + kLogoBytes,
                     rom.begin() + kLogoRomOffset));
  QCOMPARE(rom[kHeaderComplementRomOffset], HeaderComplement(rom.data()));
}

void HeaderLogoWindowTest::aLogoImageNoLongerThereStopsTheBuildBeforeAnythingIsAsked() {
  Window w;
  const std::string gone = w.dir / "moved-away.gba";
  SetHeaderLogoSource(Q(gone));
  // Adding the pictures has already counted a prompt, so the check is for no change rather than
  // for zero.
  const int asked = w.asked;
  w.Build(w.dir / "album.gba");
  QCOMPARE(w.asked, asked);
  QCOMPARE(w.messages.size(), size_t{1});
  QVERIFY2(w.messages[0].contains(Q(gone)) && w.messages[0].contains(QStringLiteral("Rom 选项")),
           qPrintable(w.messages[0]));
  QVERIFY(!fixtures::FileExists(w.dir / "album.gba"));
}

void HeaderLogoWindowTest::theBuildNeverWritesOverTheLogosImage() {
  Window w;
  const std::string image = w.dir / "mine.gba";
  fixtures::WriteBytes(image, OwnedImage());
  SetHeaderLogoSource(Q(image));
  // The ROM path given is the logo's own source. The prompts agree to everything, so the refusal
  // has to come from the build itself.
  w.Build(image);
  QCOMPARE(w.messages.size(), size_t{1});
  QVERIFY2(w.messages[0].contains(QStringLiteral("没有写入任何文件")), qPrintable(w.messages[0]));
  QVERIFY(fixtures::ReadBytes(image) == OwnedImage());
}

}  // namespace cartfolio::app

// The tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(cartfolio::app::HeaderLogoWindowTest)
#include "header_logo_window_test.moc"
