// What the user meets at start and right after an action: what the information line says, where
// the keyboard focus is and which button Enter presses.
#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <vector>

#include "form_test_support.h"
#include "reader_form_fixture.h"
#include "settings/password_seal.h"

namespace cardsetup::testing {
namespace {

using ActionAftermathTest = FormFixture;

TEST_F(ActionAftermathTest, TheKeyboardStaysOnTheButtonTheUserPressed) {
  form.activateWindow();
  // "Get Settings From Device", then Enter: the read runs again, and nothing is saved.
  Click(ID_GET_SETTINGS);
  EXPECT_EQ(form.focusWidget(), Button(ID_GET_SETTINGS));
  const int opensAfterRead = reader.opens();
  QTest::keyClick(form.focusWidget(), Qt::Key_Return);
  WaitForExchange();
  EXPECT_EQ(reader.opens(), opensAfterRead + 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));

  // "Set Device", then Space: the record is sent again, and "Mag Card Auto-read" is as it was.
  Click(ID_SET_DEVICE);
  EXPECT_EQ(form.focusWidget(), Button(ID_SET_DEVICE));
  reader.model().lastReceivedRecord.reset();
  QTest::keyClick(form.focusWidget(), Qt::Key_Space);
  WaitForExchange();
  EXPECT_TRUE(reader.model().lastReceivedRecord.has_value()) << "Space did not send the record again";
  EXPECT_TRUE(Button(ID_MAG_AUTO_READ)->isChecked());

  // "Set Default" and "Save Settings to file" keep it too.
  for (int id : {ID_SET_DEFAULT, ID_SAVE_SETTINGS}) {
    Click(id);
    EXPECT_EQ(form.focusWidget(), Button(id)) << "button " << id;
  }

  // A refused action leaves the focus on the field to mend, not on the button.
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_START_BLOCK, QStringLiteral("300"));
  Click(ID_SET_DEVICE);
  EXPECT_EQ(form.focusWidget(), Edit(ID_START_BLOCK));
  EXPECT_EQ(messages, QStringList{QStringLiteral("Start Read Address: please enter a number from 0 to 255.")});
}

TEST_F(ActionAftermathTest, EnterRightAfterStartReadsTheReader) {
  form.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), Button(ID_GET_SETTINGS));
  for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::KeypadModifier}) {  // Return, keypad Enter
    reader.model().record[offset::CHAR_DELAY] = modifier == Qt::NoModifier ? 7 : 8;
    QTest::keyClick(QApplication::focusWidget(), modifier == Qt::NoModifier ? Qt::Key_Return : Qt::Key_Enter, modifier);
    WaitForExchange();
    EXPECT_EQ(Info(), QString::fromLatin1(info_text::READ_SUCCESS));
    EXPECT_EQ(Text(ID_CHAR_DELAY), modifier == Qt::NoModifier ? QStringLiteral("7") : QStringLiteral("8"));
    EXPECT_TRUE(form.isVisible());
  }
}

// A read overwrites every field: what they hold does not stop it, and "Set Default" sends the
// defaults whatever they hold. Neither says anything about the fields.
TEST_F(ActionAftermathTest, ReadAndDefaultsNeverCheckTheFields) {
  reader.model().record[offset::CHAR_DELAY] = 150;  // a three-digit value in the two-character field
  Click(ID_GET_SETTINGS);
  ASSERT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("150"));
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_START_BLOCK, QStringLiteral("300"));  // not a number from 0 to 255 either

  reader.model().record[offset::CHAR_DELAY] = 4;
  Button(ID_GET_SETTINGS)->setFocus();
  Click(ID_GET_SETTINGS);
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::READ_SUCCESS));
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("4"));
  EXPECT_EQ(form.focusWidget(), Button(ID_GET_SETTINGS));

  TypingLimit::SetTextUncut(Edit(ID_OUT_LENGTH), QStringLiteral("200"));
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_BLOCK_COUNT, QStringLiteral("x"));
  const auto before = test::Snapshot(form);
  Button(ID_SET_DEFAULT)->setFocus();
  Click(ID_SET_DEFAULT);
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
  SettingsRecord defaults = MakeFactoryDefaults();
  SealPassword(defaults, TestKeys());
  EXPECT_EQ(reader.model().lastReceivedRecord, defaults);
  auto after = test::Snapshot(form);
  after[ID_INFO] = before.at(ID_INFO);
  test::ExpectSameStates(after, before);  // the form shows what it showed
  EXPECT_EQ(form.focusWidget(), Button(ID_SET_DEFAULT));
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(ActionAftermathTest, TheStartNoticesStayUntilAnActionSpeaks) {
  const QString key = QStringLiteral("Placeholder sealing key in use: set CARD_SETUP_DEVICE_KEY and CARD_SETUP_SEAL_FILLER");
  const QString reader = QStringLiteral("Reader in use: /dev/hidraw7, serial R2; another can be chosen");
  struct Case {
    QString placeholderNotice;
    QString readerNotice;
    QString shown;
  };
  const Case cases[] = {
      {key, QString(), key},
      {QString(), reader, reader},
      {key, reader, key + QStringLiteral("; ") + reader},
      {QString(), QString(), QStringLiteral("as typed")},  // nothing to say: the line is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    Type(ID_INFO, QStringLiteral("as typed"));
    actions.ShowStartNotice(c.placeholderNotice, c.readerNotice);
    EXPECT_EQ(Info(), c.shown);
  }
  Click(ID_SET_DEVICE);
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
}

TEST_F(ActionAftermathTest, NoButtonIsDrawnAsTheDefaultSinceEnterInAFieldPressesNone) {
  form.activateWindow();
  const auto defaults = [this] {
    std::vector<int> ids;
    for (int id : {ID_OK, ID_SET_DEVICE, ID_GET_SETTINGS, ID_SAVE_SETTINGS, ID_SET_DEFAULT}) {
      if (qobject_cast<QPushButton*>(form.GetDlgItem(id))->isDefault()) ids.push_back(id);
    }
    return ids;
  };
  EXPECT_EQ(defaults(), std::vector<int>{});
  // Focus over every button and back into a field: none becomes the default on the way.
  for (int id : {ID_OK, ID_SET_DEVICE, ID_GET_SETTINGS, ID_SAVE_SETTINGS, ID_SET_DEFAULT, ID_CHAR_DELAY}) {
    form.GetDlgItem(id)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(defaults(), std::vector<int>{}) << "focus on " << id;
  }
  // And Enter in that field presses nothing.
  QTest::keyClick(Edit(ID_CHAR_DELAY), Qt::Key_Return);
  EXPECT_EQ(reader.opens(), 0);
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace cardsetup::testing
