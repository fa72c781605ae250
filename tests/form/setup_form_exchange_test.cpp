/*
 * Tests UpdateData, which moves text between the edit fields and their QString members: true reads
 * the controls into the members, false writes the members into the controls without cutting them.
 * A read checks each field's length limit in exchange order. The first field that is too long gets
 * one warning, the focus and a full selection, and the read returns false. SetInfo reads every
 * field and shows a new information text without warning, even when a field is too long. The
 * fixture supplies form as an owning pointer and records warnings in messages.
 */
#include <QMessageBox>

#include "form_test_support.h"

namespace cardsetup::test {
namespace {

// The member bound to each edit field, for comparing members with what the controls show.
std::vector<std::pair<int, QString>> Members(const SetupForm& f) {
  // The order of this list must match typed[] in the reading test index by index, because the two
  // are paired by position.
  return {{1026, f.m_strCharDelay}, {1010, f.m_strStartAddr}, {1011, f.m_strBlocks}, {1012, f.m_strPassword},
          {1016, f.m_strSS1},       {1017, f.m_strSS2},       {1018, f.m_strSS3},    {1019, f.m_strES1},
          {1020, f.m_strES2},       {1021, f.m_strES3},       {1028, f.m_strInfo},   {1033, f.m_strRfidES},
          {1032, f.m_strRfidSS},    {1034, f.m_strOutLength}};
}

// These fields start greyed, so they are enabled first to let typing into them take effect.
void EnableAllFields(SetupForm& f) {
  for (int id : {1010, 1011, 1012, 1032, 1033}) {
    f.EnableItem(id, true);
  }
}

TEST_F(FormTest, ReadingTakesEveryFieldIntoItsMember) {
  EnableAllFields(*form);
  // "300" and "-1" go to 1010 and 1011, which have no limit, and "99" fits the 2-character output
  // length, so the read succeeds and shows no message.
  const QString typed[] = {"12", "300", "-1", "0123456789AB", "a", "b", "c", "d", "e", "f", "info", "g", "h", "99"};
  const auto members = Members(*form);
  for (std::size_t i = 0; i < members.size(); ++i) {
    TypeInto(*form, members[i].first, typed[i]);
  }
  EXPECT_TRUE(form->UpdateData(true));
  const auto after = Members(*form);
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].second, typed[i]) << "control " << after[i].first;
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FormTest, WritingShowsEveryMemberUncut) {
  form->m_strCharDelay = "255";
  // "100" is longer than the 2 characters 1034 accepts from typing, yet writing must show it
  // whole.
  form->m_strOutLength = "100";
  form->m_strRfidSS = "xy";
  form->m_strInfo = "Read Configuration Success";
  EXPECT_TRUE(form->UpdateData(false));
  for (const auto& [id, member] : Members(*form)) {
    EXPECT_EQ(EditOf(*form, id)->text(), member) << "control " << id;
  }
  EXPECT_EQ(EditOf(*form, 1026)->text(), "255");
}

TEST_F(FormTest, LimitedFieldsRefuseTypingBeyondTheirLimit) {
  EnableAllFields(*form);
  // Each pair is a control and its limit. Typing 16 characters leaves only the first limit of
  // them; for example, 1012 keeps "1234567890AB".
  const std::pair<int, int> limits[] = {{1026, 2}, {1034, 2},  {1012, 12}, {1016, 1}, {1017, 1}, {1018, 1},
                                        {1019, 1}, {1020, 1}, {1021, 1},   {1032, 1}, {1033, 1}};
  for (const auto& [id, limit] : limits) {
    TypeInto(*form, id, "1234567890ABCDEF");
    EXPECT_EQ(EditOf(*form, id)->text(), QString("1234567890ABCDEF").left(limit)) << "control " << id;
  }
  for (int id : {1010, 1011, 1028}) {  // no limit
    TypeInto(*form, id, "1234567890ABCDEF");
    EXPECT_EQ(EditOf(*form, id)->text(), "1234567890ABCDEF") << "control " << id;
  }
  // Every field is now within its limit, so the read passes.
  EXPECT_TRUE(form->UpdateData(true));
}

