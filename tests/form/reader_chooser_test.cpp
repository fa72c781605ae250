// The reader chooser with two virtual readers: the "Reader" submenu of the context menu lists them
// with the one in use checked, the start notice names it, and a chosen reader is the only one
// spoken to, for as long as a reader with its path and serial number is attached.
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fleet/reader_in_use.h"
#include "routing_transport.h"
#include "form/reader_menu.h"
#include "link/reader_directory.h"
#include "reader_form_fixture.h"

namespace cardsetup::testing {
namespace {

// Virtual readers behind a directory: listed by path and serial number, numbered among those
// attached. A transport from it opens whichever reader is listed at the path it is given (none
// when nothing is attached there) and tells the pin what it reached: that node and the serial
// number listed with it, as a real node reports its device.
class VirtualReaders : public ReaderDirectory {
 public:
  struct Entry {
    ReaderInterface info;
    HidTransport* reader;
    bool attached = true;
  };
  explicit VirtualReaders(Clock& clock) : clock_(clock) {}

  std::vector<Entry> entries;

  std::vector<ReaderInterface> List() override {
    std::vector<ReaderInterface> list;
    for (const Entry& entry : entries) {
      if (!entry.attached) continue;
      list.push_back(entry.info);
      list.back().index = static_cast<std::uint16_t>(list.size());
      list.back().openable = true;
    }
    return list;
  }
  std::unique_ptr<HidTransport> NewTransport() override { return std::make_unique<ByPath>(*this); }
  Clock& LinkClock() override { return clock_; }

 private:
  const Entry* AttachedAt(const std::string& path) const {
    for (const Entry& entry : entries) {
      if (entry.attached && entry.info.path == path) return &entry;
    }
    return nullptr;
  }

  // Opens the reader attached at the path asked for, which tells the identity it is listed with.
  class ByPath : public cardsetup::testing_support::RoutingTransport {
   public:
    explicit ByPath(VirtualReaders& all) : all_(all) {}

   protected:
    HidTransport* Route(const std::string& path) override {
      const Entry* there = all_.AttachedAt(path);
      return there != nullptr ? there->reader : nullptr;
    }
    std::optional<DeviceIdentity> IdentityAt(const std::string& path, HidTransport&, HidHandle) override {
      const Entry* there = all_.AttachedAt(path);
      return there != nullptr ? std::optional(there->info.identity()) : std::nullopt;
    }

   private:
    VirtualReaders& all_;
  };

  Clock& clock_;
};

ReaderInterface Listed(const char* path, const char* serial) {
  ReaderInterface reader(path, 0);
  reader.manufacturer = "Test";
  reader.product = "Reader";
  reader.serial = serial;
  return reader;
}

class ReaderChooserTest : public FormFixture {
 protected:
  ReaderChooserTest() : readers(clock), chooserTransport(readers.NewTransport()), chooserLink(*chooserTransport, clock) {
    readers.entries = {{Listed("/dev/hidraw1", "A-1"), &late}, {Listed("/dev/hidraw4", "B-2"), &second}};
    second.model().record = SealedFactoryDefaults(TestKeys());
  }

  // The form's actions and chooser over the readers, wired as the program wires them (the
  // fixture's own actions are left alone): every action is pinned to the reader in use as the
  // directory lists it then.
  void Wire() {
    chooserActions = std::make_unique<FormActions>(form, chooserLink, clock, TestKeys(), SettingsPath());
    chooserActions->SetReaderPins([this] { return inUse.PinFor(readers.List()); });
    chooserActions->Install();
    menu = std::make_unique<ReaderMenu>(form, readers, inUse, [this] { chooserActions->ForgetLastRead(); });
  }

  // Opens the context menu and its "Reader" submenu as a user would.
  QMenu* OpenReaderMenu() {
    const QPoint at(300, 60);  // a right click in the settings, beside the character delay
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.mapToGlobal(at));
    QApplication::sendEvent(&form, &event);
    QMenu* context = form.ContextMenu();
    EXPECT_TRUE(context->isVisible());
    EXPECT_EQ(context->actions().value(0), menu->menu()->menuAction());  // first in the menu
    context->setActiveAction(menu->menu()->menuAction());
    QTest::keyClick(context, Qt::Key_Right);
    EXPECT_TRUE(menu->menu()->isVisible());
    return menu->menu();
  }
  // The items one a line, the checked one marked.
  std::string Items(QMenu* readerMenu) {
    QStringList items;
    for (QAction* item : readerMenu->actions()) items << (item->isChecked() ? "[x] " : "[ ] ") + item->text();
    return items.join(u'\n').toStdString();
  }
  void ChooseItem(QMenu* readerMenu, int row) {
    for (int i = 0; i < 5 && readerMenu->activeAction() != readerMenu->actions().value(row); ++i) {
      QTest::keyClick(readerMenu, Qt::Key_Down);
    }
    QTest::keyClick(readerMenu, Qt::Key_Return);
    form.ContextMenu()->close();
  }

