// A send with a history: the reader's record is read first (or the read the action made is used),
// the entry is on disk before the record goes out and says afterwards how the send ended; an entry
// that cannot be written stops the send before anything reaches the reader.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "link/forwarding_transport.h"
#include "link_bench.h"
#include "session/reader_session.h"
#include "settings/record_rules.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;
using testing_support::WriteWholeFile;

SettingsRecord KeptRecord() {
  SettingsRecord record = CallerRecord();
  ApplyRecordRules(record);
  return record;
}

// The virtual reader of a bench, with what the history held at each report written to it before
// the reader had taken a record, and a step of the test's own at a given open (from 1).
class WatchedReader : public ForwardingTransport {
 public:
  WatchedReader(LinkBench& bench, HistoryStore& store) : ForwardingTransport(bench.reader), bench_(bench), store_(store) {}

  HidHandle OpenHidDevice(const std::string& path) override {
    if (auto step = atOpen.find(++opens_); step != atOpen.end()) step->second(bench_.reader.model());
    return ForwardingTransport::OpenHidDevice(path);
  }
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    if (!bench_.reader.model().lastReceivedRecord) {
      const std::vector<StoredEntry> entries = store_.Entries("path-");
      seen.push_back(entries.empty() ? "none" : entries.front().entry->outcome);
    }
    return ForwardingTransport::WriteReportTimed(handle, buffer, length, timeoutMs);
  }

  std::map<int, std::function<void(ReaderModel&)>> atOpen;
  std::vector<std::string> seen;  // per report before the record was taken: "none", or the newest entry's outcome

 private:
  LinkBench& bench_;
  HistoryStore& store_;
  int opens_ = 0;
};

struct HistoryBench {
  TempFolder folder;
  ManualWallClock wallClock{1740820364120};
  HistoryStore store{(folder.path() / "history").string(), 100, wallClock};
  SendHistory history{store, "card-setup-cli", "write"};
  LinkBench bench;
  WatchedReader reader{bench, store};
  ReaderLink link{reader, bench.clock};
  ReaderSession session{link, bench.clock};

  // The one entry of the reader (listed without a path, so its folder is "path-").
  HistoryEntry OnlyEntry() {
    const std::vector<StoredEntry> entries = store.Entries("path-");
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() || !entries.front().entry ? HistoryEntry{} : *entries.front().entry;
  }
};

TEST(SendHistory, TheReadersRecordIsKeptBeforeTheSendAndTheEntrySaysHowItEnded) {
  HistoryBench h;
  const ActionOutcome outcome = h.session.Send(CallerRecord(), {Pacing::Keep, true, &h.history});
  ASSERT_EQ(outcome.stage, Stage::Done);
  EXPECT_EQ(*outcome.before, ReaderRecord());
  EXPECT_EQ(h.bench.reader.opens(), 1 + 1 + 1);  // the history's read, the write, the read-back
  // The request of the history's read went out before any entry; every piece of the record after it.
  ASSERT_FALSE(h.reader.seen.empty());
  EXPECT_EQ(h.reader.seen.front(), "none");
  EXPECT_EQ(h.reader.seen.back(), history_outcome::PENDING);

  const HistoryEntry entry = h.OnlyEntry();
  EXPECT_EQ(outcome.historyFile, h.store.Entries("path-").front().file);
  EXPECT_EQ(entry.program, "card-setup-cli");
  EXPECT_EQ(entry.action, "write");
  EXPECT_EQ(entry.time, "2025-03-01T09:12:44.120Z");
  EXPECT_EQ(entry.before, ReaderRecord());
  EXPECT_EQ(entry.sent, KeptRecord());
  EXPECT_EQ(entry.readBack, KeptRecord());
  EXPECT_EQ(entry.outcome, history_outcome::DONE);
  EXPECT_EQ(entry.stage, "done");
}

