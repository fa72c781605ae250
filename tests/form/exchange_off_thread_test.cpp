// The window during an exchange with a reader that answers late: it keeps processing events and
// painting, shows the busy cursor, starts no second exchange whatever is clicked, and closes only
// once the exchange has ended.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>

#include "reader_form_fixture.h"

namespace cardsetup::testing {
namespace {

constexpr int ACTION_BUTTONS[] = {ID_SET_DEVICE, ID_GET_SETTINGS, ID_SAVE_SETTINGS, ID_SET_DEFAULT};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

bool BusyCursorShown() {
  return QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

class LateExchangeTest : public FormFixture {
 protected:
  // A click that waits in the event queue, as one made while the window was busy would.
  static void QueueClick(QWidget* button) {
    const QPointF at = QPointF(button->rect().center());
    const QPointF global = QPointF(button->mapToGlobal(at.toPoint()));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
  }
};

TEST_F(LateExchangeTest, TheWindowAnswersAndNoClickStartsASecondExchange) {
  struct Case {
    int button;
    int opensForOneExchange;
    const char* info;
  };
  const Case cases[] = {
      {ID_SET_DEVICE, 2, info_text::SETUP_SUCCESS},  // the pacing query, then one write
      {ID_GET_SETTINGS, 1, info_text::READ_SUCCESS},
      {ID_SET_DEFAULT, 1, info_text::SETUP_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const int opensBefore = late.openAttempts();
    late.Hold();
    QTest::mouseClick(Button(c.button), Qt::LeftButton);
    ASSERT_TRUE(late.WaitUntilHeld()) << "the exchange never asked the reader";

    // The exchange waits for the reader; the window goes on.
    EXPECT_TRUE(form.ExchangeRunning());
    EXPECT_TRUE(BusyCursorShown());
    for (int id : ACTION_BUTTONS) EXPECT_FALSE(Button(id)->isEnabled()) << id;
    QTimer tick;
    QSignalSpy ticked(&tick, &QTimer::timeout);
    tick.start(5);
    EXPECT_TRUE(ticked.wait(5000)) << "a timer did not fire";
    PaintCounter painted(&form);
    form.update();
    EXPECT_TRUE(QTest::qWaitFor([&painted] { return painted.paints > 0; }, 5000)) << "the window did not repaint";

    // Clicks now and clicks that waited in the queue: all land on disabled buttons.
    for (int id : ACTION_BUTTONS) {
      QTest::mouseClick(Button(id), Qt::LeftButton);
      QueueClick(Button(id));
      QTest::keyClick(&form, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(late.openAttempts(), opensBefore + 1) << "only the first open of this exchange has happened";

    late.Release();
    WaitForExchange();
    EXPECT_EQ(late.openAttempts(), opensBefore + c.opensForOneExchange);
    EXPECT_EQ(Info(), QString::fromLatin1(c.info));
    for (int id : ACTION_BUTTONS) EXPECT_TRUE(Button(id)->isEnabled()) << id;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QCoreApplication::processEvents();  // anything still queued starts nothing either
    EXPECT_FALSE(form.ExchangeRunning());
    EXPECT_EQ(late.openAttempts(), opensBefore + c.opensForOneExchange);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath()))) << "a click on the disabled save button saved";
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(reader.openHandles(), 0u);
}

TEST_F(LateExchangeTest, ClosingDuringAnExchangeWaitsForItToEnd) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"close box", [this] { form.close(); }},
      {"Esc", [this] { QTest::keyClick(&form, Qt::Key_Escape); }},
      {"EXIT", [this] { QTest::mouseClick(Button(ID_EXIT), Qt::LeftButton); }},
  };
  for (const auto& [way, closeForm] : ways) {
    SCOPED_TRACE(way);
    form.show();
    reader.model().lastReceivedRecord.reset();
    late.Hold();
    QTest::mouseClick(Button(ID_SET_DEVICE), Qt::LeftButton);
    ASSERT_TRUE(late.WaitUntilHeld());

    closeForm();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "closed while the reader was being written";

    late.Release();
    WaitForExchange();
    EXPECT_FALSE(form.isVisible());
    // The whole frame went out, and the reader took the record.
    EXPECT_EQ(reader.model().lastReceivedRecord, *actions.working().kept());
    EXPECT_EQ(reader.openHandles(), 0u);
    EXPECT_EQ(link.currentDevice, NO_DEVICE);
  }
}

// A refused "Set Device" never reaches the reader: its message shows with the ordinary cursor.
TEST_F(LateExchangeTest, ARefusedActionShowsItsMessageWithoutTheBusyCursor) {
  std::vector<bool> busyAtMessages;
  form.SetMessageBox([&busyAtMessages](QWidget*, const QString&) {
    busyAtMessages.push_back(QApplication::overrideCursor() != nullptr);
  });
  Type(ID_CHAR_DELAY, QStringLiteral("x"));
  Click(ID_SET_DEVICE);
  EXPECT_EQ(busyAtMessages, std::vector<bool>{false});
  EXPECT_FALSE(form.ExchangeRunning());
  EXPECT_EQ(late.openAttempts(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace cardsetup::testing
