// The two option dialogs driven as a user drives them: typing, arrows and
// keys, the buttons. Refusals go to a recorder instead of a modal box.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "app/options_dlg.h"
#include "app/rom_options_wnd.h"
#include "tests/app/accessible_names.h"
#include "tests/app/temporary_settings.h"

namespace cartfolio::app {

namespace {

// A dialog shown as the window shows it, found by its controls' names.
template <typename Dialog, typename Values>
struct Shown {
  // Declared before the dialog, so it is built first and destroyed last: the sink handed to the
  // dialog appends here and must not outlive the list.
  QStringList messages;
  Dialog dialog;

  // The sink captures this, so the object has to stay where it was built; each test makes it as a
  // named local. The sink is set before show(), so a message raised from then on is recorded here.
  explicit Shown(const Values& values) : dialog(values, nullptr) {
    dialog.setMessageSink([this](const QString& text) { messages << text; });
    dialog.show();
  }

  // Looks up by object name and by type together, so a control of the right name but the wrong
  // class counts as missing. qFatal ends the whole run at once, with the name, which spares the
  // callers a null check.
  template <typename Control = QWidget>
  Control* find(const QString& name) {
    // The template keyword is needed because the type of dialog depends on a template parameter;
    // without it the < would be parsed as less-than.
    auto* control = dialog.template findChild<Control*>(name);
    if (control == nullptr) qFatal("no control named %s", qPrintable(name));
    return control;
  }
  QLineEdit* edit(const QString& name) { return find<QLineEdit>(name); }
  // Sends a real press and release through the widget's event handling. Check boxes are
  // QAbstractButtons too, so this also toggles them.
  void click(const QString& name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
  // Replaces what an edit holds, key by key; text the test's keyboard has
  // no keys for goes in as pasted.
  void type(const QString& name, const QString& text) {
    QLineEdit* target = edit(name);
    // Select all, then Delete, empties the edit whatever it held; with an empty text nothing
    // follows and the edit is left empty.
    target->selectAll();
    QTest::keyClick(target, Qt::Key_Delete);
    // All or nothing: one character from 0x80 up sends the whole text through insert(). QLineEdit
    // validates such an insertion as one piece, while typed keys are judged one at a time, so the
    // same bad character can cost the whole text or only itself.
    const bool onKeys = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (onKeys) {
      QTest::keyClicks(target, text);
    } else {
      target->insert(text);
    }
  }
  // A click on one arrow of an up-down pair.
  void arrow(const QString& pair, int direction) {
    // Every pair names its buttons "up" and "down", so the pair has to be found first and the
    // button searched for inside it. A direction of zero or less means down.
    auto* arrows = find(pair)->template findChild<QAbstractButton*>(direction > 0 ? "up" : "down");
    if (arrows == nullptr) qFatal("no arrows in %s", qPrintable(pair));
    QTest::mouseClick(arrows, Qt::LeftButton);
  }
  // Still open, nothing taken.
  bool stillOpen() const { return dialog.isVisible() && dialog.result() != QDialog::Accepted; }
};

using ShownOptions = Shown<COptionsDlg, DefaultSettings>;
using ShownRomOptions = Shown<CRomOptionsWnd, RomOptions>;

// Quality, the three colour numbers and both flags differ from the start values (85, 0, 0, 0,
// rotate on, sharpen off). A test that opens with these can tell "kept what it was given" from
// "fell back to the defaults".
DefaultSettings Unusual() {
  DefaultSettings s;
  s.resizeMode = ResizeMode::LargeFit;
  s.samplingMode = SamplingMode::BSpline;
  s.quality = 50;
  s.gamma = 10;
  s.brightness = 20;
  s.contrast = 30;
  s.rotate = 0;
  s.sharpen = 1;
  return s;
}

// The password is a valid one but switched off, so OK accepts these options as they are, and one
// click on the password check box switches it on.
RomOptions SomeRomOptions() {
  RomOptions o;
  o.title = "ALBUM";
  o.passwordEnabled = false;
  o.password = "OPEN123";
  return o;
}

// A failing QCOMPARE returns only from this function, not from the test that called it, so the
// callers use it as their last statement. The optional fourth member of RomOptions is not
// compared.
void CompareRomOptions(const RomOptions& actual, const RomOptions& expected) {
  QCOMPARE(actual.title, expected.title);
  QCOMPARE(actual.passwordEnabled, expected.passwordEnabled);
  QCOMPARE(actual.password, expected.password);
}

// Ties an edit to the arrow pair that steps it, both by object name, for the table-driven step
// test.
struct NumberControls {
  const char* edit;
  const char* arrows;
};
// These three share the range 0 to 99 and the same step cases; quality starts at 5 and has its
// own.
constexpr NumberControls kColorControls[] = {
    {"edit1018Gamma", "upDown1020"}, {"edit1021Brightness", "upDown1022"}, {"edit1023Contrast", "upDown1025"}};
constexpr NumberControls kQualityControls{"edit1017Quality", "upDown1016"};

}  // namespace

// Qt Test runs each private slot as a test, and calls the slot with the same name plus _data first
// to fill its table; the test then runs once for each row. The class has no data members: every
// test builds its own dialog, so the tests do not depend on their order.
class OptionDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each control says what it is to a screen reader: its own name, or a
  // label naming it. (The drop-down lists are named by what they show.)
  void everyControlHasAName() {
    ShownOptions defaults{DefaultSettings{}};
    QCOMPARE(accessible_names::NamelessControls(defaults.dialog), QStringList());
    ShownRomOptions rom{SomeRomOptions()};
    QCOMPARE(accessible_names::NamelessControls(rom.dialog), QStringList());
    // The arrows are named by the number they step.
    auto* gammaUp = defaults.find(QStringLiteral("upDown1020"))->findChild<QAbstractButton*>(QStringLiteral("up"));
    // The number's own name comes first, then the action, "plus one".
    QCOMPARE(gammaUp->accessibleName(), QStringLiteral("灰度 加一"));
  }

