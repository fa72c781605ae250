// The "Test Reader" window driven as a desk would drive it: key events as the reader sends them
// (each by its US key's code, with the text the desk's layout gives that key), a German desk
// given to the window as the layout in force, and the card's number kept out of every widget
// unless the eye button is pressed.
#include <memory>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidget>

#include "form/key_capture.h"
#include "form/reader_test_item.h"
#include "form/reader_test_window.h"
#include "reader_form_fixture.h"
#include "settings/setting_table.h"
#include "text/translation.h"
#include "typing/keyboard_layout.h"
#include "typing/layout_in_force.h"

namespace cardsetup::testing {
namespace {

// A card as the form's settings make the reader type it (sentinels %;+ and ?, one carriage return
// after the package). The number passes the Luhn check.
const std::u32string FULL_NUMBER = U"4111111111111111";
const std::u32string SWIPE =
    U"%B" + FULL_NUMBER + U"^DOE/JOHN^2512101000?;" + FULL_NUMBER + U"=2512101000?+0112345678901234567890=12345?\r";
const QString MASKED_NUMBER = QStringLiteral("411111******1111");
// What no widget may show while the eye is not pressed: the number, the name, the rest of the data.
const QStringList SECRETS = {QString::fromStdU32String(FULL_NUMBER), QStringLiteral("DOE/JOHN"), QStringLiteral("2512101000"),
                             QStringLiteral("12345678901234567890")};

std::shared_ptr<const KeyboardLayout> Layout(const char* name) { return KeyboardLayout::Load(*LayoutName::Parse(name)); }

// Every text every widget of the program shows, tooltips and item texts included.
QStringList EveryWidgetText() {
  QStringList texts;
  for (QWidget* widget : QApplication::allWidgets()) {
    texts << widget->windowTitle() << widget->toolTip() << widget->accessibleName();
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) texts << line->text();
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
      for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        for (int column = 0; column < tree->columnCount(); ++column) texts << tree->topLevelItem(row)->text(column);
      }
    }
  }
  return texts;
}

std::string SecretShown() {
  const QStringList texts = EveryWidgetText();
  for (const QString& secret : SECRETS) {
    for (const QString& text : texts) {
      if (text.contains(secret)) return (secret + QStringLiteral(" in \"") + text + u'"').toStdString();
    }
  }
  return {};
}

bool AnyWidgetShows(const QString& wanted) {
  const QStringList texts = EveryWidgetText();
  return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(wanted); });
}

class ReaderTestWindowTest : public FormFixture {
 protected:
  // The window finds `desk` as the X server's layout.
  void OpenOnDesk(const char* desk) {
    deskLayout = Layout(desk);
    ASSERT_NE(deskLayout, nullptr);
    test = std::make_unique<ReaderTestItem>(form, actions, clock, [this] {
      return LayoutInForce{deskLayout, LayoutOrigin::XServer, ":0", {}};
    });
    test->item()->trigger();
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(window()->isVisible());
  }

  ReaderTestWindow* window() const { return test->window(); }
  template <typename T>
  T* Part(const char* name) const {
    T* part = window()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }
  QString LabelText(const char* name) const { return Part<QLabel>(name)->text(); }
  std::string Label(const char* name) const { return LabelText(name).toStdString(); }

