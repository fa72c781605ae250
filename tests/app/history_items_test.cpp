// The running program's context menu in order, and "Undo Last Set Device" through it against the
// virtual reader, its history kept under XDG_STATE_HOME.
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/setup_app.h"
#include "app_test_support.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"
#include "link/reader_directory.h"
#include "settings/history_settings.h"
#include "settings/history_store.h"

namespace cardsetup {
namespace {

using app_testing::WhenModal;

// The test main creates a SetupApp before running the tests, so this cast holds for the whole run.
SetupApp& App() { return *qobject_cast<SetupApp*>(QCoreApplication::instance()); }

QMenu* OpenContextMenu(SetupForm& form) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&form, &event);
  // The form keeps its context menu, so every call returns the same QMenu and the same actions.
  return form.ContextMenu();
}

QAction* ItemNamed(QMenu& menu, const QString& text) {
  for (QAction* item : menu.actions()) {
    if (item->text() == text) return item;
  }
  // Records the failure and returns null, so that the caller's ASSERT_NE stops the check.
  ADD_FAILURE() << "no item " << text.toStdString();
  return nullptr;
}

bool ClickAndWait(SetupForm& form, const std::function<void()>& click) {
  // The spy is made before the click, so an exchange that ends during the click itself still
  // counts. wait gives false after 10 s without the signal.
  QSignalSpy ended(&form, &SetupForm::exchangeEnded);
  click();
  return ended.wait(10000);
}

TEST(HistoryItems, UndoThroughTheContextMenuPutsTheVirtualReaderBack) {
  const QTemporaryDir state;
  ASSERT_TRUE(state.isValid());
  // A fresh state folder means the history starts empty, which the two-entry count at the end
  // relies on.
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  qputenv("CARD_SETUP_READER", "virtual");
  QStringList items;
  bool undoAtStart = true;
  bool undoAfterSet = false;
  QString info;
  // Everything runs inside the form's modal loop started by InitInstance. reject at the end lets
  // InitInstance return.
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<SetupForm*>(modal);
    ASSERT_NE(form, nullptr);
    QMenu* menu = OpenContextMenu(*form);
    // Separators are recorded as "-" so the whole menu can be compared as one string.
    for (const QAction* item : menu->actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QAction* undo = ItemNamed(*menu, QStringLiteral("&Undo Last Set Device"));
    menu->close();
    ASSERT_NE(undo, nullptr);
    undoAtStart = undo->isEnabled();

    auto* setDevice = qobject_cast<QAbstractButton*>(form->GetDlgItem(ID_SET_DEVICE));
    EXPECT_TRUE(ClickAndWait(*form, [setDevice] { QTest::mouseClick(setDevice, Qt::LeftButton); }));
    // Opening the menu again is what refreshes the Undo item. The pointer taken earlier stays
    // valid because the menu is the form's own.
    OpenContextMenu(*form);
    undoAfterSet = undo->isEnabled();
    // Clicks at the centre of the Undo item's place in the open menu, as a user would.
    EXPECT_TRUE(ClickAndWait(*form, [menu, undo] {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(undo).center());
    }));
    info = qobject_cast<QLineEdit*>(form->GetDlgItem(ID_INFO))->text();
    form->reject();
  });
  EXPECT_FALSE(App().InitInstance());
  qunsetenv("CARD_SETUP_READER");
  qunsetenv("XDG_STATE_HOME");

  EXPECT_EQ(items.join(u'|').toStdString(),
            "Reader|-|&Undo Last Set Device|&History...|-|&Open Settings...|Save Settings As &Profile...|-|&Test Reader...|-|&About PELTA SETUP TOOLS...");
  EXPECT_FALSE(undoAtStart);
  EXPECT_TRUE(undoAfterSet);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Undo Success: the reader holds the settings it had at (\\d{4}-\\d\\d-\\d\\d )?\\d\\d:\\d\\d$"))
                  .match(info)
                  .hasMatch())
      << info.toStdString();

  // The undo sent back what the reader held before the Set Device, and read it back so.
  HistoryStore store((state.path() + QLatin1Char('/') + QLatin1String(HISTORY_FOLDER)).toStdString(), 100);
  // The entries come newest first: [0] is the Undo and [1] the Set Device before it.
  const std::vector<StoredEntry> entries = store.Entries(HistoryFolderName({VirtualReaderPath(), "", "", "", ""}));
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_TRUE(entries[0].entry && entries[1].entry);
  EXPECT_EQ(entries[1].entry->action, "Set Device");
  EXPECT_EQ(entries[0].entry->action, "Undo");
  // The Set Device changed the reader. The Undo found what that Set Device sent, sent back what it
  // found before, and read that back unchanged.
  EXPECT_NE(entries[1].entry->sent, entries[1].entry->before);
  EXPECT_EQ(entries[0].entry->before, entries[1].entry->sent);
  EXPECT_EQ(entries[0].entry->sent, entries[1].entry->before);
  EXPECT_EQ(entries[0].entry->readBack, entries[1].entry->before);
}

}  // namespace
}  // namespace cardsetup