TEST_F(FormTest, TheFirstTooLongFieldInExchangeOrderGetsTheMessageAndTheFocus) {
  // Lists the controls given over-long text, the control expected to be reported, and that
  // control's limit, which the warning quotes.
  struct Case {
    std::vector<int> tooLong;  // given over-long texts by the program
    int first;
    int limit;
  };
  // Exchange order differs from template order: 1026 first, 1033 before 1032, 1034 last.
  const Case cases[] = {
      {{1012, 1026}, 1026, 2}, {{1032, 1033}, 1033, 1}, {{1034, 1016}, 1016, 1},
      {{1034, 1021}, 1021, 1}, {{1034}, 1034, 2},       {{1019, 1012}, 1012, 12},
  };
  // Each case starts with a fresh, shown and activated form so the focus and messages of one case
  // cannot carry into the next, and so focusWidget() can report a real focus.
  for (const Case& c : cases) {
    form = std::make_unique<SetupForm>();
    form->SetMessageBox([this](QWidget*, const QString& text) { messages << text; });
    form->show();
    form->activateWindow();
    messages.clear();
    EnableAllFields(*form);
    for (int id : c.tooLong) {
      TypingLimit::SetTextUncut(EditOf(*form, id), "1234567890ABCD");
    }
    // Only the first field in exchange order is reported. For {1034, 1016}, 1016 with limit 1 is
    // reported because 1034 is exchanged last.
    EXPECT_FALSE(form->UpdateData(true));
    EXPECT_EQ(messages, QStringList{QString("Please enter no more than %1 characters.").arg(c.limit)}) << c.first;
    EXPECT_EQ(form->focusWidget(), form->GetDlgItem(c.first)) << c.first;
    // The whole over-long text is selected so the user can retype it at once.
    EXPECT_EQ(EditOf(*form, c.first)->selectedText(), "1234567890ABCD") << c.first;
  }
}

TEST_F(FormTest, AFailedReadStillReadsEveryFieldAndSetInfoLosesNothing) {
  TypingLimit::SetTextUncut(EditOf(*form, 1026), "100");  // the first binding
  TypeInto(*form, 1016, "!");
  TypeInto(*form, 1034, "16");
  TypeInto(*form, 1028, "old");

  // Showing an outcome neither complains of the long field nor moves the focus to it.
  form->GetDlgItem(1005)->setFocus();
  // SetInfo takes every field into its member, including the "100" past the first binding's limit,
  // and then writes the new information text, all without a warning or a focus change.
  form->SetInfo("Setup Device Success");

  EXPECT_EQ(messages.size(), 0);
  EXPECT_EQ(form->focusWidget(), form->GetDlgItem(1005));
  EXPECT_EQ(form->m_strCharDelay, "100");
  EXPECT_EQ(form->m_strSS1, "!");
  EXPECT_EQ(form->m_strOutLength, "16");
  EXPECT_EQ(EditOf(*form, 1026)->text(), "100");
  EXPECT_EQ(EditOf(*form, 1016)->text(), "!");
  EXPECT_EQ(EditOf(*form, 1034)->text(), "16");
  EXPECT_EQ(EditOf(*form, 1028)->text(), "Setup Device Success");
  // Every later read stops at the same field until it is shortened.
  EXPECT_FALSE(form->UpdateData(true));
  TypeInto(*form, 1026, "7");
  EXPECT_TRUE(form->UpdateData(true));
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(FormTest, SetInfoShowsTheTextAndKeepsTypedFields) {
  TypeInto(*form, 1017, "=");
  TypeInto(*form, 1028, "typed by the user");
  form->SetInfo("Open USB Fail");
  EXPECT_EQ(EditOf(*form, 1028)->text(), "Open USB Fail");
  EXPECT_EQ(form->m_strInfo, "Open USB Fail");
  EXPECT_EQ(EditOf(*form, 1017)->text(), "=");
  EXPECT_EQ(form->m_strSS2, "=");
  // An empty text clears the information field.
  form->SetInfo("");
  EXPECT_EQ(EditOf(*form, 1028)->text(), "");
  EXPECT_TRUE(messages.isEmpty());
}

// Without SetMessageBox the form shows a real QMessageBox. The callback inspects it and clicks OK
// so that UpdateData can return.
TEST(FormMessageBox, TheDefaultMessageIsAWarningBoxOverTheForm) {
  SetupForm form;
  form.show();
  TypingLimit::SetTextUncut(EditOf(form, 1034), "100");
  QString text;
  QWidget* parent = nullptr;
  bool warning = false;
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    text = box->text();
    parent = box->parentWidget();
    warning = box->icon() == QMessageBox::Warning;
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_FALSE(form.UpdateData(true));
  EXPECT_EQ(text, "Please enter no more than 2 characters.");
  EXPECT_EQ(parent, &form);
  EXPECT_TRUE(warning);
}

}  // namespace
}  // namespace cardsetup::test
