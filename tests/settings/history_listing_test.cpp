// A reader's history as both faces list it: newest first, each entry with the settings its send
// changed (by name, with the value before and the one sent), one that cannot be read listed with
// why; the entry an undo takes back is the newest whose send may have reached the reader; the
// readers the history takes for the same one.
#include "settings/history_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/setting_table.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;
using testing_support::WriteWholeFile;

constexpr std::int64_t MARCH_1_2025 = 1740820364120;  // 2025-03-01T09:12:44.120Z
const HistoryReader READER{"/dev/hidraw3", "SN-0042", "", "", "1-1.4"};

class HistoryListingTest : public ::testing::Test {
 protected:
  // Adds an entry a second after the one before; `changeDelay` is what its send set the delay to.
  std::string Add(const char* action, const char* outcome, std::uint8_t changeDelay, const HistoryReader& reader = READER) {
    clock.Advance(1000);
    HistoryEntry entry;
    entry.program = "card-setup";
    entry.action = action;
    entry.reader = reader;
    entry.outcome = outcome;
    entry.before[offset::CHAR_DELAY] = 3;
    entry.sent = entry.before;
    entry.sent[offset::CHAR_DELAY] = changeDelay;
    const HistoryWrite written = store.Add(entry);
    EXPECT_TRUE(written.ok());
    return written.file;
  }

  TempFolder state;
  ManualWallClock clock{MARCH_1_2025};
  HistoryStore store{(state.path() / "history").string(), 100, clock};
};

TEST_F(HistoryListingTest, EntriesComeNewestFirstWithTheSettingsTheirSendChanged) {
  const std::string first = Add("write", history_outcome::DONE, 5);
  HistoryEntry wide;
  wide.program = "card-setup";
  wide.action = "Set Device";
  wide.reader = READER;
  wide.outcome = history_outcome::DONE;
  wide.sent[offset::RESERVED] = 0x5A;  // spare bits only
  SetValue(wide.sent, SettingOf(SettingId::SoundOn), 1);
  clock.Advance(1000);
  ASSERT_TRUE(store.Add(wide).ok());
  WriteWholeFile(std::filesystem::path(store.FolderPath(HistoryFolderName(READER))) / "29990101T000000.000Z-0000000001-000001.json",
                 "{ not json");
  Add("write", history_outcome::DONE, 9, {"/dev/hidraw0", "OTHER", "", "", ""});  // another reader

  const std::vector<ListedEntry> listed = ReaderHistory(store, READER);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_FALSE(listed[0].stored.entry);  // its name sorts last: newest
  EXPECT_NE(listed[0].stored.error.source, nullptr);
  EXPECT_TRUE(listed[0].changed.empty());

  ASSERT_TRUE(listed[1].stored.entry);
  EXPECT_EQ(listed[1].stored.entry->action, "Set Device");
  ASSERT_EQ(listed[1].changed.size(), 2u);
  EXPECT_EQ(listed[1].changed[0].name, "soundOn");
  EXPECT_EQ(listed[1].changed[0].found, "false");
  EXPECT_EQ(listed[1].changed[0].wanted, "true");
  EXPECT_EQ(listed[1].changed[1].name, "spare");

  EXPECT_EQ(listed[2].stored.file, first);
  ASSERT_EQ(listed[2].changed.size(), 1u);
  EXPECT_EQ(listed[2].changed[0].name, "characterDelay");
  EXPECT_EQ(listed[2].changed[0].found, "3");
  EXPECT_EQ(listed[2].changed[0].wanted, "5");

  EXPECT_TRUE(ReaderHistory(store, {"/dev/hidraw9", "NONE", "", "", ""}).empty());
}

// Which entry an undo takes back, for the outcomes of a reader's entries, oldest first.
TEST_F(HistoryListingTest, TheLastChangeIsTheNewestEntryWhoseSendMayHaveReachedTheReader) {
  struct Case {
    const char* what;
    std::vector<const char*> outcomes;
    int taken;  // which of them, from 0; -1: none
  };
  const Case cases[] = {
      {"no entry", {}, -1},
      {"one done", {history_outcome::DONE}, 0},
      {"a later one not sent", {history_outcome::DONE, history_outcome::NOT_SENT}, 0},
      {"nothing sent", {history_outcome::NOT_SENT, history_outcome::NOT_SENT}, -1},
      {"a later one read back otherwise", {history_outcome::DONE, history_outcome::VERIFY_FAILED}, 1},
      {"a later one not read back", {history_outcome::DONE, history_outcome::READ_BACK_FAILED}, 1},
      {"a later one left pending", {history_outcome::DONE, history_outcome::PENDING}, 1},
  };
  int readers = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HistoryReader reader{"/dev/hidraw1", "R-" + std::to_string(++readers), "", "", ""};
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) Add("write", c.outcomes[i], static_cast<std::uint8_t>(10 + i), reader);
    const std::optional<HistoryEntry> last = LastChange(store, reader);
    ASSERT_EQ(last.has_value(), c.taken >= 0);
    if (last) {
      EXPECT_EQ(last->sent[offset::CHAR_DELAY], 10 + c.taken);
    }
  }
}

TEST_F(HistoryListingTest, AnUndoIsAChangeLikeAnyOtherAndAnUnreadableEntryIsPassedOver) {
  Add("Set Device", history_outcome::DONE, 5);
  Add("Undo", history_outcome::DONE, 3);
  std::optional<HistoryEntry> last = LastChange(store, READER);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->action, "Undo");  // a second undo takes the first one back

  WriteWholeFile(std::filesystem::path(store.FolderPath(HistoryFolderName(READER))) / "29990101T000000.000Z-0000000001-000001.json",
                 "{}");
  last = LastChange(store, READER);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->action, "Undo");
}

TEST(HistoryReaders, TheSameReaderBySerialNumberElsePortElsePath) {
  struct Case {
    HistoryReader a;
    HistoryReader b;
    bool same;
  };
  const Case cases[] = {
      {{"/dev/hidraw1", "SN-1", "", "", "1-1"}, {"/dev/hidraw7", "SN-1", "M", "P", "1-2"}, true},  // moved to another port
      {{"/dev/hidraw1", "SN-1", "", "", "1-1"}, {"/dev/hidraw1", "SN-2", "", "", "1-1"}, false},  // swapped at the same node
      {{"/dev/hidraw1", "", "", "", "1-1"}, {"/dev/hidraw4", "", "", "", "1-1"}, true},
      {{"/dev/hidraw1", "", "", "", "1-1"}, {"/dev/hidraw1", "", "", "", "1-2"}, false},
      {{"/dev/hidraw1", "", "", "", ""}, {"/dev/hidraw1", "", "", "", ""}, true},
      {{"/dev/hidraw1", "", "", "", ""}, {"/dev/hidraw1", "SN-1", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.path + " " + c.a.serial + " " + c.a.port + " / " + c.b.path + " " + c.b.serial + " " + c.b.port);
    EXPECT_EQ(SameHistoryReader(c.a, c.b), c.same);
    EXPECT_EQ(SameHistoryReader(c.b, c.a), c.same);
  }
}

}  // namespace
}  // namespace cardsetup
