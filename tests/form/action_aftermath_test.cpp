// What the user meets right after an action: where the keyboard focus is, which button Enter
// presses, and when the busy cursor shows.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPushButton>

#include <vector>

#include "reader_form_fixture.h"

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
  EXPECT_EQ(reader.opens(), opensAfterRead + 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));

  // "Set Device", then Space: the record is sent again, and "Mag Card Auto-read" is as it was.
  Click(ID_SET_DEVICE);
  EXPECT_EQ(form.focusWidget(), Button(ID_SET_DEVICE));
  reader.model().lastReceivedRecord.reset();
  QTest::keyClick(form.focusWidget(), Qt::Key_Space);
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
  EXPECT_EQ(messages, QStringList{QStringLiteral("Please enter a number from 0 to 255.")});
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

// The clock of the reader exchange notes the cursor at every wait.
class CursorWatchingClock : public ManualClock {
 public:
  void SleepMs(std::uint32_t ms) override {
    busyAtWaits.push_back(QApplication::overrideCursor() != nullptr &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    ManualClock::SleepMs(ms);
  }
  std::vector<bool> busyAtWaits;
};

TEST(BusyCursor, ShowsDuringTheReaderExchangeAndNeverOverAMessage) {
  CursorWatchingClock clock;
  VirtualReader reader(clock, VirtualReader::SealedFactoryRecord(TestKeys()));
  reader.model().pacingByte = 0x02;  // paced output: the send waits between its reports
  ReaderLink link(reader, clock);
  SetupForm form;
  FormActions actions(form, link, clock, TestKeys(), "/nonexistent/Card setup.txt");
  std::vector<bool> busyAtMessages;
  form.SetMessageBox([&busyAtMessages](QWidget*, const QString&) {
    busyAtMessages.push_back(QApplication::overrideCursor() != nullptr);
  });
  actions.Install();
  form.show();

  for (int id : {ID_GET_SETTINGS, ID_SET_DEVICE, ID_SET_DEFAULT}) {
    clock.busyAtWaits.clear();
    QTest::mouseClick(qobject_cast<QAbstractButton*>(form.GetDlgItem(id)), Qt::LeftButton);
    ASSERT_FALSE(clock.busyAtWaits.empty()) << "button " << id << ": the exchange never waited";
    EXPECT_EQ(clock.busyAtWaits, std::vector<bool>(clock.busyAtWaits.size(), true)) << "button " << id;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "button " << id;
  }

  // A refused "Set Device" shows its message with the ordinary cursor.
  qobject_cast<QLineEdit*>(form.GetDlgItem(ID_CHAR_DELAY))->setText(QStringLiteral("x"));
  QTest::mouseClick(qobject_cast<QAbstractButton*>(form.GetDlgItem(ID_SET_DEVICE)), Qt::LeftButton);
  EXPECT_EQ(busyAtMessages, std::vector<bool>{false});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace cardsetup::testing