  VirtualReader second{clock};
  VirtualReader stranger{clock};  // another reader that may come to have the second one's node
  VirtualReaders readers;
  ReaderInUse inUse;
  std::unique_ptr<HidTransport> chooserTransport;
  ReaderLink chooserLink;
  std::unique_ptr<FormActions> chooserActions;
  std::unique_ptr<ReaderMenu> menu;
};

TEST_F(ReaderChooserTest, TheMenuListsTheReadersAndChoosingTheSecondSendsToItAlone) {
  Wire();
  QMenu* readerMenu = OpenReaderMenu();
  EXPECT_EQ(menu->menu()->title(), QStringLiteral("Reader"));
  EXPECT_EQ(Items(readerMenu), "[x] 1  /dev/hidraw1  Test Reader  serial A-1\n"
                               "[ ] 2  /dev/hidraw4  Test Reader  serial B-2");
  // The README's picture of the chooser: with CARD_SETUP_READER_MENU_SCREENSHOT set (and a real
  // screen, e.g. under Xvfb), the top of the form with both menus open is saved to that path.
  const QString path = qEnvironmentVariable("CARD_SETUP_READER_MENU_SCREENSHOT");
  if (!path.isEmpty()) {
    QApplication::processEvents();
    const QRect menus = form.ContextMenu()->geometry().united(readerMenu->geometry());
    const QRect area(form.geometry().left(), form.geometry().top(), form.geometry().width(),
                     menus.bottom() + 80 - form.geometry().top());
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
  }
  ChooseItem(readerMenu, 1);

  Click(ID_SET_DEVICE);
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
  EXPECT_EQ(second.model().lastReceivedRecord, *chooserActions->working().kept());
  EXPECT_EQ(reader.model().lastReceivedRecord, std::nullopt);
  EXPECT_EQ(reader.openAttempts(), 0);

  EXPECT_EQ(Items(OpenReaderMenu()), "[ ] 1  /dev/hidraw1  Test Reader  serial A-1\n"
                                     "[x] 2  /dev/hidraw4  Test Reader  serial B-2");
  form.ContextMenu()->close();
  // Once the first reader is gone, the second is listed first and is still the one in use.
  readers.entries[0].attached = false;
  EXPECT_EQ(Items(OpenReaderMenu()), "[x] 1  /dev/hidraw4  Test Reader  serial B-2");
  form.ContextMenu()->close();
  readers.entries[1].attached = false;
  EXPECT_EQ(Items(OpenReaderMenu()), "[ ] No reader found");
  EXPECT_FALSE(menu->menu()->actions().value(0)->isEnabled());
}

TEST_F(ReaderChooserTest, AChosenReaderThatIsGoneGivesOpenUsbFail) {
  Wire();
  ChooseItem(OpenReaderMenu(), 1);
  struct Case {
    const char* what;
    std::function<void()> change;
    VirtualReader* atItsNode;  // the reader now at the chosen one's node; none when unplugged
  };
  const Case cases[] = {
      {"unplugged", [this] { readers.entries[1].attached = false; }, nullptr},
      {"another reader on its node", [this] { readers.entries[1] = {Listed("/dev/hidraw4", "C-3"), &stranger}; }, &stranger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (int id : {ID_SET_DEVICE, ID_GET_SETTINGS, ID_SET_DEFAULT}) {
      Click(id);
      EXPECT_EQ(Info().toStdString(), info_text::OPEN_USB_FAIL) << id;
    }
    EXPECT_EQ(second.opens(), 0);
    EXPECT_EQ(reader.openAttempts(), 0);  // no silent move to the first reader
    if (c.atItsNode != nullptr) {
      // The node was reached and its device refused: closed again at once, nothing sent to it.
      EXPECT_GT(c.atItsNode->opens(), 0);
      EXPECT_EQ(c.atItsNode->openHandles(), 0u);
      EXPECT_TRUE(c.atItsNode->writtenReports().empty());
    }
    readers.entries[1] = {Listed("/dev/hidraw4", "B-2"), &second};  // back as it was
  }
  Click(ID_SET_DEVICE);
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
  EXPECT_EQ(second.opens(), 2);
}

// What the form kept from a read of one reader is not sent to another.
TEST_F(ReaderChooserTest, ChoosingAnotherReaderDropsWhatTheLastReadKept) {
  Wire();
  reader.model().record[offset::RESERVED] = 0x5A;  // a byte no control of the form shows
  Click(ID_GET_SETTINGS);
  Click(ID_SET_DEVICE);
  ASSERT_TRUE(reader.model().lastReceivedRecord.has_value());
  EXPECT_EQ((*reader.model().lastReceivedRecord)[offset::RESERVED], 0x5A);  // kept for the reader it came from

  ChooseItem(OpenReaderMenu(), 0);  // the reader in use again: nothing is dropped
  Click(ID_SET_DEVICE);
  EXPECT_EQ((*reader.model().lastReceivedRecord)[offset::RESERVED], 0x5A);

  ChooseItem(OpenReaderMenu(), 1);
  Click(ID_SET_DEVICE);
  ASSERT_TRUE(second.model().lastReceivedRecord.has_value());
  EXPECT_EQ((*second.model().lastReceivedRecord)[offset::RESERVED], 0x00);
}

// Before any reader is chosen the form uses whichever is first: when that is another reader than
// the one read (the one read was unplugged), nothing kept from the one read goes to it.
TEST_F(ReaderChooserTest, WhatAReadKeptGoesOnlyToTheReaderItCameFrom) {
  Wire();
  reader.model().record[offset::RESERVED] = 0x5A;  // a byte no control of the form shows
  Click(ID_GET_SETTINGS);
  readers.entries[0].attached = false;  // the second is now the first
  Click(ID_SET_DEVICE);
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
  ASSERT_TRUE(second.model().lastReceivedRecord.has_value());
  EXPECT_EQ((*second.model().lastReceivedRecord)[offset::RESERVED], 0x00);

  readers.entries[0].attached = true;  // the first is back, and is first again
  Click(ID_GET_SETTINGS);
  Click(ID_SET_DEVICE);
  EXPECT_EQ((*reader.model().lastReceivedRecord)[offset::RESERVED], 0x5A);
}

TEST_F(ReaderChooserTest, NoOtherReaderCanBeChosenDuringAnExchange) {
  Wire();
  late.Hold();
  QTest::mouseClick(Button(ID_GET_SETTINGS), Qt::LeftButton);
  ASSERT_TRUE(late.WaitUntilHeld());
  QMenu* readerMenu = OpenReaderMenu();
  for (QAction* item : readerMenu->actions()) EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
  form.ContextMenu()->close();
  menu->Choose(readers.List()[1]);
  late.Release();
  WaitForExchange();
  EXPECT_EQ(Info(), QString::fromLatin1(info_text::READ_SUCCESS));
  Click(ID_SET_DEVICE);
  EXPECT_EQ(second.opens(), 0);  // still the first reader
  EXPECT_TRUE(reader.model().lastReceivedRecord.has_value());
}

TEST_F(ReaderChooserTest, TheStartNoticeNamesTheReaderInUseWhenThereAreSeveral) {
  Wire();
  EXPECT_EQ(menu->StartNotice(),
            QStringLiteral("Reader in use: /dev/hidraw1, serial A-1; another can be chosen under Reader in the context menu"));
  readers.entries[0].info.serial.clear();
  EXPECT_EQ(menu->StartNotice(),
            QStringLiteral("Reader in use: /dev/hidraw1, no serial number; another can be chosen under Reader in the context menu"));
  readers.entries[1].attached = false;
  EXPECT_EQ(menu->StartNotice(), QString());  // one reader: nothing to choose
}

// A reader's names and serial number that hold control characters or a direction override are
// shown written out, in the menu and in the notice; "&" stays a character.
TEST_F(ReaderChooserTest, TheMenuWritesOutWhatWouldSteerTheText) {
  readers.entries[0].info.manufacturer = "Te\x1B[1mst & Co";
  readers.entries[0].info.product = "Rea\tder";
  readers.entries[0].info.serial = "A\x07-\xE2\x80\xAE" "1";
  readers.entries[1].info.path = "/dev/hid\nraw4\xE2\x81\xA6";
  Wire();
  QMenu* readerMenu = OpenReaderMenu();
  EXPECT_EQ(Items(readerMenu), "[x] 1  /dev/hidraw1  Te\\x1B[1mst && Co Rea\\x09der  serial A\\x07-\\u202E1\n"
                               "[ ] 2  /dev/hid\\x0Araw4\\u2066  Test Reader  serial B-2");
  form.ContextMenu()->close();
  EXPECT_EQ(menu->StartNotice().toStdString(),
            "Reader in use: /dev/hidraw1, serial A\\x07-\\u202E1; another can be chosen under Reader in the context menu");
}

}  // namespace
}  // namespace cardsetup::testing