  // --- Default settings ---

  void arrowsStepWithinTheRanges_data() {
    // Column names and types have to match the QFETCH lines of the test exactly, and each row
    // streams its values in the order the columns are added here.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("arrows");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("after");
    struct Case {
      const char* name;
      const char* before;
      int direction;
      const char* after;
    };
    // The two ends differ: 0 stepped down wraps to 99, but 99 stepped up stays at 99 and does not
    // wrap to 0.
    const Case colorCases[] = {
        {"0 down wraps to 99", "0", -1, "99"}, {"0 up", "0", +1, "1"},     {"5 down", "5", -1, "4"},
        {"98 up", "98", +1, "99"},             {"99 up stays", "99", +1, "99"}, {"99 down", "99", -1, "98"}};
    // Quality does not wrap at either end: 5 stepped down stays 5, where a colour number at its
    // lowest goes to 99.
    const Case qualityCases[] = {
        {"5 down stays", "5", -1, "5"}, {"6 down", "6", -1, "5"},         {"5 up", "5", +1, "6"},
        {"98 up", "98", +1, "99"},      {"99 up stays", "99", +1, "99"}, {"99 down", "99", -1, "98"}};
    // The edit's name is part of the row's name because the colour cases repeat for three edits.
    // That gives 3 x 6 colour rows and 6 quality rows, 24 distinct names.
    auto addRows = [](const NumberControls& controls, const Case& c) {
      QTest::addRow("%s %s", controls.edit, c.name) << controls.edit << controls.arrows << c.before << c.direction
                                                    << c.after;
    };
    for (const NumberControls& controls : kColorControls) {
      for (const Case& c : colorCases) addRows(controls, c);
    }
    for (const Case& c : qualityCases) addRows(kQualityControls, c);
  }

  // The same rule whether the arrow is clicked or the key is pressed in
  // the edit.
  void arrowsStepWithinTheRanges() {
    QFETCH(QString, edit);
    QFETCH(QString, arrows);
    QFETCH(QString, before);
    QFETCH(int, direction);
    QFETCH(QString, after);
    for (const bool byKey : {false, true}) {
      // A new dialog for each way of stepping, so the key press starts from the same state as the
      // arrow click and not from its result.
      ShownOptions f{DefaultSettings{}};
      f.type(edit, before);
      if (byKey) {
        QTest::keyClick(f.edit(edit), direction > 0 ? Qt::Key_Up : Qt::Key_Down);
      } else {
        f.arrow(arrows, direction);
      }
      QCOMPARE(f.edit(edit)->text(), after);
      // Stopping at an end or wrapping round is ordinary behaviour, not a refusal, so no message
      // may appear.
      QVERIFY(f.messages.isEmpty());
    }
  }

