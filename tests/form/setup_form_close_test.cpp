/*
 * Tests how the form's modal run ends and how keys and the context menu act on it. Each test
 * passes WhenModal a callback that acts on the form while exec() runs and then ends the run;
 * afterwards the test checks exec()'s result, the bound members and the recorded messages. Buttons
 * 1000, 1005, 1006 and 1027 get recording actions through SetAction, so a stray press shows up in
 * the list. The About menu tests are built only when the target is not Windows.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "form_test_support.h"

namespace cardsetup::test {
namespace {

// Fixture giving each test its own form, with the form's warnings recorded in messages instead of
// shown.
class FormCloseTest : public ::testing::Test {
 protected:
  FormCloseTest() {
    // With the recorder in place, a too-long field's warning opens no real box that would block
    // exec(), and its exact text can be compared.
    form.SetMessageBox([this](QWidget*, const QString& text) { messages << text; });
  }

  SetupForm form;
  QStringList messages;
};

TEST_F(FormCloseTest, ExitReadsTheFieldsAndCloses) {
  WhenModal([&](QWidget* modal) {
    EXPECT_EQ(modal, &form);
    TypeInto(form, 1026, "9");
    ClickControl(form, 1);
  });
  // Accepted together with m_strCharDelay "9" shows that EXIT (id 1) reads the fields into their
  // members before it closes the form.
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.m_strCharDelay, "9");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FormCloseTest, ExitWithATooLongFieldKeepsTheFormOpen) {
  WhenModal([&](QWidget*) {
    // SetTextUncut puts "100" past the 2-character limit of 1034, which typing cannot do. The
    // first EXIT therefore fails to read, warns once and leaves the form open; once the field
    // holds "10", the second EXIT closes the form.
    TypingLimit::SetTextUncut(EditOf(form, 1034), "100");
    ClickControl(form, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages, QStringList{"Please enter no more than 2 characters."});
    TypeInto(form, 1034, "10");
    ClickControl(form, 1);
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.m_strOutLength, "10");
}

TEST_F(FormCloseTest, EscAndTheCloseBoxCloseWithoutReadingTheFields) {
  // Both ways are run on the same form object; messages stays empty through both because neither
  // reads the fields.
  for (const bool useEsc : {true, false}) {
    WhenModal([&](QWidget*) {
      TypingLimit::SetTextUncut(EditOf(form, 1034), "100");
      TypeInto(form, 1016, "!");
      if (useEsc) {
        QTest::keyClick(EditOf(form, 1016), Qt::Key_Escape);
      } else {
        form.close();
      }
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected) << useEsc;
    EXPECT_TRUE(messages.isEmpty()) << useEsc;
    // "%" is the initial text of 1016, so the member still holds it even though "!" was typed.
    EXPECT_EQ(form.m_strSS1, "%") << useEsc;  // not read
  }
}

TEST_F(FormCloseTest, EnterPressesOnlyAFocusedButton) {
  std::vector<int> ran;
  for (int id : {1000, 1005, 1006, 1027}) {
    form.SetAction(id, [&ran, id] { ran.push_back(id); });
  }
  bool openAfterEnter = false;
  WhenModal([&](QWidget*) {
    // Return, Enter and keypad Enter on each of these non-button controls must neither close the
    // form nor run an action.
    for (int id : {1026, 1028, 1034, 1001, 1007}) {  // edit fields, a check box, a radio button
      form.GetDlgItem(id)->setFocus();
      QTest::keyClick(form.GetDlgItem(id), Qt::Key_Return);
      QTest::keyClick(form.GetDlgItem(id), Qt::Key_Enter);
      QTest::keyClick(form.GetDlgItem(id), Qt::Key_Enter, Qt::KeypadModifier);
    }
    openAfterEnter = form.isVisible();
    form.GetDlgItem(1006)->setFocus();
    QTest::keyClick(form.GetDlgItem(1006), Qt::Key_Return);
    // The keypad's Enter (which carries the keypad modifier) presses the focused button too.
    form.GetDlgItem(1000)->setFocus();
    QTest::keyClick(form.GetDlgItem(1000), Qt::Key_Enter, Qt::KeypadModifier);
    // Control+Enter runs nothing, so ran ends as {1006, 1000}: one entry per plain press on a
    // focused button.
    QTest::keyClick(form.GetDlgItem(1000), Qt::Key_Enter, Qt::ControlModifier);  // not with another modifier
    // Rejecting ends exec() so the checks below run.
    form.reject();
  });
  form.exec();
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(ran, (std::vector<int>{1006, 1000}));
  // 1001 starts checked, so it still being checked shows that the Enter presses above never
  // toggled it.
  EXPECT_TRUE(form.IsChecked(1001));  // Enter does not toggle a check box
}

#ifndef Q_OS_WIN

TEST_F(FormCloseTest, TheAboutItemIsInTheContextMenu) {
  const QString text = QString::fromUtf8("关于 PELTA SETUP TOOLS(&A)...");
  int shown = 0;
  form.AddAboutItem(text, [&shown] { ++shown; });
  form.show();

  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&form, &event);

  auto* menu = form.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QAction* about = nullptr;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) {
      EXPECT_EQ(about, nullptr) << "one item only";
      about = action;
    }
  }
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), text);
  about->trigger();
  EXPECT_EQ(shown, 1);
  // With its low four bits dropped, 0x1F is 0x10, the command the empty-text test sends, so it
  // runs the About action a second time; the other command below leaves the count at 2.
  form.OnSysCommand(0x1F);  // the low four bits of a system command are not looked at
  EXPECT_EQ(shown, 2);
  form.OnSysCommand(0xF060);
  EXPECT_EQ(shown, 2);
}

// With an empty text no menu is created, and the 0x10 command below has nothing to run, so the
// failing callback must never be called.
TEST_F(FormCloseTest, AnEmptyAboutTextAddsNoItem) {
  form.AddAboutItem(QString(), [] { ADD_FAILURE() << "no About item expected"; });
  form.show();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&form, &event);
  EXPECT_EQ(form.findChild<QMenu*>(), nullptr);
  form.OnSysCommand(0x10);
}

#endif

}  // namespace
}  // namespace cardsetup::test
