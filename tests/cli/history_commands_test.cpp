// The history through the companion, on readers in software: what `write`, `set`, `defaults` and
// `restore` keep before they send, `history` and its JSON, `restore` putting a reader back byte for
// byte, refusing another reader's entry, an unkept history stopping the send, and `diff`.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <regex>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/history_store.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace cardsetup::cli_testing {
namespace {

using testing_support::WriteWholeFile;

// QJsonDocument::fromJson gives a null document for text that is not JSON, so the lookups below
// then find empty values and the expectations fail instead of crashing.
QJsonDocument Parsed(const std::string& text) { return QJsonDocument::fromJson(QByteArray::fromStdString(text)); }

// A record as the "before", "sent" or "readBack" of an entry in `history --json` holds it.
SettingsRecord RecordOf(const QJsonValue& profile) {
  // Turns the JSON object back into text and runs it through ParseProfile, the same parser a
  // profile file goes through, so the entry's records are compared byte for byte.
  const ProfileContents read = ParseProfile(QJsonDocument(profile.toObject()).toJson().toStdString());
  // The error's source is a C string that may be null, so an empty string is printed in its place.
  EXPECT_TRUE(read.exact) << (read.error.source ? read.error.source : "");
  // An unparsed record becomes an empty SettingsRecord, so the caller's comparison fails instead
  // of the test reading an empty optional.
  return read.exact.value_or(SettingsRecord{});
}

// What a reader may hold that no form would send: an RFID carriage-return byte of its own, spare
// bits, and a track kept while magnetic reading is off.
SettingsRecord OddRecord() {
  SettingsRecord r = DistinctRecord();
  // `~` promotes the flag to int, so the cast brings the result back to a byte; only the auto-read
  // bit is cleared and 0x40 is added.
  r[offset::FLAGS_A] = static_cast<std::uint8_t>((r[offset::FLAGS_A] & ~flags_a::MAG_AUTO_READ) | 0x40);
  r[offset::FLAGS_B] |= flags_b::RFID_CR;
  // 0x34 is 52, the rfidCrByte that `read --json` and `diff` show for this record below.
  r[offset::RFID_CR] = 0x34;
  r[offset::RESERVED] = 0xA5;
  return r;
}

// Each test keeps its history in a folder of its own, with no configuration file of the user's.
class HistoryTest : public ::testing::Test {
 protected:
  // Follows the XDG_STATE_HOME set below, so each test reads the entry files the program wrote
  // into its own temporary folder.
  std::filesystem::path Root() const { return folder_.path() / "state" / "card-setup" / "history"; }
  std::string Profile(const SettingsRecord& record, const std::string& name = "p.json") {
    return folder_.File(name, ProfileText(record));
  }
  // Directory iteration order is unspecified, hence the sort; the hundred-and-first-write test
  // expects name order to be the order the entries were kept.
  std::vector<std::string> EntryFiles(const std::string& readerFolder) const {
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(Root() / readerFolder)) files.push_back(item.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Declared before the variables that use its path, since members are built in declaration order.
  TempFolder folder_;
  // State, user and system configuration all point into the temporary folder; the config folders
  // do not exist unless a case makes them.
  ScopedVariable state_{"XDG_STATE_HOME", (folder_.path() / "state").c_str()};
  ScopedVariable config_{"XDG_CONFIG_HOME", (folder_.path() / "config").c_str()};
  ScopedVariable system_{"XDG_CONFIG_DIRS", (folder_.path() / "system").c_str()};
};

// The folder of a reader known only by its path, its slashes percent-encoded; readers with a
// serial number get "serial-" and the serial instead.
constexpr const char* VIRTUAL_FOLDER = "path-%2Fdev%2Fhidraw0";  // /dev/hidraw0, no serial number, no port

TEST_F(HistoryTest, AWriteKeepsTheEarlierRecordAndRestoreBringsItBackByteForByte) {
  VirtualAccess access(OddRecord());
  const CliResult read = RunCliWith(access, {"read", "--json"});
  // The odd RFID byte reaches the JSON, so the "before" kept below can be checked against it.
  EXPECT_NE(read.out.find("\"rfidCrByte\": 52"), std::string::npos) << read.out;

  const CliResult write = RunCliWith(access, {"write", Profile(DistinctRecord()), "--json"});
  ASSERT_EQ(write.code, EXIT_DONE) << write.err;
  const std::string entryFile = Parsed(write.out).object()["history"].toString().toStdString();
  // The write made exactly one entry file, and it is the one the JSON reported.
  EXPECT_EQ(EntryFiles(VIRTUAL_FOLDER), std::vector<std::string>{entryFile});

  const CliResult listed = RunCliWith(access, {"history", "--json"});
  ASSERT_EQ(listed.code, EXIT_DONE) << listed.err;
  const QJsonObject history = Parsed(listed.out).object();
  // The virtual reader has no serial number, so its history is filed by path.
  EXPECT_EQ(history["by"].toString(), "path");
  const QJsonArray entries = history["entries"].toArray();
  ASSERT_EQ(entries.size(), 1) << listed.out;
  const QJsonObject entry = entries[0].toObject();
  EXPECT_EQ(entry["number"].toInt(), 1);
  EXPECT_EQ(entry["file"].toString().toStdString(), entryFile);
  EXPECT_EQ(entry["action"].toString(), "write");
  EXPECT_EQ(entry["program"].toString(), "card-setup-cli");
  EXPECT_EQ(entry["outcome"].toString(), "done");
  EXPECT_EQ(RecordOf(entry["before"]), OddRecord());
  EXPECT_EQ(RecordOf(entry["sent"]), DistinctRecord());
  EXPECT_EQ(RecordOf(entry["readBack"]), DistinctRecord());
  // OddRecord cleared magnetic auto-read and the distinct record has it, so the entry names that
  // setting among the changes.
  EXPECT_TRUE(entry["changed"].toArray().contains("magCardAutoRead")) << listed.out;

  // With no number, restore takes the newest entry and sends its "before", the odd record.
  const CliResult restored = RunCliWith(access, {"restore"});
  ASSERT_EQ(restored.code, EXIT_DONE) << restored.err;
  EXPECT_NE(restored.out.find("Read back from reader 1: it keeps them."), std::string::npos) << restored.out;
  EXPECT_EQ(access.reader.model().lastReceivedRecord, OddRecord());
  // Received and kept records both match, so the bytes no form would send survived the round trip.
  EXPECT_EQ(access.reader.model().record, OddRecord());

  // The restore is an entry of its own, newest first: restoring it again would undo it.
  const QJsonArray after = Parsed(RunCliWith(access, {"history", "--json"}).out).object()["entries"].toArray();
  ASSERT_EQ(after.size(), 2);
  EXPECT_EQ(after[0].toObject()["action"].toString(), "restore");
  EXPECT_EQ(RecordOf(after[0].toObject()["before"]), DistinctRecord());
  EXPECT_EQ(RecordOf(after[0].toObject()["sent"]), OddRecord());
}

TEST_F(HistoryTest, TheListingShowsEachEntryNewestFirstAndAllShowsReadersNotAttached) {
  FleetAccess fleet;
  fleet.Add(DistinctRecord());
  fleet.Add();
  // Only reader 2 is changed here, so SN-1's history gets one entry.
  ASSERT_EQ(RunCliWith(fleet, {"--index", "2", "set", "characterDelay=9"}).code, EXIT_DONE);
  ASSERT_EQ(RunCliWith(fleet, {"set", "characterDelay=7", "outputLength=16"}).code, EXIT_DONE);
  // No entry is kept for this send; the next defaults then finds the factory settings already
  // there.
  ASSERT_EQ(RunCliWith(fleet, {"defaults", "--no-history"}).code, EXIT_DONE);
  ASSERT_EQ(RunCliWith(fleet, {"defaults"}).code, EXIT_DONE);

  const CliResult one = RunCliWith(fleet, {"history"});
  ASSERT_EQ(one.code, EXIT_DONE) << one.err;
  EXPECT_NE(one.out.find("History of the reader with serial number SN-0, newest first (" + (Root() / "serial-SN-0").string() + "):\n"),
            std::string::npos)
      << one.out;
  // Captures the entry number, the action and the summary of changed settings from each listed
  // line.
  const std::regex line(R"(  (\d)  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d  card-setup-cli (\w+) +done +(.*)\n)");
  std::vector<std::string> seen;
  for (auto it = std::sregex_iterator(one.out.begin(), one.out.end(), line); it != std::sregex_iterator(); ++it) {
    seen.push_back((*it)[1].str() + " " + (*it)[2].str() + ": " + (*it)[3].str());
  }
  // The defaults sent after --no-history found the factory settings there: the newest entry changed nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"1 defaults: nothing changed", "2 set: characterDelay and outputLength"})) << one.out;

  // Every reader that has a history, also once it is no longer attached.
  FleetAccess none;
  // A fleet with no readers: the listing comes from the history folders on disk alone.
  const CliResult all = RunCliWith(none, {"history", "--all", "--json"});
  ASSERT_EQ(all.code, EXIT_DONE) << all.err;
  const QJsonArray readers = Parsed(all.out).array();
  ASSERT_EQ(readers.size(), 2) << all.out;
  // Folders come in name order; SN-0 holds the set and the second defaults, two entries.
  EXPECT_EQ(readers[0].toObject()["folder"].toString().toStdString(), (Root() / "serial-SN-0").string());
  EXPECT_EQ(readers[0].toObject()["entries"].toArray().size(), 2);
  EXPECT_EQ(readers[1].toObject()["entries"].toArray().size(), 1);
  // SN-1's single entry is the set sent with --index 2.
  EXPECT_EQ(readers[1].toObject()["entries"][0]["reader"]["serial"].toString(), "SN-1");
  EXPECT_NE(RunCliWith(none, {"history", "--all"}).out.find("History of the reader with serial number SN-1"), std::string::npos);
}

TEST_F(HistoryTest, WriteAllKeepsEachReadersRecordInItsOwnFolder) {
  FleetAccess fleet;
  // Each reader's own record differs only in its character delay, equal to its index, so each
  // entry's "before" shows whose record it kept.
  for (std::uint8_t i = 0; i < 3; ++i) {
    SettingsRecord own = MakeFactoryDefaults();
    own[offset::CHAR_DELAY] = i;
    fleet.Add(own);
  }
  ASSERT_EQ(RunCliWith(fleet, {"--all", "write", Profile(DistinctRecord())}).code, EXIT_DONE);
  HistoryStore store(Root().string(), 100);
  // One folder per serial number, none shared and none missing.
  EXPECT_EQ(store.Folders(), (std::vector<std::string>{"serial-SN-0", "serial-SN-1", "serial-SN-2"}));
  for (std::uint8_t i = 0; i < 3; ++i) {
    const std::vector<StoredEntry> entries = store.Entries("serial-SN-" + std::to_string(i));
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].entry);
    EXPECT_EQ(entries[0].entry->before[offset::CHAR_DELAY], i);
    EXPECT_EQ(entries[0].entry->reader.path, "/dev/hidraw" + std::to_string(i));
    EXPECT_EQ(entries[0].entry->sent, DistinctRecord());
  }
}

