// The window's language: every text of the English translation is
// translated and keeps the figures of its source; a user whose locale is
// not Chinese reads the window in English, and a Chinese one reads Qt's own
// texts (message box buttons, file dialogs) in Chinese too; the font
// follows the language. Run once in the test environment's locale and once
// under LANG=zh_CN.UTF-8.
#include <QAbstractButton>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/file_filters.h"
#include "app/main_app.h"
#include "app/main_dlg.h"
#include "app/skipped_files.h"
#include "convert/picture_format.h"
#include "front/words.h"
#include "tests/app/temporary_settings.h"

namespace cartfolio::app {

namespace {

// One character from U+4E00 to U+9FFF is enough, so mixed text such as "JPEG 图片" counts as
// Chinese. Chinese punctuation lies outside the range, and empty text gives false.
bool HasChinese(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The buttons of a message box as it would open now.
QStringList MessageBoxButtons() {
  // The box is never shown. Building a new one on every call makes its button texts come from the
  // translators installed at that moment.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Cartfolio"), QStringLiteral("?"),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
  QStringList texts;
  for (QAbstractButton* button : box.buttons()) texts << button->text();
  return texts;
}

// Every text of a word record, in its order.
std::vector<std::string> TextsOf(const Words& words) {
  std::vector<std::string> texts;
  (void)TranslatedWords(words, [&](const std::string& text) {
    texts.push_back(text);
    return text;
  });
  return texts;
}

// The result is a set, so a translation may reorder or repeat its figures: "%1 of %2" and "%2: %1"
// both give {%1, %2}. Plural counts (%n) are included.
QSet<QString> Placeholders(const QString& text) {
  QSet<QString> found;
  const QRegularExpression figure(QStringLiteral("%[1-9n]"));
  for (auto it = figure.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
  return found;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, all on the one CMainApp that main
// creates. A language installed by one slot stays for the next, so slots that read translated
// texts install the one they need first.
class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  // First, before any test installs another language: what the program
  // chose from the locale it started in.
  void atStartQtsOwnTextsFollowTheLocale() {
    const bool chinese = QLocale().language() == QLocale::Chinese;
    for (const QString& text : MessageBoxButtons()) QVERIFY2(HasChinese(text) == chinese, qPrintable(text));
    // The source texts are Chinese, so getting the source back unchanged means that no English
    // translation is active. That has to be true exactly when the locale is Chinese.
    QCOMPARE(QCoreApplication::translate("cartfolio::app::CMainDlg", "删除图片") == QStringLiteral("删除图片"), chinese);
  }

  void everyTextIsTranslatedWithItsFigures() {
    QFile file(QStringLiteral(CARTFOLIO_SOURCE_DIR "/app/translations/cartfolio_en.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QStringLiteral("source")) {
        // The source is kept until the translation element that follows it in the same message,
        // where the two are compared.
        source = xml.readElementText();
      } else if (xml.name() == QStringLiteral("translation")) {
        // The attribute has to be read before the text, because readElementText moves the reader
        // on to the end tag, which has no attributes.
        const bool unfinished = xml.attributes().value(QStringLiteral("type")) == QStringLiteral("unfinished");
        // Plural messages keep their forms in child elements, which the default mode would report
        // as an error. Their texts are joined and checked as one.
        const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        QVERIFY2(!unfinished && !translation.isEmpty(), qPrintable(source));
        QVERIFY2(Placeholders(translation) == Placeholders(source), qPrintable(source + " / " + translation));
        ++messages;
      }
    }
    // The loop also ends on malformed XML, since atEnd turns true after an error; this tells a
    // broken file from a finished one.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Without a minimum count, a file in which no message was found would pass.
    QVERIFY(messages > 100);
  }

  void aChineseDesktopKeepsTheWindowsOwnTexts() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    // Taiwan instead of China: the language alone has to decide that the source texts stay,
    // whatever the territory.
    QVERIFY(app->installTranslation(QLocale(QLocale::Chinese, QLocale::Taiwan)));
    QCOMPARE(QCoreApplication::translate("cartfolio::app::CMainDlg", "删除图片"), QStringLiteral("删除图片"));
  }

  void aChineseDesktopReadsQtsOwnTextsInChinese() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QVERIFY(app->installTranslation(QLocale(QLocale::Chinese, QLocale::China)));
    for (const QString& text : MessageBoxButtons()) QVERIFY2(HasChinese(text), qPrintable(text));
    CAboutDialog about;
    QVERIFY(HasChinese(about.findChild<QLabel*>("labelPurpose")->text()));
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
    for (const QString& text : MessageBoxButtons()) QVERIFY2(!HasChinese(text), qPrintable(text));
    // A second dialog is built after the switch, so the check does not depend on an open dialog
    // changing its texts.
    CAboutDialog english;
    QCOMPARE(english.findChild<QLabel*>("labelPurpose")->text(),
             QStringLiteral("Your photos and drawings, an album on a handheld cartridge"));
  }

  // The file dialogs offer every format the loader reads by its name, and
  // every file, in both languages.
  void theFileFiltersListEveryFormatAndAllFiles_data() {
    // Qt Test calls this first and then runs the slot of the same name once per row; QFETCH finds
    // the value by the column name.
    QTest::addColumn<bool>("chinese");
    QTest::newRow("Chinese") << true;
    QTest::newRow("English") << false;
  }

  void theFileFiltersListEveryFormatAndAllFiles() {
    QFETCH(bool, chinese);
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QVERIFY(app->installTranslation(chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                            : QLocale(QLocale::English, QLocale::UnitedStates)));
    const QStringList pictures = PictureFileFilters();
    // The character after the pattern has to be a space or the closing bracket. Otherwise "*.tif"
    // would be found inside "*.tiff".
    const auto lists = [&](const QString& pattern) {
      return pictures.front().contains(pattern + QLatin1Char(' ')) || pictures.front().contains(pattern + QLatin1Char(')'));
    };
    // This relies on the formats being numbered from 0 without gaps and on Unknown coming after
    // them; a format placed behind Unknown would not be checked.
    for (int f = 0; f < static_cast<int>(PictureFormat::Unknown); ++f) {
      const std::string_view name = FormatName(static_cast<PictureFormat>(f));
      // A string_view need not end in a null character, so its length is passed along.
      const QString pattern = QStringLiteral("*.") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
      if (name != "unknown") QVERIFY2(lists(pattern), qPrintable(pattern));
    }
    for (const char* other : {"*.jpeg", "*.tiff", "*.ico", "*.wbmp"}) QVERIFY2(lists(QLatin1String(other)), other);
    for (const QStringList& filters : {pictures, ListFileFilters(), RomFileFilters()}) {
      QVERIFY2(filters.back().endsWith(QStringLiteral(" (*)")), qPrintable(filters.back()));
      QCOMPARE(HasChinese(filters.back()), chinese);
    }
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
  }

  // The desktop's font at its size; under Chinese, a font without Chinese
  // glyphs gives way to Noto Sans CJK SC, the desktop's behind it.
  void theFontIsTheDesktopsWithChineseGlyphsUnderChinese() {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) QSKIP("Noto Sans CJK SC is missing");
    QFont latin(QStringLiteral("DejaVu Sans"));
    latin.setPointSizeF(11.5);
    QCOMPARE(WindowFont(latin, false), latin);
    const QFont chinese = WindowFont(latin, true);
    QCOMPARE(chinese.families().value(0), QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(chinese.pointSizeF(), 11.5);
    // This font is sized in pixels, which leaves its point size at -1. It has to come back equal,
    // with neither family nor size replaced.
    QFont cjk(QStringLiteral("Noto Serif CJK SC"));
    cjk.setPixelSize(15);
    QCOMPARE(WindowFont(cjk, true), cjk);
  }

  // The command-line program says the shared words in English as the
  // window's translation has them.
  void theSharedWordsInEnglishAreTheWindowsTranslation() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
    const Words translated = TranslatedWords(SourceWords(), [](const std::string& source) {
      return QCoreApplication::translate("Cartfolio", source.c_str()).toStdString();
    });
    const std::vector<std::string> window = TextsOf(translated), english = TextsOf(EnglishWords());
    // Equal sizes are checked first, because the loop indexes both lists by the length of one.
    QCOMPARE(window.size(), english.size());
    for (size_t i = 0; i < window.size(); ++i) QCOMPARE(QString::fromStdString(english[i]), QString::fromStdString(window[i]));
  }

