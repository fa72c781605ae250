// "Undo Last Set Device" and "History..." on two readers in software, the history in a temporary
// folder: the undo puts back byte for byte what the reader held before its last change, is itself
// kept in the history (a second undo takes it back), goes only to the reader the entry was taken
// from, and is greyed for a reader without a change; the History window lists the reader's entries
// newest first, and opens one on the form or restores it.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "fleet/reader_in_use.h"
#include "form/history_menu.h"
#include "form/history_window.h"
#include "link/reader_directory.h"
#include "pinning_desk.h"
#include "reader_form_fixture.h"
#include "scoped_variable.h"
#include "settings/history_listing.h"
#include "settings/setting_table.h"
#include "text/translation.h"

namespace cardsetup::testing {
namespace {

using testing_support::PinningDesk;
using testing_support::ScopedVariable;

constexpr std::int64_t DECEMBER_15_2026_1402 = 1797343320000;  // 2026-12-15T14:02:00.000Z

const HistoryReader READER_A{"/dev/hidraw1", "A-1", "", "", ""};
const HistoryReader READER_B{"/dev/hidraw2", "B-2", "", "", ""};

// What the first reader holds at the start: a delay the form will change, a byte no control shows,
// and both RFID modes on, which the record rules would not send.
SettingsRecord Held() {
  SettingsRecord held = SealedFactoryDefaults(TestKeys());
  held[offset::CHAR_DELAY] = 7;
  held[offset::RESERVED] = 0x5A;
  SetValue(held, SettingOf(SettingId::UidAutoRead), 1);
  SetValue(held, SettingOf(SettingId::MemoryAutoRead), 1);
  return held;
}

class HistoryMenuTest : public FormFixture {
 protected:
  HistoryMenuTest()
      : deskTransport(desk.NewTransport()),
        deskLink(*deskTransport, desk.clock),
        store((folder.path() + "/history").toStdString(), 100, wallClock),
        deskActions(form, deskLink, desk.clock, TestKeys(), SettingsPath()) {
    ::tzset();
    desk.Add("/dev/hidraw1", "A-1", "5");
    desk.Add("/dev/hidraw2", "B-2", "6");
    desk.Reader(0).model().record = Held();
    desk.Reader(1).model().record = SealedFactoryDefaults(TestKeys());
    // Wired as the program wires them: every action pinned to the reader in use.
    deskActions.SetReaderPins([this] { return inUse.PinFor(desk.List()); });
    deskActions.KeepHistory(store);
    deskActions.Install();
    menu = std::make_unique<HistoryMenu>(form, deskActions, desk, inUse);
  }

  VirtualReader& ReaderA() { return desk.Reader(0); }
  VirtualReader& ReaderB() { return desk.Reader(1); }

  void UseReader(std::size_t listed) { inUse.Choose(desk.List().at(listed)); }

  // Opens the context menu as a user does (a right click in the settings).
  QMenu* OpenContextMenu() {
    const QPoint at(300, 60);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.mapToGlobal(at));
    QApplication::sendEvent(&form, &event);
    EXPECT_TRUE(form.ContextMenu()->isVisible());
    return form.ContextMenu();
  }
  // Whether the item is offered when the context menu opens.
  bool Offered(QAction* item) {
    QMenu* context = OpenContextMenu();
    const bool enabled = item->isEnabled();
    context->close();
    return enabled;
  }
  // Clicks the item in the context menu and waits for what it started.
  void Choose(QAction* item) {
    QMenu* context = OpenContextMenu();
    QTest::mouseClick(context, Qt::LeftButton, {}, context->actionGeometry(item).center());
    WaitForExchange();
  }
  void Undo() { Choose(menu->undoItem()); }

  // Sends the form's settings with the delay changed to `delay`: the reader takes them.
  void SetDelay(const char* delay) {
    Type(ID_CHAR_DELAY, QString::fromLatin1(delay));
    Click(ID_SET_DEVICE);
    ASSERT_EQ(Info(), QStringLiteral("Setup Device Success"));
  }

  HistoryWindow* OpenHistory() {
    Choose(menu->historyItem());
    HistoryWindow* window = menu->window();
    EXPECT_NE(window, nullptr);
    if (window != nullptr) {
      EXPECT_TRUE(window->isVisible());
    }
    return window;
  }
  static QStringList Row(const HistoryWindow& window, int row) {
    QStringList texts;
    const QTreeWidgetItem* item = window.list()->topLevelItem(row);
    for (int column = 0; item != nullptr && column < item->columnCount(); ++column) texts << item->text(column);
    return texts;
  }
  static void ChooseRow(HistoryWindow& window, int row) {
    QTreeWidget* list = window.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
  }