  // Types `text` as the reader does on this desk: each character by its US key's code (the XKB
  // code as the native scan code, Shift as held) with the text the desk's layout gives that key,
  // nothing for a dead key; to the widget that has the keyboard focus.
  void TypeAsReader(std::u32string_view text, int gapMs = 0) {
    for (const char32_t c : text) {
      const std::optional<PressedKey> key = ReaderKeyFor(c);
      ASSERT_TRUE(key.has_value());
      const char32_t typed = deskLayout->Press(*key).character;
      const QString typedText = typed == 0 ? QString() : QString::fromUcs4(&typed, 1);
      const Qt::KeyboardModifiers modifiers = key->shift ? Qt::ShiftModifier : Qt::NoModifier;
      const int qtKey = c == U'\r' ? Qt::Key_Return : Qt::Key_unknown;
      QWidget* focused = window()->focusWidget();
      ASSERT_NE(focused, nullptr);
      QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, key->keycode, 0, key->shift ? 1 : 0, typedText);
      QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, key->keycode, 0, key->shift ? 1 : 0, typedText);
      QApplication::sendEvent(focused, &press);
      QApplication::sendEvent(focused, &release);
      clock.Advance(gapMs);
    }
  }

  // The rows of the parts table that name `part`: "arrival|state" each.
  std::string PartRows(const char* part) const {
    const QTreeWidget* parts = Part<QTreeWidget>("parts");
    QStringList rows;
    for (int row = 0; row < parts->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = parts->topLevelItem(row);
      if (item->text(0) == QString::fromUtf8(part)) rows << item->text(1) + u'|' + item->text(2);
    }
    return rows.join(u'\n').toStdString();
  }

  std::shared_ptr<const KeyboardLayout> deskLayout;
  std::unique_ptr<ReaderTestItem> test;
};

TEST_F(ReaderTestWindowTest, AGermanDeskSwipeIsDecodedMaskedAndTheLayoutNamed) {
  OpenOnDesk("de");
  // The window takes the keyboard from the form: what the reader types goes to its field.
  EXPECT_EQ(window()->focusWidget(), Part<KeyCapture>("arrival"));
  TypeAsReader(SWIPE, 300);

  EXPECT_TRUE(LabelText("summary").contains(MASKED_NUMBER + QStringLiteral(" (passes the Luhn check)"))) << LabelText("summary").toStdString();
  EXPECT_TRUE(LabelText("summary").contains(QStringLiteral("D**/J***")));
  EXPECT_EQ(SecretShown(), "");
  // What arrived, carriage returns made visible and the data masked.
  EXPECT_TRUE(LabelText("arrival").startsWith(QStringLiteral("%B411111******1111&D**-J***&**********_\u00F6"))) << LabelText("arrival").toStdString();
  EXPECT_TRUE(LabelText("arrival").endsWith(QStringLiteral("_\u21B5\n")));

  // The keys tell the layout apart from the settings: the sentinels are as set on the reader, the
  // desk typed others for them.
  EXPECT_TRUE(Part<QLabel>("layoutMessage")->isVisible());
  EXPECT_EQ(Label("layoutMessage"),
            "This desk's keyboard layout is not the one the reader types for: '^' arrived as '&'\n"
            "The layout in force is de (German).");
  EXPECT_EQ(PartRows("Track 2 start sentinel"), "'\u00F6'|changed");
  EXPECT_EQ(PartRows("Track 2 data"), "411111******1111\u2205**********|changed");  // '=' is a dead key there
  EXPECT_EQ(PartRows("Output (CR) flag at the end of the package"), "CR|as set");
  const QString differences = LabelText("differences");
  EXPECT_TRUE(differences.contains(QStringLiteral("Track 2 start sentinel: ';' arrived as '\u00F6'"))) << differences.toStdString();
  EXPECT_TRUE(differences.contains(QStringLiteral("Track 1 end sentinel: '?' arrived as '_'")));
  EXPECT_TRUE(differences.contains(QStringLiteral("Track 2 data arrived changed: '=' \u2192 \u2205")));

  // The "Keyboard layout" part checks the layout in force, and another from the list.
  EXPECT_EQ(Label("layoutSource"), "Layout in force: de (German), from the X server's keymap on display :0");
  EXPECT_TRUE(LabelText("layoutSuggestions").contains(QStringLiteral("Track 2 start sentinel ';': this layout keeps")));
  auto* list = Part<QComboBox>("layoutList");
  const int us = list->findData(QStringLiteral("us"));
  ASSERT_GT(us, 0);
  list->setCurrentIndex(us);
  emit list->activated(us);
  EXPECT_EQ(Label("layoutSummary"), "This layout types every character the settings make the reader send as the reader means it.");
  EXPECT_EQ(SecretShown(), "");

  // The eye shows the card in full, on purpose, and hides it again.
  QTest::mouseClick(Part<QAbstractButton>("showNumbers"), Qt::LeftButton);
  EXPECT_TRUE(LabelText("summary").contains(QString::fromStdU32String(FULL_NUMBER)));
  EXPECT_TRUE(LabelText("arrival").contains(QStringLiteral("DOE-JOHN")));
  QTest::mouseClick(Part<QAbstractButton>("showNumbers"), Qt::LeftButton);
  EXPECT_EQ(SecretShown(), "");

  const QString path = qEnvironmentVariable("CARD_SETUP_SCREENSHOT_TEST_WINDOW");
  if (!path.isEmpty()) {
    list->setCurrentIndex(0);
    emit list->activated(0);
    window()->resize(820, 940);  // as on a desk's screen, taller than the offscreen one
    QApplication::processEvents();  // the layouts take in what was shown
    EXPECT_TRUE(window()->grab().toImage().save(path, "PNG")) << path.toStdString();
  }
}

