// The history on disk: an entry reads back as written, its "before" byte for byte also where the
// profile tools take it; one folder per reader, named so that any serial number, port or path
// makes one name of its own; folders 0700 and entries 0600 whatever the umask; names that sort
// by time; the oldest entries removed beyond `keep`; a history that cannot be written says why.
#include "settings/history_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>

#include "settings/profile.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::ListFolder;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

constexpr std::int64_t MARCH_1_2025 = 1740820364120;  // 2025-03-01T09:12:44.120Z

// Each byte is first plus 7 times its index, cut to 8 bits, so two records with different first
// bytes differ at every index; e.g. Filled(0x34) begins 0x34, 0x3B, 0x42, and byte 4 is 0x34 + 28
// = 0x50.
SettingsRecord Filled(std::uint8_t first) {
  SettingsRecord r;
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(first + 7 * i);
  return r;
}

// A failed verification with quotes and a non-ASCII letter in the reader's names, so the text form
// must escape them; it has a serial, so the store tests below find it under serial-SN-0042.
HistoryEntry SampleEntry() {
  HistoryEntry entry;
  entry.program = "card-setup-cli";
  entry.action = "write";
  // Fields in order path, serial, manufacturer, product, port, as the folder-name cases below read
  // them.
  entry.reader = {"/dev/hidraw3", "SN-0042", "Maker \"M\"", "Reader ü", "1-1.4"};
  entry.outcome = history_outcome::VERIFY_FAILED;
  entry.status = 0;
  entry.stage = "read-back";
  entry.before = Filled(0x34);  // byte 4 is 0x50, not what rfidCrOn makes it; spare bits set
  entry.sent = Filled(0x01);
  entry.readBack = Filled(0x02);
  return entry;
}

// lstat rather than stat, so a symbolic link reports its own mode and not its target's; the mask
// keeps permission and set-id bits only, so 0700 and 0600 compare directly. A failed lstat fails
// the test and returns the zeroed mode.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat held {};
  EXPECT_EQ(::lstat(path.c_str(), &held), 0) << path;
  return held.st_mode & 07777;
}

// Compares all five reader fields, so the round trip can check the reader as a whole with one
// EXPECT_TRUE.
bool operator==(const HistoryReader& a, const HistoryReader& b) {
  return a.path == b.path && a.serial == b.serial && a.manufacturer == b.manufacturer && a.product == b.product && a.port == b.port;
}

TEST(HistoryEntry, ReadsBackAsWrittenWithEveryRecordByteForByte) {
  // A fixed seed gives the same 50 random records on every run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int n = 0; n < 50; ++n) {
    HistoryEntry written = SampleEntry();
    // SampleEntry sets no time, and the text form carries one, so a fixed time is given to
    // compare.
    written.time = "2025-03-01T09:12:44.120Z";
    // Only before and sent get random bytes; readBack keeps Filled(0x02) on even rounds and is
    // absent on odd ones, so both a present and a missing read-back go through the text.
    for (SettingsRecord* record : {&written.before, &written.sent}) {
      for (std::uint8_t& b : record->bytes) b = static_cast<std::uint8_t>(random());
    }
    if (n % 2 == 1) written.readBack.reset();
    const std::string text = HistoryEntryText(written);
    const HistoryEntryContents read = ParseHistoryEntry(text);
    // The parse error's source is printed with the entry text, with a null source printed as
    // empty.
    ASSERT_TRUE(read.entry) << (read.error.source ? read.error.source : "") << "\n" << text;
    EXPECT_EQ(read.entry->time, written.time);
    EXPECT_EQ(read.entry->program, written.program);
    EXPECT_EQ(read.entry->action, written.action);
    EXPECT_TRUE(read.entry->reader == written.reader);
    EXPECT_EQ(read.entry->outcome, written.outcome);
    EXPECT_EQ(read.entry->stage, written.stage);
    EXPECT_EQ(read.entry->before, written.before);
    EXPECT_EQ(read.entry->sent, written.sent);
    EXPECT_EQ(read.entry->readBack, written.readBack);
    // Every tool that takes a profile takes the entry as its "before".
    const ProfileContents profile = ParseProfile(text);
    ASSERT_TRUE(profile.exact);
    EXPECT_EQ(*profile.exact, written.before);
  }
}