TEST_F(HistoryTest, AHistoryThatCannotBeKeptSendsNothingAndNoHistoryGoesOn) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> arrange;
    const char* says;
    bool beforeAnyReader;  // refused before any reader was reached
  };
  const Case cases[] = {
      {"the state folder is a file",
       [](const std::filesystem::path& folder) { WriteWholeFile(folder / "state", ""); },
       "card-setup-cli: reader 1: its settings could not be kept in its history: cannot make the history folder ", false},
      {"Keep is no number",
       [](const std::filesystem::path& folder) {
         // An unparsable Keep is found while reading the configuration, before any reader is
         // opened.
         std::filesystem::create_directories(folder / "config" / "card-setup");
         WriteWholeFile(folder / "config" / "card-setup" / "card-setup.conf", "[History]\nKeep=all\n");
       },
       "card-setup-cli: cannot keep the readers' history: Keep in ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case arranged, so each case starts from an empty state and
    // configuration.
    std::filesystem::remove_all(folder_.path() / "state");
    std::filesystem::remove_all(folder_.path() / "config");
    c.arrange(folder_.path());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"defaults"}, {"set", "soundOn=false"}, {"restore", "1"}}) {
      SCOPED_TRACE(args[0]);
      VirtualAccess access;
      const CliResult refused = RunCliWith(access, args);
      EXPECT_EQ(refused.code, EXIT_BAD_INPUT);
      // Only defaults and set are checked for the case's message; restore must still say that
      // nothing was sent.
      if (args[0] != "restore") {
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
      }
      EXPECT_NE(refused.err.find("nothing was sent"), std::string::npos) << refused.err;
      EXPECT_FALSE(access.reader.model().lastReceivedRecord);
      if (c.beforeAnyReader) {
        // No open at all proves the configuration was refused before any reader was looked for.
        EXPECT_EQ(access.reader.openAttempts(), 0);
      }
    }
    VirtualAccess access;
    const CliResult json = RunCliWith(access, {"defaults", "--json"});
    if (!c.beforeAnyReader) {
      EXPECT_EQ(Parsed(json.out).object()["stage"].toString(), "history") << json.out;
      // The default of true makes a missing "sent" fail the check as well as a true one.
      EXPECT_FALSE(Parsed(json.out).object()["sent"].toBool(true));
    }
    // --no-history lets the send go on despite the same broken history, with a warning on standard
    // error.
    const CliResult goesOn = RunCliWith(access, {"defaults", "--no-history"});
    EXPECT_EQ(goesOn.code, EXIT_DONE) << goesOn.err;
    EXPECT_NE(goesOn.err.find("--no-history: what the readers hold is not kept before it is replaced"), std::string::npos) << goesOn.err;
    EXPECT_TRUE(access.reader.model().lastReceivedRecord);
  }
}

