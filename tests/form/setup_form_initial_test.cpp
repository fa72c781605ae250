/*
 * Checks the state the form opens in. This covers each control's widget class, caption or edit
 * text, check and enabled state, the members' initial texts, which field masks its input, where
 * focus starts, and the order in which Tab visits controls. The INITIAL table drives the first
 * test, and its size must equal ALL_IDS, so a control added to the form also needs a row here.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "form_test_support.h"

namespace cardsetup::test {
namespace {

// Picks the Qt class a control must be and whether its text is compared as edit text or as a
// caption.
enum Kind { BUTTON, CHECK, RADIO, EDIT };

// One control's expected opening state; checked is compared only for buttons, check boxes and
// radio buttons.
struct Expected {
  int id;
  Kind kind;
  const char* text;  // caption, or the initial text of an edit field
  bool checked;
  bool enabled;
};

// The state the form opens in.
const Expected INITIAL[] = {
    {1, BUTTON, "EXIT", false, true},
    {1000, BUTTON, "Set Device", false, true},
    {1001, CHECK, "Mag Card Auto-read", true, true},
    {1002, CHECK, "RFID CR ", true, true},
    {1003, CHECK, "Sound On", true, true},
    {1004, CHECK, "RFID Auto-Read", true, true},
    {1005, BUTTON, "Get Settings From Device", false, true},
    {1006, BUTTON, "Save Settings to file", false, true},
    {1007, RADIO, "UID Auto-Read", true, true},
    {1008, RADIO, "Memory Auto-Read(Hex Data Values)", false, true},
    {1009, RADIO, "ISO14443A-S50", true, false},
    {1010, EDIT, "0000", false, false},
    {1011, EDIT, "0001", false, false},
    {1012, EDIT, "FFFFFFFFFFFF", false, false},
    {1013, CHECK, "Track1", true, true},
    {1014, CHECK, "Track2", true, true},
    {1015, CHECK, "Track3", true, true},
    {1016, EDIT, "%", false, true},
    {1017, EDIT, ";", false, true},
    {1018, EDIT, "+", false, true},
    {1019, EDIT, "?", false, true},
    {1020, EDIT, "?", false, true},
    {1021, EDIT, "?", false, true},
    {1022, CHECK, "Output (CR) flag at the end of the track1", false, false},
    {1023, CHECK, "Output (CR) flag at the end of the track2", false, false},
    {1024, CHECK, "Output (CR) flag at the end of the track3", false, false},
    {1025, CHECK, "Output (CR) flag at the end of the package", true, true},
    {1026, EDIT, "3", false, true},
    {1027, BUTTON, "Set Default", false, true},
    {1028, EDIT, "", false, true},
    {1030, CHECK, "RFID SS:", false, true},
    {1031, CHECK, "RFID ES:", false, true},
    {1032, EDIT, "", false, false},
    {1033, EDIT, "", false, false},
    {1034, EDIT, "32", false, true},
    {1035, CHECK, "Dec Output enable", false, true},
    {1036, CHECK, "Key Diversify", false, false},  // only with memory reading, which is not selected
    {1037, CHECK, "Reverse output", false, true},
    {1038, CHECK, "Encrypted", false, true},
    {1041, CHECK, "Output_Char", false, true},
};

TEST_F(FormTest, EveryControlStartsWithItsTextCheckAndEnabledState) {
  // The trailing spaces in the title are part of the exact comparison.
  EXPECT_EQ(form->windowTitle(), QStringLiteral("VARDA Setup Tools v1.5     "));
  // With equal counts and each id found below, a control missing from the table fails here instead
  // of going unchecked.
  ASSERT_EQ(std::size(INITIAL), ALL_IDS.size());
  for (const Expected& e : INITIAL) {
    QWidget* w = form->GetDlgItem(e.id);
    ASSERT_NE(w, nullptr) << e.id;
    EXPECT_EQ(w->isEnabled(), e.enabled) << e.id;
    EXPECT_TRUE(w->isVisible()) << e.id;
    switch (e.kind) {
      case BUTTON:
        ASSERT_NE(qobject_cast<QPushButton*>(w), nullptr) << e.id;
        break;
      case CHECK:
        ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr) << e.id;
        break;
      case RADIO:
        ASSERT_NE(qobject_cast<QRadioButton*>(w), nullptr) << e.id;
        break;
      case EDIT:
        ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr) << e.id;
        EXPECT_EQ(EditOf(*form, e.id)->text(), QString::fromUtf8(e.text)) << e.id;
        break;
    }
    // Push buttons, check boxes and radio buttons all have their caption and check state compared
    // through ButtonOf.
    if (e.kind != EDIT) {
      EXPECT_EQ(ButtonOf(*form, e.id)->text(), QString::fromUtf8(e.text)) << e.id;
      EXPECT_EQ(ButtonOf(*form, e.id)->isChecked(), e.checked) << e.id;
    }
  }
  // Unknown ids, such as the gap at 1029 or a negative id, yield nullptr.
  EXPECT_EQ(form->GetDlgItem(1029), nullptr);
  EXPECT_EQ(form->GetDlgItem(-1), nullptr);
}

TEST_F(FormTest, MembersHoldTheInitialTexts) {
  const QString members[] = {form->m_strCharDelay, form->m_strStartAddr, form->m_strBlocks, form->m_strPassword,
                             form->m_strSS1,       form->m_strSS2,       form->m_strSS3,    form->m_strES1,
                             form->m_strES2,       form->m_strES3,       form->m_strInfo,   form->m_strRfidES,
                             form->m_strRfidSS,    form->m_strOutLength};
  // Same order as members[] above, so "binding 1" is m_strCharDelay, the first member exchanged.
  const char* expected[] = {"3", "0000", "0001", "FFFFFFFFFFFF", "%", ";", "+", "?", "?", "?", "", "", "", "32"};
  for (std::size_t i = 0; i < std::size(members); ++i) {
    EXPECT_EQ(members[i], QString::fromLatin1(expected[i])) << "binding " << i + 1;
  }
}

TEST_F(FormTest, ThePasswordIsMaskedAndOtherFieldsAreNot) {
  for (int id : ALL_IDS) {
    if (QLineEdit* edit = EditOf(*form, id)) {
      // Only the password field 1012 masks its text.
      EXPECT_EQ(edit->echoMode(), id == 1012 ? QLineEdit::Password : QLineEdit::Normal) << id;
      EXPECT_FALSE(edit->isReadOnly()) << id;  // the information line is editable too
    }
  }
}

TEST_F(FormTest, FocusStartsOnGetSettingsAndTabVisitsTheEnabledTabStopsInTemplateOrder) {
  form->activateWindow();
  QApplication::processEvents();
  // Unless the form is the active window, the focus checks below would not describe the form.
  ASSERT_EQ(QApplication::activeWindow(), form.get());
  EXPECT_EQ(QApplication::focusWidget(), form->GetDlgItem(1005));

  // Radio buttons, labels and group boxes are no tab stops; disabled controls are skipped.
  const std::vector<int> expected = {1006, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021,
                                     1025, 1026, 1027, 1028, 1030, 1031, 1034, 1035, 1037, 1038,
                                     1041, 1,    1000, 1001, 1002, 1003, 1004, 1005};
  std::vector<int> visited;
  // Tab is pressed 28 times. The last press comes back to 1005, the starting focus, which shows
  // the cycle is complete.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // id stays 0 if focus lands on a widget outside ALL_IDS, so the mismatch shows in visited.
    int id = 0;
    for (int candidate : ALL_IDS) {
      if (form->GetDlgItem(candidate) == QApplication::focusWidget()) {
        id = candidate;
      }
    }
    visited.push_back(id);
  }
  EXPECT_EQ(visited, expected);
}

}  // namespace
}  // namespace cardsetup::test
