// The About box: its picture comes out of the resources as drawn, is shown
// whole and unscaled (drawn with twice the pixels for a screen that shows
// two for one), its words lie on the picture's empty lower part, and the
// box closes by OK, Escape and the close box, with or without its picture.
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/about_dialog.h"
#include "app/dialog_units.h"
#include "tests/app/temporary_settings.h"
#include "app/icons/app_icons.h"

// The resource macros declare their functions in the enclosing namespace,
// so they are called from the global one.
static void DropAboutResource() { Q_CLEANUP_RESOURCE(cartfolio_about); }
static void RestoreAboutResource() { Q_INIT_RESOURCE(cartfolio_about); }

namespace cartfolio::app {

namespace {

const char kAboutPath[] = ":/about/about.png";

QLabel* Picture(CAboutDialog& dialog) { return dialog.findChild<QLabel*>("picture1032"); }

}  // namespace

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // 550x500, 8 bits per channel, RGB: read from the file's header, since a
  // QImage would report its own format, not the file's.
  void thePictureIsA550By500RgbPng() {
    QFile file(QString::fromLatin1(kAboutPath));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(26);
    QVERIFY(head.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(head.mid(12, 4), QByteArray("IHDR"));
    const QImage image(QString::fromLatin1(kAboutPath));
    QCOMPARE(image.size(), QSize(550, 500));
    QCOMPARE(int(head[24]), 8);  // bits per channel
    QCOMPARE(int(head[25]), 2);  // colour type: RGB, no alpha
    QVERIFY(!image.hasAlphaChannel());
  }

  void theBoxShowsThePictureWholeAndUnscaled() {
    CAboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel* picture = Picture(dialog);
    QVERIFY(picture);
    QCOMPARE(picture->contentsRect().size(), QSize(550, 500));
    QVERIFY(dialog.rect().contains(picture->geometry()));
    QVERIFY(dialog.width() >= DluSize(364, 333).width());
    // What the label paints is the picture pixel for pixel, from its top left.
    const QImage shown = picture->grab(picture->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = QImage(QString::fromLatin1(kAboutPath)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, drawn);
  }

  void aScreenOfTwoPixelsForOneGetsThePictureDrawnForIt() {
    const QPixmap sharp = AboutPicture(2);
    QCOMPARE(sharp.size(), QSize(1100, 1000));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(550, 500));
    QCOMPARE(AboutPicture(1).size(), QSize(550, 500));
  }

  // The words and the button stay off the drawing and the name: below the
  // top 368 pixels of the picture, and inside it.
  void theWordsLieOnThePicturesEmptyPart() {
    CAboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect picture = Picture(dialog)->geometry();
    const auto* words = dialog.findChild<QWidget*>("aboutWords");
    QVERIFY(words);
    QVERIFY(words->geometry().top() >= picture.top() + 368);
    QVERIFY(picture.contains(words->geometry()));
    for (const QWidget* child : words->findChildren<QWidget*>()) {
      if (child->isVisible()) QVERIFY(words->rect().contains(child->geometry()));
    }
  }

  void itCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("OK, no picture") << "ok" << false;
    QTest::newRow("Escape, no picture") << "escape" << false;
  }

  void itCloses() {
    QFETCH(QString, how);
    QFETCH(bool, withPicture);
    if (!withPicture) DropAboutResource();
    CAboutDialog dialog;
    if (!withPicture) RestoreAboutResource();
    QCOMPARE(Picture(dialog)->pixmap().isNull(), !withPicture);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (how == "ok") {
      auto* ok = dialog.findChild<QPushButton*>("button1Ok");
      QVERIFY(ok && ok->isDefault());
      QTest::mouseClick(ok, Qt::LeftButton);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    } else if (how == "escape") {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
      QVERIFY(dialog.close());
    }
    QVERIFY(!dialog.isVisible());
  }
};

}  // namespace cartfolio::app

QTEST_MAIN(cartfolio::app::AboutDialogTest)
#include "about_dialog_test.moc"