TEST(SendHistory, ARecordBuiltOnTheReadersOwnNeedsNoFurtherRead) {
  HistoryBench h;
  const ActionOutcome outcome = h.session.SendBuiltOnReader(
      [](const SettingsRecord& current, std::string&) -> std::optional<SettingsRecord> {
        SettingsRecord record = current;
        record[offset::CHAR_DELAY] = 9;
        return record;
      },
      {Pacing::Ask, true, &h.history});
  ASSERT_EQ(outcome.stage, Stage::Done);
  EXPECT_EQ(h.bench.reader.opens(), 1 + 1 + 1 + 1);  // the read it builds on, pacing, write, read-back
  const HistoryEntry entry = h.OnlyEntry();
  EXPECT_EQ(entry.before, ReaderRecord());
  EXPECT_EQ(entry.sent, *outcome.record);
}

TEST(SendHistory, ASendThatFailsOrIsNotKeptIsRecordedSo) {
  struct Case {
    const char* name;
    int open;  // Pacing::Keep: 1 the history's read, 2 the first write, then the other writes or the read-back
    std::function<void(ReaderModel&)> step;
    const char* outcome;
    const char* stage;
    int status;
  };
  const Case cases[] = {
      {"refused", 2, [](ReaderModel& m) { m.status = 0x42; }, history_outcome::NOT_SENT, "write", 0x42},
      {"kept otherwise", 3, [](ReaderModel& m) { m.record = ReaderRecord(); }, history_outcome::VERIFY_FAILED, "read-back", 0},
      {"read-back refused", 3, [](ReaderModel& m) { m.status = 0x42; }, history_outcome::READ_BACK_FAILED, "read-back", 0x42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryBench h;
    h.reader.atOpen[c.open] = c.step;
    h.session.Send(KeptRecord(), {Pacing::Keep, true, &h.history});
    const HistoryEntry entry = h.OnlyEntry();
    EXPECT_EQ(entry.outcome, c.outcome);
    EXPECT_EQ(entry.stage, c.stage);
    EXPECT_EQ(entry.status, c.status);
    EXPECT_EQ(entry.before, ReaderRecord());
  }
}

TEST(SendHistory, AnEntryThatCannotBeWrittenStopsTheSendBeforeTheReaderIsWritten) {
  TempFolder folder;
  WriteWholeFile(folder.path() / "file", "");
  HistoryStore store((folder.path() / "file" / "history").string(), 100);
  const SendHistory history{store, "card-setup", "Set Device"};
  LinkBench bench;
  ReaderSession session(bench.link, bench.clock);
  const ActionOutcome outcome = session.Send(KeptRecord(), {Pacing::Ask, false, &history});
  EXPECT_EQ(outcome.stage, Stage::History);
  EXPECT_FALSE(outcome.sent);
  EXPECT_STREQ(outcome.historyError.source, "cannot make the history folder %1: %2");
  EXPECT_FALSE(bench.reader.model().lastReceivedRecord.has_value());
  EXPECT_EQ(bench.reader.opens(), 1);  // the read only
  EXPECT_EQ(bench.reader.openHandles(), 0u);
}

TEST(SendHistory, TheOldestEntriesGoOnceMoreThanKeepAreThere) {
  TempFolder folder;
  ManualWallClock wallClock(1740820364120);
  HistoryStore store((folder.path() / "history").string(), 2, wallClock);
  const SendHistory history{store, "card-setup-cli", "set"};
  LinkBench bench;
  ReaderSession session(bench.link, bench.clock);
  std::vector<std::string> files;
  for (int n = 0; n < 3; ++n) {
    wallClock.Advance(1000);
    files.push_back(session.Send(KeptRecord(), {Pacing::Keep, false, &history}).historyFile);
  }
  const std::vector<StoredEntry> kept = store.Entries("path-");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].file, files[2]);
  EXPECT_EQ(kept[1].file, files[1]);
}

// What a reader held goes back as it held it, outside the record rules too.
TEST(SendHistory, ARecordSentAsGivenReachesTheReaderByteForByte) {
  LinkBench bench;
  ReaderSession session(bench.link, bench.clock);
  ASSERT_FALSE(KeepsRecordRules(CallerRecord()));
  SendOptions options{Pacing::Keep, true};
  options.asGiven = true;
  const ActionOutcome outcome = session.Send(CallerRecord(), options);
  EXPECT_EQ(outcome.stage, Stage::Done);
  EXPECT_TRUE(outcome.corrected.empty());
  EXPECT_EQ(bench.reader.model().lastReceivedRecord, CallerRecord());
}

}  // namespace
}  // namespace cardsetup
