// The window's translation: every text of the English translation is
// translated and keeps the figures of its source, and a user whose locale
// is not Chinese reads the window in English.
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "app/main_app.h"
#include "app/main_dlg.h"
#include "tests/app/temporary_settings.h"

namespace cartfolio::app {

namespace {

QSet<QString> Placeholders(const QString& text) {
  QSet<QString> found;
  const QRegularExpression figure(QStringLiteral("%[1-9]"));
  for (auto it = figure.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
  return found;
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void everyTextIsTranslatedWithItsFigures() {
    QFile file(QStringLiteral(CARTFOLIO_SOURCE_DIR "/app/translations/cartfolio_en.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QStringLiteral("source")) {
        source = xml.readElementText();
      } else if (xml.name() == QStringLiteral("translation")) {
        const bool unfinished = xml.attributes().value(QStringLiteral("type")) == QStringLiteral("unfinished");
        const QString translation = xml.readElementText();
        QVERIFY2(!unfinished && !translation.isEmpty(), qPrintable(source));
        QVERIFY2(Placeholders(translation) == Placeholders(source), qPrintable(source + " / " + translation));
        ++messages;
      }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(messages > 100);
  }

  void aChineseDesktopKeepsTheWindowsOwnTexts() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QVERIFY(app->installTranslation(QLocale(QLocale::Chinese, QLocale::Taiwan)));
    QCOMPARE(QCoreApplication::translate("cartfolio::app::CMainDlg", "删除图片"), QStringLiteral("删除图片"));
  }

  void anEnglishDesktopReadsEnglish() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
    CMainDlg window;
    QCOMPARE(window.findChild<QPushButton*>("button1002Delete")->text(), QStringLiteral("Delete"));
    QCOMPARE(window.findChild<QPushButton*>("button1001Add")->text(), QStringLiteral("Add files..."));
    QCOMPARE(window.statusText(), QStringLiteral("Ready.  0 pictures in the list"));
  }
};

}  // namespace cartfolio::app

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  cartfolio::app::CMainApp app(argc, argv);
  cartfolio::app::TranslationTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "translation_test.moc"