  ScopedVariable utc{"TZ", "UTC"};  // entry times shown in local time are UTC here
  PinningDesk desk;
  std::unique_ptr<HidTransport> deskTransport;
  ReaderLink deskLink;
  ReaderInUse inUse;
  ManualWallClock wallClock{DECEMBER_15_2026_1402};
  HistoryStore store;
  FormActions deskActions;
  std::unique_ptr<HistoryMenu> menu;
};

TEST_F(HistoryMenuTest, UndoPutsBackWhatTheReaderHeldByteForByteAndASecondUndoTakesItBack) {
  EXPECT_FALSE(menu->undoItem()->isEnabled());
  SetDelay("2");
  const SettingsRecord setDevice = ReaderA().model().record;
  ASSERT_NE(setDevice, Held());
  EXPECT_TRUE(menu->undoItem()->isEnabled());  // offered as soon as the send has ended

  wallClock.Advance(60000);
  Undo();
  EXPECT_EQ(Info(), QStringLiteral("Undo Success: the reader holds the settings it had at 14:02"));
  EXPECT_EQ(ReaderA().model().record, Held());  // the rules would have dropped one of the RFID modes
  EXPECT_EQ(ReaderA().model().lastReceivedRecord, Held());
  EXPECT_EQ(ReaderB().model().lastReceivedRecord, std::nullopt);

  std::vector<StoredEntry> entries = store.Entries(HistoryFolderName(READER_A));
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_TRUE(entries[0].entry);
  EXPECT_EQ(entries[0].entry->action, "Undo");
  EXPECT_EQ(entries[0].entry->program, "card-setup");
  EXPECT_EQ(entries[0].entry->outcome, history_outcome::DONE);
  EXPECT_EQ(entries[0].entry->before, setDevice);
  EXPECT_EQ(entries[0].entry->sent, Held());
  EXPECT_EQ(entries[0].entry->readBack, Held());

  // The undo is the reader's last change: undoing it sends the Set Device's record again.
  wallClock.Advance(60000);
  Undo();
  EXPECT_EQ(Info(), QStringLiteral("Undo Success: the reader holds the settings it had at 14:03"));
  EXPECT_EQ(ReaderA().model().record, setDevice);
  EXPECT_EQ(store.Entries(HistoryFolderName(READER_A)).size(), 3u);

  // An undo the day after names the day too.
  wallClock.Advance(24 * 3600 * 1000);
  Undo();
  EXPECT_EQ(Info(), QStringLiteral("Undo Success: the reader holds the settings it had at 2026-12-15 14:04"));
  EXPECT_EQ(ReaderA().model().record, Held());
}

TEST_F(HistoryMenuTest, UndoIsOfferedOnlyForTheReaderInUseAndOnlyAfterAChange) {
  EXPECT_FALSE(Offered(menu->undoItem()));
  EXPECT_TRUE(Offered(menu->historyItem()));

  // The reader refuses the record (the history's read, the pacing question, then the write): its
  // entry says nothing was sent.
  desk.AtOpen(3, [this] { ReaderA().model().status = 0x42; });
  Type(ID_CHAR_DELAY, QStringLiteral("2"));
  Click(ID_SET_DEVICE);
  ASSERT_EQ(Info(), QStringLiteral("Setup Device fail"));
  ASSERT_EQ(store.Entries(HistoryFolderName(READER_A)).size(), 1u);
  EXPECT_FALSE(Offered(menu->undoItem()));

  ReaderA().model().status = 0;
  SetDelay("2");
  EXPECT_TRUE(Offered(menu->undoItem()));
  UseReader(1);
  EXPECT_FALSE(Offered(menu->undoItem()));
  UseReader(0);
  EXPECT_TRUE(Offered(menu->undoItem()));

  // Without a history neither item is offered.
  FormActions withoutHistory(form, deskLink, desk.clock, TestKeys(), SettingsPath());
  HistoryMenu noHistory(form, withoutHistory, desk, inUse);
  EXPECT_FALSE(Offered(noHistory.undoItem()));
  EXPECT_FALSE(Offered(noHistory.historyItem()));
}

TEST_F(HistoryMenuTest, NeitherItemIsOfferedWhileAnExchangeRuns) {
  // The fixture's own reader, which can answer late, as the only one listed.
  SingleReaderDirectory single(late, clock, "");
  actions.KeepHistory(store);
  actions.Install();
  HistoryMenu lateMenu(form, actions, single, inUse);
  SetDelay("2");
  EXPECT_TRUE(Offered(lateMenu.undoItem()));
  late.Hold();
  QTest::mouseClick(Button(ID_GET_SETTINGS), Qt::LeftButton);
  ASSERT_TRUE(late.WaitUntilHeld());
  EXPECT_FALSE(Offered(lateMenu.undoItem()));
  EXPECT_FALSE(Offered(lateMenu.historyItem()));
  lateMenu.OnUndo();  // as if it had been reached otherwise
  lateMenu.OnHistory();
  EXPECT_EQ(lateMenu.window(), nullptr);
  late.Release();
  WaitForExchange();
  EXPECT_EQ(Info(), QStringLiteral("Read Configuration Success"));
  EXPECT_EQ(reader.model().record[offset::CHAR_DELAY], 2);  // no undo went out
  EXPECT_TRUE(lateMenu.undoItem()->isEnabled());
}

TEST_F(HistoryMenuTest, AnEntryGoesBackOnlyToItsOwnReaderAndAFailureSaysWhatHappened) {
  SetDelay("2");
  const std::optional<HistoryEntry> last = LastChange(store, READER_A);
  ASSERT_TRUE(last);
  const SettingsRecord setDevice = ReaderA().model().record;

  UseReader(1);
  deskActions.SendBack(*last, history_action::UNDO);
  WaitForExchange();
  EXPECT_EQ(Info(), QStringLiteral("Undo Fail: the reader in use is not the one this history entry was taken from; nothing was sent"));
  EXPECT_EQ(ReaderB().model().lastReceivedRecord, std::nullopt);
  EXPECT_TRUE(store.Entries(HistoryFolderName(READER_B)).empty());

  // The undo's steps: the history's read, the pacing question, the write, the read-back.
  UseReader(0);
  struct Case {
    const char* what;
    int open;
    std::function<void(VirtualReader&)> step;
    const char* info;
  };
  const Case cases[] = {
      {"unplugged", 1, [](VirtualReader& r) { r.Unplug(); }, "Open USB Fail"},
      {"refused", 3, [](VirtualReader& r) { r.model().status = 0x42; }, "Setup Device fail"},
      {"kept otherwise", 4, [](VirtualReader& r) { r.model().record[offset::CHAR_DELAY] = 9; },
       "Undo Fail: the reader read back other settings than were sent: Character Delay (100ms)"},
      {"spare bits kept otherwise", 4, [](VirtualReader& r) { r.model().record[offset::RESERVED] = 0; },
       "Undo Fail: the reader read back other settings than were sent: bits no setting owns"},
      {"not read back", 4, [](VirtualReader& r) { r.model().status = 0x42; },
       "Undo Fail: the settings went out but could not be read back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.AtOpen(c.open, [this, &c] { c.step(ReaderA()); });
    deskActions.SendBack(*last, history_action::UNDO);
    WaitForExchange();
    EXPECT_EQ(Info().toStdString(), c.info);
    ReaderA().PlugIn();
    ReaderA().model().status = 0;
    ReaderA().model().record = setDevice;
  }
}

TEST_F(HistoryMenuTest, TheHistoryListsTheEntriesNewestFirstAndOpensOneOnTheForm) {
  Click(ID_GET_SETTINGS);
  SetDelay("2");  // and the rules drop memory reading, which UID reading rules out
  wallClock.Advance(65000);
  Click(ID_SET_DEFAULT);
  ASSERT_EQ(Info(), QStringLiteral("Setup Device Success"));
  const std::size_t sends = ReaderA().writtenReports().size();

  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isModal());
  EXPECT_FALSE(window->note()->isVisible());
  ASSERT_EQ(window->list()->topLevelItemCount(), 2);
  EXPECT_EQ(Row(*window, 0).join(u'|').toStdString(),
            "2026-12-15 14:03:05|Set Default|card-setup|Done|Character Delay (100ms), bits no setting owns");
  EXPECT_EQ(Row(*window, 1).join(u'|').toStdString(),
            "2026-12-15 14:02:00|Set Device|card-setup|Done|Memory Auto-Read(Hex Data Values), Character Delay (100ms)");
  EXPECT_EQ(window->list()->topLevelItem(1)->toolTip(HistoryWindow::ChangedColumn).toStdString(),
            "Memory Auto-Read(Hex Data Values): true to false\nCharacter Delay (100ms): 7 to 2");
  EXPECT_FALSE(window->openButton()->isEnabled());
  EXPECT_FALSE(window->restoreButton()->isEnabled());

  ChooseRow(*window, 1);
  EXPECT_TRUE(window->openButton()->isEnabled());
  QTest::mouseClick(window->openButton(), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(Info(), QStringLiteral("Opened the settings the reader had at 14:02; settings outside the reader's rules: "
                                   "Memory Auto-Read(Hex Data Values), corrected by Set Device"));
  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("7"));
  EXPECT_EQ(deskActions.working().kept(), Held());  // what Set Device builds on, byte for byte
  EXPECT_EQ(ReaderA().writtenReports().size(), sends);  // nothing was sent
}

TEST_F(HistoryMenuTest, RestoreSendsTheChosenEntrysRecordBackAndKeepsItInTheHistory) {
  SetDelay("2");
  const SettingsRecord setDevice = ReaderA().model().record;
  wallClock.Advance(60000);
  SetDelay("4");

  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  ChooseRow(*window, 0);  // the second Set Device: before it, the first one's record
  QTest::mouseClick(window->restoreButton(), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  WaitForExchange();
  EXPECT_EQ(Info(), QStringLiteral("Restore Success: the reader holds the settings it had at 14:03"));
  EXPECT_EQ(ReaderA().model().record, setDevice);
  const std::vector<StoredEntry> entries = store.Entries(HistoryFolderName(READER_A));
  ASSERT_EQ(entries.size(), 3u);
  ASSERT_TRUE(entries[0].entry);
  EXPECT_EQ(entries[0].entry->action, "Restore");
  EXPECT_EQ(entries[0].entry->sent, setDevice);
}

TEST_F(HistoryMenuTest, AReaderWithoutHistorySaysSoAndAnUnreadableEntryIsListedGreyed) {
  UseReader(1);
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->note()->isVisible());
  EXPECT_EQ(window->note()->text(), QStringLiteral("Nothing has been sent to this reader yet: its history is empty."));
  EXPECT_FALSE(window->list()->isVisible());
  EXPECT_FALSE(window->restoreButton()->isEnabled());
  window->close();

  UseReader(0);
  SetDelay("2");
  const std::string folder = store.FolderPath(HistoryFolderName(READER_A));
  QFile broken(QString::fromStdString(folder + "/29990101T000000.000Z-0000000001-000001.json"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("{ not json");
  broken.close();
  QApplication::processEvents();  // the closed window is gone
  window = OpenHistory();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->list()->topLevelItemCount(), 2);
  EXPECT_EQ(Row(*window, 0).value(HistoryWindow::OutcomeColumn), QStringLiteral("Cannot be read"));
  EXPECT_EQ(window->list()->topLevelItem(0)->flags(), Qt::NoItemFlags);
  ChooseRow(*window, 0);
  EXPECT_FALSE(window->openButton()->isEnabled());
  ChooseRow(*window, 1);
  EXPECT_TRUE(window->openButton()->isEnabled());
}

// Every column but the last is as wide as its texts, and the window renders at its size; with
// CARD_SETUP_HISTORY_SCREENSHOT set, the README's picture of it is saved to that path.
TEST_F(HistoryMenuTest, TheWindowShowsEachTextWhole) {
  Click(ID_GET_SETTINGS);
  SetDelay("2");
  wallClock.Advance(95000);
  Click(ID_SET_DEFAULT);
  wallClock.Advance(40000);
  Undo();
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  ChooseRow(*window, 1);
  QApplication::processEvents();
  QTreeWidget* list = window->list();
  ASSERT_EQ(list->topLevelItemCount(), 3);
  for (int column : {HistoryWindow::TimeColumn, HistoryWindow::ActionColumn, HistoryWindow::ProgramColumn, HistoryWindow::OutcomeColumn}) {
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      const QString text = list->topLevelItem(row)->text(column);
      EXPECT_GT(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
  }
  const QImage image = window->grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size() / image.devicePixelRatio(), window->size());
  const QString path = qEnvironmentVariable("CARD_SETUP_HISTORY_SCREENSHOT");
  if (!path.isEmpty()) {
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
  }
}

TEST_F(HistoryMenuTest, TheItemsTheWindowAndTheMessagesInChinese) {
  Click(ID_GET_SETTINGS);
  SetDelay("2");
  const Translation translation{QLocale(QStringLiteral("zh_CN"))};
  ASSERT_TRUE(translation.Installed());
  HistoryMenu translated(form, deskActions, desk, inUse);
  EXPECT_EQ(translated.undoItem()->text().toStdString(), "撤销上次设置设备(&U)");
  EXPECT_EQ(translated.historyItem()->text().toStdString(), "历史记录(&H)...");
  Undo();
  EXPECT_EQ(ReaderA().model().record, Held());
  EXPECT_EQ(Info().toStdString(), "撤销成功：读卡器已恢复为 14:02 时的设置");
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "历史记录");
  EXPECT_EQ(window->openButton()->text().toStdString(), "在窗体中打开(&O)");
  EXPECT_EQ(Row(*window, 0).mid(HistoryWindow::ActionColumn, 3).join(u'|').toStdString(), "撤销|card-setup|完成");
  EXPECT_EQ(Row(*window, 1).value(HistoryWindow::ChangedColumn).toStdString(), "自动读取块数据(十六进制)、字符延时(100ms)");
}

}  // namespace
}  // namespace cardsetup::testing