TEST_F(ReaderTestWindowTest, ForgetsTheCardWhenClosed) {
  OpenOnDesk("us");
  TypeAsReader(SWIPE);
  QTest::mouseClick(Part<QAbstractButton>("showNumbers"), Qt::LeftButton);
  ASSERT_TRUE(AnyWidgetShows(QString::fromStdU32String(FULL_NUMBER)));

  // Esc closes it, as on an X11 desk (its key code with the text it types).
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9, 0xFF1B, 0, QStringLiteral("\x1B"));
  QApplication::sendEvent(window()->focusWidget(), &esc);
  ASSERT_FALSE(window()->isVisible());
  EXPECT_FALSE(AnyWidgetShows(MASKED_NUMBER));
  EXPECT_EQ(SecretShown(), "");
  test->item()->trigger();  // open again: nothing of the card, and the numbers masked again
  EXPECT_FALSE(Part<QAbstractButton>("showNumbers")->isChecked());
  EXPECT_FALSE(AnyWidgetShows(MASKED_NUMBER));
  EXPECT_EQ(Label("summary"), "No card yet.");
}

TEST_F(ReaderTestWindowTest, ACardWithoutItsCarriageReturnEndsAfterThePauseOnTheWindowsClock) {
  OpenOnDesk("us");
  TypeAsReader(U";" + FULL_NUMBER + U"=2512101000?", 300);  // the package's carriage return never comes
  EXPECT_EQ(Label("summary"), "No card yet.");
  EXPECT_EQ(Label("arrival"), ";****************=**********?");
  window()->CheckPause();  // not yet: the clock has not moved past the pause
  EXPECT_EQ(Label("summary"), "No card yet.");

  clock.Advance(5000);
  window()->CheckPause();
  EXPECT_TRUE(LabelText("summary").contains(MASKED_NUMBER));
  EXPECT_TRUE(LabelText("differences").contains(QStringLiteral("Output (CR) flag at the end of the package: CR did not arrive")))
      << LabelText("differences").toStdString();
  EXPECT_EQ(SecretShown(), "");
}