  void anEnglishDesktopReadsEnglish() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The window is built after the language is installed, so its texts are English from the
    // start.
    CMainDlg window;
    QCOMPARE(window.findChild<QPushButton*>("button1002Delete")->text(), QStringLiteral("Delete"));
    QCOMPARE(window.findChild<QPushButton*>("button1001Add")->text(), QStringLiteral("Add files..."));
    QCOMPARE(window.statusText(), QStringLiteral("Ready.  0 pictures in the list"));
  }

  // One file not added reads as one file, in English.
  void theFilesNotAddedAreCountedInEnglishAsInChinese() {
    auto* app = static_cast<CMainApp*>(QCoreApplication::instance());
    QString details;
    const std::vector<SkippedFile> one{{"/p/a.txt", SkipReason::NotAPicture, {}}};
    const std::vector<SkippedFile> two{{"/p/a.txt", SkipReason::NotAPicture, {}}, {"/p/b.jpg", SkipReason::TooLarge, {}}};
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The two counts cover both English plural forms, "file was" for 1 and "files were" for 2.
    // Only the opening line is compared.
    QVERIFY(SkippedFilesText(one, details).startsWith(QStringLiteral("1 file was not added:\n")));
    QVERIFY(SkippedFilesText(two, details).startsWith(QStringLiteral("2 files were not added:\n")));
    QVERIFY(app->installTranslation(QLocale(QLocale::Chinese, QLocale::China)));
    QVERIFY(SkippedFilesText(one, details).startsWith(QStringLiteral("1 个文件没有加入列表:\n")));
    QVERIFY(app->installTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
  }
};

}  // namespace cartfolio::app

int main(int argc, char** argv) {
  // The platform is chosen while the application object is constructed, so this has to come before
  // it. With "offscreen" the test needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The slots cast the application instance to CMainApp, so a plain QApplication would not do
  // here. Constructing it also runs the startup function that redirects the settings.
  cartfolio::app::CMainApp app(argc, argv);
  cartfolio::app::TranslationTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "translation_test.moc"
