/*
 * Tests the rules that a click applies to other controls' enabled and checked states. Each case
 * builds a fresh form, snapshots every control, makes its clicks, patches the snapshot with only
 * the listed changes and compares whole snapshots, so any change the case does not list fails.
 * Other tests cover how UID auto-read resets the memory fields even when a field is too long, how
 * action buttons run only their own handler, and how SetCheck sets one radio button outside group
 * exclusivity.
 */
#include <vector>

#include "form_test_support.h"

namespace cardsetup::test {
namespace {

// One control's expected enabled and checked state after a case's clicks.
struct Change {
  int id;
  bool enabled;
  bool checked;
};

// A named case: the clicks to make from the opening state and the controls they must change.
struct RuleCase {
  const char* what;
  std::vector<int> clicks;       // controls clicked in turn, starting from the initial state
  std::vector<Change> expected;  // every other control keeps its initial state
};

TEST_F(FormTest, EachClickChangesExactlyWhatItsRuleSays) {
  const RuleCase cases[] = {
      {"clearing mag auto-read greys the tracks, their sentinels, the CR boxes and Output_Char",
       {1001},
       {{1001, true, false}, {1013, false, true}, {1014, false, true}, {1015, false, true},
        {1016, false, false}, {1017, false, false}, {1018, false, false}, {1019, false, false},
        {1020, false, false}, {1021, false, false}, {1025, false, true}, {1041, false, false}}},
      {"setting it again leaves the per-track CR boxes greyed while the package box is checked",
       {1001, 1001},
       {}},
      {"clearing RFID auto-read greys both radio buttons, keeping their checks, and Dec Output",
       {1004},
       {{1004, true, false}, {1007, false, true}, {1008, false, false}, {1035, false, false}}},
      {"memory auto-read enables the block and password fields and Key Diversify",
       {1008},
       {{1007, true, false}, {1008, true, true}, {1010, true, false}, {1011, true, false}, {1012, true, false},
        {1036, true, false}}},
      {"UID auto-read greys them again, Output_Char included",
       {1008, 1007},
       {{1041, false, false}}},
      {"memory auto-read enables Output_Char again", {1008, 1007, 1008},
       {{1007, true, false}, {1008, true, true}, {1010, true, false}, {1011, true, false}, {1012, true, false},
        {1036, true, false}}},
      {"clearing RFID auto-read greys the memory fields with the radio buttons", {1008, 1004},
       {{1004, true, false}, {1007, false, false}, {1008, false, true}, {1035, false, false}}},
      {"RFID SS: enables its field", {1030}, {{1030, true, true}, {1032, true, false}}},
      {"and greys it when cleared", {1030, 1030}, {}},
      {"RFID ES: enables its field", {1031}, {{1031, true, true}, {1033, true, false}}},
      {"and greys it when cleared", {1031, 1031}, {}},
      {"clearing the package CR box enables the per-track boxes", {1025},
       {{1025, true, false}, {1022, true, false}, {1023, true, false}, {1024, true, false}}},
      {"per-track CR boxes change only themselves", {1025, 1022, 1023, 1024},
       {{1025, true, false}, {1022, true, true}, {1023, true, true}, {1024, true, true}}},
      {"checking the package box again greys them and keeps their checks", {1025, 1022, 1025},
       {{1022, false, true}}},
      {"greyed boxes cannot be clicked", {1022, 1036, 1032},
       {}},
      {"boxes without a rule change only themselves",
       {1002, 1003, 1013, 1014, 1015, 1035, 1037, 1038, 1041},
       {{1002, true, false}, {1003, true, false}, {1013, true, false}, {1014, true, false},
        {1015, true, false}, {1035, true, true}, {1037, true, true}, {1038, true, true}, {1041, true, true}}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh form per case keeps one case's clicks out of the next.
    form = std::make_unique<SetupForm>();
    form->SetMessageBox([this](QWidget*, const QString& text) { messages << text; });
    form->show();
    // The snapshot is taken before any click, so it holds the opening state that the listed
    // changes overwrite.
    auto expected = Snapshot(*form);
    for (int id : c.clicks) {
      // A click on a greyed control changes nothing, which the "greyed boxes cannot be clicked"
      // case relies on.
      ClickControl(*form, id);
    }
    for (const Change& change : c.expected) {
      expected[change.id].enabled = change.enabled;
      expected[change.id].checked = change.checked;
    }
    ExpectSameStates(Snapshot(*form), expected);
  }
  // No case triggers a length warning.
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FormTest, UidAutoReadRestoresTheRfidFieldsAndKeepsEverythingElseTyped) {
  ClickControl(*form, 1008);
  TypeInto(*form, 1010, "0004");
  TypeInto(*form, 1011, "0002");
  TypeInto(*form, 1012, "A0A1A2A3A4A5");
  TypeInto(*form, 1026, "5");
  TypeInto(*form, 1016, "!");
  TypeInto(*form, 1028, "note");
  // The snapshot holds the typed texts, so the checks below show that only the memory fields and
  // two check boxes change.
  auto expected = Snapshot(*form);

  // Switching to UID auto-read resets 1010 to 1012 to their opening texts and greys them, along
  // with 1036 and 1041, while 1026, 1016 and 1028 keep what was typed.
  ClickControl(*form, 1007);

  expected[1007].checked = true;
  expected[1008].checked = false;
  expected[1010] = {false, false, "0000"};
  expected[1011] = {false, false, "0001"};
  expected[1012] = {false, false, "FFFFFFFFFFFF"};
  expected[1036].enabled = false;
  expected[1041].enabled = false;
  ExpectSameStates(Snapshot(*form), expected);
  // The members show that the fields were read during the click: the typed delay "5" reached its
  // member, while the password member holds the reset text.
  EXPECT_EQ(form->m_strCharDelay, "5");
  EXPECT_EQ(form->m_strPassword, "FFFFFFFFFFFF");
}

TEST_F(FormTest, UidAutoReadWithATooLongFieldWarnsButLosesNothing) {
  ClickControl(*form, 1008);
  TypeInto(*form, 1012, "A0A1A2A3A4A5");
  // UpdateData(false) shows "100" uncut in 1034, past its limit of 2, which typing could not do.
  form->m_strOutLength = "100";  // a three-digit value shown by the program
  form->UpdateData(false);
  TypeInto(*form, 1028, "typed after");  // bound after the too-long field

  ClickControl(*form, 1007);

  // The click warns once about 1034, yet no text is lost: 1034 and 1028 keep theirs, and the
  // password is still reset and greyed.
  EXPECT_EQ(messages, QStringList{"Please enter no more than 2 characters."});
  EXPECT_EQ(EditOf(*form, 1034)->text(), "100");
  EXPECT_EQ(EditOf(*form, 1028)->text(), "typed after");
  EXPECT_EQ(EditOf(*form, 1012)->text(), "FFFFFFFFFFFF");
  EXPECT_FALSE(form->GetDlgItem(1012)->isEnabled());
}

TEST_F(FormTest, TypingTheOutputLengthChangesNothingElse) {
  const auto before = Snapshot(*form);
  TypeInto(*form, 1034, "16");
  auto expected = before;
  expected[1034].text = "16";
  ExpectSameStates(Snapshot(*form), expected);
}

TEST_F(FormTest, ActionButtonsRunTheirOwnHandlerOnly) {
  const auto before = Snapshot(*form);
  for (int id : {1000, 1005, 1006, 1027}) {
    // With no handler set a click does nothing, so the snapshot stays the same.
    ClickControl(*form, id);  // no handler yet: nothing happens
  }
  ExpectSameStates(Snapshot(*form), before);

  std::vector<int> ran;
  for (int id : {1000, 1005, 1006, 1027}) {
    form->SetAction(id, [&ran, id] { ran.push_back(id); });
  }
  for (int id : {1027, 1000, 1006, 1005}) {
    ClickControl(*form, id);
  }
  // Each click ran only its own handler, in click order, and the form stayed open.
  EXPECT_EQ(ran, (std::vector<int>{1027, 1000, 1006, 1005}));
  EXPECT_TRUE(form->isVisible());
}

TEST_F(FormTest, SetCheckChangesOneRadioButtonWithoutTouchingItsGroup) {
  // SetCheck ignores group exclusivity, so 1007 and 1008 can both be checked, or both cleared as
  // below.
  form->SetCheck(1008, true);
  EXPECT_TRUE(form->IsChecked(1007));
  EXPECT_TRUE(form->IsChecked(1008));
  form->SetCheck(1007, false);
  form->SetCheck(1008, false);
  EXPECT_FALSE(form->IsChecked(1007));
  EXPECT_FALSE(form->IsChecked(1008));
  // 1009 is not in the group of 1007 and 1008, so it keeps its check.
  EXPECT_TRUE(form->IsChecked(1009));
  // No click notification: the memory fields stay greyed.
  EXPECT_FALSE(form->GetDlgItem(1010)->isEnabled());
  // A click afterwards still works as an exclusive group.
  ClickControl(*form, 1008);
  // Clicking after SetCheck still behaves as an exclusive group, leaving only 1007 checked.
  ClickControl(*form, 1007);
  EXPECT_TRUE(form->IsChecked(1007));
  EXPECT_FALSE(form->IsChecked(1008));
}

}  // namespace
}  // namespace cardsetup::test