// "Get Settings From Device" in the window reads the reader in use onto the form, off the window's
// thread, and the card is checked again against what it read.
TEST_F(ReaderTestWindowTest, GetSettingsReadsTheReaderAndChecksTheCardAgain) {
  // The reader's track 2 starts with '!'; its track 3 starts with ';' as from the factory, where
  // the form starts with '+'.
  SetValue(reader.model().record, SettingOf(SettingId::Track2StartSentinel), '!');
  OpenOnDesk("us");
  TypeAsReader(U"%B" + FULL_NUMBER + U"^DOE/JOHN^2512101000?!" + FULL_NUMBER + U"=2512101000?;0112345678901234567890=12345?\r", 300);
  EXPECT_EQ(Label("differences"),
            "What arrived differently from what the settings say:\n"
            "\u2022 Track 2 start sentinel: ';' arrived as '!'\n"
            "\u2022 Track 3 start sentinel: '+' arrived as ';'");

  auto* getSettings = Part<QAbstractButton>("getSettings");
  late.Hold();
  QTest::mouseClick(getSettings, Qt::LeftButton);
  ASSERT_TRUE(late.WaitUntilHeld());
  // The reader has not answered, and the window goes on: no second exchange can be started.
  QApplication::processEvents();
  EXPECT_TRUE(form.ExchangeRunning());
  EXPECT_FALSE(getSettings->isEnabled());
  late.Release();
  WaitForExchange();

  EXPECT_TRUE(getSettings->isEnabled());
  EXPECT_EQ(Text(ID_TRACK2_SS).toStdString(), "!");
  EXPECT_EQ(Label("differences"), "Everything arrived as the settings say.");
  EXPECT_EQ(Label("status"), "The form says: Read Configuration Success");
  EXPECT_EQ(SecretShown(), "");
}

// A tag's number in each rendering; "Use this format" sets the form to type it so, and "Set Device"
// sends that as usual.
TEST_F(ReaderTestWindowTest, UseThisFormatSetsTheFormForTheRenderingChosen) {
  OpenOnDesk("us");
  TypeAsReader(U"04A23B7C\r");
  auto* renderings = Part<QTreeWidget>("renderings");
  ASSERT_EQ(renderings->topLevelItemCount(), 4);
  QTreeWidgetItem* chosen = nullptr;
  for (int row = 0; row < renderings->topLevelItemCount(); ++row) {
    if (renderings->topLevelItem(row)->text(0) == QStringLiteral("decimal, bytes reversed")) chosen = renderings->topLevelItem(row);
  }
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->text(1).toStdString(), "2084282884");
  EXPECT_EQ(chosen->text(2).toStdString(), "Dec Output enable on, Reverse output on");
  EXPECT_EQ(renderings->topLevelItem(0)->text(3).toStdString(), "as the settings in force say");  // hex, as the form has it

  auto* useFormat = Part<QAbstractButton>("useFormat");
  EXPECT_FALSE(useFormat->isEnabled());  // nothing chosen yet
  renderings->setCurrentItem(chosen);
  QTest::mouseClick(useFormat, Qt::LeftButton);
  EXPECT_TRUE(form.IsChecked(ID_DEC_OUTPUT));
  EXPECT_TRUE(form.IsChecked(ID_REVERSE_OUTPUT));

  Click(ID_SET_DEVICE);
  ASSERT_EQ(Info().toStdString(), "Setup Device Success");
  EXPECT_TRUE(IsOn(reader.model().record, SettingId::DecOutput));
  EXPECT_TRUE(IsOn(reader.model().record, SettingId::ReverseOutput));
}

TEST_F(ReaderTestWindowTest, ChineseTexts) {
  const Translation translation{QLocale(QStringLiteral("zh_CN"))};
  ASSERT_TRUE(translation.Installed());
  OpenOnDesk("de");
  TypeAsReader(SWIPE);
  EXPECT_EQ(window()->windowTitle().toStdString(), "测试读卡器");
  EXPECT_EQ(Part<QAbstractButton>("getSettings")->text().toStdString(), "从设备读取设置");
  EXPECT_TRUE(LabelText("layoutMessage").startsWith(QString::fromUtf8("本机的键盘布局不是读卡器所用的布局："))) << LabelText("layoutMessage").toStdString();
  EXPECT_TRUE(LabelText("summary").contains(MASKED_NUMBER));
  EXPECT_EQ(SecretShown(), "");
}

}  // namespace
}  // namespace cardsetup::testing