  void aStepReportsBadTextAndStillSteps_data() {
    QTest::addColumn<QString>("badEdit");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("arrows");
    QTest::addColumn<QString>("steppedEdit");
    QTest::addColumn<QString>("badEditAfter");
    QTest::addColumn<QString>("steppedAfter");
    // Bad text is put back to the value held before; the step goes on from
    // the held value.
    QTest::newRow("another edit") << "edit1018Gamma"
                                  << "abc"
                                  << "upDown1022"
                                  << "edit1021Brightness"
                                  << "0"
                                  << "1";
    // The edit opens at 85. "100" is refused and 85 put back, then the step makes it 86. Both
    // result columns say 86 because the bad edit and the stepped edit are the same one.
    QTest::newRow("its own edit") << "edit1017Quality"
                                  << "100"
                                  << "upDown1016"
                                  << "edit1017Quality"
                                  << "86"
                                  << "86";
  }

  void aStepReportsBadTextAndStillSteps() {
    QFETCH(QString, badEdit);
    QFETCH(QString, badText);
    QFETCH(QString, arrows);
    QFETCH(QString, steppedEdit);
    QFETCH(QString, badEditAfter);
    QFETCH(QString, steppedAfter);
    ShownOptions f{DefaultSettings{}};
    f.type(badEdit, badText);
    // In the first row the arrow belongs to brightness while the bad text is in gamma: a step
    // checks other edits as well as the one it changes.
    f.arrow(arrows, +1);
    // Exactly one message: the bad text is reported once, and the step that follows adds none.
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.edit(badEdit)->text(), badEditAfter);
    QCOMPARE(f.edit(steppedEdit)->text(), steppedAfter);
    QVERIFY(f.stillOpen());
  }