TEST(HistoryEntry, FaultsAreRefusedNamingTheMember) {
  const std::string text = HistoryEntryText(SampleEntry());
  // Replaces the first occurrence only; if the text is not found the test fails and the text comes
  // back unchanged.
  auto replaced = [&text](const std::string& from, const std::string& to) {
    std::string changed = text;
    const std::size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
  };
  // Each case breaks one member of an otherwise valid entry and names a phrase the expanded
  // message must contain; the last renames a setting name inside the entry text, so unknown
  // members are refused there too.
  const std::pair<std::string, const char*> cases[] = {
      {"[]", "not a history entry"},
      {replaced("\"historyVersion\": 1", "\"historyVersion\": 2"), "not a history entry of version 1"},
      {replaced("\"action\": \"write\"", "\"action\": 5"), "member \"action\" of the history entry takes a text"},
      {replaced("\"status\": 0", "\"status\": 300"), "member \"status\" of the history entry takes a whole number"},
      {replaced("\"port\": \"1-1.4\"", "\"port\": null"), "member \"port\" of the history entry takes a text"},
      {replaced("\"sent\": {", "\"sent\": 1, \"x\": {"), "member \"sent\" of the history entry takes a profile"},
      {replaced("\"characterDelay\"", "\"characterDelays\""), "unknown member \"characterDelays\""},
  };
  for (const auto& [given, fault] : cases) {
    SCOPED_TRACE(fault);
    const HistoryEntryContents read = ParseHistoryEntry(given);
    EXPECT_FALSE(read.entry);
    ASSERT_NE(read.error.source, nullptr);
    std::string message = read.error.source;
    // Fills %1, %2 and on from the error's args in order, replacing only the first occurrence of
    // each mark.
    for (std::size_t i = 0; i < read.error.args.size(); ++i) {
      const std::string mark = "%" + std::to_string(i + 1);
      if (const std::size_t at = message.find(mark); at != std::string::npos) message.replace(at, mark.size(), read.error.args[i]);
    }
    EXPECT_NE(message.find(fault), std::string::npos) << message;
  }
}

TEST(HistoryStore, EachReaderHasAFolderOfItsOwnByWhatNamesIt) {
  // A reader, the folder name expected for it, and the kind of key that name is made from.
  struct Case {
    HistoryReader reader;
    const char* folder;
    HistoryKey key;
  };
  // A serial wins over the port, and with neither the path is used. As the cases show, '/', space,
  // parentheses, '=' and non-ASCII bytes are percent-encoded byte by byte while letters, digits,
  // '.', '-' and '_' stay, so the serial '../a b/é' makes one name with no slash in it.
  const Case cases[] = {
      {{"/dev/hidraw0", "SN-0042", "", "", "1-1"}, "serial-SN-0042", HistoryKey::Serial},
      {{"/dev/hidraw0", "../a b/é", "", "", "1-1"}, "serial-..%2Fa%20b%2F%C3%A9", HistoryKey::Serial},
      {{"/dev/hidraw0", "", "", "", "1-1.4"}, "port-1-1.4", HistoryKey::Port},
      {{"virtual reader (CARD_SETUP_READER=virtual)", "", "", "", ""}, "path-virtual%20reader%20%28CARD_SETUP_READER%3Dvirtual%29",
       HistoryKey::Path},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(HistoryFolderName(c.reader), c.folder);
    EXPECT_EQ(HistoryKeyOf(c.reader), c.key);
    // The kind must come back from the folder name alone.
    EXPECT_EQ(HistoryKeyOfFolder(c.folder), c.key);
  }
  // A port that spells like a serial number is still another reader.
  EXPECT_NE(HistoryFolderName({"", "1-1", "", "", ""}), HistoryFolderName({"", "", "", "", "1-1"}));
}

TEST(HistoryStore, EntriesArePrivateWhateverTheUmaskAndComeBackNewestFirst) {
  TempFolder state;
  // None of these levels exists yet, so the first Add must make the whole chain.
  const std::filesystem::path root = state.path() / "state" / "card-setup" / "history";
  ManualWallClock clock(MARCH_1_2025);
  HistoryStore store(root.string(), 100, clock);
  // With umask 0, modes come out exactly as they are asked for, so 0700 and 0600 below show what
  // the store itself sets; the old umask is put back after the writes.
  const mode_t umask = ::umask(0);
  std::vector<std::string> files;
  for (int n = 0; n < 3; ++n) {
    HistoryEntry entry = SampleEntry();
    // The index in sent's character-delay byte tells the three entries apart on reading, since two
    // share a time.
    entry.sent[offset::CHAR_DELAY] = static_cast<std::uint8_t>(n);
    const HistoryWrite written = store.Add(entry);
    ASSERT_TRUE(written.ok());
    files.push_back(written.file);
    if (n == 1) clock.Advance(1);  // the third a millisecond later; the first two in the same one
  }
  ::umask(umask);
  EXPECT_EQ(ModeOf(root), 0700u);
  EXPECT_EQ(ModeOf(root / "serial-SN-0042"), 0700u);
  for (const std::string& file : files) EXPECT_EQ(ModeOf(file), 0600u) << file;
  // The name starts with the UTC time to the millisecond in 20 characters, so names sort by time.
  EXPECT_EQ(std::filesystem::path(files[0]).filename().string().substr(0, 20), "20250301T091244.120Z");

  // Newest first: the third write, then the second before the first although those two share a
  // millisecond, so entries with equal times still come back in reverse order of writing.
  const std::vector<StoredEntry> entries = store.Entries("serial-SN-0042");
  ASSERT_EQ(entries.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(entries[n].entry);
    EXPECT_EQ(entries[n].file, files[2 - n]);
    EXPECT_EQ(entries[n].entry->sent[offset::CHAR_DELAY], 2 - n);
  }
  // The newest entry's time is the clock's after Advance(1), one millisecond past the constant.
  EXPECT_EQ(entries[0].entry->time, "2025-03-01T09:12:44.121Z");
  EXPECT_EQ(store.Folders(), std::vector<std::string>{"serial-SN-0042"});
}

