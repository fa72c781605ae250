// "Set Device" and "Set Default" keep what the reader held in its history before they send, through
// the same session as the companion; a history that cannot be kept sends nothing and says why.
#include <gtest/gtest.h>

#include "reader_form_fixture.h"
#include "settings/history_store.h"

namespace cardsetup::testing {
namespace {

using FormHistoryTest = FormFixture;

// The virtual reader is listed without a path: its folder is "path-".
constexpr const char* READER_FOLDER = "path-";

TEST_F(FormHistoryTest, BothSendingActionsKeepTheRecordTheyReplace) {
  HistoryStore store((folder.path() + "/history").toStdString(), 100);
  actions.KeepHistory(store);
  SettingsRecord held = SealedFactoryDefaults(TestKeys());
  held[offset::CHAR_DELAY] = 7;
  held[offset::RESERVED] = 0x5A;
  reader.model().record = held;

  Type(ID_CHAR_DELAY, QStringLiteral("2"));
  Click(ID_SET_DEVICE);
  ASSERT_EQ(Info(), QStringLiteral("Setup Device Success"));
  const SettingsRecord setDevice = *reader.model().lastReceivedRecord;
  Click(ID_SET_DEFAULT);
  ASSERT_EQ(Info(), QStringLiteral("Setup Device Success"));

  const std::vector<StoredEntry> entries = store.Entries(READER_FOLDER);
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_TRUE(entries[0].entry && entries[1].entry);
  EXPECT_EQ(entries[1].entry->action, "Set Device");
  EXPECT_EQ(entries[1].entry->program, "card-setup");
  EXPECT_EQ(entries[1].entry->before, held);
  EXPECT_EQ(entries[1].entry->sent, setDevice);
  EXPECT_EQ(entries[0].entry->action, "Set Default");
  EXPECT_EQ(entries[0].entry->before, setDevice);
  EXPECT_EQ(entries[0].entry->sent, SealedFactoryDefaults(TestKeys()));
}

TEST_F(FormHistoryTest, AHistoryThatCannotBeKeptSendsNothingAndSaysWhy) {
  QFile file(folder.path() + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  HistoryStore store((folder.path() + "/file/history").toStdString(), 100);
  actions.KeepHistory(store);
  Click(ID_SET_DEVICE);
  EXPECT_TRUE(Info().startsWith(QStringLiteral("The reader's settings could not be kept in its history (cannot make the history folder ")))
      << Info().toStdString();
  EXPECT_TRUE(Info().endsWith(QStringLiteral(": Not a directory); nothing was sent"))) << Info().toStdString();
  EXPECT_FALSE(reader.model().lastReceivedRecord.has_value());

  // A configuration the history cannot be kept under: neither action reaches the reader.
  actions.HistoryUnavailable(QStringLiteral("Keep in card-setup.conf must be a whole number from 1 to 100000"));
  for (int id : {ID_SET_DEVICE, ID_SET_DEFAULT}) {
    Click(id);
    EXPECT_EQ(Info(), QStringLiteral("The reader's settings could not be kept in its history (Keep in card-setup.conf must be a "
                                     "whole number from 1 to 100000); nothing was sent"));
  }
  EXPECT_EQ(reader.openAttempts(), 1);  // the first Set Device's read only
}

}  // namespace
}  // namespace cardsetup::testing