TEST_F(HistoryTest, TheHundredAndFirstWriteRemovesTheOldestEntry) {
  VirtualAccess access;
  std::vector<std::string> files;
  for (int n = 0; n < 101; ++n) {
    // Each send changes the delay (n % 10 cycles 0 to 9) and returns its entry file; --no-verify
    // skips the read-back.
    const CliResult r = RunCliWith(access, {"set", "characterDelay=" + std::to_string(n % 10), "--no-verify", "--json"});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    files.push_back(Parsed(r.out).object()["history"].toString().toStdString());
  }
  const std::vector<std::string> kept = EntryFiles(VIRTUAL_FOLDER);
  // 101 entries were made and 100 remain: only the oldest, files.front(), is removed and the rest
  // stay in order.
  ASSERT_EQ(kept.size(), 100u);
  EXPECT_FALSE(std::filesystem::exists(files.front()));
  EXPECT_EQ(kept, std::vector<std::string>(files.begin() + 1, files.end()));
}

TEST_F(HistoryTest, RestoreTakesAnEntryByNumberOrFileAndNotAnotherReadersUnlessAsked) {
  FleetAccess fleet;
  fleet.Add(OddRecord());
  fleet.Add();
  SettingsRecord first = DistinctRecord();
  first[offset::CHAR_DELAY] = 1;
  // Entries on reader 1 end up as 1 (before = first) and 2 (before = OddRecord).
  ASSERT_EQ(RunCliWith(fleet, {"write", Profile(first, "first.json")}).code, EXIT_DONE);
  const CliResult second = RunCliWith(fleet, {"write", Profile(DistinctRecord(), "second.json"), "--json"});
  ASSERT_EQ(second.code, EXIT_DONE);
  const std::string secondEntry = Parsed(second.out).object()["history"].toString().toStdString();

  // 2: what the reader held before the first write.
  ASSERT_EQ(RunCliWith(fleet, {"restore", "2"}).code, EXIT_DONE);
  EXPECT_EQ(fleet.At(0).reader.model().record, OddRecord());

  // The restore above added a third entry, so 9 is still missing.
  const CliResult missing = RunCliWith(fleet, {"restore", "9"});
  EXPECT_EQ(missing.code, EXIT_BAD_INPUT);
  EXPECT_NE(missing.err.find("reader 1 has no history entry 9 (see 'history'); nothing was sent"), std::string::npos) << missing.err;
  const CliResult none = RunCliWith(fleet, {"--index", "2", "restore"});
  EXPECT_EQ(none.code, EXIT_BAD_INPUT);
  EXPECT_NE(none.err.find("reader 2 has no history; nothing was sent"), std::string::npos) << none.err;
  EXPECT_FALSE(fleet.At(1).reader.model().lastReceivedRecord);

  // The first reader's entry, by its file, on the second reader.
  const CliResult refused = RunCliWith(fleet, {"--index", "2", "restore", secondEntry});
  EXPECT_EQ(refused.code, EXIT_BAD_INPUT);
  EXPECT_NE(refused.err.find(secondEntry + " was taken from another reader (/dev/hidraw0, serial SN-0), not from reader 2; nothing was sent"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fleet.At(1).reader.model().lastReceivedRecord);
  const CliResult asked = RunCliWith(fleet, {"--index", "2", "restore", secondEntry, "--to-other-reader"});
  ASSERT_EQ(asked.code, EXIT_DONE) << asked.err;
  // What is sent is the entry's "before", the record written by the first write.
  EXPECT_EQ(fleet.At(1).reader.model().record, first);

  // An entry file is also a profile to every tool: its "before".
  const CliResult shown = RunCliWith(fleet, {"show", secondEntry, "--json"});
  EXPECT_EQ(shown.code, EXIT_DONE) << shown.err;
  // `show` reads the entry file as a profile and prints its "before" unchanged.
  EXPECT_EQ(shown.out, ProfileText(first));
}

TEST_F(HistoryTest, DiffNamesTheSettingsInWhichTwoFilesDiffer) {
  SettingsRecord changed = OddRecord();
  changed[offset::CHAR_DELAY] = 2;
  // Two settings differ from OddRecord: characterDelay 15 becomes 2 and rfidCrByte 52 becomes 1,
  // as the third case expects.
  changed[offset::RFID_CR] = 1;
  const std::string odd = Profile(OddRecord(), "odd.json");
  const std::string other = Profile(changed, "changed.json");
  SettingsRecord saved = OddRecord();
  saved[offset::OUTPUT_LENGTH] = 0;  // as the form saves it: a "Card setup.txt" cannot carry it
  // Written in the "Card setup.txt" format, so it differs from the odd profile only in
  // outputLength, 0 against 255.
  const std::string cardSetup = folder_.File("Card setup.txt", SettingsFileText(saved));
  VirtualAccess access(OddRecord());
  // Sending `changed` to a reader holding OddRecord keeps an entry whose "before" is OddRecord,
  // which the second case diffs against odd.json.
  ASSERT_EQ(RunCliWith(access, {"write", Profile(changed, "sent.json"), "--no-verify"}).code, EXIT_DONE);
  const std::string entry = EntryFiles(VIRTUAL_FOLDER).front();
  struct Case {
    std::string a, b;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {odd, odd, EXIT_DONE, odd + " and " + odd + " hold the same settings.\n"},
      {odd, entry, EXIT_DONE, " hold the same settings.\n"},  // an entry's "before", byte for byte
      {odd, other, EXIT_VERIFY_FAILED,
       odd + " (A) and " + other + " (B) differ in 2 settings:\n  characterDelay: A 15, B 2\n  rfidCrByte: A 52, B 1\n"},
      {cardSetup, odd, EXIT_VERIFY_FAILED, "differ in 1 settings:\n  outputLength: A 0, B 255\n"},
      {odd, (folder_.path() / "missing.json").string(), EXIT_BAD_INPUT, "missing.json: cannot open: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " " + c.b);
    const CliResult r = RunCliWith(access, {"diff", c.a, c.b});
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
  const CliResult json = RunCliWith(access, {"diff", odd, other, "--json"});
  EXPECT_EQ(json.code, EXIT_VERIFY_FAILED);
  const QJsonArray differs = Parsed(json.out).object()["differs"].toArray();
  ASSERT_EQ(differs.size(), 2) << json.out;
  EXPECT_EQ(differs[0].toObject()["name"].toString(), "characterDelay");
  // The JSON gives each value as a string, in the same order as the text listing.
  EXPECT_EQ(differs[0].toObject()["a"].toString(), "15");
  EXPECT_EQ(differs[0].toObject()["b"].toString(), "2");
  EXPECT_EQ(differs[1].toObject()["name"].toString(), "rfidCrByte");
}

}  // namespace
}  // namespace cardsetup::cli_testing