TEST(HistoryStore, AFolderOthersCouldReadIsMadePrivateAndALinkIsRefused) {
  TempFolder state;
  const std::filesystem::path root = state.path() / "history";
  // Folders that already exist with group and other access must be narrowed to 0700 by Add, not
  // left as found.
  std::filesystem::create_directories(root / "serial-SN-0042");
  std::filesystem::permissions(root, std::filesystem::perms(0755));
  std::filesystem::permissions(root / "serial-SN-0042", std::filesystem::perms(0777));
  HistoryStore store(root.string(), 100);
  HistoryEntry entry = SampleEntry();
  ASSERT_TRUE(store.Add(entry).ok());
  EXPECT_EQ(ModeOf(root), 0700u);
  EXPECT_EQ(ModeOf(root / "serial-SN-0042"), 0700u);

  std::filesystem::create_directories(state.path() / "elsewhere");
  // A symbolic link where the folder for port 1-1 would be; Add must refuse it and not write into
  // its target.
  std::filesystem::create_directory_symlink(state.path() / "elsewhere", root / "port-1-1");
  entry.reader = {"/dev/hidraw1", "", "", "", "1-1"};
  const HistoryWrite refused = store.Add(entry);
  EXPECT_FALSE(refused.ok());
  // Only the message's source text is compared; the path is its argument.
  EXPECT_STREQ(refused.error.source, "%1 is not a folder; the history is not kept there");
  EXPECT_EQ(ListFolder(state.path() / "elsewhere"), "");
}

TEST(HistoryStore, AHistoryThatCannotBeWrittenSaysWhyAndWritesNothing) {
  TempFolder state;
  // A regular file sits where a parent of the root must go, so making the folder fails with
  // ENOTDIR, whose strerror text is the second argument.
  WriteWholeFile(state.path() / "file", "not a folder");
  HistoryStore store((state.path() / "file" / "history").string(), 100);
  HistoryEntry entry = SampleEntry();
  const HistoryWrite refused = store.Add(entry);
  EXPECT_FALSE(refused.ok());
  EXPECT_STREQ(refused.error.source, "cannot make the history folder %1: %2");
  ASSERT_EQ(refused.error.args.size(), 2u);
  EXPECT_EQ(refused.error.args[1], "Not a directory");
  // The failed Add left the file as it was.
  EXPECT_EQ(ReadWholeFile(state.path() / "file"), "not a folder");
}

TEST(HistoryStore, PruningKeepsTheNewestOfThatReaderOnly) {
  TempFolder state;
  ManualWallClock clock(MARCH_1_2025);
  HistoryStore store((state.path() / "history").string(), 3, clock);
  // Another reader's entry, written first, lies outside Prune(entry.reader) and must survive five
  // prunes with keep 3.
  HistoryEntry other = SampleEntry();
  other.reader.serial = "OTHER";
  ASSERT_TRUE(store.Add(other).ok());
  std::vector<std::string> files;
  for (int n = 0; n < 5; ++n) {
    // A second between writes keeps the names and the newest-first order unambiguous.
    clock.Advance(1000);
    HistoryEntry entry = SampleEntry();
    files.push_back(store.Add(entry).file);
    store.Prune(entry.reader);
  }
  const std::vector<StoredEntry> kept = store.Entries("serial-SN-0042");
  ASSERT_EQ(kept.size(), 3u);
  // After five writes, each followed by a prune, files[4], files[3] and files[2] remain; files[0]
  // and files[1] are gone.
  EXPECT_EQ(kept[0].file, files[4]);
  EXPECT_EQ(kept[2].file, files[2]);
  EXPECT_EQ(store.Entries("serial-OTHER").size(), 1u);
}

// What became of a send is written on the store's own thread; the store does not end before it is.
TEST(HistoryStore, AFinishedEntryIsWrittenBeforeTheStoreEnds) {
  TempFolder state;
  std::string file;
  {
    HistoryStore store((state.path() / "history").string(), 1);
    HistoryEntry entry = SampleEntry();
    entry.outcome = history_outcome::PENDING;
    // With keep 1, the listing below must hold only the second file, so the first is removed by
    // the time the store ends although Prune is never called here.
    ASSERT_TRUE(store.Add(entry).ok());
    file = store.Add(entry).file;
    entry.outcome = history_outcome::DONE;
    // Finish rewrites the pending entry under the same file with outcome DONE; the closing brace
    // ends the store, which must finish this write first.
    store.Finish(file, entry, true);
  }
  const HistoryEntryContents read = ParseHistoryEntry(ReadWholeFile(file));
  ASSERT_TRUE(read.entry);
  EXPECT_EQ(read.entry->outcome, history_outcome::DONE);
  EXPECT_EQ(ListFolder(state.path() / "history" / "serial-SN-0042"), std::filesystem::path(file).filename().string());
}

}  // namespace
}  // namespace cardsetup