  void okRefusesWhatIsNotAWholeNumberInRange_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    // 100 and 4 lie just outside the quality range of 5 to 99 at either end.
    QTest::newRow("quality 100") << "edit1017Quality" << "100";
    QTest::newRow("quality 4") << "edit1017Quality" << "4";
    QTest::newRow("quality 0") << "edit1017Quality" << "0";
    QTest::newRow("quality empty") << "edit1017Quality" << "";
    // A blank inside the text is refused, although blanks around a number are accepted (see
    // okTakesAllEight).
    QTest::newRow("quality two numbers") << "edit1017Quality" << "8 5";
    QTest::newRow("gamma 100") << "edit1018Gamma" << "100";
    QTest::newRow("gamma negative") << "edit1018Gamma" << "-1";
    QTest::newRow("gamma fraction") << "edit1018Gamma" << "1.5";
    QTest::newRow("brightness letters") << "edit1021Brightness" << "abc";
    // The value 3 would be in range; it is the sign that is refused. Only digits count as a whole
    // number here.
    QTest::newRow("brightness plus sign") << "edit1021Brightness" << "+3";
    // This is 2 to the power 32. Cut down to 32 bits it would become 0, a valid contrast, so an
    // overflow must be refused and not wrapped.
    QTest::newRow("contrast past 32 bits") << "edit1023Contrast" << "4294967296";
    // Read with its prefix this would be 16, which is in range, so the row shows that only decimal
    // is taken.
    QTest::newRow("contrast hexadecimal") << "edit1023Contrast" << "0x10";
    // Full-width digits are digits to Unicode, and QChar::isDigit() accepts them, so a check built
    // on it would read 12. They are above 0x80, so type() inserts them as pasted.
    QTest::newRow("contrast wide digits") << "edit1023Contrast" << "１２";
  }

  void okRefusesWhatIsNotAWholeNumberInRange() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    // Opened with values unlike the defaults, so the later comparison would notice settings that
    // had been reset as well as settings that had been taken.
    const DefaultSettings opened = Unusual();
    ShownOptions f{opened};
    f.type(edit, text);
    f.click("button1Ok");
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.stillOpen());
    QCOMPARE(f.dialog.settings(), opened);
    // The text stays for correcting, marked.
    QCOMPARE(f.edit(edit)->text(), text);
    // The selection covers the whole text, so the next key typed replaces it. In the empty row
    // both sides are empty.
    QCOMPARE(f.edit(edit)->selectedText(), text);
  }

  // Two edits are bad at once, yet a single OK gives a single message instead of one for each
  // edit.
  void oneMessageForSeveralBadEdits() {
    ShownOptions f{DefaultSettings{}};
    f.type("edit1018Gamma", "x");
    f.type("edit1017Quality", "1000");
    f.click("button1Ok");
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.stillOpen());
  }

  void okTakesAllEight_data() {
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("gamma");
    QTest::addColumn<QString>("brightness");
    QTest::addColumn<QString>("contrast");
    // The expected values are uint, as QFETCH and QCOMPARE later need the exact type; hence the u
    // suffix in the rows.
    QTest::addColumn<uint>("qualityValue");
    QTest::addColumn<uint>("gammaValue");
    QTest::addColumn<uint>("brightnessValue");
    QTest::addColumn<uint>("contrastValue");
    QTest::newRow("lowest") << "5" << "0" << "0" << "0" << 5u << 0u << 0u << 0u;
    QTest::newRow("highest") << "99" << "99" << "99" << "99" << 99u << 99u << 99u << 99u;
    // Blanks at either end are dropped, and "07" is read as decimal 7.
    QTest::newRow("blanks and a leading zero") << " 42 " << "07" << "8 " << " 12" << 42u << 7u << 8u << 12u;
  }

  void okTakesAllEight() {
    QFETCH(QString, quality);
    QFETCH(QString, gamma);
    QFETCH(QString, brightness);
    QFETCH(QString, contrast);
    QFETCH(uint, qualityValue);
    QFETCH(uint, gammaValue);
    QFETCH(uint, brightnessValue);
    QFETCH(uint, contrastValue);
    ShownOptions f{DefaultSettings{}};
    // The list positions are part of what is checked: row 5 has to come back as LargeFill, and row
    // 1 of the sampling list as Nearest.
    f.find<QComboBox>("combo1014Resize")->setCurrentIndex(5);
    f.find<QComboBox>("combo1015Sampling")->setCurrentIndex(1);
    f.type("edit1017Quality", quality);
    f.type("edit1018Gamma", gamma);
    f.type("edit1021Brightness", brightness);
    f.type("edit1023Contrast", contrast);
    // The dialog opens with rotate on and sharpen off, so one click on each reverses both: 0 and 1
    // are expected below.
    f.click("check1019Rotate");
    f.click("check1024Sharpen");
    f.click("button1Ok");

    QVERIFY(f.messages.isEmpty());
    QVERIFY(!f.dialog.isVisible());
    // result() returns an int, and QCOMPARE needs both sides to be of one type, hence the cast.
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    const DefaultSettings& taken = f.dialog.settings();
    QCOMPARE(taken.resizeMode, ResizeMode::LargeFill);
    QCOMPARE(taken.samplingMode, SamplingMode::Nearest);
    QCOMPARE(taken.quality, qualityValue);
    QCOMPARE(taken.gamma, gammaValue);
    QCOMPARE(taken.brightness, brightnessValue);
    QCOMPARE(taken.contrast, contrastValue);
    QCOMPARE(taken.rotate, 0);
    QCOMPARE(taken.sharpen, 1);
  }

  void defaultsButtonRestoresTheStartValuesAndStaysOpen_data() {
    QTest::addColumn<bool>("thenOk");
    QTest::newRow("then OK") << true;
    QTest::newRow("then cancel") << false;
  }

  void defaultsButtonRestoresTheStartValuesAndStaysOpen() {
    QFETCH(bool, thenOk);
    const DefaultSettings opened = Unusual();
    ShownOptions f{opened};
    // Bad text is left in place on purpose: the defaults button has to overwrite it without
    // reading it, so no message may come.
    f.type("edit1018Gamma", "not a number");
    f.click("button1001Defaults");

    QVERIFY(f.stillOpen());
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.find<QComboBox>("combo1014Resize")->currentText(),
             QString("调整到适合 GBA 屏幕,保持横纵比并用空白填充多余部分"));
    QCOMPARE(f.find<QComboBox>("combo1015Sampling")->currentText(), QString("双线性取样 (快速, 较好质量,推荐)"));
    QCOMPARE(f.edit("edit1017Quality")->text(), QString("85"));
    QCOMPARE(f.edit("edit1018Gamma")->text(), QString("0"));
    QCOMPARE(f.edit("edit1021Brightness")->text(), QString("0"));
    QCOMPARE(f.edit("edit1023Contrast")->text(), QString("0"));
    QVERIFY(f.find<QCheckBox>("check1019Rotate")->isChecked());
    QVERIFY(!f.find<QCheckBox>("check1024Sharpen")->isChecked());

    f.click(thenOk ? "button1Ok" : "button2Cancel");
    // The button changes only the controls. The settings themselves change when OK takes what the
    // controls show, so cancelling afterwards still gives back the values the dialog was opened
    // with.
    QCOMPARE(f.dialog.settings(), thenOk ? DefaultSettings{} : opened);
  }

  void endingOtherwiseThanOkTakesNothing_data() {
    // The numbers select the case in the switch of the test below, where 2 falls to the default
    // branch.
    QTest::addColumn<int>("ending");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("escape key") << 1;
    QTest::newRow("window closed") << 2;
  }

  void endingOtherwiseThanOkTakesNothing() {
    QFETCH(int, ending);
    const DefaultSettings opened = Unusual();
    ShownOptions f{opened};
    f.find<QComboBox>("combo1014Resize")->setCurrentIndex(0);
    f.find<QComboBox>("combo1015Sampling")->setCurrentIndex(0);
    f.type("edit1017Quality", "60");
    f.arrow("upDown1020", +1);
    f.click("check1019Rotate");
    f.click("check1024Sharpen");
    // Typed after the arrow click, because a step puts bad text back to the held value: an earlier
    // 200 would have turned into 30 again and OK would not have been refused.
    f.type("edit1023Contrast", "200");
    f.click("button1Ok");  // refused: the values read so far are not taken either
    switch (ending) {
      case 0: f.click("button2Cancel"); break;
      case 1: QTest::keyClick(&f.dialog, Qt::Key_Escape); break;
      default: f.dialog.close(); break;
    }
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.settings(), opened);
  }

  void aModeNoListOffersIsKept() {
    DefaultSettings opened;
    opened.resizeMode = static_cast<ResizeMode>(7);  // from a hand-edited list file
    ShownOptions f{opened};
    // -1 is Qt's index for no selection. OK has to read it as "leave the mode alone" and not store
    // it as a mode.
    QCOMPARE(f.find<QComboBox>("combo1014Resize")->currentIndex(), -1);
    f.click("button1Ok");
    QCOMPARE(f.dialog.settings().resizeMode, static_cast<ResizeMode>(7));
  }

  // --- ROM options ---

  void editsShowCapitals_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("title typed") << "edit1031Title" << "" << "my album 1" << "MY ALBUM 1";
    QTest::newRow("password typed") << "edit1017Password" << "" << "Zz9abc" << "ZZ9ABC";
    QTest::newRow("title from a list file") << "edit1031Title" << "holiday" << "" << "HOLIDAY";
    // Shown as it will be stored: its first 12 bytes, anything else a space.
    QTest::newRow("title from a list file, as stored") << "edit1031Title" << "相册 ab-é" << "" << "       AB   ";
    // Thirteen letters go in and the last is dropped, leaving A to L: the field holds at most 12
    // characters.
    QTest::newRow("13th character refused") << "edit1031Title" << "" << "abcdefghijklm" << "ABCDEFGHIJKL";
    QTest::newRow("13th password character refused") << "edit1017Password" << "" << "1234567890abc"
                                                    << "1234567890AB";
  }

  void editsShowCapitals() {
    QFETCH(QString, edit);
    QFETCH(QString, opened);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    RomOptions options;
    // toStdString() gives UTF-8, so the 12-byte limit counts bytes. In "相册 ab-é" the two Chinese
    // characters take 6, the space 1, "ab" 2, the hyphen 1 and the accented letter 2, exactly 12.
    // Shown, that is seven spaces, AB and three spaces.
    options.title = opened.toStdString();
    options.password = opened.toStdString();
    ShownRomOptions f{options};
    // type() empties the edit first, so it is skipped when the row is about the text the dialog
    // was opened with.
    if (!typed.isEmpty()) f.type(edit, typed);
    QCOMPARE(f.edit(edit)->text(), shown);
  }

  // Turning letters into capitals must leave the insertion point usable in mid-text: "BD", Left
  // and "c" give "BCD", then Home and "a" give "ABCD".
  void capitalsKeepTheCursor() {
    ShownRomOptions f{RomOptions{}};
    f.type("edit1031Title", "bd");
    QTest::keyClick(f.edit("edit1031Title"), Qt::Key_Left);
    QTest::keyClicks(f.edit("edit1031Title"), "c");
    QTest::keyClick(f.edit("edit1031Title"), Qt::Key_Home);
    QTest::keyClicks(f.edit("edit1031Title"), "a");
    QCOMPARE(f.edit("edit1031Title")->text(), QString("ABCD"));
  }

  // What the ROM cannot hold does not go in, typed or pasted.
  void otherCharactersDoNotGoIn_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Typed key by key, so only the hyphen and the full stop are lost and the characters around
    // them stay.
    QTest::newRow("title: hyphen and full stop") << "edit1031Title" << "my-album.1" << "MYALBUM1";
    // Inserted in one piece and refused in one piece: even the space and "ab", which are allowed
    // in a title, do not go in.
    QTest::newRow("title: Chinese and accents pasted") << "edit1031Title" << "相册 ab-é" << "";
    QTest::newRow("password: hyphen") << "edit1017Password" << "ab-cd" << "ABCD";
    // A space is allowed in a title but not in a password.
    QTest::newRow("password: space") << "edit1017Password" << "AB CD" << "ABCD";
    QTest::newRow("password: mark") << "edit1017Password" << "PASS!" << "PASS";
    QTest::newRow("password: accents pasted") << "edit1017Password" << "ÉTÉ" << "";
  }

  void otherCharactersDoNotGoIn() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ShownRomOptions f{SomeRomOptions()};
    f.type(edit, typed);
    QCOMPARE(f.edit(edit)->text(), shown);
    QVERIFY(f.messages.isEmpty());
  }

  // A password that comes from outside the field (an environment's
  // default, say) is still checked on OK.
  void aPasswordFromOutsideWithOtherCharactersIsRefused_data() {
    QTest::addColumn<bool>("switchedOn");
    QTest::newRow("switched off") << false;
    QTest::newRow("switched on") << true;
  }

  void aPasswordFromOutsideWithOtherCharactersIsRefused() {
    QFETCH(bool, switchedOn);
    RomOptions opened = SomeRomOptions();
    opened.password = "AB-CD";
    opened.passwordEnabled = switchedOn;
    ShownRomOptions f{opened};
    f.click("button1Ok");
    // Comparing the whole list checks the wording and also that there was just one message. It
    // holds for both rows: a password with a wrong character is refused even while it is switched
    // off.
    QCOMPARE(f.messages, QStringList{QString::fromUtf8("错误: 密码只能使用 字母[A-Z] 和 数字[0-9]")});
    QVERIFY(f.stillOpen());
    CompareRomOptions(f.dialog.options(), opened);
  }

  // Switched on and empty, the password is refused with a line in the
  // dialog itself; switched off, an empty one is taken.
  void anEmptyPasswordSwitchedOnIsRefusedInTheDialog() {
    // Built directly and not through Shown, so no message sink is set and the dialog reports as it
    // does by default.
    CRomOptionsWnd dialog(SomeRomOptions());
    dialog.show();
    dialog.findChild<QCheckBox*>("check1019PasswordOn")->click();
    QLineEdit* password = dialog.findChild<QLineEdit*>("edit1017Password");
    password->clear();
    dialog.findChild<QAbstractButton*>("button1Ok")->click();
    QVERIFY(dialog.isVisible());
    // Rejected is also what result() gives for a dialog that has not been accepted yet, so
    // together with isVisible() this means still open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.findChild<QLabel*>("labelMessage")->text(), QStringLiteral("请输入密码, 或者关闭密码"));
    // A screen reader reads it too: the line's name, then what it says.
    QAccessibleInterface* message = QAccessible::queryAccessibleInterface(dialog.findChild<QLabel*>("labelMessage"));
    QCOMPARE(message->text(QAccessible::Name), QStringLiteral("提示"));
    QVERIFY(message->textInterface() != nullptr);
    QCOMPARE(message->textInterface()->text(0, message->textInterface()->characterCount()),
             QStringLiteral("请输入密码, 或者关闭密码"));
    // No second box has come up to carry the message: either nothing is modal, or only this dialog
    // is.
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &dialog);
    // Typing clears the line; a password is then taken.
    QTest::keyClicks(password, "k9");
    QVERIFY(dialog.findChild<QLabel*>("labelMessage")->text().isEmpty());
    dialog.findChild<QAbstractButton*>("button1Ok")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.options().password, std::string("K9"));
    QVERIFY(dialog.options().passwordEnabled);
  }

  void okTakesAllThree_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("titleTaken");
    QTest::addColumn<QString>("passwordTaken");
    QTest::newRow("everything changed") << "holiday 24" << true << "secret9" << "HOLIDAY 24" << "SECRET9";
    // An empty password passes because it stays switched off; switched on, it would be refused.
    QTest::newRow("empty title and password") << "" << false << "" << "" << "";
  }

  void okTakesAllThree() {
    QFETCH(QString, title);
    QFETCH(bool, switchOn);
    QFETCH(QString, password);
    QFETCH(QString, titleTaken);
    QFETCH(QString, passwordTaken);
    ShownRomOptions f{SomeRomOptions()};
    f.type("edit1031Title", title);
    // The options start with the password off, so clicking only when asked makes switchOn the
    // expected final state as well.
    if (switchOn) f.click("check1019PasswordOn");
    f.type("edit1017Password", password);
    f.click("button1Ok");
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    CompareRomOptions(f.dialog.options(), RomOptions{titleTaken.toStdString(), switchOn, passwordTaken.toStdString(), std::nullopt});
  }

  void cancelTakesNothing() {
    const RomOptions opened = SomeRomOptions();
    ShownRomOptions f{opened};
    // All three values are changed, and to ones OK would accept, so it is only the cancelling that
    // keeps them out.
    f.type("edit1031Title", "other");
    f.click("check1019PasswordOn");
    f.type("edit1017Password", "NEW1");
    f.click("button2Cancel");
    QVERIFY(!f.dialog.isVisible());
    CompareRomOptions(f.dialog.options(), opened);
  }

  void storedTitleHasOnlyCapitalsDigitsAndSpaces_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Eight characters stay eight: the stored title is not filled up to 12.
    QTest::newRow("spaces kept, not padded") << "my album" << "MY ALBUM";
    // The full stop and the mark are already refused while typing, so the edit holds "V10" before
    // OK is clicked.
    QTest::newRow("full stop and mark left out") << "v1.0!" << "V10";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("twelve") << "abcdefghijkl" << "ABCDEFGHIJKL";
  }

  void storedTitleHasOnlyCapitalsDigitsAndSpaces() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ShownRomOptions f{SomeRomOptions()};
    f.type("edit1031Title", typed);
    f.click("button1Ok");
    // Goes through both stages, what OK took from the edits and then the form storedOptions()
    // makes of it. The password has to pass through the second stage unchanged.
    const RomOptions kept = CRomOptionsWnd::storedOptions(f.dialog.options());
    QCOMPARE(QString::fromStdString(kept.title), stored);
    QCOMPARE(kept.password, SomeRomOptions().password);
  }
};

}  // namespace cartfolio::app

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file, not in a header.
QTEST_MAIN(cartfolio::app::OptionDialogsTest)
#include "option_dialogs_test.moc"
