/*
 * Checks that TypingLimit, installed as a line edit's validator, caps what the user types or
 * pastes at a character count, while text placed with TypingLimit::SetTextUncut is shown whole.
 * Each case sets the program text, runs user actions through QTest or the clipboard, then compares
 * the edit's text. An over-long text can be shortened but never grown or edited at equal length.
 */
#include "form/typing_limit.h"

#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace cardsetup {
namespace {

// One scenario: the limit, the text the program puts in first, the user's actions, and the text
// expected after them.
struct Case {
  const char* what;
  int limit;
  QString programText;  // put there by the program, possibly longer than the limit
  std::function<void(QLineEdit&)> user;
  QString expected;
};

// Moves the cursor to the end without selecting, so the keys that follow append.
void End(QLineEdit& e) { e.end(false); }

TEST(TypingLimit, TypingAndPastingStopAtTheLimitButProgramTextIsNotCut) {
  // A paste keeps only the leading characters that fit. With limit 4 and "12", only "ab" of
  // "abcdef" fits at position 1, giving "1ab2".
  const Case cases[] = {
      {"typing stops at the limit", 2, "", [](QLineEdit& e) { QTest::keyClicks(&e, "123"); }, "12"},
      {"a full field refuses more", 1, "%", [](QLineEdit& e) { End(e); QTest::keyClicks(&e, "x"); }, "%"},
      {"twelve of thirteen", 12, "", [](QLineEdit& e) { QTest::keyClicks(&e, "0123456789ABC"); }, "0123456789AB"},
      {"typing over a selection is a replacement", 2, "12",
       [](QLineEdit& e) { e.setSelection(1, 1); QTest::keyClicks(&e, "9"); }, "19"},
      {"a paste keeps what fits", 2, "1",
       [](QLineEdit& e) { End(e); QGuiApplication::clipboard()->setText("abc"); e.paste(); }, "1a"},
      {"a paste into the middle keeps what fits", 4, "12",
       [](QLineEdit& e) { e.setCursorPosition(1); QGuiApplication::clipboard()->setText("abcdef"); e.paste(); }, "1ab2"},
      {"program text is shown whole", 2, "100", [](QLineEdit&) {}, "100"},
      {"no typing onto an over-long text", 2, "100", [](QLineEdit& e) { End(e); QTest::keyClicks(&e, "5"); }, "100"},
      {"no same-length replacement in an over-long text", 2, "100",
       [](QLineEdit& e) { e.setSelection(0, 1); QTest::keyClicks(&e, "5"); }, "100"},
      {"deleting from an over-long text works", 2, "1000",
       [](QLineEdit& e) { End(e); QTest::keyClick(&e, Qt::Key_Backspace); }, "100"},
      {"shortened enough, typing works again", 2, "100",
       [](QLineEdit& e) { End(e); QTest::keyClick(&e, Qt::Key_Backspace); QTest::keyClick(&e, Qt::Key_Backspace);
                          // From "100", two backspaces leave "1", which is under the limit of 2,
                          // so "7" is accepted and the text becomes "17".
                          QTest::keyClicks(&e, "7"); }, "17"},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    // The constructor itself must install the limit as the edit's validator, as the next line
    // checks.
    auto* limit = new TypingLimit(&edit, c.limit);
    EXPECT_EQ(edit.validator(), limit);
    TypingLimit::SetTextUncut(&edit, c.programText);
    c.user(edit);
    EXPECT_EQ(edit.text(), c.expected) << c.what;
  }
}

// A plain setText within the limit is kept, and the now-full field then refuses a third character.
TEST(TypingLimit, PlainSetTextOfAShortTextIsUnaffected) {
  QLineEdit edit;
  new TypingLimit(&edit, 2);
  edit.setText("ab");
  EXPECT_EQ(edit.text(), "ab");
  QTest::keyClicks(&edit, "c");
  EXPECT_EQ(edit.text(), "ab");
}

}  // namespace
}  // namespace cardsetup
